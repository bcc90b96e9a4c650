// The workout browser (mode 10): the split / equipment / difficulty cascade,
// the workout list and the workout header. The favourites branch of
// FillWkPage (mode 9) is in rvWkFavs.cpp.
#include "rvFrmMain.h"
#include "rvWkCommon.h"
#include "rvWkHints.h"

#include <QLayout>
#include <set>

namespace {

// The attached value of a drop-down's selected entry; 0 when none is selected.
int SelectedValue(const QComboBox *Box)
{
    // 0 is also a real equipment value, while the split and level boxes are filled from 1 up. Only
    // for those two does 0 surely mean that nothing is selected.
    return Box->currentIndex() < 0 ? 0 : Box->currentData().toInt();
}

// Selects the entry at the remembered position when it still exists, else the first.
void ReselectByPosition(QComboBox *Box, int OldPos)
{
    if (Box->count() == 0)
        return;
    // The position counts, not the value. If entry 2 was selected and two entries remain, the
    // first is taken; if entry 1 was selected, the new entry 1 is taken even when it stands for
    // something else.
    Box->setCurrentIndex(OldPos >= 0 && OldPos < Box->count() ? OldPos : 0);
}

} // namespace

// Swaps the filters and the favourites column in the one place they share; the parked panel waits
// under pgX. Nothing happens when the wanted panel is already there.
void TFrmMain::ShowWkLstLeftPanel(TRvPanel *Shown, TRvPanel *Parked)
{
    if (Shown->parentWidget() == pnlWkLstLeft)
        return;
    pnlWkLstLeft->layout()->removeWidget(Parked);
    Parked->setParent(pgX);
    Shown->setParent(pnlWkLstLeft);
    pnlWkLstLeft->layout()->addWidget(Shown);
    // Changing the parent hides a widget, so the panel would stay invisible without this call.
    Shown->show();
}

// Fills the page for both workout modes and returns a message to show, or an empty text. In mode
// 10 only the split box is filled here; the rest follows from a chain of handlers: split,
// equipment, difficulty, workout list, ShowWorkout. Each step narrows the next one.
QString TFrmMain::FillWkPage()
{
    btnWkFav->setEnabled(FCurMode == 10);
    if (FCurMode != 10)
        return FillWkFavs();

    ShowWkLstLeftPanel(pnlWkLstFltr, pnlWkFavs);
    {
        // Clearing and filling the box emits change signals. While the flag is set the handlers
        // return at once, so none of them runs on a half-filled box.
        TUpdatingScope Scope(FUpdating);
        cmbWkLstFltr_Split->clear();
        for (int Split = 1; Split <= 4; ++Split) {
            for (const TWorkout *W : DmMain->Workouts) {
                if (W->Split == Split) {
                    // The split travels as item data because positions shift: if no workout has
                    // split 1, position 0 holds split 2. The break keeps it to one entry per
                    // split.
                    cmbWkLstFltr_Split->addItem(SplitNames(Split), Split);
                    break;
                }
            }
        }
        if (cmbWkLstFltr_Split->count() > 0)
            cmbWkLstFltr_Split->setCurrentIndex(0);
    }
    // Must come after the guard's scope has closed; inside it the handler would return at once and
    // the lower boxes would keep their old contents.
    cmbWkLstFltr_SplitChange(cmbWkLstFltr_Split);
    cmbWkLstFltr_Split->setFocus();
    return {};
}

void TFrmMain::cmbWkLstFltr_SplitChange(QObject *)
{
    if (FUpdating)
        return;
    const int Split = SelectedValue(cmbWkLstFltr_Split);
    // Read before clear(), which resets the index to -1 and would lose the position.
    const int OldPos = cmbWkLstFltr_Eq->currentIndex();
    {
        TUpdatingScope Scope(FUpdating);
        // Collects the equipment that occurs with this split, so the box offers no choice that
        // leads to an empty list. The loop over 0 to 2 then fixes the order of the entries,
        // whatever the order of the workouts.
        std::set<int> Used;
        for (const TWorkout *W : DmMain->Workouts)
            if (W->Split == Split)
                Used.insert(W->Equipment);
        cmbWkLstFltr_Eq->clear();
        for (int Eq = 0; Eq <= 2; ++Eq)
            if (Used.count(Eq)) {
                cmbWkLstFltr_Eq->addItem(WorkoutEquipmentNames(Eq), Eq);
                if (!WorkoutEquipmentHint(Eq).isEmpty())
                    cmbWkLstFltr_Eq->setItemData(cmbWkLstFltr_Eq->count() - 1, WorkoutEquipmentHint(Eq),
                                                 Qt::ToolTipRole);
            }
        ReselectByPosition(cmbWkLstFltr_Eq, OldPos);
    }
    cmbWkLstFltr_EqChange(cmbWkLstFltr_Eq);
}

// Does for the difficulty box what the split handler does for this one, but filters by split and
// equipment together. The tooltip is set on the box itself as well, so the hint of the chosen
// entry shows while the list is closed.
void TFrmMain::cmbWkLstFltr_EqChange(QObject *)
{
    if (FUpdating)
        return;
    const int Split = SelectedValue(cmbWkLstFltr_Split);
    const int Eq = SelectedValue(cmbWkLstFltr_Eq);
    cmbWkLstFltr_Eq->setToolTip(WorkoutEquipmentHint(Eq));
    const int OldPos = cmbWkLstFltr_Dif->currentIndex();
    {
        TUpdatingScope Scope(FUpdating);
        std::set<int> Used;
        for (const TWorkout *W : DmMain->Workouts)
            if (W->Split == Split && W->Equipment == Eq)
                Used.insert(W->Difficulty);
        cmbWkLstFltr_Dif->clear();
        for (int Level = 1; Level <= 4; ++Level)
            if (Used.count(Level))
                cmbWkLstFltr_Dif->addItem(DifficultyText(Level), Level);
        ReselectByPosition(cmbWkLstFltr_Dif, OldPos);
    }
    cmbWkLstFltr_DifChange(cmbWkLstFltr_Dif);
}

void TFrmMain::cmbWkLstFltr_DifChange(QObject *)
{
    if (FUpdating)
        return;
    const int Split = SelectedValue(cmbWkLstFltr_Split);
    const int Eq = SelectedValue(cmbWkLstFltr_Eq);
    const int Level = SelectedValue(cmbWkLstFltr_Dif);
    {
        TUpdatingScope Scope(FUpdating);
        lsbWkLstFltr_Wk->clear();
        // The level matches exactly: a workout is listed under its own level only.
        for (TWorkout *W : DmMain->Workouts) {
            if (W->Split == Split && W->Equipment == Eq && W->Difficulty == Level) {
                auto *Item = new QListWidgetItem(W->Name, lsbWkLstFltr_Wk);
                // The item holds a bare pointer to the workout, so it is good only while that
                // workout exists.
                Item->setData(Qt::UserRole, QVariant::fromValue(W));
            }
        }
        // Selected under the guard, so the workout is shown once, by the direct call below.
        if (lsbWkLstFltr_Wk->count() > 0)
            lsbWkLstFltr_Wk->setCurrentRow(0);
    }
    lsbWkLstFltr_WkClick(lsbWkLstFltr_Wk);
}

void TFrmMain::lsbWkLstFltr_WkClick(QObject *)
{
    if (FUpdating)
        return;
    // Reset first: with an empty list the id stays 0 and ShowWorkout clears the detail area
    // instead of leaving the last workout there.
    FCurWkId = 0;
    if (const QListWidgetItem *Item = lsbWkLstFltr_Wk->currentItem()) {
        if (const TWorkout *W = Item->data(Qt::UserRole).value<TWorkout *>())
            FCurWkId = W->Id;
    }
    ShowWorkout();
}

// Shows the workout in FCurWkId, for the browser and the favourites column alike. An id of 0 and
// an id without a workout both lead to the empty state below.
void TFrmMain::ShowWorkout()
{
    const TWorkout *W = FCurWkId != 0 ? DmMain->FindWorkout(FCurWkId) : nullptr;
    if (W) {
        TUpdatingScope Scope(FUpdating);
        lblWkLstName->setText(W->Name);
        UpdateWkFavButton();
        lblWkLstHdr_Eq->setText(WorkoutEquipmentNames(W->Equipment) + QLatin1Char(','));
        lblWkLstHdr_Eq->setToolTip(WorkoutEquipmentHint(W->Equipment));
        lblWkLstHdr_Dif->setText(DifficultyText(W->Difficulty));
        // Also selects the first day and fills the exercise grid, so FCurWkId must already name
        // this workout.
        SetUpDayStrip(W);
        return;
    }
    // Nothing to show: an empty detail area, the star without a picture.
    lblWkLstName->clear();
    btnWkFav->ClearGlyph();
    lblWkLstHdr_Eq->clear();
    lblWkLstHdr_Eq->setToolTip(QString());
    lblWkLstHdr_Dif->clear();
    for (TRvSpeedButton *B : FDayButtons)
        B->setVisible(false);
    grdWkLstExs->SetRowCount(0);
}
