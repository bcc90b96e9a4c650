// The user data file under faults with the real main window: what the user
// is told, that the program stays usable, and what the next run finds.
#include "rvApplication.h"
#include "rvArchive.h"
#include "rvTestWindow.h"
#include "rvRobustSupport.h"
#include "rvTestCatalog.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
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
        // Questions are answered Yes and not recorded; every message is.
        RvSetMessageDlgHook([this](const TMsgDlgRequest &R) {
            if (R.Buttons & mbYes)
                return int(mrYes);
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

// One byte flipped inside the packed muscle table of the shipped catalogue
// (as rvpack builds it): the program does not start, says which file is
// damaged and why, ends with status 1, and the favourites file stays as it was.
TEST_F(UserDataFrame, DamagedCatalogueEntryStopsTheStartAndKeepsTheFavourites)
{
    const QString Shipped = QStringLiteral(RV_RUNTIME_DIR);
    if (!QFile::exists(Shipped + QStringLiteral("/dic.dat")))
        GTEST_SKIP() << "shipped catalogue not built";
    QTemporaryDir Program;
    for (const char *Name : {"dic.dat", "txt.dat", "pic.dat"})
        ASSERT_TRUE(QFile::copy(Shipped + QLatin1Char('/') + QLatin1String(Name),
                                Program.filePath(QLatin1String(Name))));
    const QString Dic = Program.filePath(QStringLiteral("dic.dat"));
    QByteArray Bytes = ReadAll(Dic);
    {
        QBuffer Source(&Bytes);
        Source.open(QIODevice::ReadOnly);
        TZLibReadArchive Archive(&Source);
        int Index = -1;
        for (int I = 0; I < Archive.Count(); ++I)
            if (Archive.GetEntry(I).Name == QStringLiteral("muscle.dat"))
                Index = I;
        ASSERT_GE(Index, 0);
        const TTOCEntry E = Archive.GetEntry(Index);
        Bytes[E.DataOffset + E.PackedSize / 2] = char(Bytes[E.DataOffset + E.PackedSize / 2] ^ 0x01);
    }
    WriteAll(Dic, Bytes);
    RvSetProgramFolder(Program.path());

    // exercise 12, workouts 3 and 5
    ASSERT_TRUE(QDir().mkpath(QFileInfo(UserDataPath()).path()));
    const QByteArray Old = UserDataFile({12}, {3, 5});
    WriteAll(UserDataPath(), Old);

    bool Shown = false;
    TRvRunHooks Hooks;
    Hooks.OnCreated = [&Shown](TFrmMain &F) {
        Shown = true;
        QTimer::singleShot(500, &F, [&F] {
            F.close();
            QCoreApplication::exit(0);
        });
    };
    EXPECT_EQ(RunApplication(Hooks), 1);
    EXPECT_FALSE(Shown);
    ASSERT_EQ(Dialogs.size(), 1);
    EXPECT_TRUE(Dialogs[0].contains(QStringLiteral("\"") + Dic + QStringLiteral("\"")) &&
                Dialogs[0].contains(QStringLiteral("\r\nZLibError(3) Saved=")))
        << Dialogs[0].toStdString();
    EXPECT_EQ(ReadAll(UserDataPath()), Old);
}

// A favourites file that could not be read is moved aside at once, the
// message says where, and the next save writes a new file without touching it.
TEST_F(UserDataFrame, UnreadableFavouritesAreKeptAsideBeforeANewFileIsWritten)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(UserDataPath()).path()));
    const QString Aside = UserDataPath() + QStringLiteral(".unreadable");
    QFile::remove(Aside);
    const QByteArray Old = UserDataPlain({12}, {3, 5});   // not packed: unreadable
    WriteAll(UserDataPath(), Old);
    Start();
    ASSERT_EQ(Dialogs.size(), 1);
    const QStringList Lines = Dialogs[0].split(QStringLiteral("\r\n"));
    ASSERT_EQ(Lines.size(), 3) << Dialogs[0].toStdString();
    EXPECT_EQ(Lines[0], QStringLiteral("Could not load user data."));
    EXPECT_EQ(Lines[2], QStringLiteral("The file was kept as \"") + Aside + QStringLiteral("\"."));
    EXPECT_EQ(ReadAll(Aside), Old);
    EXPECT_FALSE(QFile::exists(UserDataPath()));

    Frm->FCurExId = Dm->Exercises[0]->Id;
    Frm->SetMode(7, true);
    Frm->btnExFav->click();
    EXPECT_EQ(RvZip::Inflate(ReadAll(UserDataPath())), UserDataPlain({Dm->Exercises[0]->Id}, {}));
    Frm->close();
    EXPECT_EQ(Dialogs.size(), 1);
    EXPECT_EQ(ReadAll(Aside), Old);
    QFile::remove(Aside);
}

// The loading stops before the favourites are read (a catalogue table that
// is sound as an archive entry but not as a table): closing leaves the file
// alone; when there is something to save, the file is kept aside first.
TEST_F(UserDataFrame, FavouritesNotReadInThisRunAreNeverWrittenOver)
{
    TRvTestCatalog Cat = TRvTestCatalog::Sample();
    Cat.DicEntry(QStringLiteral("workouts.dat"), QByteArray("\x48", 1));   // 9 workouts promised, none there
    Files = Cat.WriteTo(Dir.path());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(UserDataPath()).path()));
    const QString Aside = UserDataPath() + QStringLiteral(".unread");
    QFile::remove(Aside);
    const QByteArray Old = UserDataFile({12}, {3, 5});

    for (bool Change : {false, true}) {
        SCOPED_TRACE(Change ? "a favourite added" : "nothing changed");
        WriteAll(UserDataPath(), Old);
        Dialogs.clear();
        Dm = std::make_unique<TDmMain>();
        Frm = std::make_unique<TFrmMain>(Dm.get());
        Frm->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Dialogs.isEmpty(); }, 5000));
        EXPECT_TRUE(Dialogs[0].contains(QStringLiteral("workouts.dat"))) << Dialogs[0].toStdString();
        EXPECT_TRUE(Dm->FavExercises.Values().isEmpty());
        if (Change)
            Dm->FavExercises.Add(Dm->Exercises[0]->Id);
        Frm->close();
        if (!Change) {
            EXPECT_EQ(Dialogs.size(), 1);
            EXPECT_EQ(ReadAll(UserDataPath()), Old);
            EXPECT_FALSE(QFile::exists(Aside));
        } else {
            ASSERT_EQ(Dialogs.size(), 2);
            EXPECT_TRUE(Dialogs[1].contains(QStringLiteral("\"") + Aside + QStringLiteral("\"")))
                << Dialogs[1].toStdString();
            EXPECT_EQ(ReadAll(Aside), Old);
            EXPECT_EQ(RvZip::Inflate(ReadAll(UserDataPath())), UserDataPlain({Dm->Exercises[0]->Id}, {}));
        }
        Frm.reset();
        Dm.reset();
    }
    QFile::remove(Aside);
}

// Every change to either list is saved at once (a kill loses nothing): the
// star and the remove buttons of both favourites pages.
TEST_F(UserDataFrame, EachChangeToTheFavouritesIsSavedAtOnce)
{
    Start();
    const int Ex = 12, Wk = 3;
    ASSERT_TRUE(Dm->FindExercise(Ex) && Dm->FindWorkout(Wk));
    struct TStep {
        const char *What;
        std::function<void()> Act;
        QList<int> Ex, Wk;   // the file's lists afterwards
    };
    const TStep Steps[] = {
        {"star an exercise", [&] {
             Frm->FCurExId = Ex;
             Frm->SetMode(7, true);
             Frm->btnExFav->click();
         }, {Ex}, {}},
        {"star a workout", [&] {
             Frm->SetMode(10, true);
             Frm->FCurWkId = Wk;
             Frm->ShowWorkout();
             Frm->btnWkFav->click();
         }, {Ex}, {Wk}},
        {"remove the workout on its favourites page", [&] {
             Frm->SetMode(9, true);
             ASSERT_EQ(Frm->FCurWkId, Wk);
             Frm->btnWkFavsRemove->click();
         }, {Ex}, {}},
        {"remove the exercise on its favourites page", [&] {
             Frm->SetMode(3, true);
             ASSERT_EQ(Frm->FCurExId, Ex);
             Frm->btnExFavsRemove->click();
         }, {}, {}},
        {"star the exercise again, then unstar it", [&] {
             Frm->SetMode(7, true);
             Frm->btnExFav->click();
             Frm->btnExFav->click();
         }, {}, {}},
    };
    for (const TStep &S : Steps) {
        SCOPED_TRACE(S.What);
        QFile::remove(UserDataPath());
        S.Act();
        EXPECT_EQ(RvZip::Inflate(ReadAll(UserDataPath())), UserDataPlain(S.Ex, S.Wk));
    }
    EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(" | ").toStdString();

    // A change that cannot be saved says so with the usual message.
    QFile::remove(UserDataPath());
    ASSERT_TRUE(QDir().mkpath(UserDataPath()));
    Frm->btnExFav->click();
    QDir(UserDataPath()).removeRecursively();
    ASSERT_EQ(Dialogs.size(), 1);
    EXPECT_TRUE(Dialogs[0].startsWith(SaveFailed) && Dialogs[0].size() > SaveFailed.size())
        << Dialogs[0].toStdString();
}

// Identifiers the catalogue does not know (kept from an older catalogue)
// compare as equal to every name: the star sorts the known ones by name and
// leaves the unknown ones after them, in their order.
TEST_F(UserDataFrame, UnknownFavouritesGoAfterTheKnownOnesInTheirOrder)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(UserDataPath()).path()));
    // Exercises 10 Barbell Curl, 6 Barbell Squat, 3 Push-Up; workouts 1 Full
    // Body Starter, 3 Push Pull Legs, 2 Upper Lower.
    WriteAll(UserDataPath(), UserDataFile({4242, 10, 4243, 6}, {4242, 3, 4243, 1}));
    Start();
    ASSERT_TRUE(Dialogs.isEmpty()) << Dialogs.join(" | ").toStdString();
    Frm->FCurExId = 3;
    Frm->SetMode(7, true);
    Frm->btnExFav->click();
    EXPECT_EQ(Dm->FavExercises.Values(), (QList<int>{10, 6, 3, 4242, 4243}));
    Frm->SetMode(10, true);
    Frm->FCurWkId = 2;
    Frm->ShowWorkout();
    Frm->btnWkFav->click();
    EXPECT_EQ(Dm->FavWorkouts.Values(), (QList<int>{1, 3, 2, 4242, 4243}));
}
