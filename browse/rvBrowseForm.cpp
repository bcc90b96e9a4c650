// Form building of the exercise browser pages.
#include "rvFrmMain.h"

#include <QVBoxLayout>

void TFrmMain::CreateBrowseControls()
{
    pnlMsMapPage = new TRvPanel(pgMsMap);
    PutOnPage(pgMsMap, pnlMsMapPage);
    pnlExLstPage = new TRvPanel(pgExLst);
    PutOnPage(pgExLst, pnlExLstPage);
    pnlExPage = new TRvPanel(pgEx);
    PutOnPage(pgEx, pnlExPage);

    pnlExFltr_Ms = new TRvPanel(pgX);
    pnlExFltr_MsName = new TRvPanel(pnlExFltr_Ms);
    pnlExFltr_Name = new TRvPanel(pgX);
    pnlExFltr_Eq1 = new TRvPanel(pnlExLstPage);
    cbxExFltr_EqZ = new QCheckBox(pnlExLstPage);
    cbxExFltr_EqM = new QCheckBox(pnlExLstPage);
    cbxExFltr_EqW = new QCheckBox(pnlExLstPage);
    cbxExFltr_EqP = new QCheckBox(pnlExLstPage);
    cmbExFltr_IsoType = new QComboBox(pnlExLstPage);
    cmbExFltr_Dif = new QComboBox(pnlExLstPage);
    lblExMssTarget = new QLabel(pnlExPage);
    for (auto &L : lblExMss)
        L = new QLabel(pnlExPage);
    grdBdyMap = new TRvStringGrid(pnlMsMapPage);
    grdBdyMap->SetColCount(2);
    grdBdyMap->SetRowCount(11);
}
