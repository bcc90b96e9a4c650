// Toolbar menus, the positioned message dialog and the hover tracking tick.
#include "rvFrmMain.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

namespace {
// Watches an open toolbar menu for a press on its own button. An open menu
// takes every press, and one outside it closes the menu and goes no further;
// a press on the menu's latched button must still raise that button, as a
// press on a latched button does.
class TRvMenuButtonPress : public QObject {
public:
    TRvMenuButtonPress(QMenu *Menu, TRvSpeedButton *Button) : QObject(Menu), FMenu(Menu), FButton(Button) {}

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        // A press soon after the click that opened the menu comes as a
        // double click: it is a press all the same.
        const bool Press = Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick;
        if (Watched != FMenu || !Press || !FMenu->isVisible())
            return false;
        const QPoint Global = static_cast<QMouseEvent *>(Event)->globalPosition().toPoint();
        if (FMenu->geometry().contains(Global) || !FButton->isVisible() ||
            !FButton->rect().contains(FButton->mapFromGlobal(Global)))
            return false;
        FMenu->close();            // what a press on the button does with its open menu
        if (FButton->Down())
            FButton->SetDown(false);
        return true;
    }

private:
    QMenu *FMenu;
    TRvSpeedButton *FButton;
};
} // namespace

void TFrmMain::WatchMenuButtonPress(TRvSpeedButton *Button)
{
    if (Button->PopupMenu)
        Button->PopupMenu->installEventFilter(new TRvMenuButtonPress(Button->PopupMenu, Button));
}

void TFrmMain::MenuButtonClick(QObject *Sender)
{
    auto *Button = qobject_cast<TRvSpeedButton *>(Sender);
    if (!Button || !Button->PopupMenu)
        return;
    QMenu *Menu = Button->PopupMenu;
    if (QApplication::activePopupWidget() != Menu)
        Menu->popup(Button->mapToGlobal(QPoint(0, Button->height())));
    else
        Menu->close();
}

void TFrmMain::menuFileClose(QObject *) { ReleaseMenuButton(btnMenuFile); }

void TFrmMain::menuHelpClose(QObject *) { ReleaseMenuButton(btnMenuHelp); }

void TFrmMain::ReleaseMenuButton(TRvSpeedButton *Button)
{
    const QPoint P = Button->mapFromGlobal(QCursor::pos());
    if (P.x() >= 0 && P.x() <= Button->width() && P.y() >= 0 && P.y() <= Button->height())
        return;   // the pointer is on the button: it stays latched
    Button->SetDown(false);
}

void TFrmMain::mniFileCloseClick(QObject *)
{
    // Ends the program the way closing the window does, so the user data is saved.
    close();
}

int TFrmMain::ShowMsgDlg(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int)
{
    const QRect Outer = frameGeometry();
    TMsgDlgRequest R;
    R.Text = Msg;
    R.Type = DlgType;
    R.Buttons = Buttons;
    R.Positioned = true;
    R.TopLeft = QPoint(Outer.left() + Outer.width() / 3, Outer.top() + Outer.height() / 3);
    R.Parent = this;
    return RvMessageDlg(R);
}

void TFrmMain::timGUITimer(QObject *Sender)
{
    QWidget *Found = QApplication::widgetAt(QCursor::pos());
    TRvPanel *Hot = nullptr;
    if (Found && Found == FHotPanel) {
        Hot = FHotPanel;
    } else if (Found) {
        QWidget *Chain[10];
        int N = 0;
        for (QWidget *W = Found; W && N < 10; W = W->parentWidget())
            Chain[N++] = W;
        for (TRvPanel *Panel : FHoverPanels) {
            if (!Panel)
                continue;
            if (std::find(Chain, Chain + N, Panel) != Chain + N) {
                Hot = Panel;
                break;
            }
        }
    }
    if (FHotPanel && FHotPanel != Hot && FHotPanel->OnExit)
        FHotPanel->OnExit(Sender);
    if (Hot && Hot->OnEnter)
        Hot->OnEnter(Sender);
    FHotPanel = Hot;
}
