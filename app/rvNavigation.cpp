// Navigation modes: switching the page panel shown below the toolbar, the
// Back history and the Back button.
#include "rvFrmMain.h"

#include <QLayout>

// A switch of mode moves a panel: SetMode creates the controls the new mode needs, returns the old
// panel to its page, puts the new one into FHost and then fills it. Modes left with recording on
// go to the end of FHistory, and GoBack takes the last one off and enters it unrecorded. AddMode
// must have filled both modes' slots first, because SetMode uses the records unchecked.
void TFrmMain::AddMode(int Num, const QString &Title, QWidget *Page, QWidget *Panel)
{
    delete FModes[Num];
    FModes[Num] = new TRvMode(Num, Title, Page, Panel);
}

void TFrmMain::SetMode(int NewMode, bool RecordHistory)
{
    if (NewMode == FCurMode)
        return;
    if (NewMode == 4)
        EnsureBodyMapControls();
    if (NewMode >= 5 && NewMode <= 7)
        EnsureBrowseControls();
    if (NewMode == 3 || NewMode == 9 || NewMode == 10)
        EnsureWorkoutControls();
    TRvMode *Old = FModes[FCurMode];
    TRvMode *New = FModes[NewMode];

    // Modes that share a panel leave it where it is.
    if (Old->Panel && New->Panel != Old->Panel)
        PutOnPage(Old->Page, Old->Panel);

    if (New->Panel) {
        QWidget *Panel = New->Panel;
        if (Panel->parentWidget() != FHost) {
            Panel->setParent(FHost);
            FHost->layout()->addWidget(Panel);
        }
        Panel->show();
        FHost->layout()->activate();
    }

    FCurMode = NewMode;

    QString Msg;
    switch (NewMode) {
    case 1: EnterWelcome(); break;
    case 3: Msg = FillExFavs(); break;
    case 4: EnterBdyMap(); break;
    case 5:
    case 6: FillExLstPage(); break;
    case 7: ShowExercise(); break;
    case 9:
    case 10: Msg = FillWkPage(); break;
    default: break;
    }

    if (RecordHistory && Old->Num != 0)
        FHistory.append(Old);

    // The new mode is already entered here, so GoBack takes off the entry just appended: from 1 to
    // 3 with a message ends in 1, the history as before.
    if (!Msg.isEmpty()) {
        ShowMsgDlg(Msg, TMsgDlgType::Warning, mbClose, 0);
        if (RecordHistory && Old->Num != 0)
            GoBack();
    }

    UpdateBackButton();
}

void TFrmMain::GoBack()
{
    if (FHistory.isEmpty())
        return;
    const int Num = FHistory.takeLast()->Num;
    SetMode(Num, false);
    UpdateBackButton();
}

void TFrmMain::UpdateBackButton()
{
    btnBack->setEnabled(!FHistory.isEmpty());
    tbrMain->update();
}

void TFrmMain::btnBackClick(QObject *) { GoBack(); }

void TFrmMain::EnterWelcome()
{
    if (FShown)
        grdMainMenu->setFocus(Qt::OtherFocusReason);
}
