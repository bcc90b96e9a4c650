// Favourite workouts: the star of the workout header and the favourites
// column that takes the place of the filters in mode 9.
#include "rvFrmMain.h"
#include "rvWkCommon.h"
#include "rvWkHints.h"

#include <QPainter>

namespace {
const QColor SelectedSubColor(0xF1, 0xEF, 0xE2);
const QColor SubColor(0x80, 0x80, 0x80);

// The font one point smaller (pixel-sized fonts lose the pixels of a point).
QFont OnePointSmaller(QFont F)
{
    // pointSizeF is -1 for a font sized in pixels, so its sign tells which unit to change. A 13
    // pixel font gives 13 - 1.33 = 11.67, rounded to 12; qMax stops at 1 because setPixelSize
    // accepts no 0.
    if (F.pointSizeF() > 0)
        F.setPointSizeF(F.pointSizeF() - 1);
    else if (F.pixelSize() > 0)
        F.setPixelSize(qMax(1, qRound(F.pixelSize() - 96.0 / 72.0)));
    return F;
}
} // namespace

// Brings the star in line with FCurWkId's place in the favourites. The tool tip names what the
// next click does, and the accessible name is copied from it so that the two cannot differ.
void TFrmMain::UpdateWkFavButton()
{
    if (DmMain->FavWorkouts.IndexOf(FCurWkId) < 0) {
        btnWkFav->SetGlyph(imgFavAdd->pixmap());
        btnWkFav->setToolTip(QStringLiteral("Add to favorites"));
        btnWkFav->setAccessibleName(btnWkFav->toolTip());
        RvSetFontColor(lblWkLstName, PlainNameColor);
    } else {
        btnWkFav->SetGlyph(imgFav->pixmap());
        btnWkFav->setToolTip(QStringLiteral("Remove from favorites"));
        btnWkFav->setAccessibleName(btnWkFav->toolTip());
        RvSetFontColor(lblWkLstName, FavNameColor);
    }
}

void TFrmMain::btnWkFavClick(QObject *)
{
    // With no current workout nothing is added or saved, but the button is still refreshed at the
    // end.
    if (FCurWkId > 0) {
        TIntList &Favs = DmMain->FavWorkouts;
        const int Pos = Favs.IndexOf(FCurWkId);
        if (Pos < 0) {
            // The new id goes to the end and the sort then moves it into place, so the saved order
            // is also the row order FillWkFavs uses.
            Favs.Add(FCurWkId);
            // Identifiers of no workout go last, in their order.
            Favs.Sort([this](int Id) { return DmMain->FindWorkout(Id) != nullptr; },
                      [this](int A, int B) { return CompareWkFavs(A, B); });
        } else {
            Favs.Delete(Pos);
        }
        SaveFavourites();
    }
    UpdateWkFavButton();
}

int TFrmMain::CompareWkFavs(int A, int B) const
{
    const TWorkout *WA = DmMain->FindWorkout(A);
    const TWorkout *WB = DmMain->FindWorkout(B);
    // Two ids compare as equal when either has no workout, since there is no name to go by.
    if (!WA || !WB)
        return 0;
    return CompareTextLocale(WA->Name, WB->Name);
}

// Fills the favourites column and makes its current row the current workout. The result is the
// text for an empty list, or an empty string when there are rows.
QString TFrmMain::FillWkFavs()
{
    ShowWkLstLeftPanel(pnlWkFavs, pnlWkLstFltr);
    const TIntList &Favs = DmMain->FavWorkouts;
    const int N = Favs.Count();
    grdWkFavsList->SetRowCount(N);
    for (int R = 0; R < N; ++R) {
        grdWkFavsList->SetCells(0, R, QString());
        // The row carries the workout's id here; SelectWkFav, the drawing and the hint read it
        // back with toInt. An id without a workout keeps its row but gets an empty name and hint.
        grdWkFavsList->SetObjects(0, R, Favs.Items(R));
        // The cell is drawn, not written: its words for screen readers.
        const TWorkout *W = DmMain->FindWorkout(Favs.Items(R));
        grdWkFavsList->SetCellName(0, R, W ? W->Name + QStringLiteral(", ") + WorkoutEquipmentNames(W->Equipment) +
                                                 QStringLiteral(", ") + DifficultyText(W->Difficulty)
                                           : QString());
        // Screen readers read the equipment hint from the cell; the pointer's
        // hint adds the full name when the cell cuts it (grdWkFavsListCellHint).
        grdWkFavsList->SetCellHint(0, R, W ? WorkoutEquipmentHint(W->Equipment) : QString());
    }
    // FavouriteDeleteKey tests this state as well, so the Delete key does nothing on an empty
    // list.
    btnWkFavsRemove->setEnabled(N > 0);
    // Has to follow the loop, because it takes the id from the cells just filled.
    SelectWkFav();
    if (N > 0) {
        grdWkFavsList->setFocus();
        return {};
    }
    return QStringLiteral("There are no favorite workouts.\r\n\r\n"
                          "You can add workouts to favorites\r\n"
                          "when you browse the workouts list.");
}

void TFrmMain::SelectWkFav()
{
    // While the form-wide flag is set, selection changes leave FCurWkId and the shown workout
    // alone.
    if (FUpdating)
        return;
    // Cleared first, so that an empty grid leaves no workout current; ShowWorkout runs in either
    // case.
    FCurWkId = 0;
    const int R = grdWkFavsList->Row();
    if (R >= 0 && R < grdWkFavsList->RowCount())
        FCurWkId = grdWkFavsList->Objects(grdWkFavsList->Col(), R).toInt();
    ShowWorkout();
}

void TFrmMain::grdWkFavsListSelection(QObject *, int, int)
{
    SelectWkFav();
}

bool TFrmMain::grdWkFavsListDrawCell(QObject *, int ACol, int ARow, const QRect &ARect, unsigned AState,
                                     QPainter &P, const TGridCanvas &Canvas)
{
    // Returns true only after drawing the cell itself; a cell out of range or an id without a
    // workout is left undrawn with false.
    if (ACol < 0 || ACol >= grdWkFavsList->ColCount() || ARow < 0 || ARow >= grdWkFavsList->RowCount())
        return false;
    const TWorkout *W = DmMain->FindWorkout(grdWkFavsList->Objects(ACol, ARow).toInt());
    if (!W)
        return false;

    // The clip, font and pen set below belong to this cell only and are undone by the restore at
    // the end.
    P.save();
    P.fillRect(ARect, Canvas.Brush);
    P.setClipRect(ARect);
    const QFont NameFont = Canvas.Font;
    const QFontMetrics NameMetrics(NameFont);
    P.setFont(NameFont);
    P.setPen(Canvas.FontColor);
    const int Top = ARect.top() + 2;
    P.drawText(ARect.left() + 3, Top + NameMetrics.ascent(), W->Name);

    // Distance from the name to the second line. With a name font 15 pixels high and a cell
    // starting at 40, Top is 42, H is 17 and the second line starts at 59; the ascent is added
    // because drawText wants the baseline.
    const int H = NameMetrics.height() + 2;
    const QFont SubFont = OnePointSmaller(NameFont);
    P.setFont(SubFont);
    P.setPen((AState & gdSelected) ? SelectedSubColor : SubColor);
    P.drawText(ARect.left() + 3, Top + H + QFontMetrics(SubFont).ascent(),
               WorkoutEquipmentNames(W->Equipment) + QStringLiteral(", ") + DifficultyText(W->Difficulty));
    P.restore();
    return true;
}

QString TFrmMain::grdWkFavsListCellHint(QObject *, int ACol, int ARow, const QRect &ARect,
                                         const TGridCanvas &Canvas)
{
    if (ACol < 0 || ACol >= grdWkFavsList->ColCount() || ARow < 0 || ARow >= grdWkFavsList->RowCount())
        return {};
    const TWorkout *W = DmMain->FindWorkout(grdWkFavsList->Objects(ACol, ARow).toInt());
    if (!W)
        return {};
    // Holds no line, one or two: the full name if it is cut, then the equipment hint if there is
    // one. With neither, the join gives an empty hint.
    QStringList Lines;
    // The name is drawn 3 pixels in from the left and clipped to the cell.
    if (QFontMetrics(Canvas.Font).horizontalAdvance(W->Name) > ARect.width() - 6)
        Lines << W->Name;
    if (const QString Hint = WorkoutEquipmentHint(W->Equipment); !Hint.isEmpty())
        Lines << Hint;
    return Lines.join(QLatin1Char('\n'));
}

void TFrmMain::btnWkFavsRemoveClick(QObject *)
{
    if (FCurWkId <= 0)
        return;
    const int Pos = DmMain->FavWorkouts.IndexOf(FCurWkId);
    const TWorkout *W = DmMain->FindWorkout(FCurWkId);
    if (Pos < 0 || !W)
        return;
    // A difficulty above 1 is worded as an upper limit, with "Up to " before its names; difficulty
    // 1 stands alone.
    const QString Question = QStringLiteral("Do you want to remove\r\n\"") + W->Name +
                             QStringLiteral("\r\n(") + WorkoutEquipmentNames(W->Equipment) +
                             QStringLiteral(", ") + (W->Difficulty > 1 ? QStringLiteral("Up to ") : QString()) +
                             DifficultyNames(W->Difficulty) + QStringLiteral(")\"\r\nworkout from favorites?");
    if (ShowMsgDlg(Question, TMsgDlgType::Confirmation, mbYes | mbNo, 0) == mrYes) {
        // The list changes only after a Yes, and is saved at once.
        DmMain->FavWorkouts.Delete(Pos);
        SaveFavourites();
        FillWkPage();   // no message, even when the list is empty now
    }
}
