// The user data file under faults with the real main window: what the user
// is told, that the program stays usable, and what the next run finds.
#include "rvTestWindow.h"
#include "rvRobustSupport.h"
#include "rvTestCatalog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace RvRobust;

namespace {

const QString LoadFailed = QStringLiteral("Could not load user data.\r\n");
const QString SaveFailed = QStringLiteral("Could not save user data.\r\n");

class UserDataFrame : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Files = TRvTestCatalog::Sample().WriteTo(Dir.path());
        RvSetProgramFolder(Dir.path());
        RvSetMessageDlgHook([this](const TMsgDlgRequest &R) {
            Dialogs.append(R.Text);
            return int(mrOk);
        });
        QFile::remove(UserDataPath());
    }
    void TearDown() override
    {
        Frm.reset();
        Dm.reset();
        RvSetMessageDlgHook({});
        RvSetProgramFolder({});
        QFile::remove(UserDataPath());
    }

    static QString UserDataPath() { return RvPerUserFolder() + QStringLiteral("/db.dat"); }

    // A run of the program up to the end of the one-shot loading.
    void Start()
    {
        ASSERT_TRUE(RvStartMainWindow(Dm, Frm));
    }

    QTemporaryDir Dir;
    TRvCatalogFiles Files;
    std::unique_ptr<TDmMain> Dm;
    std::unique_ptr<TFrmMain> Frm;
    QStringList Dialogs;
};

} // namespace

// The file ends inside the exercise list: the user is told once, keeps the
// exercises read so far, can go on, and the close writes a whole file that
// the next run loads without a word.
TEST_F(UserDataFrame, CutFileIsReportedAndTheNextCloseWritesItWhole)
{
    Start();
    ASSERT_GE(Dm->Exercises.size(), 3);
    ASSERT_GE(Dm->Workouts.size(), 1);
    const int Ex1 = Dm->Exercises[0]->Id, Ex2 = Dm->Exercises[1]->Id, Ex3 = Dm->Exercises[2]->Id;
    Frm->close();
    Frm.reset();

    ASSERT_TRUE(QDir().mkpath(QFileInfo(UserDataPath()).path()));
    const QByteArray Plain = UserDataPlain({Ex1, Ex2, Ex3}, {Dm->Workouts[0]->Id});
    WriteAll(UserDataPath(), RvZip::Deflate(Plain.left(4 + 2 * 3 + 1)));
    Dialogs.clear();
    Start();
    ASSERT_EQ(Dialogs.size(), 1);
    EXPECT_TRUE(Dialogs[0].startsWith(LoadFailed) && Dialogs[0].size() > LoadFailed.size())
        << Dialogs[0].toStdString();
    EXPECT_EQ(Dm->FavExercises.Values(), (QList<int>{Ex1, Ex2}));
    EXPECT_EQ(Dm->FavWorkouts.Count(), 0);

    // Both favourites pages work with what was read (an empty list shows
    // its own message and goes back).
    Frm->SetMode(3, true);
    EXPECT_EQ(Frm->FCurMode, 3);
    EXPECT_EQ(Dialogs.size(), 1) << Dialogs.last().toStdString();
    Dm->FavWorkouts.Add(Dm->Workouts[0]->Id);
    Frm->SetMode(9, true);
    EXPECT_EQ(Frm->FCurMode, 9);
    EXPECT_EQ(Dialogs.size(), 1) << Dialogs.last().toStdString();
    Frm->close();
    EXPECT_FALSE(Frm->isVisible());
    EXPECT_EQ(Dialogs.size(), 1) << Dialogs.last().toStdString();

    Start();
    EXPECT_EQ(Dialogs.size(), 1) << Dialogs.last().toStdString();
    EXPECT_EQ(Dm->FavExercises.Values(), (QList<int>{Ex1, Ex2}));
    EXPECT_EQ(Dm->FavWorkouts.Values(), QList<int>{Dm->Workouts[0]->Id});
}

// The disk is full when the window closes (a file size limit of 16 bytes for
// this process while it closes): the user is told why, the window closes,
// and the next run finds the favourites of the run before.
TEST_F(UserDataFrame, FullDiskAtCloseKeepsTheFavouritesOfTheRunBefore)
{
    Start();
    const int Ex1 = Dm->Exercises[0]->Id, Ex2 = Dm->Exercises[1]->Id;
    Dm->FavExercises.Add(Ex1);
    Frm->close();
    ASSERT_TRUE(Dialogs.isEmpty()) << Dialogs.last().toStdString();
    const QByteArray Old = ReadAll(UserDataPath());
    ASSERT_FALSE(Old.isEmpty());

    Start();
    Dm->FavExercises.Add(Ex2);
    {
        const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit Saved{};
        getrlimit(RLIMIT_FSIZE, &Saved);
        rlimit Small = Saved;
        Small.rlim_cur = 16;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
        Frm->close();
        setrlimit(RLIMIT_FSIZE, &Saved);
        std::signal(SIGXFSZ, OldHandler);
    }
    EXPECT_FALSE(Frm->isVisible());
    ASSERT_EQ(Dialogs.size(), 1);
    EXPECT_TRUE(Dialogs[0].startsWith(SaveFailed)) << Dialogs[0].toStdString();
    EXPECT_TRUE(Dialogs[0].contains("db.dat") && !Dialogs[0].contains("Unknown error"))
        << Dialogs[0].toStdString();
    EXPECT_EQ(ReadAll(UserDataPath()), Old);

    Start();
    EXPECT_EQ(Dialogs.size(), 1);
    EXPECT_EQ(Dm->FavExercises.Values(), QList<int>{Ex1});
}
