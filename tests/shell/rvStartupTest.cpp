// Start-up, the one-shot loading, saving at close and start-up failures.
#include "rvApplication.h"
#include "rvErrors.h"
#include "rvShellFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

TEST_F(ShellTest, StartsOnWelcomeWithTheMenuFocusedAndBackDisabled)
{
    Start();
    EXPECT_EQ(Frm->FCurMode, 1);
    // A page is shown by moving its panel into FHost, while ntbMain itself stays hidden.
    EXPECT_EQ(Frm->pnlWelcomePage->parentWidget(), Frm->FHost);
    EXPECT_TRUE(Frm->pnlWelcomePage->isVisible());
    EXPECT_FALSE(Frm->ntbMain->isVisible());
    EXPECT_TRUE(Frm->grdMainMenu->hasFocus());
    EXPECT_FALSE(Frm->btnBack->isEnabled());
    EXPECT_TRUE(Frm->FHistory.isEmpty());
    EXPECT_TRUE(Frm->FShown);
    // timInit has done its single loading run and must be off, while timGUI keeps running for as
    // long as the window follows the pointer.
    EXPECT_FALSE(Frm->timInit->isActive());
    EXPECT_TRUE(Frm->timGUI->isActive());
    EXPECT_EQ(Frm->grdMainMenu->Col(), 0);
    EXPECT_EQ(Frm->grdMainMenu->Row(), 1);
    EXPECT_EQ(Frm->windowTitle(), QStringLiteral("Repvane Lite"));
    EXPECT_EQ(Frm->size(), QSize(520, 446));
    EXPECT_GT(Dm->Muscles.size(), 0);
    EXPECT_GT(Dm->Exercises.size(), 0);
    // A first run: no user data file, no message.
    EXPECT_TRUE(Dialogs.isEmpty());
    // The user data lives in the per-user folder named after the application.
    EXPECT_EQ(Dm->UserDataPath(), UserDataPath());
    EXPECT_TRUE(QDir(RvPerUserFolder()).dirName() == QStringLiteral("Repvane Lite"));
    // absolutePath of a file gives its folder, so this checks that user data is not kept beside
    // the catalogue.
    EXPECT_NE(QFileInfo(Dm->UserDataPath()).absolutePath(), QFileInfo(Files.Dic).absolutePath());
}

TEST_F(ShellTest, EveryControlIsNamedAfterItsMember)
{
    Start();
    // The casts give the list one element type, which the loop needs to deduce it from different
    // widget classes.
    for (QWidget *W : {static_cast<QWidget *>(Frm->tbrMain), static_cast<QWidget *>(Frm->btnMenuFile),
                       static_cast<QWidget *>(Frm->btnBack), static_cast<QWidget *>(Frm->grdMainMenu),
                       static_cast<QWidget *>(Frm->pgX), static_cast<QWidget *>(Frm->imgDot5)})
        EXPECT_FALSE(W->objectName().isEmpty());
    // findChild searches by object name, so getting the same pointer back proves that the name
    // sits on the right control.
    EXPECT_EQ(Frm->findChild<TRvStringGrid *>(QStringLiteral("grdMainMenu")), Frm->grdMainMenu);
    EXPECT_EQ(Frm->findChild<QWidget *>(QStringLiteral("ToolButton1")), Frm->ToolButton1);
    EXPECT_EQ(Frm->findChild<QTimer *>(QStringLiteral("timGUI")), Frm->timGUI);
    EXPECT_EQ(Frm->tbrMain->height(), 26);
    EXPECT_EQ(Frm->btnMenuFile->width(), 45);
    EXPECT_EQ(Frm->ToolButton1->width(), 60);
    EXPECT_EQ(Frm->btnBack->width(), 40);
    EXPECT_FALSE(Frm->ToolButton1->isEnabled());
}

// An open message box keeps processing events, so the start-up timer could fire again behind it
// and load the damaged file a second time. Exactly one recorded dialog shows that this does not
// happen.
TEST_F(ShellTest, DamagedUserDataIsReportedOnceWhileTheBoxStaysOpen)
{
    RvWriteFile(UserDataPath(), QByteArray("this is not user data at all"));
    // The box stays open well beyond the timer's interval.
    Answer = [](const TMsgDlgRequest &) {
        // qWait runs the event loop as a real box would; a plain sleep would give the timer no
        // chance to fire.
        QTest::qWait(60);
        return int(mrOk);
    };
    Start();
    ASSERT_EQ(Dialogs.size(), 1);
    const QStringList Lines = Dialogs[0].Text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(Lines.size(), 3);   // the third says where the unread file was kept
    EXPECT_EQ(Lines[0], QStringLiteral("Could not load user data."));
    EXPECT_FALSE(Lines[1].isEmpty());
    EXPECT_TRUE(Lines[2].startsWith(QStringLiteral("The file was kept as ")));
    // Gives a timer left running after the box has closed time to show itself as a second dialog.
    QTest::qWait(50);
    EXPECT_EQ(Dialogs.size(), 1);
    EXPECT_FALSE(Frm->timInit->isActive());
    // The program goes on: the pages still work.
    Frm->SetMode(4, true);
    EXPECT_EQ(Frm->FCurMode, 4);
}

TEST_F(ShellTest, SaveFailureIsReportedAndTheWindowStillCloses)
{
    Start();
    // A folder where the file should be: the write cannot succeed.
    QFile::remove(UserDataPath());
    ASSERT_TRUE(QDir().mkpath(UserDataPath()));
    Frm->close();
    // Removed before the checks, because a failed ASSERT leaves the test at once and the
    // QFile::remove in TearDown does not delete a folder.
    QDir(UserDataPath()).removeRecursively();
    EXPECT_FALSE(Frm->isVisible());
    ASSERT_EQ(Dialogs.size(), 1);
    EXPECT_TRUE(Dialogs[0].Text.startsWith(QStringLiteral("Could not save user data.\r\n")));
    // The text must be longer than its fixed beginning, which means that a reason follows.
    EXPECT_GT(Dialogs[0].Text.size(), QStringLiteral("Could not save user data.\r\n").size());
}

// Triggering Close saves the user data, and a later close() must not save again. The file is
// deleted in between, so a second save would show up as a new file.
TEST_F(ShellTest, FileCloseSavesTheUserDataOnce)
{
    Start();
    ASSERT_GT(Dm->Exercises.size(), 0);
    Dm->FavExercises.Add(Dm->Exercises[0]->Id);
    Frm->mniFileClose->trigger();
    EXPECT_FALSE(Frm->isVisible());
    ASSERT_TRUE(QFile::exists(UserDataPath()));
    // Closing again writes nothing more: a file in the way stays as it is.
    QFile::remove(UserDataPath());
    Frm->close();
    EXPECT_FALSE(QFile::exists(UserDataPath()));
}

TEST_F(ShellTest, FileCloseSavesTheFavouritesForTheNextRun)
{
    Start();
    const int Id = Dm->Exercises[0]->Id;
    Dm->FavExercises.Add(Id);
    Frm->mniFileClose->trigger();
    // Both objects are destroyed so that the second Start has to read the favourite back from disk
    // and cannot find it still in memory.
    Frm.reset();
    Dm.reset();
    Start();
    EXPECT_EQ(Dm->FavExercises.Values(), QList<int>{Id});
    EXPECT_TRUE(Dialogs.isEmpty());
}

// ---------------------------------------------------------------- start-up path

TEST_F(ShellTest, RunApplicationShowsTheWindowAndEndsWithTheLoop)
{
    bool SawLoaded = false;
    TRvRunHooks Hooks;
    // Called from inside the running event loop once loading has ended. What it sees is kept in
    // SawLoaded, because the window is gone by the time RunApplication returns.
    Hooks.OnLoaded = [&](TFrmMain &F) {
        SawLoaded = F.FCurMode == 1 && F.isVisible() && !F.timInit->isActive();
        // Ends the event loop; its 0 becomes the result of RunApplication. Without this call the
        // test would not finish.
        QCoreApplication::exit(0);
    };
    EXPECT_EQ(RunApplication(Hooks), 0);
    EXPECT_TRUE(SawLoaded);
    EXPECT_TRUE(Dialogs.isEmpty());
    // The global pointer must not outlive the window it pointed to.
    EXPECT_EQ(FrmMain, nullptr);
}

// Takes each of the three archives in turn, first missing, then filled with 64 bytes of garbage.
// Every case must end before a window is created, with one error box that names the file and
// status 1.
TEST_F(ShellTest, BrokenArchivesGiveOneMessageAndExitStatusOne)
{
    struct TCase {
        const char *File;
        bool Remove;   // else garbage bytes
        const char *ReasonPart;
    };
    const TCase Cases[] = {
        {"txt.dat", true, ""},           {"pic.dat", true, ""},
        {"dic.dat", true, ""},           {"txt.dat", false, "ZLibError("},
        {"pic.dat", false, "ZLibError("}, {"dic.dat", false, "ZLibError("},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(std::string(C.File) + (C.Remove ? " missing" : " damaged"));
        // Writes all the archives anew, so that only this round's file is broken and the previous
        // damage does not carry over.
        WriteCatalogue();
        const QString Path = Dir.path() + QLatin1Char('/') + QLatin1String(C.File);
        if (C.Remove)
            QFile::remove(Path);
        else
            RvWriteFile(Path, QByteArray(64, 'x'));
        // SetUp clears the list once per test, not once per round, and the count below is for this
        // round alone.
        Dialogs.clear();
        bool Shown = false;
        TRvRunHooks Hooks;
        Hooks.OnCreated = [&](TFrmMain &) { Shown = true; };
        EXPECT_EQ(RunApplication(Hooks), 1);
        EXPECT_FALSE(Shown);
        ASSERT_EQ(Dialogs.size(), 1);
        EXPECT_EQ(Dialogs[0].Type, TMsgDlgType::Error);
        EXPECT_TRUE(Dialogs[0].Text.contains(Path)) << Dialogs[0].Text.toStdString();
        EXPECT_TRUE(Dialogs[0].Text.contains(QLatin1String(C.ReasonPart)));
        EXPECT_TRUE(Dialogs[0].Text.contains(QStringLiteral("\r\n")));   // the reason follows
        EXPECT_EQ(FrmMain, nullptr);
        // topLevelWidgets also lists hidden windows, so a main window that was built but never
        // shown would be found here.
        for (QWidget *W : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<TFrmMain *>(W), nullptr);
        // A failed start must not leave a user data file behind either.
        EXPECT_FALSE(QFile::exists(UserDataPath()));
    }
}

// RvGuard turns an exception into an error box and returns normally. It handles the program's own
// ERvError as well as a standard exception, and shows the text of each unchanged.
TEST_F(ShellTest, AnExceptionFromAHandlerIsShownAndSwallowed)
{
    bool After = false;
    RvGuard([] { throw ERvError(QStringLiteral("Something broke")); });
    RvGuard([] { throw std::runtime_error("plain failure"); });
    // Reached only if neither exception got out of RvGuard.
    After = true;
    ASSERT_EQ(Dialogs.size(), 2);
    EXPECT_EQ(Dialogs[0].Text, QStringLiteral("Something broke"));
    EXPECT_EQ(Dialogs[0].Type, TMsgDlgType::Error);
    EXPECT_EQ(Dialogs[1].Text, QStringLiteral("plain failure"));
    EXPECT_TRUE(After);
}
