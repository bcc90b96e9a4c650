// The exercise list page (modes 5 and 6): the filter column, the result
// list and the two drop-downs of the filter column.
#include "rvBrowseCommon.h"
#include "rvFrmMain.h"

#include <QLayout>
#include <algorithm>

namespace {

// Brings Shown into the host panel at the top of the filter column and parks
// Parked on the hidden page.
void SwapTopPanel(QWidget *Host, QWidget *Shown, QWidget *Parked, QWidget *ParkingPage)
{
    Parked->setParent(ParkingPage);
    Shown->setParent(Host);
    Host->layout()->addWidget(Shown);
    Shown->show();
    Host->layout()->activate();
}

// Lets a drop-down panel size itself to its content again.
void Relayout(QWidget *Panel)
{
    if (QLayout *L = Panel->layout()) {
        L->invalidate();
        // A panel out of sight is laid out when it is shown.
        if (Panel->isVisible())
            L->activate();
    }
    Panel->updateGeometry();
}

// A drop-down body: a shown body of a fixed height gets its height back
// (kept in the tag); a hidden body takes no room in its column.
void ApplyDropDownBody(TRvPanel *Body)
{
    if (RvVisibleFlag(Body) && Body->Tag > 0)
        Body->setFixedHeight(Body->Tag);
}

} // namespace

void TFrmMain::FillExLstPage()
{
    TRvFlagSaver Updating(FUpdating, true);
    if (FCurMode == 6) {
        if (pnlExFltr_Name->parentWidget() != pnlExFltrTop)
            SwapTopPanel(pnlExFltrTop, pnlExFltr_Name, pnlExFltr_Ms, pgX);
        edtExFltr_Name->setFocus();
    } else {
        if (pnlExFltr_Ms->parentWidget() != pnlExFltrTop)
            SwapTopPanel(pnlExFltrTop, pnlExFltr_Ms, pnlExFltr_Name, pgX);
        grdExFltrHdrs->setFocus();
        FillMsHeader();
    }
    UpdateEqFilter();
    FillExList();
}

void TFrmMain::ExFltrChange(QObject *Sender)
{
    if (FUpdating)
        return;
    FEqChangedBox = qobject_cast<QCheckBox *>(Sender);
    const bool Go = UpdateEqFilter();
    FEqChangedBox = nullptr;
    if (Go)
        FillExList();
}

bool TFrmMain::UpdateEqFilter()
{
    TRvFlagSaver Updating(FUpdating, true);
    bool All = true;
    bool None = true;
    QCheckBox *Focused = nullptr;
    QCheckBox *First = nullptr;
    for (int Code = 0; Code <= 6; ++Code) {
        QCheckBox *Box = FEqBoxes[Code];
        if (!Box)
            continue;
        if (!First)
            First = Box;
        if (Box->isChecked())
            None = false;
        else
            All = false;
        if (Box->hasFocus())
            Focused = Box;
    }
    if (None) {
        // At least one kind of equipment stays admitted: the box the user has
        // just cleared (it holds the focus, or the change came from it).
        QCheckBox *Again = Focused ? Focused : FEqChangedBox ? FEqChangedBox : First;
        if (Again) {
            Again->setChecked(true);
            All = std::all_of(FEqBoxes.begin(), FEqBoxes.end(),
                              [](QCheckBox *B) { return !B || B->isChecked(); });
        }
    }
    lblExFltr_EqAll->setVisible(All);
    return true;
}

void TFrmMain::FillExList()
{
    ClearExHdrs();
    TMuscle *Muscle = nullptr;
    QString NameText;
    if (FCurMode == 6) {
        NameText = edtExFltr_Name->text();
    } else {
        Muscle = FCurMuscle;
        NameText = QStringLiteral("*");
    }
    quint32 EquipmentSet = 0;
    for (int Code = 0; Code <= 6; ++Code)
        if (FEqBoxes[Code] && FEqBoxes[Code]->isChecked())
            EquipmentSet |= 1u << Code;
    quint32 TypeSet = (1u << 0) | (1u << 1);
    const int TypeItem = cmbExFltr_IsoType->currentIndex();
    if (TypeItem > 0)
        TypeSet = 1u << cmbExFltr_IsoType->itemData(TypeItem).toInt();
    const int MaxDifficulty = cmbExFltr_Dif->currentData().toInt();

    DmMain->SearchExercises(Muscle, NameText, EquipmentSet, TypeSet, MaxDifficulty,
                            &FPrimaryExHdrs, &FSecondaryExHdrs, nullptr);

    const int NPrimary = int(FPrimaryExHdrs.size());
    grdExFltrHdrs->SetRowCount(NPrimary + int(FSecondaryExHdrs.size()));
    int Row = 0;
    for (const TExHdrList *List : {&FPrimaryExHdrs, &FSecondaryExHdrs})
        for (TExHdr *Hdr : *List) {
            grdExFltrHdrs->SetCells(0, Row, Hdr->Name);
            grdExFltrHdrs->SetObjects(0, Row, QVariant::fromValue(Hdr));
            ++Row;
        }
    grdExFltrHdrs->Repaint();
    ++FExListFills;
}

void TFrmMain::ClearExHdrs()
{
    for (TExHdrList *List : {&FPrimaryExHdrs, &FSecondaryExHdrs}) {
        for (qsizetype I = List->size() - 1; I >= 0; --I)
            delete (*List)[I];
        List->clear();
    }
}

void TFrmMain::OpenExLstExercise()
{
    const int Row = grdExFltrHdrs->Row();
    if (Row < 0 || Row >= grdExFltrHdrs->RowCount())
        return;
    if (TExHdr *Hdr = grdExFltrHdrs->ObjectAs<TExHdr>(grdExFltrHdrs->Col(), Row)) {
        FCurExId = Hdr->Id;
        SetMode(7, true);
    }
}

void TFrmMain::grdExFltrHdrsKeyPress(QObject *, int &Key)
{
    if (Key == 13)
        OpenExLstExercise();
}

void TFrmMain::grdExFltrHdrsMouseUp(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    int Col = -1, Row = -1;
    grdExFltrHdrs->MouseToCell(QPoint(X, Y), Col, Row);
    if (Row >= 0 && Row == grdExFltrHdrs->Row() && Col == grdExFltrHdrs->Col())
        OpenExLstExercise();
}

void TFrmMain::grdExFltrHdrsPrepareCanvas(QObject *, int ACol, int ARow, unsigned, TGridCanvas &Canvas)
{
    // The grid lists the primary records first, in list order, so a row is
    // primary exactly when it holds the record at its own index.
    const TExHdr *Hdr = grdExFltrHdrs->ObjectAs<TExHdr>(ACol, ARow);
    const bool Primary = Hdr && ARow < FPrimaryExHdrs.size() && FPrimaryExHdrs[ARow] == Hdr;
    Canvas.Font.setBold(Primary);
}

void TFrmMain::ExFltrEqClick(QObject *)
{
    const bool Open = !RvVisibleFlag(pnlExFltr_Eq2);
    pnlExFltr_Eq2->setVisible(Open);
    arwEq->SetDirection(Open ? TRvArrow::Up : TRvArrow::Down);
    arwEq->update();
    ApplyDropDowns();
}

void TFrmMain::ApplyDropDowns()
{
    ApplyDropDownBody(pnlExFltr_MssBase);
    Relayout(pnlExFltr_Ms);
    LoadMsHtml();
    ApplyDropDownBody(pnlExFltr_Eq2);
    Relayout(pnlExFltr_Eq);
    Relayout(pnlExFltr);
}

void TFrmMain::pnlExFltr_Eq1Enter(QObject *Sender)
{
    if (Sender != timGUI)
        return;
    if (pnlExFltr_Eq1->BevelOuter() != TBevel::Raised)
        pnlExFltr_Eq1->SetBevelOuter(TBevel::Raised);
    RvSetFontColor(lblExFltr_Eq, QColor(0, 0, 255));
    RvSetFontColor(lblExFltr_EqAll, QColor(0, 0, 255));
}

void TFrmMain::pnlExFltr_Eq1Exit(QObject *Sender)
{
    if (Sender != timGUI)
        return;
    if (pnlExFltr_Eq1->BevelOuter() != TBevel::None)
        pnlExFltr_Eq1->SetBevelOuter(TBevel::None);
    RvSetFontColor(lblExFltr_Eq, Qt::black);
    RvSetFontColor(lblExFltr_EqAll, Qt::black);
}
