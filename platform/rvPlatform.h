#pragma once
// Our thin layer over Qt Widgets: the few component behaviours the program's
// pages are written against (a grid whose cells carry objects and has
// prepare/draw hooks, latched speed buttons, bevelled panels with hover
// events, a self-drawn arrow, positioned message dialogs, the shell's open,
// the per-user folder) and the guard that keeps exceptions out of the event
// loop. Only what the pages ask of it.
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QToolButton>
#include <QVariant>
#include <QWidget>
#include <functional>

class QMenu;
class QTableWidget;
class QTableWidgetItem;

// ---------------------------------------------------------------- guard
// Runs Fn; an exception that escapes it is shown in a message box with its
// message (the standard handler) and swallowed. Every event handler the
// pages bind goes through this.
void RvGuard(const std::function<void()> &Fn);
// Shows the standard exception message box for a caught exception.
void RvShowException(const QString &Message);
// The same for the exception being handled; call it inside a catch block.
void RvShowCurrentException();

// ---------------------------------------------------------------- dialogs
enum class TMsgDlgType { Warning, Error, Information, Confirmation, Custom };
enum TMsgDlgBtn : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbClose = 16 };
using TMsgDlgButtons = unsigned;
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7, mrClose = 8 };

struct TMsgDlgRequest {
    QString Caption;          // empty: the caption of the kind
    QString Text;
    TMsgDlgType Type = TMsgDlgType::Information;
    TMsgDlgButtons Buttons = mbOK;
    bool Positioned = false;  // TopLeft is meaningful
    QPoint TopLeft;           // outer top-left corner in screen coordinates
    QWidget *Parent = nullptr;
};

// Shows a modal message dialog and returns the result of the button pressed.
// A test installs a hook to answer the dialog without showing it; the hook
// sees the whole request (text, kind, buttons, position).
int RvMessageDlg(const TMsgDlgRequest &Request);
using TMsgDlgHook = std::function<int(const TMsgDlgRequest &)>;
void RvSetMessageDlgHook(TMsgDlgHook Hook);   // empty hook: real dialogs again

// ---------------------------------------------------------------- shell
// Opens a URL with the desktop's handler. Tests replace the opener.
void RvShellOpen(const QString &Url);
void RvSetShellOpener(std::function<void(const QString &)> Opener);

// The per-user application data folder, named after the application
// ("Repvane Lite"), without a trailing separator.
QString RvPerUserFolder();

// A picture of the program's resources (":/ui/..."), with its @2x variant
// chosen for the screen's device pixel ratio. Null when it does not exist.
QPixmap RvPicture(const QString &Name);

// ---------------------------------------------------------------- panel
enum class TBevel { None, Raised, Lowered };

// A plain container with an optional outer bevel, a background colour, an
// integer tag and enter/exit events that the hover tracking calls.
class TRvPanel : public QFrame {
    Q_OBJECT
public:
    explicit TRvPanel(QWidget *Parent = nullptr);
    void SetBevelOuter(TBevel Bevel);
    TBevel BevelOuter() const { return FBevel; }
    void SetColor(const QColor &Color);        // fills the background
    int Tag = 0;
    std::function<void(QObject *Sender)> OnEnter;
    std::function<void(QObject *Sender)> OnExit;
    std::function<void()> OnClick;             // a click anywhere on the panel or its labels

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    // Keyboard focus raises the same enter/exit events with the panel as Sender.
    void focusInEvent(QFocusEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;

private:
    TBevel FBevel = TBevel::None;
};

// ---------------------------------------------------------------- arrow
class TRvArrow : public QWidget {
    Q_OBJECT
public:
    enum Direction { Up, Down, Left, Right };
    explicit TRvArrow(QWidget *Parent = nullptr);
    void SetDirection(Direction D);
    Direction ArrowDirection() const { return FDir; }
    QSize sizeHint() const override { return {10, 10}; }
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;

private:
    Direction FDir = Down;
};

// ---------------------------------------------------------------- speed button
// A flat button that latches. Buttons of one group with AllowAllUp may all be
// up (pressing a latched one raises it); without it exactly one is down.
class TRvSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TRvSpeedButton(QWidget *Parent = nullptr);
    void SetGroup(int GroupIndex, bool AllowAllUp);
    bool Down() const;
    void SetDown(bool Down);                   // releases the others of an exclusive group
    // Two-image glyph: the normal picture and the greyed one for the disabled state.
    void SetGlyph(const QPixmap &Normal, const QPixmap &Disabled = {});
    void ClearGlyph();
    bool HasGlyph() const;
    void SetTransparent(bool Transparent);     // false: the face is filled (the pressed day)
    bool Transparent() const { return FTransparent; }
    void SetFontColor(const QColor &Color);
    QColor FontColor() const { return FFontColor; }
    int GroupIndex() const { return FGroupIndex; }
    bool AllowAllUp() const { return FAllowAllUp; }
    QMenu *PopupMenu = nullptr;                // opened by the owner's click handler
    std::function<void()> OnClick;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void nextCheckState() override;

private:
    bool FTransparent = true;
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
    QColor FFontColor;
    QPixmap FGlyph, FGlyphDisabled;
};

// ---------------------------------------------------------------- string grid
enum TGridDrawState : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4, gdHot = 8 };

// What a prepare-canvas hook may change before a cell is painted.
struct TGridCanvas {
    QFont Font;
    QColor FontColor;
    QColor Brush;
};

// A string grid: cells hold a text and an attached value (an object pointer
// stored with QVariant::fromValue, or an integer), rows may include one fixed
// heading row. Column and row numbers count the fixed row, as the pages expect.
class TRvStringGrid : public QWidget {
    Q_OBJECT
public:
    explicit TRvStringGrid(QWidget *Parent = nullptr);

    int ColCount() const;
    void SetColCount(int N);
    int RowCount() const;          // fixed rows included
    void SetRowCount(int N);       // keeps the current row where it still fits
    int FixedRows() const;
    void SetFixedRows(int N);      // 0 or 1
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int H);

    QString Cells(int Col, int Row) const;
    void SetCells(int Col, int Row, const QString &Text);
    QVariant Objects(int Col, int Row) const;
    void SetObjects(int Col, int Row, const QVariant &Value);
    // What a screen reader says for a cell, where that is not its text (a
    // cell drawn by a hook), and the hint shown over it.
    void SetCellName(int Col, int Row, const QString &Name);
    void SetCellHint(int Col, int Row, const QString &Hint);
    // The name of the grid for assistive technology.
    void SetAccessibleName(const QString &Name);
    template <class T> T *ObjectAs(int Col, int Row) const {
        const QVariant V = Objects(Col, Row);
        return V.metaType() == QMetaType::fromType<T *>() ? V.value<T *>() : nullptr;
    }

    int Col() const;
    int Row() const;
    void SetCol(int C);
    void SetRow(int R);
    // Cell under a point of the grid's own coordinates; -1 where there is none.
    void MouseToCell(const QPoint &P, int &ACol, int &ARow) const;
    QRect CellRect(int Col, int Row) const;

    // Columns share the grid's width by default; SetAutoFillColumns(false)
    // gives them fixed widths.
    void SetAutoFillColumns(bool On);
    void SetColWidth(int Col, int W);
    void SetBorder(bool On);                   // a thin frame (default) or none (flat)
    void SetColAlignment(int Col, Qt::Alignment A);
    void SetGridLines(bool Horizontal, bool Vertical, bool FixedOnly = false);
    void SetRowSelect(bool On);                // whole-row selection
    void SetCellColors(const QColor &Cells, const QColor &Fixed, const QColor &FixedFont);
    void SetFont(const QFont &F);
    void SetFixedFont(const QFont &F);
    void SetTabMovesCells(bool On);
    void SetCursorShape(Qt::CursorShape S);
    void Repaint();
    QWidget *Viewport() const;                 // the widget that receives mouse events

    // Hooks, named as the pages' handlers expect.
    std::function<void(int ACol, int ARow, unsigned State, TGridCanvas &Canvas)> OnPrepareCanvas;
    // Return true when the hook drew the cell completely (text included).
    // DrawDefault paints the cell the grid's way with the prepared canvas.
    std::function<bool(int ACol, int ARow, const QRect &R, unsigned State, QPainter &P,
                       const TGridCanvas &Canvas)> OnDrawCell;
    // The hint of a cell its owner draws (its text is then not the grid's to
    // measure), asked when the pointer rests on it; wins over the cell's own hint.
    std::function<QString(int ACol, int ARow, const QRect &R, const TGridCanvas &Canvas)> OnCellHint;
    std::function<void(int &Key)> OnKeyPress;                       // character code, 13 = Enter
    std::function<void(Qt::MouseButtons, Qt::KeyboardModifiers, int X, int Y)> OnMouseMove;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)> OnMouseUp;
    std::function<void(int ACol, int ARow, bool &CanSelect)> OnSelectCell;
    std::function<void(int ACol, int ARow)> OnSelection;           // current cell moved
    std::function<void()> OnResize;

    QTableWidget *Table() const { return FTable; }

    // The draw state of a cell as the hooks see it.
    unsigned CellState(int Col, int Row) const;
    // Whether the cell may become the current one (not fixed; OnSelectCell agrees).
    bool CanSelect(int Col, int Row) const;

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    friend class TRvGridDelegate;
    friend class TRvGridTable;
    void MoveCurrent(int Col, int Row);   // without asking; fires OnSelection when it moved
    // The cell's item, made with Text when missing; raises out of range.
    QTableWidgetItem *ItemAt(int Col, int Row, const QString &Text);
    void ScheduleBlankItems();
    bool FBlankItemsPending = false;
    void CurrentMoved();
    QTableWidget *FTable = nullptr;
    int FFixedRows = 0;
    bool FRowSelect = false;
    bool FHorzLines = true, FVertLines = true, FFixedLinesOnly = false;
    QColor FCellColor{Qt::white}, FFixedColor{0xF0, 0xF0, 0xF0}, FFixedFontColor{Qt::black};
    QFont FFixedFont;
    bool FFixedFontSet = false;
    QList<Qt::Alignment> FAlignments;
    int FLastCol = -1, FLastRow = -1;
    int FMuteSelection = 0;
};
