// Form building of the exercise browser pages: the body map (mode 4), made
// with the window; the exercise list with its filter column (modes 5 and 6),
// the muscle header and the name box that wait on the parking page, and the
// exercise details page (mode 7), made on the first entry of one of them. Widgets, sizes, colours, fonts and event bindings only; the
// behaviour lives in rvExList.cpp, rvMsHeader.cpp, rvBodyMap.cpp and
// rvExDetails.cpp.
#include "rvBrowseCommon.h"
#include "rvFlowLayout.h"
#include "rvFormKit.h"
#include "rvFrmMain.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using namespace RvFormKit;

} // namespace

// Builds widget trees for the browser pages and hands their events to methods of the form. In each
// builder a panel is put on its page, nested row and column layouts place the children, and the
// handlers are attached last, so the starting values set during the build do not reach them. The
// widgets are kept in fields of the form, so methods such as ShowExercise and EnterBdyMap need the
// matching builder to have run. Input events pass through RvGuard, while the drawing and cell
// selection callbacks call their handlers directly.
void TFrmMain::CreateBrowseControls()
{
    const QFont Font13 = ArialPx(13);

    // ================================================ exercise list page
    pnlExLstPage = NewPanel(pgExLst, "pnlExLstPage");
    // Qt passes a widget's font on to its children, so controls below that set no font of their
    // own, such as the check boxes and combo boxes, take this one.
    pnlExLstPage->setFont(Font13);
    PutOnPage(pgExLst, pnlExLstPage);
    auto *LstLayout = HBox(pnlExLstPage, 0, 0, 0, 0, 0);

    // The filter column keeps its 212 pixels at any window size; the grid, added below with
    // stretch 1, takes the rest of the row.
    pnlExFltr = NewPanel(pnlExLstPage, "pnlExFltr");
    pnlExFltr->setFixedWidth(212);
    LstLayout->addWidget(pnlExFltr);
    auto *FltrLayout = VBox(pnlExFltr, 3, 5, 3, 5, 10);

    // Gets a layout without margins but no child at this point; it holds the first place in the
    // column, above the equipment block.
    pnlExFltrTop = NewPanel(pnlExFltr, "pnlExFltrTop");
    VBox(pnlExFltrTop, 0, 0, 0, 0, 0);
    FltrLayout->addWidget(pnlExFltrTop);

    // equipment drop-down
    pnlExFltr_Eq = NewPanel(pnlExFltr, "pnlExFltr_Eq");
    auto *EqLayout = VBox(pnlExFltr_Eq, 0, 0, 0, 0, 2);
    FltrLayout->addWidget(pnlExFltr_Eq);

    pnlExFltr_Eq1 = NewPanel(pnlExFltr_Eq, "pnlExFltr_Eq1");
    pnlExFltr_Eq1->setCursor(Qt::PointingHandCursor);
    auto *Eq1Layout = HBox(pnlExFltr_Eq1, 2, 2, 2, 2, 4);
    lblExFltr_Eq = NewLabel(pnlExFltr_Eq1, "lblExFltr_Eq", QStringLiteral("Equipment"), 13, true);
    lblExFltr_EqAll = NewLabel(pnlExFltr_Eq1, "lblExFltr_EqAll", QStringLiteral("Any"), 13, false);
    lblExFltr_EqAll->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    arwEq = Named(new TRvArrow(pnlExFltr_Eq1), "arwEq");
    arwEq->setFixedSize(10, 10);
    arwEq->SetDirection(TRvArrow::Down);
    Eq1Layout->addWidget(lblExFltr_Eq);
    // The stretch keeps the caption at the left edge and pushes the "Any" label and the arrow to
    // the right edge.
    Eq1Layout->addStretch(1);
    Eq1Layout->addWidget(lblExFltr_EqAll);
    Eq1Layout->addWidget(arwEq, 0, Qt::AlignVCenter);
    EqLayout->addWidget(pnlExFltr_Eq1);

    pnlExFltr_Eq2 = NewPanel(pnlExFltr_Eq, "pnlExFltr_Eq2");
    pnlExFltr_Eq2->SetBevelOuter(TBevel::Lowered);
    auto *Eq2Layout = VBox(pnlExFltr_Eq2, 5, 2, 5, 2, 0);
    cbxExFltr_EqZ = Named(new QCheckBox(QStringLiteral("None (body weight)"), pnlExFltr_Eq2), "cbxExFltr_EqZ");
    cbxExFltr_EqM = Named(new QCheckBox(QStringLiteral("Machines"), pnlExFltr_Eq2), "cbxExFltr_EqM");
    cbxExFltr_EqW = Named(new QCheckBox(QStringLiteral("Free weights"), pnlExFltr_Eq2), "cbxExFltr_EqW");
    cbxExFltr_EqP = Named(new QCheckBox(QStringLiteral("Pulleys"), pnlExFltr_Eq2), "cbxExFltr_EqP");
    // All four boxes start checked. This happens before toggled is connected further down, so
    // building the page does not run ExFltrChange four times.
    for (QCheckBox *Box : {cbxExFltr_EqZ, cbxExFltr_EqM, cbxExFltr_EqW, cbxExFltr_EqP}) {
        Box->setChecked(true);
        Eq2Layout->addWidget(Box);
    }
    // The block starts closed: hidden, under an arrow that points down. A hidden widget takes no
    // room in the layout, so the type and difficulty blocks move up beneath the caption row.
    pnlExFltr_Eq2->Tag = 0;
    pnlExFltr_Eq2->hide();
    EqLayout->addWidget(pnlExFltr_Eq2);

    // type and difficulty
    pnlExFltr_IsoType = NewPanel(pnlExFltr, "pnlExFltr_IsoType");
    auto *IsoLayout = VBox(pnlExFltr_IsoType, 0, 0, 0, 0, 2);
    lblExFltr_IsoType = NewLabel(pnlExFltr_IsoType, "lblExFltr_IsoType", QStringLiteral("Type"), 13, true);
    // Neither this box nor the difficulty box gets items here. The first item added to an empty
    // combo box moves its index from -1 to 0, so filling it once the connections below exist runs
    // ExFltrChange unless signals are blocked.
    cmbExFltr_IsoType = Named(new QComboBox(pnlExFltr_IsoType), "cmbExFltr_IsoType");
    lblExFltr_IsoType->setBuddy(cmbExFltr_IsoType);
    IsoLayout->addWidget(lblExFltr_IsoType);
    IsoLayout->addWidget(cmbExFltr_IsoType);
    FltrLayout->addWidget(pnlExFltr_IsoType);

    pnlExFltr_Dif = NewPanel(pnlExFltr, "pnlExFltr_Dif");
    auto *DifLayout = VBox(pnlExFltr_Dif, 0, 0, 0, 0, 2);
    lblExFltr_Dif = NewLabel(pnlExFltr_Dif, "lblExFltr_Dif", QStringLiteral("Difficulty"), 13, true);
    cmbExFltr_Dif = Named(new QComboBox(pnlExFltr_Dif), "cmbExFltr_Dif");
    lblExFltr_Dif->setBuddy(cmbExFltr_Dif);
    DifLayout->addWidget(lblExFltr_Dif);
    DifLayout->addWidget(cmbExFltr_Dif);
    FltrLayout->addWidget(pnlExFltr_Dif);
    // Takes the spare height, so the filter blocks stay together at the top instead of spreading
    // down the column.
    FltrLayout->addStretch(1);

    // result list
    grdExFltrHdrs = Named(new TRvStringGrid(pnlExLstPage), "grdExFltrHdrs");
    grdExFltrHdrs->SetAccessibleName(QStringLiteral("Exercises"));
    grdExFltrHdrs->SetFont(Font13);
    grdExFltrHdrs->SetColCount(1);
    grdExFltrHdrs->SetFixedRows(0);
    // With no fixed rows and a count of zero the list starts truly empty, without even a header
    // row.
    grdExFltrHdrs->SetRowCount(0);
    grdExFltrHdrs->SetGridLines(true, true);
    grdExFltrHdrs->SetRowSelect(true);
    grdExFltrHdrs->SetAutoFillColumns(true);
    LstLayout->addWidget(grdExFltrHdrs, 1);

    // search-by-name box (waits on the parking page)
    pnlExFltr_Name = NewPanel(pgX, "pnlExFltr_Name");
    // The font is set on this panel itself because its parent is the parking page, not the list
    // page that carries Font13. A font set this way also stays with the panel if it is moved to
    // another parent. The muscle header below does the same.
    pnlExFltr_Name->setFont(Font13);
    auto *NameLayout = VBox(pnlExFltr_Name, 0, 0, 0, 0, 3);
    lblExFltr_Name = NewLabel(pnlExFltr_Name, "lblExFltr_Name", QStringLiteral("Search for:"), 13, true);
    edtExFltr_Name = Named(new QLineEdit(pnlExFltr_Name), "edtExFltr_Name");
    lblExFltr_Name->setBuddy(edtExFltr_Name);   // the name a screen reader gives the box
    NameLayout->addWidget(lblExFltr_Name);
    NameLayout->addWidget(edtExFltr_Name);

    // ================================================ muscle header (parked)
    pnlExFltr_Ms = NewPanel(pgX, "pnlExFltr_Ms");
    pnlExFltr_Ms->setFont(Font13);
    auto *MsLayout = VBox(pnlExFltr_Ms, 0, 0, 0, 0, 0);
    lblExFltr_Hdr = NewLabel(pnlExFltr_Ms, "lblExFltr_Hdr", QStringLiteral("Exercises for"), 13, false);
    lblExFltr_Hdr->setContentsMargins(3, 0, 0, 0);
    MsLayout->addWidget(lblExFltr_Hdr);

    pnlExFltr_MsName = NewPanel(pnlExFltr_Ms, "pnlExFltr_MsName");
    pnlExFltr_MsName->setCursor(Qt::PointingHandCursor);
    auto *MsNameLayout = HBox(pnlExFltr_MsName, 2, 2, 2, 2, 4);
    lblExFltr_Ms = NewLabel(pnlExFltr_MsName, "lblExFltr_Ms", QString(), 13, true);
    // The text changes with the muscle, so the width is fixed: a long name is cut off at 155
    // pixels and cannot push the arrow out of the row.
    lblExFltr_Ms->setFixedWidth(155);
    arwMs = Named(new TRvArrow(pnlExFltr_MsName), "arwMs");
    arwMs->setFixedSize(10, 10);
    arwMs->SetDirection(TRvArrow::Down);
    MsNameLayout->addWidget(lblExFltr_Ms);
    MsNameLayout->addStretch(1);
    MsNameLayout->addWidget(arwMs, 0, Qt::AlignVCenter);
    MsLayout->addWidget(pnlExFltr_MsName);
    MsLayout->addSpacing(2);

    pnlExFltr_MssBase = NewPanel(pnlExFltr_Ms, "pnlExFltr_MssBase");
    pnlExFltr_MssBase->SetBevelOuter(TBevel::Lowered);
    pnlExFltr_MssBase->SetColor(Qt::white);
    pnlExFltr_MssBase->setFixedHeight(100);
    // Carries the same 100 as the fixed height set just above; look at both when changing either.
    pnlExFltr_MssBase->Tag = 100;
    auto *MssLayout = VBox(pnlExFltr_MssBase, 1, 1, 1, 1, 0);
    htmExFltr_Ms = Named(new TRvHtmlPanel(pnlExFltr_MssBase), "htmExFltr_Ms");
    htmExFltr_Ms->setAccessibleName(QStringLiteral("Muscle details"));
    htmExFltr_Ms->SetMargins(3, 3);
    htmExFltr_Ms->setFrameShape(QFrame::NoFrame);
    MssLayout->addWidget(htmExFltr_Ms);
    pnlExFltr_MssBase->hide();
    MsLayout->addWidget(pnlExFltr_MssBase);

    // ================================================ exercise details page
    pnlExPage = NewPanel(pgEx, "pnlExPage");
    pnlExPage->setFont(Font13);
    PutOnPage(pgEx, pnlExPage);
    auto *ExLayout = HBox(pnlExPage, 0, 0, 0, 0, 0);

    pnlExLeft = NewPanel(pnlExPage, "pnlExLeft");
    pnlExLeft->SetColor(QColor(0x58, 0x59, 0x94));
    auto *LeftLayout = VBox(pnlExLeft, 0, 0, 0, 0, 0);
    // The left column has the stretch and the picture column a fixed width, so when ShowExercise
    // hides pnlExPics the text widens into the freed space.
    ExLayout->addWidget(pnlExLeft, 1);

    pnlExPics = NewPanel(pnlExPage, "pnlExPics");
    pnlExPics->SetBevelOuter(TBevel::Lowered);
    pnlExPics->SetColor(Qt::white);
    pnlExPics->setFixedWidth(210);
    auto *PicsLayout = VBox(pnlExPics, 4, 5, 4, 5, 5);
    imgExPic1 = Named(new QLabel(pnlExPics), "imgExPic1");
    imgExPic2 = Named(new QLabel(pnlExPics), "imgExPic2");
    // The labels do not scale their pictures, so 200 by 200 is the largest area shown.
    // ShowExercise marks the sharp pictures with a pixel ratio of 2, so one 400 pixels wide still
    // fits the 200 here. The minimum height keeps a place for a label that has been cleared.
    for (QLabel *Img : {imgExPic1, imgExPic2}) {
        Img->setFixedWidth(200);
        Img->setMinimumHeight(50);
        Img->setMaximumHeight(200);
        Img->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        PicsLayout->addWidget(Img);
    }
    PicsLayout->addStretch(1);
    ExLayout->addWidget(pnlExPics);

    const QColor HdrColor(0x23, 0x2F, 0x7B);
    pnlExHdr1 = NewPanel(pnlExLeft, "pnlExHdr1");
    pnlExHdr1->SetColor(HdrColor);
    auto *Hdr1Layout = HBox(pnlExHdr1, 4, 3, 4, 3, 4);
    btnExFav = Named(new TRvSpeedButton(pnlExHdr1), "btnExFav");
    btnExFav->setFixedSize(23, 22);
    btnExFav->setAutoRaise(true);
    btnExFav->setAccessibleName(QStringLiteral("Add to favorites"));
    lblExName = NewLabel(pnlExHdr1, "lblExName", QString(), 13, true);
    RvSetFontColor(lblExName, Qt::white);
    Hdr1Layout->addWidget(btnExFav, 0, Qt::AlignVCenter);
    Hdr1Layout->addWidget(lblExName, 1, Qt::AlignVCenter);
    LeftLayout->addWidget(pnlExHdr1);
    LeftLayout->addSpacing(2);

    pnlExHdr2 = NewPanel(pnlExLeft, "pnlExHdr2");
    pnlExHdr2->SetColor(HdrColor);
    auto *Hdr2Layout = HBox(pnlExHdr2, 0, 0, 0, 0, 5);
    imgExDif = Named(new QLabel(pnlExHdr2), "imgExDif");
    // The fixed size holds the header's shape when ShowExercise clears the badge for an exercise
    // that is not found.
    imgExDif->setFixedSize(57, 21);
    // Only a starting name: ShowExercise replaces it with the level in words, ending for example
    // in "2 of 4" for difficulty 2.
    imgExDif->setAccessibleName(QStringLiteral("Difficulty"));
    Hdr2Layout->addWidget(imgExDif, 0, Qt::AlignTop);
    lblExUse = NewLabel(pnlExHdr2, "lblExUse", QString(), 12, true);
    lblExIso = NewLabel(pnlExHdr2, "lblExIso", QString(), 12, true);
    lblExEq = NewLabel(pnlExHdr2, "lblExEq", QString(), 12, false);
    for (QLabel *L : {lblExUse, lblExIso, lblExEq}) {
        RvSetFontColor(L, Qt::white);
        // The labels and the badge are all aligned to the top of the row, so this margin of 7
        // lowers the text to sit beside the 21 pixel high badge.
        L->setContentsMargins(0, 7, 0, 0);
        Hdr2Layout->addWidget(L, 0, Qt::AlignTop);
    }
    // Holds the labels at the left. ShowExercise shrinks unused ones to a width of 1, and without
    // the stretch the freed width would be shared out among the items.
    Hdr2Layout->addStretch(1);
    LeftLayout->addWidget(pnlExHdr2);

    pnlExMss = NewPanel(pnlExLeft, "pnlExMss");
    pnlExMss->SetColor(QColor(0x80, 0x80, 0x80));
    auto *MssRow = new TRvFlowLayout(pnlExMss, 17);
    lblExMssTarget = NewLabel(pnlExMss, "lblExMssTarget", QString(), 12, true);
    RvSetFontColor(lblExMssTarget, Qt::white);
    MssRow->addWidget(lblExMssTarget);
    for (int I = 0; I < int(lblExMss.size()); ++I) {
        // Object names count from one while the array counts from zero, so I = 0 gives lblExMss1.
        // The byte array has to be a named variable because constData points into it during the
        // call.
        const QByteArray Name = "lblExMss" + QByteArray::number(I + 1);
        lblExMss[I] = NewLabel(pnlExMss, Name.constData(), QString(), 12, false);
        RvSetFontColor(lblExMss[I], Qt::white);
        MssRow->addWidget(lblExMss[I]);
    }
    LeftLayout->addWidget(pnlExMss);

    pnlExTxt = NewPanel(pnlExLeft, "pnlExTxt");
    pnlExTxt->SetBevelOuter(TBevel::Lowered);
    auto *TxtLayout = VBox(pnlExTxt, 1, 1, 1, 1, 0);
    // Shows the document that ShowExercise composes; the bullet image "dot5" named in it is
    // supplied by ExTxtGetImage, not by a file.
    htmExTxt = Named(new TRvHtmlPanel(pnlExTxt), "htmExTxt");
    htmExTxt->setAccessibleName(QStringLiteral("Instructions and tips"));
    htmExTxt->SetMargins(5, 8);
    htmExTxt->SetTextSelection(false);
    htmExTxt->setFrameShape(QFrame::NoFrame);
    TxtLayout->addWidget(htmExTxt);
    LeftLayout->addWidget(pnlExTxt, 1);

    // ================================================ event bindings
    const auto Change = [this](QObject *Sender) { RvGuard([this, Sender] { ExFltrChange(Sender); }); };
    // Change and Box are captured by value, since both are locals that are gone when the signal
    // fires. Passing this as the context ends the connection with the form. The box is handed on
    // as Sender, so one handler can serve every filter control.
    for (QCheckBox *Box : {cbxExFltr_EqZ, cbxExFltr_EqM, cbxExFltr_EqW, cbxExFltr_EqP})
        connect(Box, &QCheckBox::toggled, this, [Change, Box] { Change(Box); });
    // This signal also fires when code changes the index, not just when the user picks an entry;
    // the same goes for the difficulty box.
    connect(cmbExFltr_IsoType, &QComboBox::currentIndexChanged, this, [this, Change] { Change(cmbExFltr_IsoType); });
    connect(cmbExFltr_Dif, &QComboBox::currentIndexChanged, this, [this, Change] { Change(cmbExFltr_Dif); });
    // textChanged reports each edit, including setText from code, so the handler runs as the user
    // types, without waiting for Enter.
    connect(edtExFltr_Name, &QLineEdit::textChanged, this, [this, Change] { Change(edtExFltr_Name); });

    pnlExFltr_Eq1->OnClick = [this] { RvGuard([this] { ExFltrEqClick(pnlExFltr_Eq1); }); };
    // The arrow lies on the clickable row but is a widget with its own OnClick, so both are bound
    // to the same handler and a click on either does the same.
    arwEq->OnClick = [this] { RvGuard([this] { ExFltrEqClick(arwEq); }); };
    pnlExFltr_Eq1->OnEnter = [this](QObject *Sender) { RvGuard([this, Sender] { pnlExFltr_Eq1Enter(Sender); }); };
    pnlExFltr_Eq1->OnExit = [this](QObject *Sender) { RvGuard([this, Sender] { pnlExFltr_Eq1Exit(Sender); }); };

    pnlExFltr_MsName->OnClick = [this] { RvGuard([this] { ExFltrMsNameClick(pnlExFltr_MsName); }); };
    arwMs->OnClick = [this] { RvGuard([this] { ExFltrMsNameClick(arwMs); }); };
    pnlExFltr_MsName->OnEnter = [this](QObject *Sender) { RvGuard([this, Sender] { pnlExFltr_MsNameEnter(Sender); }); };
    pnlExFltr_MsName->OnExit = [this](QObject *Sender) { RvGuard([this, Sender] { pnlExFltr_MsNameExit(Sender); }); };

    // Key is captured by reference so that a change made by the handler reaches the grid; this
    // relies on RvGuard running the body before it returns.
    grdExFltrHdrs->OnKeyPress = [this](int &Key) { RvGuard([this, &Key] { grdExFltrHdrsKeyPress(grdExFltrHdrs, Key); }); };
    grdExFltrHdrs->OnMouseUp = [this](Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
        // The event's values are copied, and this is named explicitly beside the = capture, a form
        // that needs C++20.
        RvGuard([=, this] { grdExFltrHdrsMouseUp(grdExFltrHdrs, Button, Shift, X, Y); });
    };
    // Canvas is passed by reference, so the colours and font the handler sets are those the grid
    // sees for this cell.
    grdExFltrHdrs->OnPrepareCanvas = [this](int ACol, int ARow, unsigned State, TGridCanvas &Canvas) {
        grdExFltrHdrsPrepareCanvas(grdExFltrHdrs, ACol, ARow, State, Canvas);
    };

    btnExFav->OnClick = [this] { RvGuard([this] { btnExFavClick(btnExFav); }); };
}

// Lays out the front picture, the grid and the back picture from left to right. FillBdyMap returns
// at once while grdBdyMap is null, so the names can be filled in only after this has run.
void TFrmMain::CreateBodyMapControls()
{
    const QFont Font13 = ArialPx(13);

    pnlMsMapPage = NewPanel(pgMsMap, "pnlMsMapPage");
    pnlMsMapPage->SetColor(Qt::white);
    PutOnPage(pgMsMap, pnlMsMapPage);
    auto *MapPageLayout = VBox(pnlMsMapPage, 0, 0, 0, 0, 0);

    pnlBdyMapBase = NewPanel(pnlMsMapPage, "pnlBdyMapBase");
    pnlBdyMapBase->SetColor(Qt::white);
    pnlBdyMapBase->setFont(Font13);
    MapPageLayout->addWidget(pnlBdyMapBase);
    auto *MapLayout = HBox(pnlBdyMapBase, 4, 5, 4, 5, 0);

    // The pictures themselves are loaded on the first visit (EnterBdyMap).
    imgBdyMapFront = Named(new QLabel(pnlBdyMapBase), "imgBdyMapFront");
    // The size must be fixed here, before any picture is loaded: when a resource is missing,
    // LoadBodyPicture makes a blank picture of the label's current size.
    imgBdyMapFront->setFixedSize(179, 400);
    imgBdyMapFront->setAccessibleName(QStringLiteral("Body map: front"));
    imgBdyMapBack = Named(new QLabel(pnlBdyMapBase), "imgBdyMapBack");
    imgBdyMapBack->setFixedSize(149, 400);
    imgBdyMapBack->setAccessibleName(QStringLiteral("Body map: back"));

    grdBdyMap = Named(new TRvStringGrid(pnlBdyMapBase), "grdBdyMap");
    grdBdyMap->SetAccessibleName(QStringLiteral("Muscles"));
    grdBdyMap->SetFont(Font13);
    grdBdyMap->SetColCount(2);
    grdBdyMap->SetFixedRows(0);
    // Matches the 11 entries of each muscle id array. Column 0 uses only rows 0 to 9, and its row
    // 10 stays empty.
    grdBdyMap->SetRowCount(11);
    grdBdyMap->SetDefaultRowHeight(36);
    grdBdyMap->SetGridLines(false, false);
    grdBdyMap->SetTabMovesCells(true);
    grdBdyMap->SetColAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    grdBdyMap->SetColAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    // The current cell does not stand out by its background: grdBdyMapPrepareCanvas paints every
    // cell white and marks the current one with blue underlined text.
    grdBdyMap->SetCellColors(Qt::white, Qt::white, Qt::black);
    grdBdyMap->SetAutoFillColumns(true);
    grdBdyMap->SetBorder(false);
    // The grid needs the focus for its keys to work: EnterBdyMap gives it the focus once the
    // window is shown, and key 13 then opens the current muscle.
    grdBdyMap->setFocusPolicy(Qt::StrongFocus);
    // Row r's centre sits level with the leader lines at 19 + 36 r.
    auto *GridColumn = new QVBoxLayout;
    // The top margin of 1 plus half of the 36 pixel row height puts the centre of row 0 at 19, and
    // row 2 at 19 + 72 = 91. The last row ends at 1 + 11 * 36 = 397, within the 400 pixel
    // pictures. Changing the row height or this margin breaks the match with the leader lines.
    GridColumn->setContentsMargins(0, 1, 0, 0);
    GridColumn->addWidget(grdBdyMap);

    MapLayout->addWidget(imgBdyMapFront, 0, Qt::AlignTop);
    MapLayout->addLayout(GridColumn, 1);
    MapLayout->addWidget(imgBdyMapBack, 0, Qt::AlignTop);

    // ================================================ event bindings
    grdBdyMap->OnKeyPress = [this](int &Key) { RvGuard([this, &Key] { grdBdyMapKeyPress(grdBdyMap, Key); }); };
    // The pressed buttons are dropped because the highlight follows the pointer whether or not one
    // is held.
    grdBdyMap->OnMouseMove = [this](Qt::MouseButtons, Qt::KeyboardModifiers Shift, int X, int Y) {
        RvGuard([=, this] { grdBdyMapMouseMove(grdBdyMap, Shift, X, Y); });
    };
    // Opens a muscle only if the pointer is over the current cell, which the move handler has
    // normally selected already; over the empty cell the highlight stays elsewhere, so nothing
    // opens.
    grdBdyMap->OnMouseUp = [this](Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
        RvGuard([=, this] { grdBdyMapMouseUp(grdBdyMap, Button, Shift, X, Y); });
    };
    grdBdyMap->OnPrepareCanvas = [this](int ACol, int ARow, unsigned State, TGridCanvas &Canvas) {
        grdBdyMapPrepareCanvas(grdBdyMap, ACol, ARow, State, Canvas);
    };
    // CanSelect is the answer, returned by reference: false only for column 0, row 10.
    // grdBdyMapMouseMove asks the same method before it moves the highlight, so mouse and grid
    // follow one rule.
    grdBdyMap->OnSelectCell = [this](int ACol, int ARow, bool &CanSelect) {
        grdBdyMapSelectCell(grdBdyMap, ACol, ARow, CanSelect);
    };
}
