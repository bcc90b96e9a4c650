// The day view of a workout: the day strip A..G and the exercises of the
// selected day, each opening its exercise's page.
#include "rvFrmMain.h"
#include "rvWkCommon.h"

namespace {
const QColor PressedDayColor(0x00, 0x00, 0xFF);
}

// Needs a workout and at least one day button. A split of 3 shows the first three buttons and
// hides the others; the first day is pressed for each newly shown workout.
void TFrmMain::SetUpDayStrip(const TWorkout *Workout)
{
    // One button per training day; the strip panel sizes itself to them.
    for (int I = 0; I < int(FDayButtons.size()); ++I)
        FDayButtons[I]->setVisible(I < Workout->Split);
    FDayButtons[0]->SetDown(true);
    // Comes after the visibility changes, since the size follows from the buttons still shown.
    pnlWkLslHdrDays->adjustSize();
    ShowWorkoutDay();
}

// Works out the day from FCurWkId and the pressed button alone, so it can be called again after
// either changes.
void TFrmMain::ShowWorkoutDay()
{
    TUpdatingScope Scope(FUpdating);
    const TWorkout *W = FCurWkId != 0 ? DmMain->FindWorkout(FCurWkId) : nullptr;
    if (!W) {
        lblWkLstName->clear();
        btnWkFav->ClearGlyph();
        return;
    }

    const TCDay *Day = nullptr;
    bool PressedSeen = false;
    for (int I = 0; I < int(FDayButtons.size()); ++I) {
        TRvSpeedButton *B = FDayButtons[I];
        if (B->Down()) {
            B->SetFontColor(PressedDayColor);
            B->SetTransparent(false);
            // Only the first pressed button picks the day. If it lies beyond the workout's days,
            // say index 3 with three days, Day stays null and the grid is emptied.
            if (!PressedSeen) {
                PressedSeen = true;
                if (I < W->Days.size())
                    Day = W->Days[I];
            }
        } else {
            B->SetFontColor(Qt::black);
            B->SetTransparent(true);
        }
        B->update();
    }

    if (!Day) {
        grdWkLstExs->SetRowCount(0);
        return;
    }
    const int N = int(Day->Moves.size());
    grdWkLstExs->SetRowCount(N);
    for (int R = 0; R < N; ++R) {
        // A move without an exercise keeps its row, blank and without an object, so row R stays
        // move R and opening it does nothing.
        TExercise *Ex = Day->Moves[R]->Exercise;
        grdWkLstExs->SetCells(0, R, Ex ? Ex->Name : QString());
        grdWkLstExs->SetObjects(0, R, Ex ? QVariant::fromValue(Ex) : QVariant());
    }
}

void TFrmMain::btnWkLstDay1Click(QObject *)
{
    ShowWorkoutDay();
}

// Reached from the keyboard and the mouse. FCurExId is set before the switch so that the exercise
// page opens on this exercise.
void TFrmMain::OpenWkLstExercise()
{
    const int R = grdWkLstExs->Row();
    if (R < 0 || R >= grdWkLstExs->RowCount())
        return;
    if (const TExercise *Ex = grdWkLstExs->ObjectAs<TExercise>(grdWkLstExs->Col(), R)) {
        FCurExId = Ex->Id;
        SetMode(7, true);
    }
}

void TFrmMain::grdWkLstExsKeyPress(QObject *, int &Key)
{
    if (Key == 13)
        OpenWkLstExercise();
}

// A release away from the current cell opens nothing.
void TFrmMain::grdWkLstExsMouseUp(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    int C = -1, R = -1;
    grdWkLstExs->MouseToCell(QPoint(X, Y), C, R);
    if (C == grdWkLstExs->Col() && R == grdWkLstExs->Row())
        OpenWkLstExercise();
}
