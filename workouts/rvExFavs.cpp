// Favourite exercises: the star on the exercise page and the favourites
// page (mode 3), sorted by name.
#include "rvFrmMain.h"
#include "rvWkCommon.h"

// Derives the star, its texts and the label colour from whether FCurExId is in the list, and keeps
// no state of its own. Call it after the id or the list changes, or the star shows the old state.
void TFrmMain::UpdateExFavButton()
{
    if (DmMain->FavExercises.IndexOf(FCurExId) < 0) {
        btnExFav->SetGlyph(imgFavAdd->pixmap());
        btnExFav->setToolTip(QStringLiteral("Add to favorites"));
        btnExFav->setAccessibleName(btnExFav->toolTip());
        RvSetFontColor(lblExName, PlainNameColor);
    } else {
        btnExFav->SetGlyph(imgFav->pixmap());
        btnExFav->setToolTip(QStringLiteral("Remove from favorites"));
        btnExFav->setAccessibleName(btnExFav->toolTip());
        RvSetFontColor(lblExName, FavNameColor);
    }
}

// Toggles the current exercise. With an id of 0 or less nothing is added or saved, but the star is
// still refreshed.
void TFrmMain::btnExFavClick(QObject *)
{
    if (FCurExId > 0) {
        TIntList &Favs = DmMain->FavExercises;
        const int Pos = Favs.IndexOf(FCurExId);
        if (Pos < 0) {
            Favs.Add(FCurExId);
            // Identifiers of no exercise go last, in their order.
            Favs.Sort([this](int Id) { return DmMain->FindExercise(Id) != nullptr; },
                      [this](int A, int B) { return CompareExFavs(A, B); });
        } else {
            // Taking one entry out leaves the rest in order, so only adding needs the sort.
            Favs.Delete(Pos);
        }
        SaveFavourites();
    }
    UpdateExFavButton();
}

// Gives 0 when either id has no exercise, so no name is read through a null pointer. The test
// passed to Sort beside this method is what places such ids; the 0 only says that they have no
// order by name.
int TFrmMain::CompareExFavs(int A, int B) const
{
    const TExercise *ExA = DmMain->FindExercise(A);
    const TExercise *ExB = DmMain->FindExercise(B);
    if (!ExA || !ExB)
        return 0;
    return CompareTextLocale(ExA->Name, ExB->Name);
}

// Rebuilds the favourites grid and returns the text to show instead of it, or an empty text when
// there are rows. The Remove button is set before the early return, so it is disabled for an empty
// list too.
QString TFrmMain::FillExFavs()
{
    TUpdatingScope Scope(FUpdating);
    const TIntList &Favs = DmMain->FavExercises;
    const int N = Favs.Count();
    grdExFavsList->SetRowCount(N);
    for (int R = 0; R < N; ++R) {
        // An id without an exercise still takes a row, with no text and no object, so row R stays
        // entry R of the list.
        TExercise *Ex = DmMain->FindExercise(Favs.Items(R));
        grdExFavsList->SetCells(0, R, Ex ? Ex->Name : QString());
        grdExFavsList->SetObjects(0, R, Ex ? QVariant::fromValue(Ex) : QVariant());
    }
    btnExFavsRemove->setEnabled(N > 0);
    if (N == 0)
        return QStringLiteral("There are no favorite exercises.\r\n\r\n"
                              "You can add exercises to favorites\r\n"
                              "when you browse the exercise database.");

    grdExFavsList->setFocus();
    // Brings FCurExId in line with the grid's current row, because removal works on that id and
    // not on the row. A row without an exercise leaves the former id in place.
    const int Row = grdExFavsList->Row();
    if (Row >= 0 && Row < grdExFavsList->RowCount()) {
        if (const TExercise *Ex = grdExFavsList->ObjectAs<TExercise>(0, Row))
            FCurExId = Ex->Id;
    }
    return {};
}

void TFrmMain::grdExFavsListSelection(QObject *, int ACol, int ARow)
{
    if (ARow < 0 || ARow >= grdExFavsList->RowCount())
        return;
    if (const TExercise *Ex = grdExFavsList->ObjectAs<TExercise>(ACol, ARow))
        FCurExId = Ex->Id;
}

// Shared by the keyboard and mouse handlers. The id is set before SetMode so that the exercise
// page has it when it is entered; a blank row opens nothing.
void TFrmMain::OpenExFav()
{
    const int R = grdExFavsList->Row();
    if (R < 0 || R >= grdExFavsList->RowCount())
        return;
    if (const TExercise *Ex = grdExFavsList->ObjectAs<TExercise>(grdExFavsList->Col(), R)) {
        FCurExId = Ex->Id;
        SetMode(7, true);
    }
}

void TFrmMain::grdExFavsListKeyPress(QObject *, int &Key)
{
    if (Key == 13)
        OpenExFav();
}

// Opens the exercise only when the button is released over the current cell. Should both positions
// be -1, the range check in OpenExFav still stops it.
void TFrmMain::grdExFavsListMouseUp(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    int C = -1, R = -1;
    grdExFavsList->MouseToCell(QPoint(X, Y), C, R);
    if (C == grdExFavsList->Col() && R == grdExFavsList->Row())
        OpenExFav();
}

// Works on FCurExId, and also serves the Delete key. The list is left alone unless the answer is
// yes.
void TFrmMain::btnExFavsRemoveClick(QObject *)
{
    if (FCurExId <= 0)
        return;
    const TExercise *Ex = DmMain->FindExercise(FCurExId);
    const int Pos = DmMain->FavExercises.IndexOf(FCurExId);
    if (!Ex || Pos < 0)
        return;
    const QString Question = QStringLiteral("Do you want to remove\r\n\"") + Ex->Name +
                             QStringLiteral("\"\r\nexercise from favorites?");
    if (ShowMsgDlg(Question, TMsgDlgType::Confirmation, mbYes | mbNo, 0) == mrYes) {
        DmMain->FavExercises.Delete(Pos);
        SaveFavourites();
        FillExFavs();   // no message, even when the list is empty now
    }
}
