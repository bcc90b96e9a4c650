// The main window's life: creation, first show with the one-shot loading,
// close with the saving of the user data, destruction.
#include "rvFrmMain.h"

#include "rvErrors.h"
#include "rvFormKit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QShowEvent>

TFrmMain *FrmMain = nullptr;

namespace {
QString &ProgramFolderOverride()
{
    static QString Folder;
    return Folder;
}

// A plain message box: the text alone, with the application's caption.
void ShowMessage(QWidget *Parent, const QString &Text)
{
    TMsgDlgRequest R;
    R.Caption = QCoreApplication::applicationName();
    R.Text = Text;
    R.Type = TMsgDlgType::Custom;
    R.Buttons = mbOK;
    R.Parent = Parent;
    RvMessageDlg(R);
}

QString ExceptionText(const std::exception &E)
{
    if (const auto *R = dynamic_cast<const ERvError *>(&E))
        return R->Message();
    return QString::fromUtf8(E.what());
}
} // namespace

void RvSetProgramFolder(const QString &Folder)
{
    QString F = Folder;
    if (!F.isEmpty() && !F.endsWith(QLatin1Char('/')))
        F += QLatin1Char('/');
    ProgramFolderOverride() = F;
}

QString RvProgramFolder()
{
    if (!ProgramFolderOverride().isEmpty())
        return ProgramFolderOverride();
    return RvArchiveFolder(QCoreApplication::applicationDirPath());
}

QString RvArchiveFolder(const QString &ExecutableFolder)
{
    // Beside the executable (a build folder, a copied folder) first; then
    // where an installed program keeps its data: <prefix>/share/repvane-lite
    // next to <prefix>/bin. When neither holds the catalogue, the folder of
    // the executable, so the missing-archive message names the usual place.
    const QDir Exe(ExecutableFolder);
    const QString Installed = QDir::cleanPath(Exe.filePath(QStringLiteral("../share/repvane-lite")));
    for (const QString &Folder : {Exe.absolutePath(), Installed})
        if (QFileInfo(QDir(Folder).filePath(QStringLiteral("dic.dat"))).isFile())
            return Folder + QLatin1Char('/');
    return Exe.absolutePath() + QLatin1Char('/');
}

TFrmMain::TFrmMain(TDmMain *Dm, QWidget *Parent) : QWidget(Parent), DmMain(Dm)
{
    FrmMain = this;
    try {
        CreateFrameControls();
        CreateHelpControls();
        CreateShortcuts();
        FormCreate();
    } catch (...) {
        // The destructor does not run for a half-built window: free what
        // creation made so far, then let the caller report the failure.
        FormDestroy();
        FrmMain = nullptr;
        throw;
    }
}

TFrmMain::~TFrmMain()
{
    FormDestroy();
    if (FrmMain == this)
        FrmMain = nullptr;
}

void TFrmMain::FormCreate()
{
    FUpdating = true;
    FPrimaryExHdrs.clear();
    FSecondaryExHdrs.clear();
    FHistory.clear();

    FProgramFolder = RvProgramFolder();
    FUserFolder = RvPerUserFolder() + QLatin1Char('/');

    DmMain->OpenDataFiles(FProgramFolder + QStringLiteral("dic.dat"), FProgramFolder + QStringLiteral("txt.dat"),
                          FProgramFolder + QStringLiteral("pic.dat"), FUserFolder + QStringLiteral("db.dat"));

    // FHost: the client area below the toolbar (made with the frame).
    ntbMain->hide();

    AddMode(0, QString(), nullptr, nullptr);
    AddMode(1, QStringLiteral("Welcome"), pgWelcome, pnlWelcomePage);
    AddMode(2, QStringLiteral("Exercises"), nullptr, nullptr);
    AddMode(3, QStringLiteral("Favorites"), pgExFav, pnlExFavPage);
    AddMode(4, QStringLiteral("Body Map"), pgMsMap, pnlMsMapPage);
    AddMode(5, QStringLiteral("Browse"), pgExLst, pnlExLstPage);
    AddMode(7, QStringLiteral("Exercise Details"), pgEx, pnlExPage);
    AddMode(6, QStringLiteral("Search"), pgExLst, pnlExLstPage);
    AddMode(8, QStringLiteral("Workouts"), nullptr, nullptr);
    AddMode(9, QStringLiteral("Favorites"), pgWkLst, pnlWkLstPage);
    AddMode(10, QStringLiteral("Browse"), pgWkLst, pnlWkLstPage);
    AddMode(11, QString::fromUtf8(OnlineServiceName), pgRvCom, pnlRvCom);
    AddMode(12, QStringLiteral("Log Results"), nullptr, nullptr);

    AddMenuItem(0, 0, 2, QStringLiteral("Exercises"));
    AddMenuItem(0, 1, 3, QStringLiteral("Favorite Exercises"));
    AddMenuItem(0, 2, 4, QStringLiteral("Body Map"));
    AddMenuItem(0, 3, 6, QStringLiteral("Search By Name"));
    AddMenuItem(1, 0, 8, QStringLiteral("Workouts"));
    AddMenuItem(1, 1, 9, QStringLiteral("Favorite Workouts"));
    AddMenuItem(1, 2, 10, QStringLiteral("Browse Workouts"));
    LayoutMainMenu();

    FHotPanel = nullptr;

    FCurMode = 0;
    SetMode(1, false);
    FUpdating = false;
}

void TFrmMain::EnsureBodyMapControls()
{
    if (FBodyMapControlsCreated)
        return;
    FBodyMapControlsCreated = true;
    CreateBodyMapControls();
    FModes[4]->Panel = pnlMsMapPage;
    FillBdyMap();   // empty cells until the catalogue is loaded
}

void TFrmMain::EnsureBrowseControls()
{
    if (FBrowseControlsCreated)
        return;
    FBrowseControlsCreated = true;
    LoadParkedPictures();
    TRvFlagSaver Updating(FUpdating, true);
    CreateBrowseControls();
    FModes[5]->Panel = pnlExLstPage;
    FModes[6]->Panel = pnlExLstPage;
    FModes[7]->Panel = pnlExPage;

    FEqBoxes.fill(nullptr);
    FEqBoxes[1] = cbxExFltr_EqZ;
    FEqBoxes[2] = cbxExFltr_EqW;
    FEqBoxes[4] = cbxExFltr_EqM;
    FEqBoxes[6] = cbxExFltr_EqP;

    cmbExFltr_IsoType->addItem(QStringLiteral("Any Type"));
    cmbExFltr_IsoType->addItem(QStringLiteral("Only Compound"), 1);
    cmbExFltr_IsoType->addItem(QStringLiteral("Only Isolation"), 0);
    cmbExFltr_IsoType->setCurrentIndex(0);

    cmbExFltr_Dif->addItem(DifficultyNames(1), 1);
    int Selected = 0;
    for (int Level = 2; Level <= 4; ++Level) {
        cmbExFltr_Dif->addItem(DifficultyText(Level), Level);
        if (Level == 3)
            Selected = cmbExFltr_Dif->count() - 1;
    }
    cmbExFltr_Dif->setCurrentIndex(Selected);

    FHoverPanels = {pnlExFltr_MsName, pnlExFltr_Eq1};

    FMsLabels[0] = lblExMssTarget;
    for (int I = 0; I < 10; ++I)
        FMsLabels[I + 1] = lblExMss[I];

    ApplyDropDowns();
}

void TFrmMain::EnsureWorkoutControls()
{
    if (FWorkoutControlsCreated)
        return;
    FWorkoutControlsCreated = true;
    LoadParkedPictures();
    CreateWorkoutControls();
    CreateFavouriteKeys();
    FModes[3]->Panel = pnlExFavPage;
    FModes[9]->Panel = pnlWkLstPage;
    FModes[10]->Panel = pnlWkLstPage;
    FDayButtons = {btnWkLstDay1, btnWkLstDay2, btnWkLstDay3, btnWkLstDay4,
                   btnWkLstDay5, btnWkLstDay6, btnWkLstDay7};
}

void TFrmMain::FormShow()
{
    timInit->start();
    timGUI->start();
    FShown = true;
}

void TFrmMain::timInitTimer(QObject *Sender)
{
    // Off first: the loading runs once, also while a message box below runs
    // a nested message loop.
    if (auto *T = qobject_cast<QTimer *>(Sender))
        T->stop();
    DmMain->LoadMuscles();
    FillBdyMap();
    DmMain->LoadExercises();
    DmMain->LoadWorkouts();
    try {
        DmMain->LoadUserData();
    } catch (const std::exception &E) {
        // The file is moved out of the way at once: it is never written over.
        QString Text = QStringLiteral("Could not load user data.") + QStringLiteral("\r\n") + ExceptionText(E);
        const QString Kept = DmMain->KeepUnreadUserData();
        if (!Kept.isEmpty())
            Text += QStringLiteral("\r\n") + Kept;
        ShowMessage(this, Text);
    }
    if (OnLoaded)
        OnLoaded();
}

void TFrmMain::FormClose()
{
    // Closing the window and File > Close both end here; the user data is
    // written once.
    if (FUserDataSaved)
        return;
    FUserDataSaved = true;
    SaveFavourites();
}

void TFrmMain::SaveFavourites()
{
    try {
        const QString Note = DmMain->SaveUserData();
        if (!Note.isEmpty())
            ShowMessage(this, Note);
    } catch (const std::exception &E) {
        ShowMessage(this, QStringLiteral("Could not save user data.") + QStringLiteral("\r\n") + ExceptionText(E));
    }
}

void TFrmMain::FormDestroy()
{
    ClearExHdrs();
    FHistory.clear();   // the entries belong to FModes
    for (int I = int(FModes.size()) - 1; I >= 0; --I) {
        delete FModes[I];
        FModes[I] = nullptr;
    }
}

void TFrmMain::showEvent(QShowEvent *Event)
{
    QWidget::showEvent(Event);
    if (FShown || Event->spontaneous())
        return;
    grdMainMenu->setFocus(Qt::OtherFocusReason);   // the first focus control
    RvGuard([this] { FormShow(); });
}

void TFrmMain::closeEvent(QCloseEvent *Event)
{
    RvGuard([this] { FormClose(); });
    Event->accept();
}
