// The keyboard shortcuts and the mouse's back button of the main window,
// pressed on the real window.
#include "rvShellFixture.h"

#include <QTableWidget>
#include <QTest>

namespace {
// The history as mode numbers, oldest first.
QList<int> History(const TFrmMain &F)
{
    QList<int> Nums;
    for (const TRvMode *M : F.FHistory)
        Nums << M->Num;
    return Nums;
}

void MouseBack(QWidget *W, QPoint At)
{
    QTest::mousePress(W, Qt::BackButton, {}, At);
    QTest::mouseRelease(W, Qt::BackButton, {}, At);
}
} // namespace

TEST_F(ShellTest, BackKeysAndTheMouseBackButtonGoBackLikeTheBackButton)
{
    Start();
    // Nothing to go back to: nothing happens, and the mouse's back button
    // over a menu entry does not open it.
    QTest::keyClick(Frm.get(), Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(Frm.get(), Qt::Key_Backspace);
    TRvStringGrid *Menu = Frm->grdMainMenu;
    Menu->SetCol(0);
    Menu->SetRow(2);   // Body Map
    MouseBack(Menu->Viewport(), CellCentre(Menu, 0, 2));
    EXPECT_EQ(Frm->FCurMode, 1);
    EXPECT_TRUE(Frm->FHistory.isEmpty());

    Frm->SetMode(4, true);
    Frm->SetMode(6, true);
    Frm->FCurExId = Dm->Exercises[0]->Id;
    Frm->SetMode(7, true);
    ASSERT_EQ(History(*Frm), (QList<int>{1, 4, 6}));

    // Backspace on the details page (the focus is in its document).
    ASSERT_EQ(Frm->focusWidget(), Frm->htmExTxt);
    QTest::keyClick(Frm->htmExTxt, Qt::Key_Backspace);
    EXPECT_EQ(Frm->FCurMode, 6);
    EXPECT_EQ(History(*Frm), (QList<int>{1, 4}));

    // In the text field Backspace edits the text; Alt+Left still goes back.
    ASSERT_EQ(Frm->focusWidget(), Frm->edtExFltr_Name);
    QTest::keyClicks(Frm->edtExFltr_Name, QStringLiteral("ab"));
    QTest::keyClick(Frm->edtExFltr_Name, Qt::Key_Backspace);
    EXPECT_EQ(Frm->edtExFltr_Name->text(), QStringLiteral("a"));
    EXPECT_EQ(Frm->FCurMode, 6);
    QTest::keyClick(Frm->edtExFltr_Name, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Frm->FCurMode, 4);

    // The mouse's back button over a body-map name goes back and opens nothing.
    TRvStringGrid *Map = Frm->grdBdyMap;
    Map->SetCol(0);
    Map->SetRow(2);
    TMuscle *Before = Frm->FCurMuscle;
    MouseBack(Map->Viewport(), CellCentre(Map, 0, 2));
    EXPECT_EQ(Frm->FCurMode, 1);
    EXPECT_EQ(Frm->FCurMuscle, Before);
    EXPECT_TRUE(Frm->FHistory.isEmpty());
    EXPECT_FALSE(Frm->btnBack->isEnabled());
    MouseBack(Menu->Viewport(), CellCentre(Menu, 0, 2));
    EXPECT_EQ(Frm->FCurMode, 1);

    // A plain click still opens the entry.
    QTest::mouseClick(Menu->Viewport(), Qt::LeftButton, {}, CellCentre(Menu, 0, 2));
    EXPECT_EQ(Frm->FCurMode, 4);
}

TEST_F(ShellTest, CtrlFOpensSearchByNameWithTheFocusInItsField)
{
    Start();
    QTest::keyClick(Frm.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Frm->FCurMode, 6);
    EXPECT_EQ(History(*Frm), QList<int>{1});
    EXPECT_EQ(QApplication::focusWidget(), Frm->edtExFltr_Name);

    // Already searching, with the focus in the list: back into the field,
    // its text selected so that typing replaces it.
    QTest::keyClicks(Frm->edtExFltr_Name, QStringLiteral("pu"));
    Frm->grdExFltrHdrs->setFocus();
    QTest::keyClick(Frm.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), Frm->edtExFltr_Name);
    EXPECT_EQ(Frm->edtExFltr_Name->selectedText(), QStringLiteral("pu"));
    EXPECT_EQ(History(*Frm), QList<int>{1});
}

TEST_F(ShellTest, AltHomeReturnsToWelcomeAsAMenuEntryWould)
{
    Start();
    QTest::keyClick(Frm.get(), Qt::Key_Home, Qt::AltModifier);   // already there
    EXPECT_EQ(Frm->FCurMode, 1);
    EXPECT_TRUE(Frm->FHistory.isEmpty());

    Frm->SetMode(4, true);
    Frm->SetMode(6, true);
    QTest::keyClick(Frm.get(), Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(Frm->FCurMode, 1);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(Frm->grdMainMenu->Table()));
    EXPECT_EQ(History(*Frm), (QList<int>{1, 4, 6}));
    QTest::keyClick(Frm.get(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Frm->FCurMode, 6);
}

TEST_F(ShellTest, AltFAndAltHOpenTheirMenusAsTheButtonsDo)
{
    Start();
    const struct {
        Qt::Key Key;
        TRvSpeedButton *Button;
        TRvSpeedButton *Other;
    } Cases[] = {{Qt::Key_F, Frm->btnMenuFile, Frm->btnMenuHelp}, {Qt::Key_H, Frm->btnMenuHelp, Frm->btnMenuFile}};
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Button->text().toStdString());
        QCursor::setPos(Frm->mapToGlobal(QPoint(300, 300)));
        QTest::keyClick(Frm.get(), C.Key, Qt::AltModifier);
        EXPECT_TRUE(C.Button->Down());
        EXPECT_FALSE(C.Other->Down());
        ASSERT_TRUE(QTest::qWaitFor([&] { return C.Button->PopupMenu->isVisible(); }, 2000));
        EXPECT_EQ(QApplication::activePopupWidget(), C.Button->PopupMenu);
        EXPECT_EQ(C.Button->PopupMenu->pos(), C.Button->mapToGlobal(QPoint(0, C.Button->height())));
        QTest::keyClick(C.Button->PopupMenu, Qt::Key_Escape);
        EXPECT_FALSE(C.Button->PopupMenu->isVisible());
        EXPECT_FALSE(C.Button->Down());
    }
}

TEST_F(ShellTest, CtrlQClosesTheWindowAndSavesTheFavourites)
{
    Start();
    const int Id = Dm->Exercises[0]->Id;
    Dm->FavExercises.Add(Id);
    Frm->SetMode(4, true);
    QTest::keyClick(Frm.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(Frm->isVisible());
    Frm.reset();
    Dm.reset();
    Start();
    EXPECT_EQ(Dm->FavExercises.Values(), QList<int>{Id});
    EXPECT_TRUE(Dialogs.isEmpty());
}

TEST_F(ShellTest, ShortcutsAreShownInTheMenusAndTheButtonsHints)
{
    Start();
    EXPECT_EQ(Frm->mniFileClose->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_EQ(Frm->mniHelpGlossary->shortcut(), QKeySequence(QStringLiteral("F1")));
    EXPECT_EQ(Frm->mniFileClose->text(), QStringLiteral("Close"));   // the entries keep their texts
    EXPECT_EQ(Frm->mniHelpGlossary->text(), QStringLiteral("Glossary"));
    EXPECT_EQ(Frm->btnMenuFile->toolTip(), QStringLiteral("File menu (Alt+F)"));
    EXPECT_EQ(Frm->btnMenuHelp->toolTip(), QStringLiteral("Help menu (Alt+H)"));
    EXPECT_EQ(Frm->btnBack->toolTip(), QStringLiteral("Back (Alt+Left, Backspace)"));
}
