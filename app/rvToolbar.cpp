// Toolbar menus, the positioned message dialog and the hover tracking tick.
#include "rvFrmMain.h"

#include <QApplication>
#include <QCursor>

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
