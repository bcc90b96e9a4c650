// The main menu grid of the Welcome page: its cells carry the modes they
// open; the current cell follows the pointer and is drawn as a raised button.
#include "rvFrmMain.h"

#include <QPainter>

void TFrmMain::AddMenuItem(int ACol, int ARow, int Mode, const QString &Text)
{
    grdMainMenu->SetCells(ACol, ARow, Text);
    grdMainMenu->SetObjects(ACol, ARow, QVariant::fromValue(FModes[Mode]));
}

void TFrmMain::LayoutMainMenu()
{
    // All rows, the heading included, equally tall; the remainder stays empty.
    grdMainMenu->SetDefaultRowHeight(grdMainMenu->height() / grdMainMenu->RowCount());
}

void TFrmMain::ActivateMainMenuItem()
{
    const int Row = grdMainMenu->Row();
    if (Row < 0 || Row >= grdMainMenu->RowCount())
        return;
    if (TRvMode *Mode = grdMainMenu->ObjectAs<TRvMode>(grdMainMenu->Col(), Row))
        SetMode(Mode->Num, true);
}

void TFrmMain::grdMainMenuResize(QObject *) { LayoutMainMenu(); }

void TFrmMain::grdMainMenuPrepareCanvas(QObject *, int, int, unsigned AState, TGridCanvas &Canvas)
{
    if (AState & gdFocused)
        Canvas.FontColor = QColor(0x00, 0x00, 0xFF);
}

bool TFrmMain::grdMainMenuDrawCell(QObject *, int, int ARow, const QRect &ARect, unsigned AState, QPainter &P,
                                   const TGridCanvas &)
{
    if (ARow < grdMainMenu->FixedRows())
        return false;   // the heading: the grid's own look
    P.fillRect(ARect, QColor(0xD6, 0xDF, 0xF7));
    if (AState & gdFocused) {
        // A raised frame two pixels inside the cell.
        const QRect R = ARect.adjusted(2, 2, -2, -2);
        P.setPen(grdMainMenu->palette().color(QPalette::Light));
        P.drawLine(R.bottomLeft(), R.topLeft());
        P.drawLine(R.topLeft(), R.topRight());
        P.setPen(QColor(0x80, 0x80, 0x80));
        P.drawLine(R.topRight(), R.bottomRight());
        P.drawLine(R.bottomRight(), R.bottomLeft());
    }
    return false;   // the grid draws the text with the prepared font
}

void TFrmMain::grdMainMenuMouseMove(QObject *, Qt::KeyboardModifiers, int X, int Y)
{
    int ACol = -1, ARow = -1;
    grdMainMenu->MouseToCell(QPoint(X, Y), ACol, ARow);
    if (ARow < grdMainMenu->FixedRows()) {
        grdMainMenu->SetCursorShape(Qt::ArrowCursor);
        return;
    }
    grdMainMenu->SetCursorShape(Qt::PointingHandCursor);
    grdMainMenu->SetRow(ARow);
    grdMainMenu->SetCol(ACol);
}

void TFrmMain::grdMainMenuMouseUp(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    int ACol = -1, ARow = -1;
    grdMainMenu->MouseToCell(QPoint(X, Y), ACol, ARow);
    if (ACol == grdMainMenu->Col() && ARow == grdMainMenu->Row())
        ActivateMainMenuItem();
}

void TFrmMain::grdMainMenuKeyPress(QObject *, int &Key)
{
    if (Key == 13)
        ActivateMainMenuItem();
}
