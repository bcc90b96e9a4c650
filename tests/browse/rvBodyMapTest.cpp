// The body map: its cells, the highlight that follows the pointer, and
// opening a muscle with Enter or a click.
#include "rvBrowseFixture.h"

#include <QTest>

namespace {

// How a cell is painted: underlined and blue or plain and black.
bool Highlighted(TRvStringGrid *G, int Col, int Row)
{
    TGridCanvas Canvas;
    Canvas.Font = G->font();
    Canvas.FontColor = Qt::black;
    G->OnPrepareCanvas(Col, Row, G->CellState(Col, Row), Canvas);
    const bool Blue = Canvas.FontColor == QColor(0, 0, 255);
    EXPECT_EQ(Canvas.Font.underline(), Blue);
    return Canvas.Font.underline() && Blue;
}

} // namespace

TEST_F(BrowseTest, BodyMapNamesTheMusclesOfBothColumns)
{
    Start();
    EXPECT_EQ(Frm->grdBdyMap, nullptr);   // built on the first visit
    Frm->SetMode(4, true);
    TRvStringGrid *G = Frm->grdBdyMap;
    ASSERT_NE(G, nullptr);
    ASSERT_EQ(G->ColCount(), 2);
    ASSERT_EQ(G->RowCount(), 11);
    const struct { int Col, Row; const char *Text; int Id; } Cells[] = {
        {0, 0, "Neck", 30},       {0, 1, "Shoulders", 15}, {0, 2, "Chest", 17},  {0, 9, "Shins", 28},
        {1, 0, "Trapezius", 12},  {1, 1, "Rear Deltoid", 32}, {1, 5, "Lower Back", 13},
        {1, 10, "Soleus", 26},
    };
    for (const auto &C : Cells) {
        EXPECT_EQ(G->Cells(C.Col, C.Row), QString::fromUtf8(C.Text));
        ASSERT_NE(G->ObjectAs<TMuscle>(C.Col, C.Row), nullptr);
        EXPECT_EQ(G->ObjectAs<TMuscle>(C.Col, C.Row)->Id, C.Id);
    }
    for (int R = 0; R < 10; ++R)
        EXPECT_NE(G->ObjectAs<TMuscle>(0, R), nullptr) << R;
    EXPECT_EQ(G->Cells(0, 10), QString());
    EXPECT_EQ(G->ObjectAs<TMuscle>(0, 10), nullptr);
}

TEST_F(BrowseTest, BodyMapHighlightFollowsThePointerAndSkipsTheEmptyCell)
{
    Start();
    Frm->SetMode(4, true);
    TRvStringGrid *G = Frm->grdBdyMap;
    QWidget *V = G->Viewport();
    EXPECT_TRUE(G->hasFocus());

    QTest::mouseMove(V, CellCentre(G, 0, 2));
    EXPECT_EQ(G->Col(), 0);
    EXPECT_EQ(G->Row(), 2);
    EXPECT_TRUE(Highlighted(G, 0, 2));

    QTest::mouseMove(V, CellCentre(G, 1, 4));
    EXPECT_EQ(G->Col(), 1);
    EXPECT_EQ(G->Row(), 4);
    EXPECT_TRUE(Highlighted(G, 1, 4));
    EXPECT_FALSE(Highlighted(G, 0, 2));   // the previous name is plain again

    // The empty lowest front cell is never entered, from either column.
    QTest::mouseMove(V, CellCentre(G, 0, 10));
    EXPECT_EQ(G->Col(), 1);
    EXPECT_EQ(G->Row(), 4);
    QTest::mouseMove(V, CellCentre(G, 1, 10));
    QTest::mouseMove(V, CellCentre(G, 0, 10));
    EXPECT_EQ(G->Col(), 1);
    EXPECT_EQ(G->Row(), 10);
    QTest::mouseClick(V, Qt::LeftButton, {}, CellCentre(G, 0, 10));
    EXPECT_EQ(Frm->FCurMode, 4);
    EXPECT_EQ(G->Col(), 1);
    EXPECT_EQ(G->Row(), 10);

    // From the back column's last row straight to the front column above it.
    QTest::mouseMove(V, CellCentre(G, 0, 9));
    EXPECT_EQ(G->Col(), 0);
    EXPECT_EQ(G->Row(), 9);
}

TEST_F(BrowseTest, BodyMapOpensTheMuscleWithEnterOrAClickAndBackReturns)
{
    Start();
    Frm->SetMode(4, true);
    TRvStringGrid *G = Frm->grdBdyMap;
    QWidget *V = G->Viewport();

    QTest::mouseMove(V, CellCentre(G, 0, 2));
    QTest::keyClick(V, Qt::Key_Return);
    EXPECT_EQ(Frm->FCurMode, 5);
    ASSERT_NE(Frm->FCurMuscle, nullptr);
    EXPECT_EQ(Frm->FCurMuscle->Id, 17);
    EXPECT_EQ(Frm->lblExFltr_Ms->text(), QStringLiteral("Chest"));
    EXPECT_EQ(Frm->FHistory.size(), 2);   // Welcome, Body Map

    Frm->GoBack();
    EXPECT_EQ(Frm->FCurMode, 4);
    EXPECT_EQ(G->Col(), 0);
    EXPECT_EQ(G->Row(), 2);
    EXPECT_TRUE(Highlighted(G, 0, 2));

    // A single click: the move has made the cell current, the release opens it.
    QTest::mouseMove(V, CellCentre(G, 1, 3));
    QTest::mouseClick(V, Qt::RightButton, {}, CellCentre(G, 1, 3));
    EXPECT_EQ(Frm->FCurMode, 5);
    EXPECT_EQ(Frm->FCurMuscle->Id, 8);
    EXPECT_EQ(Frm->lblExFltr_Ms->text(), QStringLiteral("Triceps"));
}
