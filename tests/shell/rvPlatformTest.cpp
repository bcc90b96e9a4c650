// The string grid and the speed buttons of our Qt layer.
#include "rvShellFixture.h"

#include <QFile>
#include <QTest>

namespace {
// Each test that builds this gets a shown grid with one column, rows of 20 pixels and no rows yet.
// Host owns the grid as its parent widget. Selections logs what OnSelection reports as
// QPoint(column, row), so tests can check both the moves made and the moves that must not happen.
struct TGridFixture {
    QWidget Host;
    TRvStringGrid *Grid;
    QList<QPoint> Selections;
    TGridFixture()
    {
        Host.resize(200, 300);
        Grid = new TRvStringGrid(&Host);
        Grid->setGeometry(Host.rect());
        Grid->SetColCount(1);
        Grid->SetDefaultRowHeight(20);
        Grid->OnSelection = [this](int C, int R) { Selections << QPoint(C, R); };
        Host.show();
        // Qt gives keyboard focus only within the active window, and the drawing test expects the
        // gdFocused state.
        QApplication::setActiveWindow(&Host);
        (void)QTest::qWaitForWindowExposed(&Host);
    }
};
} // namespace

// Row() is -1 while the grid has no rows. Each change of the count then either keeps the current
// row or moves it to the nearest one that exists.
TEST(PlatformGrid, RowCountKeepsOrMovesTheCurrentRow)
{
    TGridFixture F;
    TRvStringGrid *G = F.Grid;
    EXPECT_EQ(G->Row(), -1);
    G->SetRowCount(5);
    EXPECT_EQ(G->Row(), 0);          // a grid that had no rows starts at its first row
    G->SetRow(3);
    G->SetRowCount(10);
    EXPECT_EQ(G->Row(), 3);          // still in range: stays
    G->SetRowCount(2);
    EXPECT_EQ(G->Row(), 1);          // out of range: the last row
    // The forced move is reported through OnSelection as well: column 0, row 1.
    EXPECT_EQ(F.Selections.last(), QPoint(0, 1));
    G->SetRowCount(0);
    EXPECT_EQ(G->Row(), -1);
    // Row 1 would fit in three rows, so getting 0 shows that the position held before the grid was
    // emptied is not remembered.
    G->SetRowCount(3);
    EXPECT_EQ(G->Row(), 0);
}

// Cell and object indexes, RowCount and MouseToCell share one numbering in which the heading is
// row 0. Three rows with one fixed therefore leave rows 1 and 2 for data.
TEST(PlatformGrid, CellsAndObjectsCountTheFixedRow)
{
    TGridFixture F;
    TRvStringGrid *G = F.Grid;
    G->SetColCount(2);
    G->SetRowCount(3);
    // Row 0 was current until now; fixing it pushes the current row on to 1.
    G->SetFixedRows(1);
    EXPECT_EQ(G->Row(), 1);
    int Value = 7;
    G->SetCells(1, 0, QStringLiteral("Title"));
    G->SetObjects(1, 2, QVariant::fromValue(&Value));
    EXPECT_EQ(G->Cells(1, 0), QStringLiteral("Title"));
    EXPECT_EQ(G->ObjectAs<int>(1, 2), &Value);
    // A cell that was given no object yields a null pointer.
    EXPECT_EQ(G->ObjectAs<int>(0, 2), nullptr);
    EXPECT_EQ(G->RowCount(), 3);
    G->SetRow(0);                    // the heading never becomes current
    EXPECT_EQ(G->Row(), 1);
    int C = 0, R = 0;
    G->MouseToCell(G->CellRect(1, 2).center(), C, R);
    EXPECT_EQ(QPoint(C, R), QPoint(1, 2));
    // Three rows of 20 pixels end far above y = 298 in a grid 300 high, and a miss sets both the
    // column and the row to -1.
    G->MouseToCell(QPoint(5, G->height() - 2), C, R);   // below the rows
    EXPECT_EQ(QPoint(C, R), QPoint(-1, -1));
}

// The hook vetoes row 2 by clearing Ok. A refused move leaves the current row alone and is not
// reported through OnSelection.
TEST(PlatformGrid, SelectCellCanRefuseMouseAndKeyboardMoves)
{
    TGridFixture F;
    TRvStringGrid *G = F.Grid;
    G->SetRowCount(4);
    G->OnSelectCell = [](int, int R, bool &Ok) { Ok = R != 2; };
    QTest::mouseClick(G->Viewport(), Qt::LeftButton, {}, CellCentre(G, 0, 2));
    EXPECT_EQ(G->Row(), 0);
    QTest::mouseClick(G->Viewport(), Qt::LeftButton, {}, CellCentre(G, 0, 1));
    EXPECT_EQ(G->Row(), 1);
    // Down from row 1 asks for row 2; the refusal stops the move there, it does not skip on to row
    // 3.
    QTest::keyClick(G->Viewport(), Qt::Key_Down);
    EXPECT_EQ(G->Row(), 1);
    G->SetRow(3);
    EXPECT_EQ(G->Row(), 3);
    // The first entry comes from SetRowCount, which made row 0 current; the other two are the
    // accepted click and SetRow(3). Neither refused move left an entry.
    EXPECT_EQ(F.Selections, (QList<QPoint>{{0, 0}, {0, 1}, {0, 3}}));
}

// The press must have moved the current row by the time OnMouseUp runs, so that a handler can act
// on Row().
TEST(PlatformGrid, EnterAndReleaseReachTheHooksAfterThePress)
{
    TGridFixture F;
    TRvStringGrid *G = F.Grid;
    G->SetRowCount(4);
    QList<int> Keys;
    QList<int> RowsAtRelease;
    G->OnKeyPress = [&](int &Key) { Keys << Key; };
    G->OnMouseUp = [&](Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
        int C, R;
        G->MouseToCell(QPoint(X, Y), C, R);
        // Logs the row under the pointer only if it is already the current one; -100 marks a
        // release over some other row.
        RowsAtRelease << (R == G->Row() ? R : -100);
    };
    QTest::keyClick(G->Viewport(), Qt::Key_Return);
    QTest::keyClick(G->Viewport(), Qt::Key_Enter);
    QTest::keyClick(G->Viewport(), Qt::Key_A);
    // Return and the keypad's Enter both arrive as 13, and a letter arrives as the character
    // typed.
    EXPECT_EQ(Keys, (QList<int>{13, 13, 'a'}));
    QTest::mouseClick(G->Viewport(), Qt::LeftButton, {}, CellCentre(G, 0, 3));
    EXPECT_EQ(RowsAtRelease, QList<int>{3});
    // Dragging to another row does not move the current one.
    QTest::mousePress(G->Viewport(), Qt::LeftButton, {}, CellCentre(G, 0, 1));
    QTest::mouseMove(G->Viewport(), CellCentre(G, 0, 2));
    // The press made row 1 current and the release lies over row 2, so the hook logs -100.
    QTest::mouseRelease(G->Viewport(), Qt::LeftButton, {}, CellCentre(G, 0, 2));
    EXPECT_EQ(G->Row(), 1);
    EXPECT_EQ(RowsAtRelease.last(), -100);
}

TEST(PlatformGrid, HooksPrepareAndDrawEachCell)
{
    TGridFixture F;
    TRvStringGrid *G = F.Grid;
    G->SetRowCount(2);
    G->SetCells(0, 0, QStringLiteral("x"));
    QList<unsigned> States;
    // Runs before a cell is drawn, with its state flags; whatever it sets on the canvas applies to
    // that cell, here a red brush for row 1 only.
    G->OnPrepareCanvas = [&](int, int R, unsigned S, TGridCanvas &C) {
        States << S;
        if (R == 1)
            C.Brush = QColor(Qt::red);
    };
    QImage Shot(G->size(), QImage::Format_ARGB32);
    // render paints at once into the image, so States is filled without waiting for a paint event.
    G->render(&Shot);
    ASSERT_GE(States.size(), 2);
    EXPECT_TRUE(States[0] & gdFocused);
    EXPECT_TRUE(States[0] & gdSelected);
    const QPoint Inside = G->CellRect(0, 1).center();
    EXPECT_EQ(QColor(Shot.pixel(Inside.x(), Inside.y() - 5)), QColor(Qt::red));
}

// The second argument of SetGroup decides whether a group may have no button down: A and B may
// both be up, while X and Y keep one down once it is pressed.
TEST(PlatformButtons, GroupsLatchAsTheirKindSays)
{
    QWidget Host;
    TRvSpeedButton *A = new TRvSpeedButton(&Host), *B = new TRvSpeedButton(&Host);
    TRvSpeedButton *X = new TRvSpeedButton(&Host), *Y = new TRvSpeedButton(&Host);
    for (auto *Btn : {A, B})
        Btn->SetGroup(1, true);
    for (auto *Btn : {X, Y})
        Btn->SetGroup(2, false);
    int Clicks = 0;
    bool DownInHandler = false;
    Y->OnClick = [&] { ++Clicks; DownInHandler = Y->Down(); };

    A->click();
    EXPECT_TRUE(A->Down());
    B->click();
    EXPECT_TRUE(B->Down());
    EXPECT_FALSE(A->Down());
    B->click();                       // all may be up
    EXPECT_FALSE(B->Down());

    X->SetDown(true);
    Y->click();
    EXPECT_TRUE(Y->Down());
    EXPECT_FALSE(X->Down());
    EXPECT_TRUE(DownInHandler);       // already pressed when the handler runs
    Y->click();                       // exactly one stays down
    EXPECT_TRUE(Y->Down());
    // The second click on Y changed nothing but still ran its handler.
    EXPECT_EQ(Clicks, 2);
    EXPECT_FALSE(A->Down());          // other groups untouched
}

TEST(PlatformButtons, GlyphFollowsTheEnabledState)
{
    QPixmap Normal(16, 16), Greyed(16, 16);
    Normal.fill(Qt::blue);
    Greyed.fill(Qt::gray);
    TRvSpeedButton B;
    B.resize(40, 22);
    B.SetGlyph(Normal, Greyed);
    // Samples the middle of the 40 by 22 button, which the 16 by 16 glyph covers. The white fill
    // comes first because a new QImage holds undefined pixels.
    auto Centre = [&] {
        QImage Shot(B.size(), QImage::Format_ARGB32);
        Shot.fill(Qt::white);
        B.render(&Shot);
        return QColor(Shot.pixel(20, 11));
    };
    EXPECT_EQ(Centre(), QColor(Qt::blue));
    B.setEnabled(false);
    EXPECT_EQ(Centre(), QColor(Qt::gray));
    B.ClearGlyph();
    EXPECT_FALSE(B.HasGlyph());
}

// Pictures with a raw twin come from it, the others from their PNG files;
// either way the pixels are those of the PNG.
TEST(PlatformPicture, RawTwinAndPngGiveTheSamePixels)
{
    for (const char *Name : {":/ui/back.png", ":/ui/back_disabled.png", ":/ui/appicon48.png", ":/ui/fav.png"}) {
        SCOPED_TRACE(Name);
        const QImage Png(QString::fromLatin1(Name));
        ASSERT_FALSE(Png.isNull());
        // Comparing two QImages also compares their formats, so both sides are converted to the
        // same one first.
        EXPECT_EQ(RvPicture(QString::fromLatin1(Name)).toImage().convertToFormat(QImage::Format_ARGB32),
                  Png.convertToFormat(QImage::Format_ARGB32));
    }
    // Confirms that the list above covers both sources: back has a raw twin and fav has none.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/ui/back.argb")));
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/ui/fav.argb")));
}
