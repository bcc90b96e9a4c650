// Toolbar menus, the positioned dialog and the hover tracking.
#include "rvShellFixture.h"

#include <QTest>

TEST_F(ShellTest, FileButtonLatchesWhileItsMenuIsOpen)
{
    Start();
    TRvSpeedButton *B = Frm->btnMenuFile;
    QTest::mouseClick(B, Qt::LeftButton);
    EXPECT_TRUE(B->Down());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frm->menuFile->isVisible(); }, 2000));
    EXPECT_EQ(QApplication::activePopupWidget(), Frm->menuFile);
    EXPECT_EQ(Frm->menuFile->pos(), B->mapToGlobal(QPoint(0, B->height())));

    // Dismissed with the pointer elsewhere: the button is raised.
    QCursor::setPos(Frm->mapToGlobal(QPoint(300, 300)));
    Frm->menuFile->close();
    EXPECT_FALSE(B->Down());

    // Dismissed with the pointer on the button: it stays latched.
    QTest::mouseClick(B, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frm->menuFile->isVisible(); }, 2000));
    QCursor::setPos(B->mapToGlobal(QPoint(B->width() / 2, B->height() / 2)));
    Frm->menuFile->close();
    EXPECT_TRUE(B->Down());

    // Help latches and raises File (one group where all may be up).
    QTest::mouseClick(Frm->btnMenuHelp, Qt::LeftButton);
    EXPECT_TRUE(Frm->btnMenuHelp->Down());
    EXPECT_FALSE(B->Down());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frm->menuHelp->isVisible(); }, 2000));
    // The Help button again closes its menu.
    Frm->MenuButtonClick(Frm->btnMenuHelp);
    EXPECT_FALSE(Frm->menuHelp->isVisible());
}

TEST_F(ShellTest, MessageDialogSitsAtOneThirdOfTheWindowAfterAMove)
{
    Start();
    for (QPoint To : {QPoint(10, 20), QPoint(233, 151)}) {
        Frm->move(To);
        QApplication::processEvents();
        Dialogs.clear();
        EXPECT_EQ(Frm->ShowMsgDlg(QStringLiteral("Remove?"), TMsgDlgType::Confirmation, mbYes | mbNo, 0), mrYes);
        ASSERT_EQ(Dialogs.size(), 1);
        const QRect Outer = Frm->frameGeometry();
        EXPECT_TRUE(Dialogs[0].Positioned);
        EXPECT_EQ(Dialogs[0].TopLeft, QPoint(Outer.left() + Outer.width() / 3, Outer.top() + Outer.height() / 3));
        EXPECT_EQ(Dialogs[0].Buttons, TMsgDlgButtons(mbYes | mbNo));
    }
}

TEST_F(ShellTest, HoverTrackingFollowsThePointerThroughTheTimer)
{
    Start();
    Frm->SetMode(6, true);
    TRvPanel *Panel = Frm->FHoverPanels[1];
    ASSERT_NE(Panel, nullptr);
    ASSERT_TRUE(Panel->isVisible());
    QList<QObject *> Enters, Exits;
    Panel->OnEnter = [&](QObject *S) { Enters << S; };
    Panel->OnExit = [&](QObject *S) { Exits << S; };

    // Focus raises the events with the panel as sender, never the timer.
    Panel->setFocusPolicy(Qt::StrongFocus);
    Panel->setFocus();
    for (QObject *S : Enters)
        EXPECT_NE(S, Frm->timGUI);
    Enters.clear();

    // A child of the panel counts as the panel.
    QWidget *Inside = Panel->childAt(Panel->width() / 2, Panel->height() / 2);
    QWidget *Target = Inside ? Inside : Panel;
    QCursor::setPos(Target->mapToGlobal(QPoint(Target->width() / 2, Target->height() / 2)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Enters.size() >= 3; }, 2000));
    for (QObject *S : Enters)
        EXPECT_EQ(S, Frm->timGUI);
    EXPECT_EQ(Frm->FHotPanel, Panel);
    EXPECT_TRUE(Exits.isEmpty());

    QCursor::setPos(Frm->mapToGlobal(QPoint(Frm->width() - 5, Frm->height() - 5)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Exits.isEmpty(); }, 2000));
    EXPECT_EQ(Exits.size(), 1);
    EXPECT_EQ(Exits[0], Frm->timGUI);
    EXPECT_EQ(Frm->FHotPanel, nullptr);

    // The lists die with this test; the window may still raise focus events
    // while it is torn down.
    Panel->OnEnter = nullptr;
    Panel->OnExit = nullptr;
}

TEST_F(ShellTest, ParkedHoverPanelIsNeverHot)
{
    Start();
    Frm->EnsureBrowseControls();
    // On Welcome both hover panels wait off screen.
    int Enters = 0;
    for (TRvPanel *P : Frm->FHoverPanels)
        P->OnEnter = [&](QObject *) { ++Enters; };
    QCursor::setPos(Frm->mapToGlobal(QPoint(100, 100)));
    QTest::qWait(250);
    EXPECT_EQ(Enters, 0);
    EXPECT_EQ(Frm->FHotPanel, nullptr);
    for (TRvPanel *P : Frm->FHoverPanels)
        P->OnEnter = nullptr;   // the counter dies with this test
}

TEST_F(ShellTest, PressingALatchedMenuButtonRaisesIt)
{
    Start();
    for (TRvSpeedButton *B : {Frm->btnMenuFile, Frm->btnMenuHelp}) {
        SCOPED_TRACE(B->text().toStdString());
        QMenu *Menu = B->PopupMenu;
        // Presses go to the window as the system delivers them, so that an
        // open menu sees them first.
        const auto Press = [&] {
            const QPoint At = B->mapTo(Frm.get(), B->rect().center());
            QCursor::setPos(Frm->mapToGlobal(At));
            QTest::mouseClick(Frm->windowHandle(), Qt::LeftButton, {}, At);
            QApplication::processEvents();
        };
        // First press: latched, menu open.
        Press();
        EXPECT_TRUE(B->Down());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Menu->isVisible(); }, 2000));
        // Second press on the latched button: the menu closes and the button is raised.
        Press();
        EXPECT_FALSE(Menu->isVisible());
        EXPECT_FALSE(B->Down());
        // Third press: latched again, with its menu.
        Press();
        EXPECT_TRUE(B->Down());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Menu->isVisible(); }, 2000));
        QCursor::setPos(Frm->mapToGlobal(QPoint(300, 300)));
        Menu->close();
        EXPECT_FALSE(B->Down());
    }
}

// A second click on a menu button soon after the first (a double click to
// the system) closes the menu and raises the button, as a slow one does.
TEST_F(ShellTest, QuickSecondClickOnAMenuButtonRaisesIt)
{
    Start();
    for (TRvSpeedButton *B : {Frm->btnMenuFile, Frm->btnMenuHelp}) {
        SCOPED_TRACE(B->text().toStdString());
        QMenu *Menu = B->PopupMenu;
        const QPoint At = B->mapTo(Frm.get(), B->rect().center());
        QCursor::setPos(Frm->mapToGlobal(At));
        // Press, release, press, release within the double-click time, as
        // the system delivers them to the window.
        QTest::mouseDClick(Frm->windowHandle(), Qt::LeftButton, {}, At);
        QApplication::processEvents();
        QTest::qWait(50);
        EXPECT_FALSE(Menu->isVisible());
        EXPECT_FALSE(B->Down());
        // The next click latches it again, with its menu.
        QTest::mouseClick(Frm->windowHandle(), Qt::LeftButton, {}, At);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Menu->isVisible(); }, 2000));
        EXPECT_TRUE(B->Down());
        QCursor::setPos(Frm->mapToGlobal(QPoint(300, 300)));
        Menu->close();
        EXPECT_FALSE(B->Down());
    }
}
