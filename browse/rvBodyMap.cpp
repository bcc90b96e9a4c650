// The body map (mode 4): front and back pictures with the grid of muscle
// names between them.
#include "rvFrmMain.h"

const std::array<int, 11> TFrmMain::FrontMuscleIds = {30, 15, 17, 34, 9, 3, 2, 20, 36, 28, 0};
const std::array<int, 11> TFrmMain::BackMuscleIds = {12, 32, 31, 8, 11, 13, 24, 21, 22, 19, 26};

namespace {
constexpr int FrontRows = 10;   // the front column's last cell stays empty
constexpr int BackRows = 11;

// A body picture, crisp on high-density screens; a blank one of the label's
// size when the resource is missing, so the page keeps its shape.
void LoadBodyPicture(QLabel *Label, const QString &Resource)
{
    if (!Label || !Label->pixmap().isNull())
        return;
    QPixmap P = RvPicture(Resource);
    if (P.isNull()) {
        P = QPixmap(Label->size());
        P.fill(Qt::white);
    }
    Label->setPixmap(P);
}
} // namespace

void TFrmMain::FillBdyMap()
{
    if (!grdBdyMap)
        return;   // built on the first visit, and filled then
    const auto Fill = [this](int Col, const std::array<int, 11> &Ids, int Rows) {
        for (int Row = 0; Row < Rows; ++Row) {
            // A muscle missing from the catalogue leaves its cell empty.
            TMuscle *Muscle = DmMain->FindMuscle(Ids[Row]);
            grdBdyMap->SetCells(Col, Row, Muscle ? Muscle->DisplayName() : QString());
            grdBdyMap->SetObjects(Col, Row, Muscle ? QVariant::fromValue(Muscle) : QVariant());
        }
    };
    Fill(0, FrontMuscleIds, FrontRows);
    Fill(1, BackMuscleIds, BackRows);
    grdBdyMap->Repaint();
}

void TFrmMain::EnterBdyMap()
{
    LoadBodyPicture(imgBdyMapFront, QStringLiteral(":/ui/bodyfront.png"));
    LoadBodyPicture(imgBdyMapBack, QStringLiteral(":/ui/bodyback.png"));
    if (FShown)
        grdBdyMap->setFocus();
}

void TFrmMain::OpenBdyMapMuscle()
{
    const int Row = grdBdyMap->Row();
    if (Row < 0 || Row >= grdBdyMap->RowCount())
        return;
    if (TMuscle *Muscle = grdBdyMap->ObjectAs<TMuscle>(grdBdyMap->Col(), Row)) {
        FCurMuscle = Muscle;
        SetMode(5, true);
    }
}

void TFrmMain::grdBdyMapKeyPress(QObject *, int &Key)
{
    if (Key == 13)
        OpenBdyMapMuscle();
}

void TFrmMain::grdBdyMapMouseMove(QObject *Sender, Qt::KeyboardModifiers, int X, int Y)
{
    int Col = -1, Row = -1;
    grdBdyMap->MouseToCell(QPoint(X, Y), Col, Row);
    if (Col < 0 || Row < 0 || (Col == grdBdyMap->Col() && Row == grdBdyMap->Row()))
        return;
    bool CanSelect = true;
    grdBdyMapSelectCell(Sender, Col, Row, CanSelect);
    if (!CanSelect)
        return;   // the highlight stays where it was
    // Column first, then the row, unless the cell passed on the way is the
    // one that cannot be entered.
    bool ColumnFirst = true;
    grdBdyMapSelectCell(Sender, Col, grdBdyMap->Row(), ColumnFirst);
    if (ColumnFirst) {
        grdBdyMap->SetCol(Col);
        grdBdyMap->SetRow(Row);
    } else {
        grdBdyMap->SetRow(Row);
        grdBdyMap->SetCol(Col);
    }
}

void TFrmMain::grdBdyMapMouseUp(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    int Col = -1, Row = -1;
    grdBdyMap->MouseToCell(QPoint(X, Y), Col, Row);
    if (Row >= 0 && Col == grdBdyMap->Col() && Row == grdBdyMap->Row())
        OpenBdyMapMuscle();
}

void TFrmMain::grdBdyMapPrepareCanvas(QObject *, int ACol, int ARow, unsigned, TGridCanvas &Canvas)
{
    Canvas.Brush = Qt::white;
    if (ACol == grdBdyMap->Col() && ARow == grdBdyMap->Row()) {
        Canvas.Font.setUnderline(true);
        Canvas.FontColor = QColor(0, 0, 255);
    } else {
        Canvas.Font.setUnderline(false);
        Canvas.FontColor = Qt::black;
    }
}

void TFrmMain::grdBdyMapSelectCell(QObject *, int ACol, int ARow, bool &CanSelect)
{
    CanSelect = !(ACol == 0 && ARow == FrontRows);
}
