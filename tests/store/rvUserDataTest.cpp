/*
 * Saves and loads the two favourite lists through a compressed file in a temporary folder, and
 * pins down both the byte layout and the behaviour on failure. A fixture ties a data module to one
 * file path and can read that file raw or unpacked, or plant content of its own. Tests fill the
 * lists, save or load, then compare the bytes or the lists. Loading may change the lists before it
 * fails, whereas a refused save must leave the disk as it was.
 */
#include "rvArchive.h"
#include "rvErrors.h"
#include "rvDmMain.h"
#include "rvTestCatalog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct TUser {
    explicit TUser(const QString &Sub = QStringLiteral("Repvane Lite/db.dat"))
        : Path(Dir.filePath(Sub))
    {
        Dm.SetDataPaths({}, {}, {}, Path);
    }
    QByteArray Unpacked() const
    {
        // A missing file yields a marker text instead of an error, so a comparison with expected
        // bytes fails and shows why.
        QFile F(Path);
        return F.open(QIODevice::ReadOnly) ? RvZip::Inflate(F.readAll()) : QByteArray("(no file)");
    }
    QByteArray Raw() const
    {
        QFile F(Path);
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("(no file)");
    }
    void WritePlain(const QByteArray &Plain) { RvWriteFile(Path, RvZip::Deflate(Plain)); }
    // Members are built in this order: Path is computed from Dir, and the constructor body hands
    // Path to Dm. On destruction Dm goes first, while the folder still exists.
    QTemporaryDir Dir;
    QString Path;
    TDmMain Dm;
};

void Fill(TIntList &L, std::initializer_list<int> Ids)
{
    L.Clear();
    for (int Id : Ids)
        L.Add(Id);
}

} // namespace

TEST(UserData, FileLayout)
{
    // Numbers are little-endian: a two-byte version, then a two-byte count and three bytes per
    // identifier, the third being zero, with one zero byte between the lists. The second row reads
    // 0100, 0100, 0C0000, 00, 0200, 030000, 050000: version 1, one exercise 12, two workouts 3 and
    // 5.
    struct TCase {
        std::initializer_list<int> Exercises, Workouts;
        const char *Hex;
    } Cases[] = {
        {{}, {}, "01000000000000"},
        {{12}, {3, 5}, "010001000C0000000200030000050000"},
        {{65535, 0}, {}, "01000200FFFF00000000000000"},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Hex);
        TUser U;
        Fill(U.Dm.FavExercises, C.Exercises);
        Fill(U.Dm.FavWorkouts, C.Workouts);
        U.Dm.SaveUserData();   // creates "Repvane Lite" on the way
        EXPECT_EQ(U.Unpacked().toHex().toUpper(), QByteArray(C.Hex));
        // The first two bytes of a zlib stream hold the method and a level hint, so they match for
        // different content packed at the same level.
        EXPECT_EQ(U.Raw().left(2), RvZip::Deflate("x").left(2));   // a zlib stream, default level

        // A second data module does the loading, so the values can only have come from the file.
        TDmMain Back;
        Back.SetDataPaths({}, {}, {}, U.Path);
        Back.LoadUserData();
        EXPECT_EQ(Back.FavExercises.Values(), QList<int>(C.Exercises));
        EXPECT_EQ(Back.FavWorkouts.Values(), QList<int>(C.Workouts));
    }
}

TEST(UserData, LoadingKeepsDuplicatesAndIgnoresTheVersion)
{
    TUser U;
    // The version bytes 07FF are accepted, and the 09 that follows FFFF is skipped, leaving 65535.
    // Three records replace the four old entries, then 2A gives workout 42.
    U.WritePlain(QByteArray::fromHex("07FF" "0300" "0A0000" "0A0000" "FFFF09" "00" "0100" "2A0000"));
    Fill(U.Dm.FavExercises, {1, 2, 3, 4});
    U.Dm.LoadUserData();
    EXPECT_EQ(U.Dm.FavExercises.Values(), (QList<int>{10, 10, 65535}));
    EXPECT_EQ(U.Dm.FavWorkouts.Values(), (QList<int>{42}));
}

TEST(UserData, NoFileIsNoError)
{
    TUser U;
    Fill(U.Dm.FavExercises, {4});
    U.Dm.LoadUserData();
    EXPECT_EQ(U.Dm.FavExercises.Values(), (QList<int>{4}));
    EXPECT_TRUE(U.Dm.FavWorkouts.Values().isEmpty());
}

// Content shorter than its counts: a read error; the list being filled keeps
// what was read, a list not reached yet stays as it was.
TEST(UserData, ShortContent)
{
    // A list is emptied once its count has been read: "0100" ends before the count and keeps 100.
    // An identifier is added before its third byte is read, so "010002000500" still delivers 5.
    // The content is packed properly, so the failure comes from the reader and not from unpacking.
    struct TCase {
        const char *Hex;
        QList<int> Exercises, Workouts;
    } Cases[] = {
        {"", {100}, {200}},
        {"0100", {100}, {200}},
        {"010002000500", {5}, {200}},
        {"0100020005000006", {5}, {200}},   // second identifier cut in half
        {"01000100050000", {5}, {200}},     // the separator before the second count missing
        {"01000100050000000300", {5}, {}},   // second list emptied, nothing read
        {"01000100050000000300090000", {5}, {9}},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Hex);
        TUser U;
        U.WritePlain(QByteArray::fromHex(C.Hex));
        Fill(U.Dm.FavExercises, {100});
        Fill(U.Dm.FavWorkouts, {200});
        EXPECT_THROW(U.Dm.LoadUserData(), EReadError);
        EXPECT_EQ(U.Dm.FavExercises.Values(), C.Exercises);
        EXPECT_EQ(U.Dm.FavWorkouts.Values(), C.Workouts);
    }
}

TEST(UserData, DamagedFiles)
{
    const QByteArray Good = RvZip::Deflate(QByteArray::fromHex("010001000C0000000200030000050000"));
    QByteArray Flipped = Good;
    // XOR with 0xFF inverts all eight bits, so the byte is certain to change whatever the
    // compressor put there.
    Flipped[4] = char(Flipped[4] ^ 0xFF);
    const QByteArray Cases[] = {QByteArray("not zlib at all"), Good.left(6), Flipped, QByteArray(1, '\0')};
    for (const QByteArray &Bytes : Cases) {
        SCOPED_TRACE(Bytes.toHex().toStdString());
        TUser U;
        RvWriteFile(U.Path, Bytes);
        EXPECT_THROW(U.Dm.LoadUserData(), ERvError);
    }
}

TEST(UserData, ValuesThatDoNotFitAreRefusedAndNothingIsWritten)
{
    // Identifiers and counts have two bytes each, so 65535 is the largest of either. In the last
    // row each identifier fits but the 65536 entries do not. The error text must contain the
    // offending number.
    struct TCase {
        std::function<void(TDmMain &)> Set;
        const char *Names;
    } Cases[] = {
        {[](TDmMain &D) { D.FavExercises.Add(65536); }, "65536"},
        {[](TDmMain &D) { D.FavWorkouts.Add(-1); }, "-1"},
        {[](TDmMain &D) {
             for (int I = 0; I < 65536; ++I)
                 D.FavWorkouts.Add(1);
         },
         "65536"},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Names);
        TUser U;
        U.Dm.FavExercises.Add(1);
        U.Dm.SaveUserData();
        const QByteArray Before = U.Raw();
        C.Set(U.Dm);
        // The exception is caught by hand because its message is examined. If nothing is thrown,
        // the failure is recorded and the file is still compared.
        try {
            U.Dm.SaveUserData();
            ADD_FAILURE() << "saved";
        } catch (const ERvError &E) {
            EXPECT_TRUE(E.Message().contains(QLatin1String(C.Names))) << E.Message().toStdString();
        }
        EXPECT_EQ(U.Raw(), Before);
    }
    // With no earlier save, the refusal must come before anything is created: neither the file nor
    // its folder may appear.
    TUser Fresh;
    Fresh.Dm.FavExercises.Add(70000);
    EXPECT_THROW(Fresh.Dm.SaveUserData(), ERvError);
    EXPECT_FALSE(QFile::exists(Fresh.Path));
    EXPECT_FALSE(QDir(QFileInfo(Fresh.Path).absolutePath()).exists());
}

TEST(UserData, AFailedSaveLeavesThePreviousFileWhole)
{
    // The save goes through a temporary file beside the target; with a name
    // this long the temporary name cannot be created (even for root).
    TUser U(QStringLiteral("deep/er/") + QString(250, QLatin1Char('d')));
    U.Dm.FavExercises.Add(12);
    U.Dm.SaveUserData();
    const QByteArray Before = U.Raw();
    U.Dm.FavExercises.Add(13);
    EXPECT_THROW(U.Dm.SaveUserData(), ERvError);
    EXPECT_EQ(U.Raw(), Before);

    // A folder that cannot be created.
    TUser Blocked(QStringLiteral("file/db.dat"));
    // An ordinary file takes the name the folder would need, so the folder cannot be made and the
    // save must report it.
    RvWriteFile(Blocked.Dir.filePath(QStringLiteral("file")), "a plain file where the folder should be");
    EXPECT_THROW(Blocked.Dm.SaveUserData(), ERvError);
}

TEST(UserData, IntList)
{
    TIntList L;
    EXPECT_EQ(L.Add(5), 0);
    EXPECT_EQ(L.Add(3), 1);
    EXPECT_EQ(L.Add(5), 2);
    EXPECT_EQ(L.IndexOf(5), 0);
    EXPECT_EQ(L.IndexOf(9), -1);
    // Valid indexes run from 0 to Count - 1, so with three entries 3 is the first one out of
    // range.
    EXPECT_THROW(L.Items(3), EListError);
    EXPECT_THROW(L.Delete(-1), EListError);
    // The comparison returns a signed difference, which is fine for small values like these;
    // numbers far apart could overflow an int.
    L.Sort([](int A, int B) { return A - B; });
    EXPECT_EQ(L.Values(), (QList<int>{3, 5, 5}));
    L.Delete(0);
    EXPECT_EQ(L.Items(0), 5);
    EXPECT_EQ(L.Count(), 2);
}
