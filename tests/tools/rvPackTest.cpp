/*
 * Runs the rvpack program as a child process and checks its exit code, standard output and
 * standard error. Tests that need files write them into a temporary folder of their own, through
 * the catalogue builder, the data module or byte by byte, then pass the paths to Rvpack() and
 * compare the result with values known or computed in the test process. Exit code 0 stands for
 * success, 1 for a failed operation and 2 for wrong arguments. One test starts no child and calls
 * the name conversion functions directly.
 */
#include "rvArchive.h"
#include "rvNames.h"
#include "rvDmMain.h"
#include "rvTestCatalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Exit stays -1 when the child did not start, crashed or ran out of time, so it matches none of
// the codes 0, 1 and 2 that the tests expect.
struct TRun {
    int Exit = -1;
    QByteArray Out, Err;
};

TRun Rvpack(const QStringList &Args)
{
    QProcess P;
    P.start(QStringLiteral(RV_RVPACK_PATH), Args);
    TRun R;
    // The limit is 60 seconds, in milliseconds. waitForFinished() also returns false when the
    // program could not be started, so a wrong path ends here too, with Out and Err empty. A child
    // still running is killed when P is destroyed.
    if (!P.waitForFinished(60000) || P.exitStatus() != QProcess::NormalExit)
        return R;
    R.Exit = P.exitCode();
    R.Out = P.readAllStandardOutput();
    R.Err = P.readAllStandardError();
    return R;
}

// Input files for the create, extract and verify cases. Two of them share the base name a.txt in
// different folders, which gives an archive with a duplicate entry name. The folder and all that a
// test puts there go away with the object, so it must outlive the last Rvpack() call.
struct TFiles {
    TFiles()
    {
        // Path() can be used here although Dir is declared last: members are constructed before
        // the constructor body runs.
        RvWriteFile(Path(QStringLiteral("in/a.txt")), "alpha\n");
        // 3000 equal bytes pack to far fewer, so a listing that showed the unpacked size in place
        // of the packed one would be noticed.
        RvWriteFile(Path(QStringLiteral("in/b.bin")), QByteArray(3000, '\x07'));
        RvWriteFile(Path(QStringLiteral("other/a.txt")), "second a");
    }
    QString Path(const QString &Name) const { return Dir.filePath(Name); }
    QTemporaryDir Dir;
};

QJsonObject Json(const QByteArray &Bytes)
{
    QJsonParseError E;
    const QJsonDocument D = QJsonDocument::fromJson(Bytes, &E);
    // EXPECT and not ASSERT, because ASSERT can only be used in functions returning void. After a
    // parse error the caller gets an empty object, and the raw output is in the failure message.
    EXPECT_EQ(E.error, QJsonParseError::NoError) << Bytes.toStdString();
    return D.object();
}

} // namespace

TEST(Rvpack, CreateListExtractVerify)
{
    TFiles F;
    const QString Ar = F.Path(QStringLiteral("t.dat"));
    // The order of the arguments becomes the order of the entries: b.bin is 0, in/a.txt is 1 and
    // other/a.txt is 2. The checks below index by it.
    TRun R = Rvpack({QStringLiteral("create"), Ar, F.Path(QStringLiteral("in/b.bin")),
                     F.Path(QStringLiteral("in/a.txt")), F.Path(QStringLiteral("other/a.txt"))});
    ASSERT_EQ(R.Exit, 0) << R.Err.toStdString();

    // The archive is the one our writer builds: header words 0, base names.
    QFile File(Ar);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    TZLibReadArchive Archive(&File);
    // Has to stop the test on failure, since entries 0 to 2 are read by index further down.
    ASSERT_EQ(Archive.Count(), 3);
    EXPECT_EQ(Archive.Header().mid(4, 12), QByteArray(12, '\0'));
    EXPECT_TRUE(Archive.GetEntry(1).Extra.isEmpty());

    R = Rvpack({QStringLiteral("list"), Ar});
    ASSERT_EQ(R.Exit, 0);
    const QStringList Lines = QString::fromUtf8(R.Out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(Lines.size(), 3);
    const char *Names[] = {"b.bin", "a.txt", "a.txt"};
    // Same order as Names. The last column is the MD5 of the unpacked content in hex, so it is
    // computed from these bytes and not from the packed ones.
    const QByteArray Data[] = {QByteArray(3000, '\x07'), "alpha\n", "second a"};
    for (int I = 0; I < 3; ++I) {
        const QStringList Cols = Lines[I].split(QLatin1Char('\t'));
        ASSERT_EQ(Cols.size(), 4) << Lines[I].toStdString();
        EXPECT_EQ(Cols[0], QString::number(I));
        EXPECT_EQ(Cols[1], QLatin1String(Names[I]));
        EXPECT_EQ(Cols[2], QString::number(Archive.GetEntry(I).PackedSize));
        EXPECT_EQ(Cols[3], RvZip::Hex(RvZip::Md5(Data[I])));
    }

    R = Rvpack({QStringLiteral("extract"), Ar, QStringLiteral("a.txt")});   // the first of that name
    EXPECT_EQ(R.Exit, 0);
    EXPECT_EQ(R.Out, QByteArray("alpha\n"));
    const QString Out = F.Path(QStringLiteral("out.bin"));
    R = Rvpack({QStringLiteral("extract"), Ar, QStringLiteral("b.bin"), QStringLiteral("-o"), Out});
    EXPECT_EQ(R.Exit, 0);
    // With -o the content goes to the file alone; standard output must stay empty.
    EXPECT_TRUE(R.Out.isEmpty());
    QFile O(Out);
    ASSERT_TRUE(O.open(QIODevice::ReadOnly));
    EXPECT_EQ(O.readAll(), Data[0]);

    R = Rvpack({QStringLiteral("verify"), Ar});
    EXPECT_EQ(R.Exit, 0);
    EXPECT_EQ(R.Out, QByteArray("ok 3 entries\n"));
}

TEST(Rvpack, ErrorsExitWithOne)
{
    TFiles F;
    const QString Ar = F.Path(QStringLiteral("t.dat"));
    // A single entry, so that its packed bytes are the end of the file and the damage below can't
    // hit the table of contents.
    ASSERT_EQ(Rvpack({QStringLiteral("create"), Ar, F.Path(QStringLiteral("in/a.txt"))}).Exit, 0);
    // Damage the packed entry (the last bytes of the file).
    QFile File(Ar);
    ASSERT_TRUE(File.open(QIODevice::ReadWrite));
    QByteArray Bytes = File.readAll();
    // Flipping one bit is sure to change the byte and keeps the file length, so the archive still
    // opens and the fault shows only when the entry is unpacked and checked.
    Bytes[Bytes.size() - 7] = char(Bytes[Bytes.size() - 7] ^ 0x10);
    // readAll() left the position at the end; without the seek the bytes would be appended and the
    // first copy would stay intact.
    File.seek(0);
    File.write(Bytes);
    // Flushes the buffered bytes to disk before the child reads the file.
    File.close();
    RvWriteFile(F.Path(QStringLiteral("junk.dat")), "junk");

    // Anchored at both ends: this one line must be all of the error output. Saved and Found are
    // MD5 values of 32 hex digits each.
    const QRegularExpression Code3(QStringLiteral("^ZLibError\\(3\\) Saved=[0-9a-f]{32} Found=[0-9a-f]{32}\n$"));
    struct TCase {
        QStringList Args;
        // Unanchored patterns such as "missing" only ask that the message names the file or entry
        // at fault; "." accepts any message that is not empty.
        QString Err;   // a pattern
    } Cases[] = {
        {{QStringLiteral("verify"), Ar}, Code3.pattern()},
        {{QStringLiteral("extract"), Ar, QStringLiteral("a.txt")}, Code3.pattern()},
        {{QStringLiteral("list"), F.Path(QStringLiteral("junk.dat"))},
         QStringLiteral("^ZLibError\\(2\\) corrupt file or not a correct file type\n$")},
        {{QStringLiteral("list"), F.Path(QStringLiteral("none.dat"))}, QStringLiteral("none\\.dat")},
        {{QStringLiteral("extract"), Ar, QStringLiteral("missing")}, QStringLiteral("missing")},
        {{QStringLiteral("create"), F.Path(QStringLiteral("x.dat")), F.Path(QStringLiteral("in/none"))},
         QStringLiteral("none")},
        {{QStringLiteral("dump"), F.Path(QStringLiteral("junk.dat"))}, QStringLiteral("^ZLibError\\(2\\)")},
        {{QStringLiteral("dump"), F.Path(QStringLiteral("none.dat"))}, QStringLiteral("none\\.dat")},
        {{QStringLiteral("favs"), F.Path(QStringLiteral("none.dat"))}, QStringLiteral("none\\.dat")},
        {{QStringLiteral("favs"), F.Path(QStringLiteral("junk.dat"))}, QStringLiteral(".")},
        {{QStringLiteral("build"), F.Path(QStringLiteral("no-source")), F.Path(QStringLiteral("o"))}, QStringLiteral(".")},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Args.join(QLatin1Char(' ')).toStdString());
        const TRun R = Rvpack(C.Args);
        EXPECT_EQ(R.Exit, 1);
        EXPECT_TRUE(QRegularExpression(C.Err).match(QString::fromUtf8(R.Err)).hasMatch()) << R.Err.toStdString();
        EXPECT_TRUE(R.Out.isEmpty()) << R.Out.toStdString();
    }
    // The failed create above must not leave an archive behind.
    EXPECT_FALSE(QFile::exists(F.Path(QStringLiteral("x.dat"))));
}

// Covers missing, surplus and unknown arguments, an option without its value and a scale that is
// no number. The files a and b are not created here, so code 2 and not 1 shows that the arguments
// are judged before any file is opened.
TEST(Rvpack, WrongUsageExitsWithTwo)
{
    const QList<QStringList> Cases{
        {},
        {QStringLiteral("help")},
        {QStringLiteral("create")},
        {QStringLiteral("list")},
        {QStringLiteral("list"), QStringLiteral("a"), QStringLiteral("b")},
        {QStringLiteral("extract"), QStringLiteral("a")},
        {QStringLiteral("extract"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("-x"), QStringLiteral("c")},
        {QStringLiteral("extract"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("-o")},
        {QStringLiteral("verify")},
        {QStringLiteral("dump")},
        {QStringLiteral("favs"), QStringLiteral("a"), QStringLiteral("b")},
        {QStringLiteral("build"), QStringLiteral("a")},
        {QStringLiteral("art")},
        {QStringLiteral("sheet"), QStringLiteral("a")},
        {QStringLiteral("sheet"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--scale"), QStringLiteral("x")},
        {QStringLiteral("sheet"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--size"), QStringLiteral("2")},
    };
    for (const QStringList &Args : Cases) {
        SCOPED_TRACE(Args.join(QLatin1Char(' ')).toStdString());
        const TRun R = Rvpack(Args);
        EXPECT_EQ(R.Exit, 2);
        EXPECT_TRUE(R.Err.startsWith("usage: rvpack ")) << R.Err.toStdString();
    }
}

TEST(Rvpack, DumpPrintsTheLoadedCatalogue)
{
    TRvTestCatalog C;
    // The child comes before its parent in the file, so the tree can't depend on parents being
    // read first. Description() applies to Child, the last muscle added at that point.
    C.Muscle(11, QStringLiteral("Child"), 1, QStringLiteral("Kid")).Description(QStringLiteral("d"))
        .Muscle(1, QStringLiteral("Root"));
    // The links are added in exactly the reverse of the order expected below, so an output in file
    // order would fail.
    C.Exercise(5, QStringLiteral("Press"), 4, 0, 3).Link(1, 1, 0).Link(11, 0, 0).Link(1, 0, 1);
    // No exercise 77 exists; the second move is there to show how an unknown exercise is printed.
    C.Workout(2, QStringLiteral("W"), 2, 1, 4).Day(QStringLiteral("A")).Move(5, QStringLiteral("3x8")).Move(77);
    QTemporaryDir Dir;
    const TRvCatalogFiles Files = C.WriteTo(Dir.path());
    const TRun R = Rvpack({QStringLiteral("dump"), Files.Dic});
    ASSERT_EQ(R.Exit, 0) << R.Err.toStdString();
    const QJsonObject J = Json(R.Out);

    const QJsonArray Muscles = J[QStringLiteral("muscles")].toArray();
    ASSERT_EQ(Muscles.size(), 1);   // the tree: Child under Root
    const QJsonObject Root = Muscles[0].toObject();
    EXPECT_EQ(Root[QStringLiteral("id")].toInt(), 1);
    const QJsonObject Child = Root[QStringLiteral("children")].toArray()[0].toObject();
    EXPECT_EQ(Child[QStringLiteral("id")].toInt(), 11);
    EXPECT_EQ(Child[QStringLiteral("altName")].toString(), QStringLiteral("Kid"));
    EXPECT_EQ(Child[QStringLiteral("description")].toString(), QStringLiteral("d"));
    EXPECT_TRUE(Child[QStringLiteral("ownDescription")].toBool());

    const QJsonObject Ex = J[QStringLiteral("exercises")].toArray()[0].toObject();
    EXPECT_EQ(Ex[QStringLiteral("name")].toString(), QStringLiteral("Press"));
    EXPECT_EQ(Ex[QStringLiteral("equipment")].toInt(), 4);
    EXPECT_EQ(Ex[QStringLiteral("difficulty")].toInt(), 3);
    const QJsonArray Links = Ex[QStringLiteral("links")].toArray();
    ASSERT_EQ(Links.size(), 3);   // sorted: marked target, target, other role
    EXPECT_EQ(Links[0].toObject()[QStringLiteral("muscle")].toInt(), 1);
    EXPECT_EQ(Links[0].toObject()[QStringLiteral("flags")].toInt(), 1);
    EXPECT_EQ(Links[1].toObject()[QStringLiteral("muscle")].toInt(), 11);
    EXPECT_EQ(Links[2].toObject()[QStringLiteral("role")].toInt(), 1);

    const QJsonObject W = J[QStringLiteral("workouts")].toArray()[0].toObject();
    EXPECT_EQ(W[QStringLiteral("difficulty")].toInt(), 4);
    EXPECT_EQ(W[QStringLiteral("split")].toInt(), 2);
    const QJsonArray Moves = W[QStringLiteral("days")].toArray()[0].toObject()[QStringLiteral("moves")].toArray();
    ASSERT_EQ(Moves.size(), 2);
    EXPECT_EQ(Moves[0].toObject()[QStringLiteral("exercise")].toInt(), 5);
    EXPECT_EQ(Moves[0].toObject()[QStringLiteral("text")].toString(), QStringLiteral("3x8"));
    // The key must be present with a null value: for a missing key QJsonObject gives an undefined
    // value, for which isNull() is false.
    EXPECT_TRUE(Moves[1].toObject()[QStringLiteral("exercise")].isNull());
}

TEST(Rvpack, FavsPrintsBothLists)
{
    QTemporaryDir Dir;
    TDmMain Dm;
    Dm.SetDataPaths({}, {}, {}, Dir.filePath(QStringLiteral("db.dat")));
    // 12 before 7, so that the check below tells the order of adding from a sorted one.
    Dm.FavExercises.Add(12);
    Dm.FavExercises.Add(7);
    Dm.FavWorkouts.Add(3);
    // The child reads the favourites from disk, so they must be saved before it starts.
    Dm.SaveUserData();
    const TRun R = Rvpack({QStringLiteral("favs"), Dm.UserDataPath()});
    ASSERT_EQ(R.Exit, 0) << R.Err.toStdString();
    const QJsonObject J = Json(R.Out);
    EXPECT_EQ(J[QStringLiteral("exercises")].toArray(), (QJsonArray{12, 7}));
    EXPECT_EQ(J[QStringLiteral("workouts")].toArray(), (QJsonArray{3}));
}

// Names are printed as stored, in a form extract takes back: a "%1" in a
// name is text, and bytes that are not UTF-8, control characters and the
// backslash are escaped, so two such names stay apart and each can be named.
TEST(Rvpack, ListPrintsNamesSoExtractCanNameThem)
{
    // The two caf names differ only in a last byte that is invalid as UTF-8, so plain decoding
    // would turn both into the same text. The tab would split a column of the listing if printed
    // raw.
    const QList<QByteArray> Names{"50%1 off.txt", "%2%3%4 and %1", "caf\xE9", "caf\xE8", "tab\there",
                                  "back\\slash", "\xC3\xA9t\xC3\xA9"};
    const QList<QByteArray> Printed{"50%1 off.txt", "%2%3%4 and %1", "caf\\xe9", "caf\\xe8", "tab\\x09here",
                                    "back\\\\slash", "\xC3\xA9t\xC3\xA9"};
    // The archive written byte by byte: entry I holds the text of I.
    auto Le64 = [](qint64 V) {
        char B[8];
        qToLittleEndian(V, B);
        return QByteArray(B, 8);
    };
    QByteArray Toc, Data;
    for (int I = 0; I < Names.size(); ++I) {
        const QByteArray Packed = RvZip::Deflate(QByteArray::number(I));
        // One record: the name and its ending zero, a second zero, the offset, the packed size and
        // the MD5 of the unpacked text. Data.size() is taken before the entry is appended, so
        // entry 0 has offset 0 and entry 1 starts at the packed length of entry 0.
        Toc += Names[I] + '\0' + '\0' + Le64(Data.size()) + Le64(Packed.size()) + RvZip::Md5(QByteArray::number(I));
        Data += Packed;
    }
    const QByteArray TocPacked = RvZip::Deflate(Toc);
    QTemporaryDir Dir;
    const QString Ar = Dir.filePath(QStringLiteral("names.dat"));
    // The explicit length 4 keeps the zero byte of the signature. The size is that of the packed
    // table, while the MD5 covers the unpacked one.
    RvWriteFile(Ar, QByteArray("ZAR\0", 4) + QByteArray(12, '\0') + Le64(TocPacked.size()) + RvZip::Md5(Toc)
                        + TocPacked + Data);
    const TRun R = Rvpack({QStringLiteral("list"), Ar});
    ASSERT_EQ(R.Exit, 0) << R.Err.toStdString();
    const QList<QByteArray> Lines = R.Out.split('\n');
    // Splitting at the final line break yields an empty last piece: 7 names give 8 pieces.
    ASSERT_EQ(Lines.size(), Names.size() + 1);   // and the last line break
    for (int I = 0; I < Names.size(); ++I) {
        SCOPED_TRACE(I);
        const QList<QByteArray> Cols = Lines[I].split('\t');
        ASSERT_EQ(Cols.size(), 4) << Lines[I].toStdString();
        EXPECT_EQ(Cols[0], QByteArray::number(I));
        EXPECT_EQ(Cols[1], Printed[I]);
        const TRun E = Rvpack({QStringLiteral("extract"), Ar, QString::fromUtf8(Cols[1])});
        EXPECT_EQ(E.Exit, 0) << E.Err.toStdString();
        // The content is the entry's index, so a mix-up of the two caf names would show as 3 in
        // place of 2.
        EXPECT_EQ(E.Out, QByteArray::number(I));
    }
}

// A raw name on the command line reaches extract as the same bytes.
TEST(Rvpack, RawNameBytesSurviveTheCommandLine)
{
    // Besides a valid two-byte character these are byte sequences that UTF-8 forbids: a lone lead
    // byte, FF and FE, and an encoded surrogate. Ordinary decoding would replace them and lose the
    // bytes.
    for (const QByteArray &Raw : {QByteArray("caf\xE9"), QByteArray("\xFF\xFE"), QByteArray("\xC3\xA9"),
                                  QByteArray("a\xC3"), QByteArray("\xED\xA0\x80")})
        EXPECT_EQ(RvUnescapeName(RvArgumentText(Raw).toUtf8()), Raw) << Raw.toHex().constData();
}

// A muscle chain deeper than the call stack could follow: 10,000 muscles,
// each the parent of the one before it in the file.
TEST(Rvpack, DumpFollowsADeepMuscleChain)
{
    const int Depth = 10000;
    TRvTestCatalog C;
    // Muscle 1 has parent 2, muscle 2 has parent 3 and so on; muscle 10000 has parent 0 and is the
    // only root.
    for (int Id = 1; Id <= Depth; ++Id)
        C.Muscle(Id, QStringLiteral("m"), Id < Depth ? Id + 1 : 0);
    QTemporaryDir Dir;
    const TRvCatalogFiles Files = C.WriteTo(Dir.path());
    const TRun R = Rvpack({QStringLiteral("dump"), Files.Dic});
    ASSERT_EQ(R.Exit, 0) << R.Err.toStdString();
    // Counted as text because Qt's JSON parser refuses documents nested this deep. The count
    // equals Depth, so the innermost muscle has a "children" key as well.
    EXPECT_EQ(R.Out.count("\"children\""), Depth);
    EXPECT_EQ(R.Out.count("\"parentId\": "), Depth);
}

TEST(Rvpack, SheetShowsEveryExercisesPicturesInAGrid)
{
    TRvTestCatalog C;
    C.Muscle(1, QStringLiteral("Root"));
    C.Exercise(5, QStringLiteral("Press")).Link(1).Exercise(7, QStringLiteral("Row")).Link(1);
    // Exercise 5 has its second picture in two sizes with different colours, so the colour on the
    // sheet tells which was used: blue at scale 1, cyan at scale 2. Exercise 7 has no second
    // picture.
    C.Picture1(5, RvTestPicture(Qt::red))
        .Picture2(5, RvTestPicture(Qt::blue))
        .PictureEntry(QStringLiteral("ex5_2@2x.png"), RvPngBytes(RvTestPicture(Qt::cyan, 400, 400)))
        .Picture1(7, RvTestPicture(Qt::green));
    QTemporaryDir Dir;
    const TRvCatalogFiles Files = C.WriteTo(Dir.path());
    // Cells 412 by 226 pixels side by side: a caption 18 high over the two
    // pictures, which start 6 pixels in.
    struct TCase { QStringList Extra; int Scale; QColor Second; };
    for (const TCase &T : {TCase{{}, 1, Qt::blue}, TCase{{QStringLiteral("--scale"), QStringLiteral("2")}, 2, Qt::cyan}}) {
        SCOPED_TRACE(T.Scale);
        const QString Out = Dir.filePath(QStringLiteral("sheet%1.png").arg(T.Scale));
        const TRun R = Rvpack(QStringList{QStringLiteral("sheet"), Files.Pic, Out} + T.Extra);
        ASSERT_EQ(R.Exit, 0) << R.Err.toStdString();
        const QImage Sheet(Out);
        ASSERT_EQ(Sheet.size(), QSize(2 * 412, 226) * T.Scale);
        // Takes coordinates at scale 1. The samples are the picture centres: 6 + 100 = 106 and 6 +
        // 200 + 100 = 306 across, 18 + 100 = 118 down. At scale 2 the first is read at pixel (212,
        // 236).
        const auto At = [&](int X, int Y) { return Sheet.pixelColor(X * T.Scale, Y * T.Scale); };
        EXPECT_EQ(At(106, 118), QColor(Qt::red));
        EXPECT_EQ(At(306, 118), T.Second);
        EXPECT_EQ(At(412 + 106, 118), QColor(Qt::green));
        EXPECT_EQ(At(412 + 306, 118), QColor(0xFFE0E0));   // missing: marked
        // Captions: dark lettering in the band above the pictures.
        for (int Cell : {0, 1}) {
            // Counts dark pixels in the first 200 units of the caption band instead of comparing
            // an image, so the check doesn't depend on the exact font.
            int Dark = 0;
            for (int Y = 0; Y < 18 * T.Scale; ++Y)
                for (int X = Cell * 412 * T.Scale; X < (Cell * 412 + 200) * T.Scale; ++X)
                    Dark += qGray(Sheet.pixel(X, Y)) < 100;
            EXPECT_GT(Dark, 20) << "cell " << Cell;
        }
    }
    // The arguments are well formed, so a missing picture archive is a failed operation with code
    // 1, not wrong usage.
    EXPECT_EQ(Rvpack({QStringLiteral("sheet"), Dir.filePath(QStringLiteral("none.dat")), Dir.filePath(QStringLiteral("x.png"))}).Exit, 1);
}
