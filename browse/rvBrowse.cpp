// Behaviour of the exercise browser pages.
#include "rvFrmMain.h"

// Releases the exercise header objects that two lists of the form own, leaving both lists empty.
void TFrmMain::FillExLstPage() {}
void TFrmMain::ExFltrChange(QObject *) {}
bool TFrmMain::UpdateEqFilter() { return true; }
void TFrmMain::FillExList() {}
void TFrmMain::ClearExHdrs()
{
    // qDeleteAll frees the objects but leaves their pointers in the list, so the clear must
    // follow; a second call then finds nothing to delete.
    qDeleteAll(FPrimaryExHdrs);
    FPrimaryExHdrs.clear();
    qDeleteAll(FSecondaryExHdrs);
    FSecondaryExHdrs.clear();
}
void TFrmMain::ApplyDropDowns() {}
void TFrmMain::pnlExFltr_Eq1Enter(QObject *) {}
void TFrmMain::pnlExFltr_Eq1Exit(QObject *) {}
void TFrmMain::pnlExFltr_MsNameEnter(QObject *) {}
void TFrmMain::pnlExFltr_MsNameExit(QObject *) {}
void TFrmMain::FillBdyMap() {}
void TFrmMain::EnterBdyMap() {}
void TFrmMain::ShowExercise() {}
