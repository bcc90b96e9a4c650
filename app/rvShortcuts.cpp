// Keyboard shortcuts of the main window and its mouse's back button. Each
// does what a control of the window does, through that control's handler:
// Back as the Back button, the File and Help buttons, File > Close, Help >
// Glossary, and the main menu's Search By Name and Welcome page.
#include "rvFrmMain.h"

#include <QApplication>
#include <QMouseEvent>
#include <QShortcut>

namespace {
// The mouse's back button over the main window or one of its toolbar menus
// goes back and does nothing else: its presses and releases reach no
// control, so the grid cell or menu entry under the pointer is not opened.
class TRvMouseBack : public QObject {
public:
    explicit TRvMouseBack(TFrmMain *Frm) : QObject(Frm), FFrm(Frm) {}

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        const QEvent::Type Type = Event->type();
        if (Type != QEvent::MouseButtonPress && Type != QEvent::MouseButtonRelease &&
            Type != QEvent::MouseButtonDblClick)
            return false;
        if (!Watched->isWidgetType() || static_cast<QMouseEvent *>(Event)->button() != Qt::BackButton)
            return false;
        const QWidget *Window = static_cast<QWidget *>(Watched)->window();
        const bool OwnMenu = Window == FFrm->menuFile || Window == FFrm->menuHelp;
        if (Window != FFrm && !OwnMenu)
            return false;
        if (Type == QEvent::MouseButtonRelease && !OwnMenu)
            RvGuard([this] { FFrm->BackCommand(); });
        return true;
    }

private:
    TFrmMain *FFrm;
};

QString KeyText(const QKeySequence &Keys) { return Keys.toString(QKeySequence::NativeText); }
} // namespace

void TFrmMain::CreateShortcuts()
{
    const auto Add = [this](const QKeySequence &Keys, void (TFrmMain::*Command)()) {
        auto *S = new QShortcut(Keys, this);
        S->setContext(Qt::WindowShortcut);
        connect(S, &QShortcut::activated, this, [this, Command] { RvGuard([this, Command] { (this->*Command)(); }); });
    };
    const QKeySequence BackKeys(Qt::ALT | Qt::Key_Left);
    const QKeySequence FileKeys(Qt::ALT | Qt::Key_F);
    const QKeySequence HelpKeys(Qt::ALT | Qt::Key_H);
    // A text field keeps Backspace for itself (it claims the key before any
    // shortcut of the window sees it).
    Add(BackKeys, &TFrmMain::BackCommand);
    Add(QKeySequence(Qt::Key_Backspace), &TFrmMain::BackCommand);
    Add(QKeySequence(Qt::CTRL | Qt::Key_F), &TFrmMain::SearchCommand);
    Add(QKeySequence(Qt::ALT | Qt::Key_Home), &TFrmMain::HomeCommand);
    Add(FileKeys, &TFrmMain::FileMenuCommand);
    Add(HelpKeys, &TFrmMain::HelpMenuCommand);

    // The menu entries carry their keys, shown in the menus; as actions of
    // the window too they work while their menu is closed.
    mniFileClose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    mniHelpGlossary->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(mniFileClose);
    addAction(mniHelpGlossary);

    btnMenuFile->setToolTip(QStringLiteral("File menu (%1)").arg(KeyText(FileKeys)));
    btnMenuHelp->setToolTip(QStringLiteral("Help menu (%1)").arg(KeyText(HelpKeys)));
    btnBack->setToolTip(QStringLiteral("Back (%1, %2)").arg(KeyText(BackKeys), KeyText(QKeySequence(Qt::Key_Backspace))));

    qApp->installEventFilter(new TRvMouseBack(this));
}

void TFrmMain::BackCommand()
{
    if (btnBack->isEnabled())
        btnBackClick(btnBack);
}

void TFrmMain::SearchCommand()
{
    SetMode(6, true);
    if (FCurMode == 6 && edtExFltr_Name) {
        edtExFltr_Name->setFocus(Qt::ShortcutFocusReason);
        edtExFltr_Name->selectAll();
    }
}

void TFrmMain::HomeCommand() { SetMode(1, true); }

void TFrmMain::FileMenuCommand() { btnMenuFile->click(); }

void TFrmMain::HelpMenuCommand() { btnMenuHelp->click(); }
