// The user data file under faults: the previous file stays whole, or the
// failure comes out as our own error with a reason, and the data module
// stays usable afterwards.
#include "rvArchive.h"
#include "rvErrors.h"
#include "rvRobustSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace RvRobust;

namespace {

const QList<int> OldEx{12, 40};
const QList<int> OldWk{3, 5};

QString SaveError(TDmMain &Dm)
{
    try {
        Dm.SaveUserData();
    } catch (const ERvError &E) {
        return E.Message();
    }
    return {};
}

QString LoadError(TDmMain &Dm)
{
    try {
        Dm.LoadUserData();
    } catch (const ERvError &E) {
        return E.Message();
    }
    return {};
}

class UserDataFaults : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Box.IsValid()); }

    // After a fault: a save into File works again and reads back.
    void ExpectSaveWorksAgain(const QString &File, int WorkoutId)
    {
        auto Dm = Box.Open(File);
        Dm->FavWorkouts.Add(WorkoutId);
        EXPECT_EQ(SaveError(*Dm), QString());
        auto Back = Box.Open(File);
        Back->LoadUserData();
        EXPECT_EQ(Back->FavWorkouts.Values(), QList<int>{WorkoutId});
    }

    TSandbox Box;
};

} // namespace

// Places where the folder or the file cannot be made, whoever runs the test.
TEST_F(UserDataFaults, SaveFailsWithReasonWhenThePathIsBlocked)
{
    struct Case {
        const char *Name;
        QString UserData;   // the data file's path
        QString Blocker;    // a plain file or folder put in the way
        bool BlockerIsFolder;
    };
    const QList<Case> Cases{
        {"file where the folder should be", Box.Path("a/Repvane Lite/db.dat"), Box.Path("a/Repvane Lite"), false},
        {"file where a parent folder should be", Box.Path("b/up/Repvane Lite/db.dat"), Box.Path("b/up"), false},
        {"folder where the file should be", Box.Path("c/Repvane Lite/db.dat"), Box.Path("c/Repvane Lite/db.dat"), true},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Name);
        if (C.BlockerIsFolder) {
            ASSERT_TRUE(QDir().mkpath(C.Blocker));
        } else {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(C.Blocker).path()));
            WriteAll(C.Blocker, "not a folder");
        }
        auto Dm = Box.Open(C.UserData);
        Dm->FavExercises.Add(1);
        const QString Reason = SaveError(*Dm);
        EXPECT_FALSE(Reason.isEmpty()) << "the save went through";
        if (!C.BlockerIsFolder)
            EXPECT_EQ(ReadAll(C.Blocker), QByteArray("not a folder"));
        else
            EXPECT_TRUE(QFileInfo(C.Blocker).isDir());
        // The module goes on working: its lists are intact, and loading
        // reports the blocked place as a failure with a reason or as no file.
        EXPECT_EQ(Dm->FavExercises.Values(), QList<int>{1});
        (void)LoadError(*Dm);
        EXPECT_EQ(Dm->FavExercises.Values(), QList<int>{1});
    }
}

TEST_F(UserDataFaults, SaveIntoReadOnlyFolderKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: permission bits do not stop root. Unwritable places are "
                        "covered by SaveFailsWithReasonWhenThePathIsBlocked.";
    const QString Folder = Box.Path("ro/Repvane Lite");
    ASSERT_TRUE(QDir().mkpath(Folder));
    const QString File = Folder + "/db.dat";
    const QByteArray Old = UserDataFile(OldEx, OldWk);
    WriteAll(File, Old);
    ASSERT_EQ(chmod(QFile::encodeName(Folder).constData(), 0555), 0);
    auto Dm = Box.Open(File);
    Dm->FavExercises.Add(99);
    const QString Reason = SaveError(*Dm);
    chmod(QFile::encodeName(Folder).constData(), 0755);
    EXPECT_FALSE(Reason.isEmpty());
    EXPECT_EQ(ReadAll(File), Old);
}

// Runs Save in a child that may write only 16 bytes per file (RLIMIT_FSIZE,
// with SIGXFSZ ignored so a write fails with EFBIG instead of killing it): a
// disk that is full. Returns the failure's reason; empty when Save went through.
static QString SaveOnFullDisk(const std::function<QString()> &Save)
{
    int Report[2];
    if (pipe(Report) != 0)
        return QStringLiteral("(no pipe)");
    const pid_t Child = fork();
    if (Child == 0) {
        close(Report[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit Limit{16, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &Limit);
        QByteArray Reason;
        try {
            Reason = Save().toUtf8();
        } catch (...) {
            Reason = "(a foreign exception)";
        }
        (void)!write(Report[1], Reason.constData(), size_t(Reason.size()));
        _exit(0);
    }
    close(Report[1]);
    QByteArray Reason;
    char Buf[512];
    for (ssize_t N; (N = read(Report[0], Buf, sizeof Buf)) > 0;)
        Reason.append(Buf, N);
    close(Report[0]);
    int Status = 0;
    waitpid(Child, &Status, 0);
    if (!WIFEXITED(Status))
        return QStringLiteral("(child died by signal %1)").arg(WTERMSIG(Status));
    return QString::fromUtf8(Reason);
}

// A small file stays in Qt's write buffer until the commit, a large one is
// written at once: both must fail with the system's reason and keep the old file.
TEST_F(UserDataFaults, SaveOnAFullDiskFailsAndKeepsTheOldFile)
{
    for (int Count : {3, 20000}) {
        SCOPED_TRACE(Count);
        const QString Folder = Box.Path(QStringLiteral("full%1/Repvane Lite").arg(Count));
        ASSERT_TRUE(QDir().mkpath(Folder));
        const QString File = Folder + "/db.dat";
        const QByteArray Old = UserDataFile(OldEx, OldWk);
        WriteAll(File, Old);

        const QString Reason = SaveOnFullDisk([&] {
            auto Dm = Box.Open(File);
            for (int Id : ScrambledIds(Count, 1))
                Dm->FavExercises.Add(Id);
            return SaveError(*Dm);
        });
        EXPECT_TRUE(Reason.contains("db.dat") && !Reason.contains("Unknown error"))
            << "reason: " << Reason.toStdString();
        EXPECT_EQ(ReadAll(File), Old);
        // No half-written neighbour is left for the next run to trip over,
        // and a save with room works again.
        EXPECT_EQ(QDir(Folder).entryList(QDir::Files), QStringList{"db.dat"});
        ExpectSaveWorksAgain(File, 8);
    }
}

// Our archive writer (rvpack, the catalogue build) saves the same way.
TEST_F(UserDataFaults, ArchiveSaveOnAFullDiskKeepsTheOldArchive)
{
    const QString File = Box.Path("old.dat");
    const QByteArray Old = ReadAll(Box.Path("txt.dat"));
    WriteAll(File, Old);
    const QString Reason = SaveOnFullDisk([&] {
        TZLibWriteArchive W;
        W.Add(QStringLiteral("entry"), QByteArray("some text to store"));
        try {
            W.SaveToFile(File);
        } catch (const ERvError &E) {
            return E.Message();
        }
        return QString();
    });
    EXPECT_TRUE(Reason.contains("old.dat") && !Reason.contains("Unknown error"))
        << "reason: " << Reason.toStdString();
    EXPECT_EQ(ReadAll(File), Old);
}

// A child saves two different lists in turn as fast as it can and is killed
// at random moments: the file on disk is always one of the two, complete.
TEST_F(UserDataFaults, KillDuringSaveLeavesOldOrNewFile)
{
    const QString Folder = Box.Path("kill/Repvane Lite");
    const QString File = Folder + "/db.dat";
    const QList<int> A = ScrambledIds(3, 7);
    const QList<int> B = ScrambledIds(30000, 8);
    {
        auto Dm = Box.Open(File);
        for (int Id : A)
            Dm->FavExercises.Add(Id);
        Dm->SaveUserData();
    }
    for (int Round = 0; Round < 25; ++Round) {
        int Ready[2];
        ASSERT_EQ(pipe(Ready), 0);
        const pid_t Child = fork();
        ASSERT_GE(Child, 0);
        if (Child == 0) {
            close(Ready[0]);
            auto Dm = Box.Open(File);
            Dm->LoadUserData();   // a run starts with the file it finds
            for (int I = 0;; ++I) {
                Dm->FavExercises.Clear();
                for (int Id : (I % 2 ? A : B))
                    Dm->FavExercises.Add(Id);
                if (I == 0)
                    (void)!write(Ready[1], "x", 1);
                try {
                    Dm->SaveUserData();
                } catch (...) {
                    _exit(2);
                }
            }
        }
        close(Ready[1]);
        char C;
        ASSERT_EQ(read(Ready[0], &C, 1), 1);
        close(Ready[0]);
        usleep(useconds_t(500 + (Round * 997) % 20000));
        kill(Child, SIGKILL);
        int Status = 0;
        ASSERT_EQ(waitpid(Child, &Status, 0), Child);
        ASSERT_TRUE(WIFSIGNALED(Status)) << "the saving child stopped by itself, code "
                                         << WEXITSTATUS(Status);

        auto Dm = Box.Open(File);
        ASSERT_EQ(LoadError(*Dm), QString()) << "round " << Round;
        const QList<int> &Got = Dm->FavExercises.Values();
        ASSERT_TRUE(Got == A || Got == B) << "round " << Round << ": " << Got.size() << " entries";
    }
    // Leftovers of killed saves do not stop the next save.
    ExpectSaveWorksAgain(File, 4);
}

// Damaged files: the load fails with a reason, a list is replaced only once
// its count was read, and the next save writes a good file again.
TEST_F(UserDataFaults, DamagedFileFailsToLoadAndIsRewrittenByTheNextSave)
{
    const QList<int> Long = ScrambledIds(400, 3);
    const QByteArray Good = UserDataFile(Long, {3});
    const QByteArray ShortEx = RvZip::Deflate(UserDataPlain({12, 13, 14}, {}).left(4 + 3 + 1));
    const QByteArray ShortWk = RvZip::Deflate(UserDataPlain({12}, {3, 4}).left(4 + 3 + 3 + 3));
    struct Case {
        const char *Name;
        QByteArray Bytes;
        QList<int> Ex;   // lists after the failed load (both held 99 before)
        QList<int> Wk;
    };
    const QList<Case> Cases{
        {"empty file", QByteArray(), {99}, {99}},
        {"not zlib", UserDataPlain({12}, {3}), {99}, {99}},
        {"cut in the zlib stream", Good.left(Good.size() / 2), {}, {99}},   // a prefix of Long
        {"cut inside the exercise list", ShortEx, {12}, {99}},
        {"cut inside the workout list", ShortWk, {12}, {3}},
        {"header only", RvZip::Deflate(QByteArray("\x01", 1)), {99}, {99}},
    };
    for (Case C : Cases) {
        SCOPED_TRACE(C.Name);
        const QString File = Box.Path(QStringLiteral("damaged/") + QString::fromLatin1(C.Name) + "/db.dat");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(File).path()));
        WriteAll(File, C.Bytes);
        auto Dm = Box.Open(File);
        Dm->FavExercises.Add(99);
        Dm->FavWorkouts.Add(99);
        EXPECT_FALSE(LoadError(*Dm).isEmpty()) << "the damaged file loaded";
        if (C.Ex.isEmpty()) {
            // Cut inside the packed data: what was unpacked before the cut is kept.
            const QList<int> &Got = Dm->FavExercises.Values();
            EXPECT_TRUE(Got.size() > 0 && Got.size() < Long.size() && Got == Long.mid(0, Got.size()))
                << Got.size() << " entries";
            C.Ex = Got;
        }
        EXPECT_EQ(Dm->FavExercises.Values(), C.Ex);
        EXPECT_EQ(Dm->FavWorkouts.Values(), C.Wk);
        EXPECT_EQ(SaveError(*Dm), QString());
        auto Back = Box.Open(File);
        EXPECT_EQ(LoadError(*Back), QString());
        EXPECT_EQ(Back->FavExercises.Values(), C.Ex);
        EXPECT_EQ(Back->FavWorkouts.Values(), C.Wk);
    }
}
