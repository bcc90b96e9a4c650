#pragma once
// The main window. Its frame (toolbar, the hidden notebook of pages, the
// parking page, navigation, main menu, menus, timers, dialogs) is defined in
// app/; the pages add their controls and handlers from their own folders
// through the member lists included at the end of the class.
#include "rvDmMain.h"
#include "rvHtmlPanel.h"
#include "rvPlatform.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QWidget>
#include <array>

// One navigation mode: number, title, the notebook page that is the home of
// its panel, and the panel shown while the mode is current.
class TRvMode {
public:
    TRvMode(int ANum, const QString &ATitle, QWidget *APage, QWidget *APanel)
        : Num(ANum), Title(ATitle), Page(APage), Panel(APanel) {}
    int Num;
    QString Title;
    QWidget *Page;
    QWidget *Panel;
};

// Fixed settings.
extern const char *const ProductSiteUrl;
extern const char *const OnlineServiceName;

class TFrmMain : public QWidget {
    Q_OBJECT
public:
    // Builds the form (controls of every page) and runs FormCreate. The data
    // module is borrowed and must outlive the window. Raises ERvError when an
    // archive cannot be opened.
    explicit TFrmMain(TDmMain *Dm, QWidget *Parent = nullptr);
    ~TFrmMain() override;

    TDmMain *DmMain;

    // ------------------------------------------------------------ frame (app/)
    void FormCreate();
    void FormShow();
    void FormClose();
    // Writes the favourites now (at close and after each change to either
    // list); a failure is reported with "Could not save user data.".
    void SaveFavourites();
    void FormDestroy();
    void timInitTimer(QObject *Sender);
    // Called at the end of the one-shot loading (start-up measurements, tests).
    std::function<void()> OnLoaded;

    // navigation
    void AddMode(int Num, const QString &Title, QWidget *Page, QWidget *Panel);
    void SetMode(int NewMode, bool RecordHistory);
    void GoBack();
    void UpdateBackButton();
    void btnBackClick(QObject *Sender);
    void EnterWelcome();

    // main menu
    void AddMenuItem(int ACol, int ARow, int Mode, const QString &Text);
    void LayoutMainMenu();
    void ActivateMainMenuItem();
    void grdMainMenuResize(QObject *Sender);
    void grdMainMenuPrepareCanvas(QObject *Sender, int ACol, int ARow, unsigned AState, TGridCanvas &Canvas);
    bool grdMainMenuDrawCell(QObject *Sender, int ACol, int ARow, const QRect &ARect, unsigned AState,
                             QPainter &P, const TGridCanvas &Canvas);
    void grdMainMenuMouseMove(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void grdMainMenuMouseUp(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void grdMainMenuKeyPress(QObject *Sender, int &Key);

    // toolbar menus, timers, dialogs
    void MenuButtonClick(QObject *Sender);
    void menuFileClose(QObject *Sender);
    void menuHelpClose(QObject *Sender);
    void ReleaseMenuButton(TRvSpeedButton *Button);
    // A press on a menu's own latched button while the menu is open closes
    // the menu and raises the button.
    void WatchMenuButtonPress(TRvSpeedButton *Button);
    void mniFileCloseClick(QObject *Sender);
    int ShowMsgDlg(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
    void timGUITimer(QObject *Sender);

    // keyboard shortcuts and the mouse's back button (each as its control does it)
    void CreateShortcuts();
    void BackCommand();        // Alt+Left, Backspace, the mouse's back button
    void SearchCommand();      // Ctrl+F: Search By Name, focus in its text field
    void HomeCommand();        // Alt+Home: the Welcome page
    void FileMenuCommand();    // Alt+F
    void HelpMenuCommand();    // Alt+H

    // ------------------------------------------------------------ window state
    bool FUpdating = false;
    bool FShown = false;
    QWidget *FHost = nullptr;
    std::array<TRvMode *, 13> FModes{};
    int FCurMode = 0;
    QList<TRvMode *> FHistory;
    std::array<TRvPanel *, 2> FHoverPanels{};
    TRvPanel *FHotPanel = nullptr;
    std::array<QCheckBox *, 7> FEqBoxes{};
    TExHdrList FPrimaryExHdrs;
    TExHdrList FSecondaryExHdrs;
    std::array<QLabel *, 11> FMsLabels{};
    std::array<TRvSpeedButton *, 7> FDayButtons{};
    int FCurExId = 0;
    int FCurWkId = 0;
    TMuscle *FCurMuscle = nullptr;
    QString FMsHtml;
    QString FProgramFolder;   // ends with a separator
    QString FUserFolder;      // ends with a separator

    // ------------------------------------------------------------ frame controls
    QWidget *tbrMain = nullptr;
    TRvSpeedButton *btnMenuFile = nullptr;
    TRvSpeedButton *btnMenuHelp = nullptr;
    QWidget *ToolButton1 = nullptr;
    TRvSpeedButton *btnBack = nullptr;
    QStackedWidget *ntbMain = nullptr;
    QWidget *pgWelcome = nullptr, *pgMsMap = nullptr, *pgExLst = nullptr, *pgEx = nullptr,
            *pgWkLst = nullptr, *pgExFav = nullptr, *pgX = nullptr, *pgRvCom = nullptr;
    TRvPanel *pnlWelcomePage = nullptr;
    TRvStringGrid *grdMainMenu = nullptr;
    TRvPanel *pnlRvCom = nullptr;
    // Pictures on the parking page that other controls copy.
    QLabel *imgExDif1 = nullptr, *imgExDif2 = nullptr, *imgExDif3 = nullptr, *imgExDif4 = nullptr;
    QLabel *imgDot5 = nullptr, *imgFav = nullptr, *imgFavAdd = nullptr;
    QTimer *timInit = nullptr;
    QTimer *timGUI = nullptr;
    QMenu *menuFile = nullptr;
    QMenu *menuHelp = nullptr;
    QAction *mniFileClose = nullptr;
    QAction *mniHelpGlossary = nullptr;
    QAction *mniHelpDiv1 = nullptr;
    QAction *mniHelpAbout = nullptr;

    // Adds a control to a notebook page's layout so it fills the page.
    static void PutOnPage(QWidget *Page, QWidget *Panel);

protected:
    void showEvent(QShowEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;

private:
    void CreateFrameControls();     // app/
    void CreateBodyMapControls();   // browse/
    void CreateBrowseControls();    // browse/
    void CreateWorkoutControls();   // workouts/
    void CreateHelpControls();      // help/
    bool FUserDataSaved = false;

public:
    // The body map, the exercise list and details pages and the workout and
    // favourite pages are built on their first entry, so start-up does not
    // pay for pages a user may never open. The pictures parked on pgX are
    // loaded with the first page that shows them.
    void EnsureBodyMapControls();
    void EnsureBrowseControls();
    void EnsureWorkoutControls();
    bool BodyMapControlsCreated() const { return FBodyMapControlsCreated; }
    bool BrowseControlsCreated() const { return FBrowseControlsCreated; }
    bool WorkoutControlsCreated() const { return FWorkoutControlsCreated; }

private:
    void LoadParkedPictures();
    bool FBodyMapControlsCreated = false;
    bool FBrowseControlsCreated = false;
    bool FWorkoutControlsCreated = false;
    bool FParkedPicturesLoaded = false;

public:
#include "rvFrmMainBrowse.inc"
#include "rvFrmMainWorkouts.inc"
#include "rvFrmMainHelp.inc"
};

// The one main window of the program (set while it exists).
extern TFrmMain *FrmMain;

// The program folder (ending with a separator): where the archives are.
// Beside the executable unless a test names another folder.
QString RvProgramFolder();
void RvSetProgramFolder(const QString &Folder);   // empty: found from the executable
// The folder holding the archives for an executable in ExecutableFolder:
// itself when it holds dic.dat, else ../share/repvane-lite when that does.
QString RvArchiveFolder(const QString &ExecutableFolder);
