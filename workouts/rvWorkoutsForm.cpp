// Form building of the workout page (browse and favourites, modes 10 and 9),
// the day view and the favourite-exercises page (mode 3): widgets, sizes,
// colours, fonts and event bindings. The behaviour lives in rvWkBrowser.cpp,
// rvWkDays.cpp, rvExFavs.cpp and rvWkFavs.cpp.
#include "rvFormKit.h"
#include "rvFrmMain.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using namespace RvFormKit;

const QColor HeaderBlue(0x23, 0x2F, 0x7B);
const QColor DetailBack(0x58, 0x59, 0x94);
const QColor Silver(0xC0, 0xC0, 0xC0);

QComboBox *NewDropDown(QWidget *Parent, const char *Name)
{
    auto *C = Named(new QComboBox(Parent), Name);
    // An editable box would let the reader type a filter value that is not among the entries.
    C->setEditable(false);   // selection only
    C->setFont(ArialPx(13));
    return C;
}

// A one-column list grid: the column takes the grid's width, no fixed rows,
// whole-row selection, grid lines.
TRvStringGrid *NewListGrid(QWidget *Parent, const char *Name, int RowHeight)
{
    auto *G = Named(new TRvStringGrid(Parent), Name);
    G->SetFixedRows(0);
    G->SetColCount(1);
    // Starts empty; the page fills set the row count, as FillWkFavs does for the favourite
    // workouts.
    G->SetRowCount(0);
    G->SetDefaultRowHeight(RowHeight);
    G->SetRowSelect(true);
    G->SetGridLines(true, true);
    G->SetFont(ArialPx(13));
    G->SetTabMovesCells(false);
    return G;
}

// The glyph of the two "Remove from favorites" buttons: a red disc with a
// white bar; the disabled picture is the same in greys.
QPixmap RemoveGlyph(bool Enabled)
{
    QPixmap Pix(16, 16);
    // A new pixmap has undefined contents, so without this the corners around the disc could show
    // rubbish.
    Pix.fill(Qt::transparent);
    QPainter P(&Pix);
    P.setRenderHint(QPainter::Antialiasing);
    const QColor Disc = Enabled ? QColor(0xC8, 0x20, 0x20) : QColor(0xA0, 0xA0, 0xA0);
    const QColor Rim = Enabled ? QColor(0x80, 0x10, 0x10) : QColor(0x80, 0x80, 0x80);
    P.setPen(QPen(Rim, 1));
    P.setBrush(Disc);
    // The 1 pixel rim is centred on the outline, so the disc covers 1 to 15 in both directions and
    // sits in the middle of the 16 pixel square with its edges on whole pixels.
    P.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    // Without this the bar would get the rim's outline too and look thicker than its 2 pixels.
    P.setPen(Qt::NoPen);
    P.setBrush(Enabled ? Qt::white : QColor(0xE8, 0xE8, 0xE8));
    // Spans 4 to 12 across and 7 to 9 down, which centres it on the disc's middle at 8, 8.
    P.drawRect(QRectF(4, 7, 8, 2));
    return Pix;
}

// Keeps the hint text of a button without ever showing it.
class THintSilencer : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        // Returning true ends the event here, so no tip window opens. The text stays available
        // through toolTip(), from which UpdateWkFavButton takes the accessible name.
        if (Event->type() == QEvent::ToolTip)
            return true;
        return QObject::eventFilter(Watched, Event);
    }
};

// Only the height is fixed here. The width is left to the caller: the workout column lets its
// button stretch, the exercises page gives it a fixed size.
TRvSpeedButton *NewRemoveButton(QWidget *Parent, const char *Name)
{
    auto *B = Named(new TRvSpeedButton(Parent), Name);
    B->setText(QStringLiteral("Remove from favorites"));
    B->setFont(ArialPx(12));
    B->setAutoRaise(true);
    B->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The first picture is for the enabled button, the second for the disabled one that FillWkFavs
    // leaves on an empty list.
    B->SetGlyph(RemoveGlyph(true), RemoveGlyph(false));
    B->setFixedHeight(22);
    return B;
}

} // namespace

// Builds the widgets of the three pages and binds their events. The pages pgWkLst, pgX and pgExFav
// serve as parents and must exist before. CreateFavouriteKeys sets tool tips on the two remove
// buttons made here, so it has to run later. Except for the day buttons, events are bound at the
// very end, so that setting up the grids and boxes calls no handler of a half-built form.
void TFrmMain::CreateWorkoutControls()
{
    // ---------------------------------------------------------- workout page
    pnlWkLstPage = NewPanel(pgWkLst, "pnlWkLstPage");
    pnlWkLstPage->setFont(ArialPx(13));
    PutOnPage(pgWkLst, pnlWkLstPage);
    auto *PageBox = HBox(pnlWkLstPage, 0, 0, 0, 0, 0);

    pnlWkLstLeft = NewPanel(pnlWkLstPage, "pnlWkLstLeft");
    // The left column keeps this width whatever it holds; pnlWkFavs is sized to the same 212
    // below. The detail area is added with stretch 1 and takes the rest of the page.
    pnlWkLstLeft->setFixedWidth(212);
    VBox(pnlWkLstLeft, 0, 0, 0, 0, 0);
    PageBox->addWidget(pnlWkLstLeft);

    // Filter column (in pnlWkLstLeft while browsing).
    pnlWkLstFltr = NewPanel(pnlWkLstLeft, "pnlWkLstFltr");
    {
        auto *Box = VBox(pnlWkLstFltr, 3, 5, 3, 5, 2);
        // L is a reference to the form's own pointer, so the call both creates the label and
        // stores it in the member. The first caption gets no gap above it; the others are set 6
        // pixels apart from the control before them.
        auto Caption = [&](QLabel *&L, const char *Name, const QString &Text, bool First) {
            if (!First)
                Box->addSpacing(6);
            L = NewLabel(pnlWkLstFltr, Name, Text, 13, true);
            Box->addWidget(L);
        };
        Caption(lblWkLstFltr_Split, "lblWkLstFltr_Split", QStringLiteral("Training Split"), true);
        cmbWkLstFltr_Split = NewDropDown(pnlWkLstFltr, "cmbWkLstFltr_Split");
        Box->addWidget(cmbWkLstFltr_Split);
        Caption(lblWkLstFltr_Eq, "lblWkLstFltr_Eq", QStringLiteral("Equipment"), false);
        cmbWkLstFltr_Eq = NewDropDown(pnlWkLstFltr, "cmbWkLstFltr_Eq");
        Box->addWidget(cmbWkLstFltr_Eq);
        Caption(lblWkLstFltr_Dif, "lblWkLstFltr_Dif", QStringLiteral("Difficulty"), false);
        cmbWkLstFltr_Dif = NewDropDown(pnlWkLstFltr, "cmbWkLstFltr_Dif");
        Box->addWidget(cmbWkLstFltr_Dif);
        Caption(lblWkLstFltr_Wk, "lblWkLstFltr_Wk", QStringLiteral("Select Workout"), false);
        lsbWkLstFltr_Wk = Named(new QListWidget(pnlWkLstFltr), "lsbWkLstFltr_Wk");
        lsbWkLstFltr_Wk->setFont(ArialPx(13));
        // Entries stay in the order they are added, so a row number keeps pointing at the same
        // entry.
        lsbWkLstFltr_Wk->setSortingEnabled(false);
        lsbWkLstFltr_Wk->setSelectionMode(QAbstractItemView::SingleSelection);
        // The list alone has a stretch, so it takes all the height the captions and boxes leave.
        Box->addWidget(lsbWkLstFltr_Wk, 1);
        // The captions name their controls for screen readers.
        lblWkLstFltr_Split->setBuddy(cmbWkLstFltr_Split);
        lblWkLstFltr_Eq->setBuddy(cmbWkLstFltr_Eq);
        lblWkLstFltr_Dif->setBuddy(cmbWkLstFltr_Dif);
        lblWkLstFltr_Wk->setBuddy(lsbWkLstFltr_Wk);
        lsbWkLstFltr_Wk->setAccessibleName(lblWkLstFltr_Wk->text());   // a list takes no name from its caption
    }
    // The filters are what the left column holds at first; FillWkFavs asks ShowWkLstLeftPanel to
    // show pnlWkFavs in their place.
    pnlWkLstLeft->layout()->addWidget(pnlWkLstFltr);

    // Detail area.
    pnlWkLstDtl = NewPanel(pnlWkLstPage, "pnlWkLstDtl");
    pnlWkLstDtl->SetColor(DetailBack);
    PageBox->addWidget(pnlWkLstDtl, 1);
    auto *DtlBox = VBox(pnlWkLstDtl, 0, 0, 0, 0, 0);

    pnlWkLstName = NewPanel(pnlWkLstDtl, "pnlWkLstName");
    pnlWkLstName->SetColor(HeaderBlue);
    {
        auto *Box = HBox(pnlWkLstName, 4, 3, 4, 3, 4);
        btnWkFav = Named(new TRvSpeedButton(pnlWkLstName), "btnWkFav");
        btnWkFav->setAutoRaise(true);
        btnWkFav->setFixedSize(23, 22);
        // A first value until UpdateWkFavButton sets the name that fits the current workout.
        btnWkFav->setAccessibleName(QStringLiteral("Add to favorites"));
        btnWkFav->setIconSize(QSize(17, 17));
        // The filter is a child of the button it watches, so it is deleted along with it.
        btnWkFav->installEventFilter(new THintSilencer(btnWkFav));
        Box->addWidget(btnWkFav, 0, Qt::AlignVCenter);
        lblWkLstName = NewLabel(pnlWkLstName, "lblWkLstName", {}, 13, true);
        // The same white as PlainNameColor; UpdateWkFavButton switches to FavNameColor when the
        // workout is a favourite.
        RvSetFontColor(lblWkLstName, Qt::white);
        lblWkLstName->setMinimumWidth(1);   // a long name is cut, never widens the window
        Box->addWidget(lblWkLstName, 1, Qt::AlignVCenter);
    }
    DtlBox->addWidget(pnlWkLstName);
    DtlBox->addSpacing(2);

    pnlWkLstHdr = NewPanel(pnlWkLstDtl, "pnlWkLstHdr");
    pnlWkLstHdr->SetColor(HeaderBlue);
    {
        // The 4 and 5 here are the 9 pixels added to the text height in the minimum height below;
        // change them together.
        auto *Box = HBox(pnlWkLstHdr, 6, 4, 4, 5, 0);
        lblWkLstHdr_Eq = NewLabel(pnlWkLstHdr, "lblWkLstHdr_Eq", {}, 12, false);
        RvSetFontColor(lblWkLstHdr_Eq, Qt::white);
        lblWkLstHdr_Eq->setContentsMargins(0, 0, 5, 0);
        // As with the workout's name, a long text may be cut instead of holding the window wide.
        lblWkLstHdr_Eq->setMinimumWidth(1);
        Box->addWidget(lblWkLstHdr_Eq);
        lblWkLstHdr_Dif = NewLabel(pnlWkLstHdr, "lblWkLstHdr_Dif", {}, 12, false);
        RvSetFontColor(lblWkLstHdr_Dif, Qt::white);
        lblWkLstHdr_Dif->setMinimumWidth(1);
        Box->addWidget(lblWkLstHdr_Dif);
        // Takes up the spare width, so that both texts stay together at the left.
        Box->addStretch(1);
        // Keeps its height while the texts are empty.
        pnlWkLstHdr->setMinimumHeight(QFontMetrics(ArialPx(12)).height() + 9);
    }
    DtlBox->addWidget(pnlWkLstHdr);
    DtlBox->addSpacing(2);

    // ---------------------------------------------------------- day view
    pnlWkLstHdr2 = NewPanel(pnlWkLstDtl, "pnlWkLstHdr2");
    pnlWkLstHdr2->SetColor(Silver);
    {
        auto *Box = HBox(pnlWkLstHdr2, 6, 2, 4, 2, 0);
        lblWkLstHdrDay = NewLabel(pnlWkLstHdr2, "lblWkLstHdrDay", QStringLiteral("Day"), 13, false);
        RvSetFontColor(lblWkLstHdrDay, Qt::black);
        // The 5 pixels on top lower the word to the middle of the 22 pixel buttons beside it, as
        // both are aligned to the top; the 10 keep it away from the first button.
        lblWkLstHdrDay->setContentsMargins(0, 5, 10, 0);
        Box->addWidget(lblWkLstHdrDay, 0, Qt::AlignTop);
        pnlWkLslHdrDays = NewPanel(pnlWkLstHdr2, "pnlWkLslHdrDays");
        pnlWkLslHdrDays->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto *Days = HBox(pnlWkLslHdrDays, 0, 0, 0, 0, 0);
        Days->setSizeConstraint(QLayout::SetFixedSize);   // sizes itself to the visible buttons
        // Addresses of the seven button members, so that the loop can store each new button in its
        // own member. The order must be that of the days.
        TRvSpeedButton **Buttons[7] = {&btnWkLstDay1, &btnWkLstDay2, &btnWkLstDay3, &btnWkLstDay4,
                                       &btnWkLstDay5, &btnWkLstDay6, &btnWkLstDay7};
        for (int I = 0; I < 7; ++I) {
            // The object name counts from 1 and the caption from A: I = 0 gives btnWkLstDay1 with
            // "A", I = 6 gives btnWkLstDay7 with "G".
            const QByteArray Name = "btnWkLstDay" + QByteArray::number(I + 1);
            auto *B = new TRvSpeedButton(pnlWkLslHdrDays);
            B->setObjectName(QString::fromLatin1(Name));
            B->setText(QString(QChar('A' + I)));
            // A single letter says little when read aloud, so screen readers get "Day A".
            B->setAccessibleName(QStringLiteral("Day ") + B->text());
            B->setFont(ArialPx(13, true));
            B->setAutoRaise(true);
            B->setFixedSize(23, 22);
            // All seven share group 2; a button added to the row needs the same number.
            B->SetGroup(2, false);
            B->SetFontColor(Qt::black);
            // One handler serves all seven days and learns from its argument which button was
            // clicked. B has to be captured by value, because the loop variable is gone by the
            // time of a click.
            B->OnClick = [this, B] { RvGuard([this, B] { btnWkLstDay1Click(B); }); };
            Days->addWidget(B);
            *Buttons[I] = B;
        }
        // Day A is the one marked at the start.
        btnWkLstDay1->SetDown(true);
        Box->addWidget(pnlWkLslHdrDays, 0, Qt::AlignTop);
        Box->addStretch(1);
        // 22 for a button plus 2 above and 2 below, so the bar keeps its height when no day button
        // is visible.
        pnlWkLstHdr2->setMinimumHeight(26);
    }
    DtlBox->addWidget(pnlWkLstHdr2);

    grdWkLstExs = NewListGrid(pnlWkLstDtl, "grdWkLstExs", 20);
    grdWkLstExs->SetAccessibleName(QStringLiteral("Exercises of the day"));
    // The exercise grid takes the height that the bars above it leave.
    DtlBox->addWidget(grdWkLstExs, 1);

    // ---------------------------------------------------------- favourite workouts column
    pnlWkFavs = NewPanel(pgX, "pnlWkFavs");
    {
        auto *Box = VBox(pnlWkFavs, 3, 5, 3, 5, 3);
        pnlWkFavsList = NewPanel(pnlWkFavs, "pnlWkFavsList");
        auto *ListBox = VBox(pnlWkFavsList, 0, 0, 0, 0, 3);
        lblWkFavsList = NewLabel(pnlWkFavsList, "lblWkFavsList", QStringLiteral("Favorite Workouts"), 13, true);
        ListBox->addWidget(lblWkFavsList);
        // The rows are 40 high because grdWkFavsListDrawCell draws two lines in each, the name and
        // below it the equipment and difficulty. A larger font there needs a larger value here, or
        // the second line is clipped.
        grdWkFavsList = NewListGrid(pnlWkFavsList, "grdWkFavsList", 40);
        grdWkFavsList->SetAccessibleName(QStringLiteral("Favorite Workouts"));
        ListBox->addWidget(grdWkFavsList, 1);
        Box->addWidget(pnlWkFavsList, 1);
        pnlWkFavsBottom = NewPanel(pnlWkFavs, "pnlWkFavsBottom");
        auto *Bottom = HBox(pnlWkFavsBottom, 0, 2, 0, 0, 0);
        btnWkFavsRemove = NewRemoveButton(pnlWkFavsBottom, "btnWkFavsRemove");
        // Lets the button fill the width of the column; the height stays at the 22 set by
        // NewRemoveButton.
        btnWkFavsRemove->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        Bottom->addWidget(btnWkFavsRemove);
        Box->addWidget(pnlWkFavsBottom);
    }
    // No layout holds this panel yet, so it gets a size by hand: the width of the left column and
    // a provisional height.
    pnlWkFavs->resize(212, 400);

    // ---------------------------------------------------------- favourite exercises page
    pnlExFavPage = NewPanel(pgExFav, "pnlExFavPage");
    pnlExFavPage->setFont(ArialPx(13));
    PutOnPage(pgExFav, pnlExFavPage);
    {
        auto *Box = VBox(pnlExFavPage, 3, 5, 3, 5, 3);
        lblExFavsList = NewLabel(pnlExFavPage, "lblExFavsList", QStringLiteral("Favorite Exercises"), 13, true);
        Box->addWidget(lblExFavsList);
        // One line of text to a row, so 23 is enough here against the 40 of the favourite
        // workouts.
        grdExFavsList = NewListGrid(pnlExFavPage, "grdExFavsList", 23);
        grdExFavsList->SetAccessibleName(QStringLiteral("Favorite Exercises"));
        Box->addWidget(grdExFavsList, 1);
        pnlExFavsBottom = NewPanel(pnlExFavPage, "pnlExFavsBottom");
        auto *Bottom = HBox(pnlExFavsBottom, 0, 2, 0, 0, 0);
        btnExFavsRemove = NewRemoveButton(pnlExFavsBottom, "btnExFavsRemove");
        // This page can be much wider than the workout column, so the button keeps its size and
        // the stretch after it holds it at the left.
        btnExFavsRemove->setFixedSize(164, 22);
        Bottom->addWidget(btnExFavsRemove);
        Bottom->addStretch(1);
        Box->addWidget(pnlExFavsBottom);
    }

    // ---------------------------------------------------------- event bindings
    connect(cmbWkLstFltr_Split, &QComboBox::currentIndexChanged, this,
            [this] { RvGuard([this] { cmbWkLstFltr_SplitChange(cmbWkLstFltr_Split); }); });
    // currentIndexChanged also comes when code fills a box or sets its entry, not just when the
    // reader picks one, so these handlers must cope with being called while the filters are set
    // up.
    connect(cmbWkLstFltr_Eq, &QComboBox::currentIndexChanged, this,
            [this] { RvGuard([this] { cmbWkLstFltr_EqChange(cmbWkLstFltr_Eq); }); });
    connect(cmbWkLstFltr_Dif, &QComboBox::currentIndexChanged, this,
            [this] { RvGuard([this] { cmbWkLstFltr_DifChange(cmbWkLstFltr_Dif); }); });
    // A selection by keys or mouse, and a click on the entry already selected.
    connect(lsbWkLstFltr_Wk, &QListWidget::currentRowChanged, this,
            [this] { RvGuard([this] { lsbWkLstFltr_WkClick(lsbWkLstFltr_Wk); }); });
    // A click on another row sends both signals, so the handler can run twice for one click and
    // must give the same result the second time.
    connect(lsbWkLstFltr_Wk, &QListWidget::itemClicked, this,
            [this] { RvGuard([this] { lsbWkLstFltr_WkClick(lsbWkLstFltr_Wk); }); });

    // The form's own button is passed on as the sender. Handlers that return nothing are called
    // through RvGuard, as throughout this block.
    btnWkFav->OnClick = [this] { RvGuard([this] { btnWkFavClick(btnWkFav); }); };
    // btnExFav (exercise page) is bound to btnExFavClick by the exercise page's form.

    grdWkLstExs->OnKeyPress = [this](int &Key) { RvGuard([&] { grdWkLstExsKeyPress(grdWkLstExs, Key); }); };
    grdWkLstExs->OnMouseUp = [this](Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
        RvGuard([&] { grdWkLstExsMouseUp(grdWkLstExs, Button, Shift, X, Y); });
    };

    // Key is handed on by reference, so a change the handler makes to it gets back to the grid.
    grdExFavsList->OnKeyPress = [this](int &Key) { RvGuard([&] { grdExFavsListKeyPress(grdExFavsList, Key); }); };
    grdExFavsList->OnMouseUp = [this](Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
        RvGuard([&] { grdExFavsListMouseUp(grdExFavsList, Button, Shift, X, Y); });
    };
    grdExFavsList->OnSelection = [this](int ACol, int ARow) {
        RvGuard([&] { grdExFavsListSelection(grdExFavsList, ACol, ARow); });
    };
    // FavouriteDeleteKey calls this same handler in mode 3, so the key and the button cannot
    // differ in what they do.
    btnExFavsRemove->OnClick = [this] { RvGuard([this] { btnExFavsRemoveClick(btnExFavsRemove); }); };

    // The grid needs the answer whether the cell was drawn, so the handler's result is returned
    // directly and the call does not go through RvGuard; the same holds for the hint below.
    grdWkFavsList->OnDrawCell = [this](int ACol, int ARow, const QRect &R, unsigned State, QPainter &P,
                                       const TGridCanvas &Canvas) {
        return grdWkFavsListDrawCell(grdWkFavsList, ACol, ARow, R, State, P, Canvas);
    };
    grdWkFavsList->OnCellHint = [this](int ACol, int ARow, const QRect &R, const TGridCanvas &Canvas) {
        return grdWkFavsListCellHint(grdWkFavsList, ACol, ARow, R, Canvas);
    };
    // Leads to SelectWkFav, which makes the workout of the new row the current one unless
    // FUpdating is set.
    grdWkFavsList->OnSelection = [this](int ACol, int ARow) {
        RvGuard([&] { grdWkFavsListSelection(grdWkFavsList, ACol, ARow); });
    };
    // Also reached by the Delete key in mode 9, while the button is enabled and visible.
    btnWkFavsRemove->OnClick = [this] { RvGuard([this] { btnWkFavsRemoveClick(btnWkFavsRemove); }); };
}
