// Favourite workouts: the star of the workout header, the favourites column
// that replaces the filters, its two-line rows and the removal; and both
// favourite lists surviving a restart.
#include "rvWkFixture.h"

#include <QPaintEngine>
#include <QHelpEvent>
#include <QPainter>
#include <QTest>
#include <QToolTip>

namespace {
// White and PaleYellow are the header name's text colours for a workout outside and inside the
// favourites. Grey and Cream colour the second line of a list row, plain and selected.
const QColor White(0xFF, 0xFF, 0xFF);
const QColor PaleYellow(0xFF, 0xFF, 0xCC);
const QColor Grey(0x80, 0x80, 0x80);
const QColor Cream(0xF1, 0xEF, 0xE2);

// Compared as a whole, so the line breaks must stay CR LF pairs as in the dialog's text.
const QString NoFavWorkouts = QStringLiteral(
    "There are no favorite workouts.\r\n\r\nYou can add workouts to favorites\r\nwhen you browse the workouts list.");

QColor TextColour(const QWidget *W) { return W->palette().color(QPalette::WindowText); }

// A paint device that records the texts drawn on it with their pen, place and font.
struct TDrawnText {
    QString Text;
    QColor Colour;
    // The left end of the text's baseline, not its top corner, so a test subtracts the font's
    // ascent to get the top.
    QPointF Pos;
    QFont Font;
};

// Pixmaps, polygons and paths are swallowed, so backgrounds and frames leave no trace and the
// length of Texts counts text drawing alone. Texts keeps the drawing order, which lets a test take
// index 0 as the name and index 1 as the line below it.
class TTextEngine : public QPaintEngine {
public:
    QList<TDrawnText> Texts;
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath &) override {}
    void drawTextItem(const QPointF &P, const QTextItem &Item) override
    {
        // The pen is read from the active painter at the moment of drawing, which is why
        // updateState can stay empty.
        Texts.append({Item.text(), painter()->pen().color(), P, Item.font()});
    }
    Type type() const override { return User; }
};

class TTextRecorder : public QPaintDevice {
public:
    // Mutable because paintEngine() is const yet has to hand out a pointer through which the
    // painter changes the engine.
    mutable TTextEngine Engine;
    QPaintEngine *paintEngine() const override { return &Engine; }

protected:
    int metric(PaintDeviceMetric M) const override
    {
        // Logical and physical resolution are both 96, and the pixel ratio is 1, so font pixel
        // sizes and positions are recorded unscaled. Qt divides the scaled ratio by
        // devicePixelRatioFScale(), so that case must return the scale itself to mean 1.
        switch (M) {
        case PdmWidth: return 300;
        case PdmHeight: return 100;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }
};
} // namespace

class WkFavsTest : public WorkoutsTest {
protected:
    // The ids in the order the data module holds them, so comparisons with it check the sorting as
    // well as the membership.
    QList<int> Favs() const { return Dm->FavWorkouts.Values(); }
    // Calls the grid's draw handler directly, so State can be chosen freely without selecting the
    // row or waiting for a repaint. The rectangle copies the grid's 40-pixel rows: row 1 covers y
    // 40 to 79. The painter is ended before the texts are read, and they are returned by value
    // because the device is local.
    QList<TDrawnText> DrawRow(int Row, unsigned State)
    {
        TTextRecorder Device;
        QPainter P(&Device);
        TGridCanvas Canvas;
        Canvas.Font = QFont(QStringLiteral("Arial"));
        Canvas.Font.setPixelSize(13);
        Canvas.FontColor = Qt::black;
        Canvas.Brush = Qt::white;
        Frm->grdWkFavsListDrawCell(Frm->grdWkFavsList, 0, Row, QRect(0, 40 * Row, 200, 40), State, P, Canvas);
        P.end();
        return Device.Engine.Texts;
    }
};

// One button does both jobs: the first click adds the shown workout and the second takes it out
// again. Glyph, hint and name colour must change together with the stored list.
TEST_F(WkFavsTest, StarOnTheBrowsePage)
{
    Start();
    BrowseTo(201);
    EXPECT_TRUE(GlyphIs(Frm->btnWkFav, Frm->imgFavAdd->pixmap()));
    EXPECT_EQ(Frm->btnWkFav->toolTip(), QStringLiteral("Add to favorites"));
    EXPECT_EQ(TextColour(Frm->lblWkLstName), White);

    Frm->btnWkFav->click();
    EXPECT_EQ(Favs(), QList<int>{201});
    EXPECT_TRUE(GlyphIs(Frm->btnWkFav, Frm->imgFav->pixmap()));
    EXPECT_EQ(Frm->btnWkFav->toolTip(), QStringLiteral("Remove from favorites"));
    EXPECT_EQ(TextColour(Frm->lblWkLstName), PaleYellow);

    // The hint is kept but never shown.
    QHelpEvent Help(QEvent::ToolTip, QPoint(5, 5), Frm->btnWkFav->mapToGlobal(QPoint(5, 5)));
    // Sent directly, so the check needs no hovering mouse and no wake-up delay.
    QApplication::sendEvent(Frm->btnWkFav, &Help);
    EXPECT_FALSE(QToolTip::isVisible());

    Frm->btnWkFav->click();
    EXPECT_TRUE(Favs().isEmpty());
    EXPECT_TRUE(GlyphIs(Frm->btnWkFav, Frm->imgFavAdd->pixmap()));
    EXPECT_EQ(TextColour(Frm->lblWkLstName), White);
}

TEST_F(WkFavsTest, FavouritesColumnTakesThePlaceOfTheFilters)
{
    Start();
    // Added in an order that differs from the expected one. A case-sensitive sort would give 401,
    // 201, 202, because a lower-case "p" comes after "U"; ignoring case puts "push Pull FW" before
    // "Upper Lower".
    for (int Id : {201, 401, 202}) {   // Upper Lower, Four Day Any, push Pull FW
        BrowseTo(Id);
        Frm->btnWkFav->click();
    }
    EXPECT_EQ(Favs(), (QList<int>{401, 202, 201}));   // by name, case ignored
    EXPECT_EQ(Frm->CompareWkFavs(103, 104), 0);

    Frm->SetMode(1, true);
    Frm->SetMode(9, true);
    // The two panels share one place: the one in use is a child of pnlWkLstLeft while the other is
    // parked on pgX. Mode 10 swaps them back.
    EXPECT_EQ(Frm->pnlWkFavs->parentWidget(), Frm->pnlWkLstLeft);
    EXPECT_TRUE(Frm->pnlWkFavs->isVisible());
    EXPECT_EQ(Frm->pnlWkLstFltr->parentWidget(), Frm->pgX);
    EXPECT_EQ(FavWorkoutRows(), (QList<int>{401, 202, 201}));
    EXPECT_EQ(Frm->FCurWkId, 401);
    EXPECT_EQ(Frm->lblWkLstName->text(), QStringLiteral("Four Day Any"));
    EXPECT_TRUE(Frm->btnWkLstDay1->Down());
    // In the favourites column the star only shows the state; removal goes through
    // btnWkFavsRemove.
    EXPECT_FALSE(Frm->btnWkFav->isEnabled());
    EXPECT_TRUE(GlyphIs(Frm->btnWkFav, Frm->imgFav->pixmap()));
    EXPECT_TRUE(Frm->btnWkFavsRemove->isEnabled());
    EXPECT_TRUE(Dialogs.isEmpty());

    Frm->SetMode(10, true);
    EXPECT_EQ(Frm->pnlWkLstFltr->parentWidget(), Frm->pnlWkLstLeft);
    EXPECT_TRUE(Frm->pnlWkLstFltr->isVisible());
    EXPECT_EQ(Frm->pnlWkFavs->parentWidget(), Frm->pgX);
    EXPECT_TRUE(Frm->btnWkFav->isEnabled());
}

TEST_F(WkFavsTest, ArrowKeysShowAnotherWorkoutFromDayA)
{
    // Written before Start() so that the window finds the favourites when it loads.
    WriteFavourites({}, {401, 402});
    Start();
    Frm->SetMode(9, true);
    // Leaves day A first; otherwise the check that day A is pressed after the key would pass
    // without any reset.
    QTest::mouseClick(Frm->btnWkLstDay2, Qt::LeftButton);
    QTest::keyClick(Frm->grdWkFavsList->Table(), Qt::Key_Down);
    EXPECT_EQ(Frm->FCurWkId, 402);
    EXPECT_EQ(Frm->lblWkLstName->text(), QStringLiteral("Four Day Free"));
    EXPECT_TRUE(Frm->btnWkLstDay1->Down());
    EXPECT_EQ(GridTexts(Frm->grdWkLstExs), QStringList{"Barbell Bench Press"});
}

TEST_F(WkFavsTest, RowsShowNameAndASmallerGreyOrCreamSecondLine)
{
    // No workout has the id 4242, yet it keeps its row in the list.
    WriteFavourites({}, {202, 205, 4242});
    Start();
    Frm->SetMode(9, true);
    ASSERT_EQ(FavWorkoutRows(), (QList<int>{202, 205, 4242}));
    EXPECT_EQ(Frm->grdWkFavsList->CellRect(0, 1).height(), 40);
    EXPECT_EQ(Frm->grdWkFavsList->DefaultRowHeight(), 40);

    const struct {
        int Row;
        unsigned State;
        const char *Name, *Second;
        QColor Colour;
    } Cases[] = {
        {0, 0, "push Pull FW", "Free Weights, Beginner", Grey},
        {1, gdSelected, "Pulley Split Max", "FW, Pulleys, Up to Expert", Cream},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        const QList<TDrawnText> T = DrawRow(C.Row, C.State);
        ASSERT_EQ(T.size(), 2);
        EXPECT_EQ(T[0].Text, QString::fromLatin1(C.Name));
        EXPECT_EQ(T[0].Colour, QColor(Qt::black));
        EXPECT_EQ(T[1].Text, QString::fromLatin1(C.Second));
        EXPECT_EQ(T[1].Colour, C.Colour);
        const int Top = 40 * C.Row;
        EXPECT_EQ(T[0].Pos.x(), 3);
        EXPECT_EQ(T[1].Pos.x(), 3);
        const QFontMetrics Fm0(T[0].Font), Fm1(T[1].Font);
        // Baseline minus ascent is the top of the text. For row 1, Top is 40, so the name starts
        // at 42 and the second line at 42 plus the name's line height plus 2.
        EXPECT_EQ(T[0].Pos.y() - Fm0.ascent(), Top + 2);
        EXPECT_EQ(T[1].Pos.y() - Fm1.ascent(), Top + 2 + Fm0.height() + 2);
        EXPECT_LT(T[1].Font.pixelSize(), T[0].Font.pixelSize());
    }
    EXPECT_TRUE(DrawRow(2, 0).isEmpty());   // no such workout: nothing drawn
}

// A name cut by its cell shows in full as a hint, above the equipment hint
// where the workout has one; a name that fits shows only that hint, if any.
TEST_F(WkFavsTest, CutNamesShowTheirFullTextAsAHint)
{
    const QString Long = QStringLiteral("Pulley Split Max With Extra Arm Work For Lifters Who Train Six Days");
    TRvTestCatalog C = Catalogue();
    // Gives the list its third case: row 0 has no hint, row 1 only the equipment hint, and row 2 a
    // cut name as well as the equipment hint.
    C.Workout(206, Long, 2, 2, 4).Day(QStringLiteral("A")).Move(17);
    WriteCatalogue(C);
    WriteFavourites({}, {202, 205, 206});
    Start();
    // The width decides which names are cut, so it is fixed here, and pending layout is processed
    // before cell positions are read.
    Frm->resize(510, 441);
    Frm->SetMode(9, true);
    QApplication::processEvents();
    ASSERT_EQ(FavWorkoutRows(), (QList<int>{202, 205, 206}));
    TRvStringGrid *G = Frm->grdWkFavsList;
    // Returns an empty string when no hint is visible. The tooltip is shared by the whole
    // application, so a hint left over from an earlier row would be reported too; that is why row
    // 0 is asked first.
    const auto HintAt = [&](int Row) {
        const QRect Cell = G->CellRect(0, Row);
        const QPoint At = Cell.center();
        QCursor::setPos(G->Viewport()->mapToGlobal(At));
        QHelpEvent Help(QEvent::ToolTip, At, G->Viewport()->mapToGlobal(At));
        QApplication::sendEvent(G->Viewport(), &Help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QString Pulleys = QStringLiteral("FW, Pulleys: free weights and pulleys");
    EXPECT_EQ(HintAt(0), QString());
    EXPECT_EQ(HintAt(1), Pulleys);
    EXPECT_EQ(HintAt(2), Long + QLatin1Char('\n') + Pulleys);
    // The result is ignored because Qt hides a tooltip after a short delay, so the old one may
    // still be up when the call returns. The wait below allows for that.
    HintAt(0);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

TEST_F(WkFavsTest, RemovalAsksWithFourLinesAndKeepsTheColumnInPlace)
{
    WriteFavourites({}, {401, 202, 201});
    Start();
    Frm->SetMode(9, true);

    Answer = [](const TMsgDlgRequest &) { return int(mrNo); };
    QTest::mouseClick(Frm->btnWkFavsRemove, Qt::LeftButton);
    ASSERT_EQ(Dialogs.size(), 1);
    EXPECT_EQ(Dialogs[0].Text, QStringLiteral("Do you want to remove\r\n\"Four Day Any\r\n(Any Equipment, Up to Expert)\"\r\n"
                                              "workout from favorites?"));
    EXPECT_EQ(Dialogs[0].Type, TMsgDlgType::Confirmation);
    EXPECT_EQ(Dialogs[0].Buttons, TMsgDlgButtons(mbYes | mbNo));
    EXPECT_EQ(Favs(), (QList<int>{401, 202, 201}));

    Answer = [](const TMsgDlgRequest &) { return int(mrYes); };
    // Removal acts on the current row, so the workout shown must follow the row before the button
    // is clicked.
    Frm->grdWkFavsList->SetRow(1);
    ASSERT_EQ(Frm->FCurWkId, 202);
    QTest::mouseClick(Frm->btnWkFavsRemove, Qt::LeftButton);
    EXPECT_EQ(Dialogs.last().Text, QStringLiteral("Do you want to remove\r\n\"push Pull FW\r\n(Free Weights, Beginner)\"\r\n"
                                                  "workout from favorites?"));
    EXPECT_EQ(Favs(), (QList<int>{401, 201}));

    // With 401 and 201 left, row 1 is 201. Removing it leaves no row 1, so the selection has to
    // move up to row 0.
    Frm->grdWkFavsList->SetRow(1);   // the last row
    QTest::mouseClick(Frm->btnWkFavsRemove, Qt::LeftButton);
    EXPECT_EQ(Favs(), QList<int>{401});
    EXPECT_EQ(Frm->grdWkFavsList->Row(), 0);   // the new last row is current and shown
    EXPECT_EQ(Frm->FCurWkId, 401);
    EXPECT_EQ(Frm->lblWkLstName->text(), QStringLiteral("Four Day Any"));

    // Counts the dialogs so far, so that exactly one more can be expected from removing the last
    // favourite.
    const int Asked = Dialogs.size();
    QTest::mouseClick(Frm->btnWkFavsRemove, Qt::LeftButton);
    EXPECT_EQ(Dialogs.size(), Asked + 1);   // the question only, no empty-list message
    EXPECT_EQ(Frm->FCurMode, 9);
    EXPECT_EQ(Frm->grdWkFavsList->RowCount(), 0);
    EXPECT_FALSE(Frm->btnWkFavsRemove->isEnabled());
    // Zero stands for no workout shown; the header, day buttons and exercise grid must be emptied
    // along with it.
    EXPECT_EQ(Frm->FCurWkId, 0);
    EXPECT_TRUE(Frm->lblWkLstName->text().isEmpty());
    EXPECT_TRUE(Frm->lblWkLstHdr_Eq->text().isEmpty());
    EXPECT_TRUE(Frm->lblWkLstHdr_Dif->text().isEmpty());
    for (TRvSpeedButton *B : Frm->FDayButtons)
        EXPECT_FALSE(B->isVisibleTo(Frm->pnlWkLslHdrDays));
    EXPECT_EQ(Frm->grdWkLstExs->RowCount(), 0);
    // Called directly because the button is disabled by now and a mouse click would not reach the
    // handler.
    Frm->btnWkFavsRemoveClick(Frm->btnWkFavsRemove);   // nothing shown: nothing to ask
    EXPECT_EQ(Dialogs.size(), Asked + 1);

    // Leaving and entering again brings the message: it belongs to opening the page with an empty
    // list, which then ends in mode 1 instead of 9.
    Frm->GoBack();
    Frm->SetMode(9, true);
    EXPECT_EQ(Dialogs.last().Text, NoFavWorkouts);
    EXPECT_EQ(Dialogs.last().Type, TMsgDlgType::Warning);
    EXPECT_EQ(Dialogs.last().Buttons, TMsgDlgButtons(mbClose));
    EXPECT_EQ(Frm->FCurMode, 1);
}

TEST_F(WkFavsTest, FavouritesSurviveARestart)
{
    Start();
    // Set before the mode change so that the exercise page opens on this exercise and its star
    // acts on id 6.
    Frm->FCurExId = 6;
    Frm->SetMode(7, true);
    Frm->btnExFav->click();
    BrowseTo(301);
    Frm->btnWkFav->click();
    // The second Start() has to read both lists from what the first run saved.
    Stop();

    Start();
    EXPECT_EQ(Dm->FavExercises.Values(), QList<int>{6});
    Frm->SetMode(3, true);
    EXPECT_EQ(GridTexts(Frm->grdExFavsList), QStringList{"Barbell Squat"});
    Frm->SetMode(9, true);
    EXPECT_EQ(FavWorkoutRows(), QList<int>{301});
    EXPECT_EQ(Frm->lblWkLstName->text(), QStringLiteral("PPL Free"));
    EXPECT_TRUE(Dialogs.isEmpty());
}
