// Form building of the main window's frame: the toolbar, the hidden notebook
// with its pages, the Welcome page with the main menu grid, the notice page,
// the parking page with its pictures, the timers and the pop-up menus.
#include "rvFormKit.h"
#include "rvFrmMain.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

using namespace RvFormKit;

// The toolbar: a flat strip with lines along its top and bottom edges.
class TRvToolBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter P(this);
        const int W = width() - 1, H = height() - 1;
        P.setPen(palette().color(QPalette::Dark));
        P.drawLine(0, 0, W, 0);
        P.drawLine(0, H - 1, W, H - 1);
        P.setPen(palette().color(QPalette::Light));
        P.drawLine(0, 1, W, 1);
        P.drawLine(0, H, W, H);
    }
};

// A disabled divider of the toolbar: an etched vertical line in its middle.
class TRvDivider : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter P(this);
        const int X = width() / 2;
        P.setPen(palette().color(QPalette::Dark));
        P.drawLine(X, 2, X, height() - 3);
        P.setPen(palette().color(QPalette::Light));
        P.drawLine(X + 1, 2, X + 1, height() - 3);
    }
};

// A picture label of the parking page; its picture is read by
// LoadParkedPictures, when the first page that copies it is built.
const char *const ParkedResource = "rvParkedResource";

QLabel *ParkedPicture(QWidget *Page, const char *Name, const QString &Resource, QSize Size)
{
    auto *L = Named(new QLabel(Page), Name);
    L->setProperty(ParkedResource, Resource);
    L->setFixedSize(Size);
    return L;
}
} // namespace

void TFrmMain::PutOnPage(QWidget *Page, QWidget *Panel)
{
    auto *L = qobject_cast<QVBoxLayout *>(Page->layout());
    if (!L) {
        L = new QVBoxLayout(Page);
        L->setContentsMargins(0, 0, 0, 0);
        L->setSpacing(0);
    }
    if (Panel->parentWidget() != Page)
        Panel->setParent(Page);
    if (L->indexOf(Panel) < 0)
        L->addWidget(Panel);
    Panel->show();
}

void TFrmMain::LoadParkedPictures()
{
    if (FParkedPicturesLoaded)
        return;
    FParkedPicturesLoaded = true;
    for (QLabel *L : {imgExDif1, imgExDif2, imgExDif3, imgExDif4, imgDot5, imgFav, imgFavAdd})
        L->setPixmap(RvPicture(L->property(ParkedResource).toString()));
}

void TFrmMain::CreateFrameControls()
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Repvane Lite"));
    QFont F = ArialPx(13);
    setFont(F);
    QPalette Pal = palette();
    Pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(Pal);

    auto *Frame = new QVBoxLayout(this);
    Frame->setContentsMargins(0, 0, 0, 0);
    Frame->setSpacing(0);

    // ---- toolbar
    tbrMain = Named(new TRvToolBar(this), "tbrMain");
    tbrMain->setFixedHeight(26);
    tbrMain->setFont(ArialPxCaption(12));
    auto *Bar = new QHBoxLayout(tbrMain);
    Bar->setContentsMargins(0, 2, 0, 2);
    Bar->setSpacing(0);
    auto MakeButton = [&](const char *Name, const QString &Caption, int Width) {
        auto *B = Named(new TRvSpeedButton(tbrMain), Name);
        B->setText(Caption);
        B->setFixedSize(Width, 22);
        Bar->addWidget(B);
        return B;
    };
    btnMenuFile = MakeButton("btnMenuFile", QStringLiteral("File"), 45);
    btnMenuHelp = MakeButton("btnMenuHelp", QStringLiteral("Help"), 45);
    ToolButton1 = Named(new TRvDivider(tbrMain), "ToolButton1");
    ToolButton1->setFixedSize(60, 22);
    ToolButton1->setEnabled(false);
    Bar->addWidget(ToolButton1);
    btnBack = MakeButton("btnBack", QString(), 40);
    btnBack->SetGlyph(RvPicture(QStringLiteral(":/ui/back.png")), RvPicture(QStringLiteral(":/ui/back_disabled.png")));
    btnBack->setEnabled(false);
    btnBack->setAccessibleName(QStringLiteral("Back"));
    Bar->addStretch(1);
    for (TRvSpeedButton *B : {btnMenuFile, btnMenuHelp})
        B->SetGroup(1, true);
    Frame->addWidget(tbrMain);

    // ---- the client area below the toolbar, where the current page panel is shown
    FHost = Named(new QWidget(this), "FHost");
    auto *HostLayout = new QVBoxLayout(FHost);
    HostLayout->setContentsMargins(0, 0, 0, 0);
    HostLayout->setSpacing(0);
    Frame->addWidget(FHost, 1);

    // ---- the notebook: never shown, the home of the page panels
    ntbMain = Named(new QStackedWidget(this), "ntbMain");
    auto MakePage = [&](const char *Name) {
        auto *P = Named(new QWidget(ntbMain), Name);
        ntbMain->addWidget(P);
        return P;
    };
    pgWelcome = MakePage("pgWelcome");
    pgMsMap = MakePage("pgMsMap");
    pgExLst = MakePage("pgExLst");
    pgEx = MakePage("pgEx");
    pgWkLst = MakePage("pgWkLst");
    pgExFav = MakePage("pgExFav");
    pgX = MakePage("pgX");
    pgRvCom = MakePage("pgRvCom");
    ntbMain->setGeometry(0, 26, 520, 420);

    // ---- Welcome page: the main menu grid filling its panel
    pnlWelcomePage = Named(new TRvPanel(pgWelcome), "pnlWelcomePage");
    pnlWelcomePage->setFont(ArialPxCaption(16));   // the grid's font from its first measure on
    PutOnPage(pgWelcome, pnlWelcomePage);
    auto *WelcomeLayout = new QVBoxLayout(pnlWelcomePage);
    WelcomeLayout->setContentsMargins(0, 0, 0, 0);
    grdMainMenu = Named(new TRvStringGrid(pnlWelcomePage), "grdMainMenu");
    grdMainMenu->SetAccessibleName(QStringLiteral("Main menu"));
    WelcomeLayout->addWidget(grdMainMenu);
    grdMainMenu->SetBorder(false);
    grdMainMenu->SetColCount(2);
    grdMainMenu->SetRowCount(4);
    grdMainMenu->SetFixedRows(1);
    grdMainMenu->SetDefaultRowHeight(36);
    grdMainMenu->SetFont(ArialPxCaption(16));
    grdMainMenu->SetFixedFont(ArialPxCaption(16));
    grdMainMenu->SetCellColors(QColor(0xD6, 0xDF, 0xF7), QColor(0x23, 0x2F, 0x7B), QColor(0xD6, 0xDF, 0xF7));
    grdMainMenu->SetGridLines(false, true, true);
    grdMainMenu->SetColAlignment(0, Qt::AlignHCenter);
    grdMainMenu->SetColAlignment(1, Qt::AlignHCenter);
    grdMainMenu->SetTabMovesCells(true);
    grdMainMenu->OnResize = [this] { grdMainMenuResize(grdMainMenu); };
    grdMainMenu->OnPrepareCanvas = [this](int C, int R, unsigned S, TGridCanvas &Cv) {
        grdMainMenuPrepareCanvas(grdMainMenu, C, R, S, Cv);
    };
    grdMainMenu->OnDrawCell = [this](int C, int R, const QRect &Rc, unsigned S, QPainter &P, const TGridCanvas &Cv) {
        return grdMainMenuDrawCell(grdMainMenu, C, R, Rc, S, P, Cv);
    };
    grdMainMenu->OnMouseMove = [this](Qt::MouseButtons, Qt::KeyboardModifiers M, int X, int Y) {
        grdMainMenuMouseMove(grdMainMenu, M, X, Y);
    };
    grdMainMenu->OnMouseUp = [this](Qt::MouseButton B, Qt::KeyboardModifiers M, int X, int Y) {
        grdMainMenuMouseUp(grdMainMenu, B, M, X, Y);
    };
    grdMainMenu->OnKeyPress = [this](int &Key) { grdMainMenuKeyPress(grdMainMenu, Key); };

    // ---- the notice page of the online service
    pnlRvCom = Named(new TRvPanel(pgRvCom), "pnlRvCom");
    PutOnPage(pgRvCom, pnlRvCom);
    const QString Service = QString::fromUtf8(OnlineServiceName);
    const QString Notices[4] = {
        QStringLiteral("This feature is not implemented yet. It is planned for the next version."),
        QStringLiteral("It will let you log the workouts of %1 offline.").arg(Service),
        QStringLiteral("The program will download your scheduled workouts from the server, so that you can "
                       "take a small notebook computer to the gym to review and log the workout offline."),
        QStringLiteral("The program will upload your log to the %1 server when an internet connection "
                       "is available.").arg(Service),
    };
    const int Tops[4] = {64, 112, 160, 240};
    for (int I = 0; I < 4; ++I) {
        auto *L = new QLabel(Notices[I], pnlRvCom);
        L->setObjectName(QStringLiteral("lblRvCom%1").arg(I + 1));
        L->setWordWrap(true);
        L->setGeometry(108, Tops[I], 380, 44);
        L->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    // ---- parking page: pictures that other controls copy
    imgExDif1 = ParkedPicture(pgX, "imgExDif1", QStringLiteral(":/ui/exdif1.png"), {57, 21});
    imgExDif2 = ParkedPicture(pgX, "imgExDif2", QStringLiteral(":/ui/exdif2.png"), {57, 21});
    imgExDif3 = ParkedPicture(pgX, "imgExDif3", QStringLiteral(":/ui/exdif3.png"), {57, 21});
    imgExDif4 = ParkedPicture(pgX, "imgExDif4", QStringLiteral(":/ui/exdif4.png"), {57, 21});
    imgDot5 = ParkedPicture(pgX, "imgDot5", QStringLiteral(":/ui/dot5.png"), {5, 5});
    imgFav = ParkedPicture(pgX, "imgFav", QStringLiteral(":/ui/fav.png"), {17, 17});
    imgFavAdd = ParkedPicture(pgX, "imgFavAdd", QStringLiteral(":/ui/favadd.png"), {17, 17});

    // ---- timers
    timInit = Named(new QTimer(this), "timInit");
    timInit->setInterval(1);
    connect(timInit, &QTimer::timeout, this, [this] { RvGuard([this] { timInitTimer(timInit); }); });
    timGUI = Named(new QTimer(this), "timGUI");
    timGUI->setInterval(100);
    connect(timGUI, &QTimer::timeout, this, [this] { RvGuard([this] { timGUITimer(timGUI); }); });

    // ---- pop-up menus of the toolbar
    menuFile = Named(new QMenu(this), "menuFile");
    mniFileClose = menuFile->addAction(QStringLiteral("Close"));
    mniFileClose->setObjectName(QStringLiteral("mniFileClose"));
    menuHelp = Named(new QMenu(this), "menuHelp");
    mniHelpGlossary = menuHelp->addAction(QStringLiteral("Glossary"));
    mniHelpGlossary->setObjectName(QStringLiteral("mniHelpGlossary"));
    mniHelpDiv1 = menuHelp->addSeparator();
    mniHelpDiv1->setObjectName(QStringLiteral("mniHelpDiv1"));
    mniHelpAbout = menuHelp->addAction(QStringLiteral("About"));
    mniHelpAbout->setObjectName(QStringLiteral("mniHelpAbout"));
    for (QMenu *M : {menuFile, menuHelp}) {
        M->setFont(ArialPx(13));
        // A click outside that closes the menu goes no further.
        M->setAttribute(Qt::WA_NoMouseReplay);
    }
    connect(mniFileClose, &QAction::triggered, this, [this] { RvGuard([this] { mniFileCloseClick(mniFileClose); }); });
    connect(mniHelpGlossary, &QAction::triggered, this,
            [this] { RvGuard([this] { mniHelpGlossaryClick(mniHelpGlossary); }); });
    connect(mniHelpAbout, &QAction::triggered, this, [this] { RvGuard([this] { mniHelpAboutClick(mniHelpAbout); }); });
    connect(menuFile, &QMenu::aboutToHide, this, [this] { RvGuard([this] { menuFileClose(menuFile); }); });
    connect(menuHelp, &QMenu::aboutToHide, this, [this] { RvGuard([this] { menuHelpClose(menuHelp); }); });

    btnMenuFile->PopupMenu = menuFile;
    btnMenuHelp->PopupMenu = menuHelp;
    WatchMenuButtonPress(btnMenuFile);
    WatchMenuButtonPress(btnMenuHelp);
    btnMenuFile->OnClick = [this] { MenuButtonClick(btnMenuFile); };
    btnMenuHelp->OnClick = [this] { MenuButtonClick(btnMenuHelp); };
    btnBack->OnClick = [this] { btnBackClick(btnBack); };

    // ---- the window: 520 by 446 client area, centred on the screen. It is
    // never made smaller than 510 by 441: the narrowest at which the body
    // map's names keep clear of each other and the longest exercise name
    // fits its page's header, and the lowest at which both exercise
    // pictures and the body pictures are whole.
    setMinimumSize(510, 441);
    resize(520, 446);
    if (QScreen *S = QGuiApplication::primaryScreen()) {
        const QRect A = S->availableGeometry();
        move(A.center() - QPoint(520 / 2, 446 / 2));
    }
}
