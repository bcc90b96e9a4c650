// The main menu grid: pointer, Enter, clicks and row heights.
#include "rvShellFixture.h"

#include <QTest>

TEST_F(ShellTest, MenuCellsCarryTheirModes)
{
    Start();
    TRvStringGrid *G = Frm->grdMainMenu;
    // Row 0 is the heading, yet its cells carry modes 2 and 8 as well. A click there must
    // therefore be ignored because of the row, not for want of a mode.
    const struct { int Col, Row, Mode; const char *Text; } Items[] = {
        {0, 0, 2, "Exercises"},       {0, 1, 3, "Favorite Exercises"}, {0, 2, 4, "Body Map"},
        {0, 3, 6, "Search By Name"},  {1, 0, 8, "Workouts"},           {1, 1, 9, "Favorite Workouts"},
        {1, 2, 10, "Browse Workouts"},
    };
    for (const auto &I : Items) {
        EXPECT_EQ(G->Cells(I.Col, I.Row), QLatin1String(I.Text));
        ASSERT_NE(G->ObjectAs<TRvMode>(I.Col, I.Row), nullptr);
        EXPECT_EQ(G->ObjectAs<TRvMode>(I.Col, I.Row)->Num, I.Mode);
    }
    // Seven items fill a grid of two columns by four rows, so the last cell has neither text nor
    // mode.
    EXPECT_EQ(G->Cells(1, 3), QString());
    EXPECT_EQ(G->ObjectAs<TRvMode>(1, 3), nullptr);
    EXPECT_EQ(G->FixedRows(), 1);
}

TEST_F(ShellTest, EnterRightAfterStartOpensFavouriteExercises)
{
    Start();
    // An empty favourites list would show its message and go back, so mode 3 needs one entry to
    // stay open.
    Dm->FavExercises.Add(Dm->Exercises[0]->Id);
    // The pointer is moved off the window so that hovering cannot move the highlight. Enter then
    // acts on the cell that is current after the start: column 0, row 1, mode 3.
    QCursor::setPos(Frm->mapToGlobal(QPoint(-50, -50)));
    QTest::keyClick(Frm->grdMainMenu->Viewport(), Qt::Key_Return);
    EXPECT_EQ(Frm->FCurMode, 3);
    EXPECT_EQ(Frm->FHistory.size(), 1);
}

TEST_F(ShellTest, HighlightFollowsThePointerAndAClickOpensTheCell)
{
    Start();
    TRvStringGrid *G = Frm->grdMainMenu;
    QWidget *V = G->Viewport();

    QTest::mouseMove(V, CellCentre(G, 1, 2));
    EXPECT_EQ(G->Col(), 1);
    EXPECT_EQ(G->Row(), 2);
    EXPECT_EQ(V->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(G->CellState(1, 2) & gdFocused);

    // Over the heading: the arrow, and the highlight stays.
    QTest::mouseMove(V, CellCentre(G, 0, 0));
    EXPECT_EQ(V->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(G->Row(), 2);
    QTest::mouseClick(V, Qt::LeftButton, {}, CellCentre(G, 0, 0));
    EXPECT_EQ(Frm->FCurMode, 1);
    EXPECT_EQ(G->Row(), 2);

    // The empty cell highlights and opens nothing.
    QTest::mouseMove(V, CellCentre(G, 1, 3));
    EXPECT_EQ(G->Col(), 1);
    EXPECT_EQ(G->Row(), 3);
    QTest::mouseClick(V, Qt::LeftButton, {}, CellCentre(G, 1, 3));
    QTest::keyClick(V, Qt::Key_Return);
    EXPECT_EQ(Frm->FCurMode, 1);

    // A click on "Browse Workouts" opens mode 10 and records Welcome.
    QTest::mouseMove(V, CellCentre(G, 1, 2));
    // The right button opens a cell just as the left one does.
    QTest::mouseClick(V, Qt::RightButton, {}, CellCentre(G, 1, 2));
    EXPECT_EQ(Frm->FCurMode, 10);
    ASSERT_EQ(Frm->FHistory.size(), 1);
    EXPECT_EQ(Frm->FHistory[0]->Num, 1);
}

TEST_F(ShellTest, ReleaseOverAnotherCellOpensThatCell)
{
    Start();
    TRvStringGrid *G = Frm->grdMainMenu;
    QWidget *V = G->Viewport();
    QTest::mouseMove(V, CellCentre(G, 0, 3));
    // The press is on "Search By Name", mode 6, and the release on "Body Map", mode 4; the mode
    // that opens shows that the release decides.
    QTest::mousePress(V, Qt::LeftButton, {}, CellCentre(G, 0, 3));
    QTest::mouseMove(V, CellCentre(G, 0, 2));
    EXPECT_EQ(G->Row(), 2);
    QTest::mouseRelease(V, Qt::LeftButton, {}, CellCentre(G, 0, 2));
    EXPECT_EQ(Frm->FCurMode, 4);
}

TEST_F(ShellTest, KeyboardNeverMakesTheHeadingCurrent)
{
    Start();
    TRvStringGrid *G = Frm->grdMainMenu;
    // Row 1 is the first row under the heading, so Up has nowhere to go and the row stays 1.
    QTest::keyClick(G->Viewport(), Qt::Key_Up);
    EXPECT_EQ(G->Row(), 1);
    QTest::keyClick(G->Viewport(), Qt::Key_Down);
    QTest::keyClick(G->Viewport(), Qt::Key_Right);
    EXPECT_EQ(G->Col(), 1);
    EXPECT_EQ(G->Row(), 2);
}

TEST_F(ShellTest, RowsStayEquallyTallAtAnyHeight)
{
    Start();
    TRvStringGrid *G = Frm->grdMainMenu;
    for (int H : {446, 300, 517, 203, 610}) {
        Frm->resize(520, H);
        // Lets the resize reach the grid before its heights are read.
        QApplication::processEvents();
        SCOPED_TRACE(H);
        // The heading counts as one of four equal rows, and the division drops the remainder: a
        // grid 203 pixels high gets rows of 50 and has 3 pixels to spare.
        const int Row = G->height() / 4;
        EXPECT_EQ(G->DefaultRowHeight(), Row);
        for (int R = 0; R < 4; ++R)
            EXPECT_EQ(G->CellRect(0, R).height(), Row);
        EXPECT_LE(G->height() - 4 * Row, 3);
    }
}
