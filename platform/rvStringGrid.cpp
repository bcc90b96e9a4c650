// The string grid of our Qt layer: a QTableWidget without headers. A fixed
// heading row is a real row 0 that can never become current, so column and
// row numbers are the ones the pages use. Cells are painted by a delegate
// that runs the prepare-canvas and draw-cell hooks.
#include "rvPlatform.h"

#include "rvErrors.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>

namespace {
// Item data slot for the value set by SetObjects. It lies beyond Qt::UserRole, so it cannot
// collide with the text, tooltip or accessible-name roles the same item uses.
constexpr int ObjectRole = Qt::UserRole + 1;
const QColor GridLineColor(0xC0, 0xC0, 0xC0);

// A cell that holds nothing is no control: assistive technology does not
// offer it as one to move to. Its flags say so; the grid's own keys and
// mouse do not look at them.
void UpdateCellFlags(QTableWidgetItem *I)
{
    // A stored value counts by its validity, not its content, so an attached integer 0 still makes
    // the cell one that holds something. Whatever changes an item's text, value or accessible name
    // must call this afterwards, or the flags go stale.
    const bool Holds = !I->text().isEmpty() || I->data(ObjectRole).isValid()
                    || !I->data(Qt::AccessibleTextRole).toString().isEmpty();
    const Qt::ItemFlags Flags = Holds ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
    // setFlags notifies the model even when the flags are equal, so the comparison spares a
    // needless change signal.
    if (I->flags() != Flags)
        I->setFlags(Flags);
}
} // namespace

// ---------------------------------------------------------------- delegate

class TRvGridDelegate : public QStyledItemDelegate {
public:
    explicit TRvGridDelegate(TRvStringGrid *Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}

    // Paints in a fixed order: default colours by state, the prepare hook, background, the draw
    // hook or the cell text, then the lines. What is selected comes from CellState and not from
    // Option.state, so the grid's own idea of the current cell or row decides the look.
    void paint(QPainter *P, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        TRvStringGrid *G = FGrid;
        const int ACol = Index.column(), ARow = Index.row();
        const unsigned State = G->CellState(ACol, ARow);
        const QRect R = Option.rect;

        TGridCanvas Canvas;
        const QPalette &Pal = G->palette();
        if (State & gdFixed) {
            Canvas.Font = G->FFixedFontSet ? G->FFixedFont : G->FTable->font();
            Canvas.FontColor = G->FFixedFontColor;
            Canvas.Brush = G->FFixedColor;
        } else if (State & gdSelected) {
            Canvas.Font = G->FTable->font();
            // The Active colour group is named explicitly, so the selection keeps its colours when
            // the window or the grid loses focus.
            Canvas.FontColor = Pal.color(QPalette::Active, QPalette::HighlightedText);
            Canvas.Brush = Pal.color(QPalette::Active, QPalette::Highlight);
        } else {
            Canvas.Font = G->FTable->font();
            Canvas.FontColor = Pal.color(QPalette::Text);
            Canvas.Brush = G->FCellColor;
        }
        // Must run before the background is filled, since the hook may replace the brush as well
        // as the font and its colour.
        if (G->OnPrepareCanvas)
            RvGuard([&] { G->OnPrepareCanvas(ACol, ARow, State, Canvas); });

        P->save();
        // Text or hook drawing wider than the cell is cut here and cannot spill into its
        // neighbours.
        P->setClipRect(R);
        P->fillRect(R, Canvas.Brush);
        bool Done = false;
        if (G->OnDrawCell) {
            // The inner save and restore keep pen, font or transform changes made by the hook away
            // from the default text and the lines below.
            P->save();
            P->setFont(Canvas.Font);
            P->setPen(Canvas.FontColor);
            // Done is assigned only when the hook returns. If it throws, Done stays false and the
            // grid draws the cell text itself.
            RvGuard([&] { Done = G->OnDrawCell(ACol, ARow, R, State, *P, Canvas); });
            P->restore();
        }
        if (!Done) {
            const QString Text = Index.data(Qt::DisplayRole).toString();
            if (!Text.isEmpty()) {
                P->setFont(Canvas.Font);
                P->setPen(Canvas.FontColor);
                Qt::Alignment A = ACol < G->FAlignments.size() ? G->FAlignments[ACol] : Qt::AlignLeft;
                // The text keeps 3 pixels free on each side, so an 80 pixel cell leaves 74 for it.
                // helpEvent subtracts the same 6 pixels; change both together.
                P->drawText(R.adjusted(3, 0, -3, 0), int(A | Qt::AlignVCenter) | Qt::TextSingleLine, Text);
            }
        }
        // Lines at the right and bottom edge of the cell.
        const bool Lines = !G->FFixedLinesOnly || (State & gdFixed);
        // Lines come last, so they also appear over cells that OnDrawCell painted completely.
        if (Lines) {
            P->setPen(GridLineColor);
            // The last column gets no right line, as there is no further column to divide it from.
            if (G->FVertLines && ACol < G->ColCount() - 1)
                P->drawLine(R.topRight(), R.bottomRight());
            if (G->FHorzLines)
                P->drawLine(R.bottomLeft(), R.bottomRight());
        }
        P->restore();
    }

    // A cell text cut by its cell shows in full as a hint.
    bool helpEvent(QHelpEvent *Event, QAbstractItemView *View, const QStyleOptionViewItem &Option,
                   const QModelIndex &Index) override
    {
        if (Event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(Event, View, Option, Index);
        const unsigned State = FGrid->CellState(Index.column(), Index.row());
        // Only the font is filled in, because text is measured here and not painted. The colours
        // are invalid unless the prepare hook sets them, and that hook therefore also runs outside
        // painting.
        TGridCanvas Canvas;
        Canvas.Font = (State & gdFixed) && FGrid->FFixedFontSet ? FGrid->FFixedFont : FGrid->FTable->font();
        if (FGrid->OnPrepareCanvas)
            RvGuard([&] { FGrid->OnPrepareCanvas(Index.column(), Index.row(), State, Canvas); });
        // A cell drawn by its owner: the owner words its hint.
        if (FGrid->OnCellHint) {
            QString Hint;
            RvGuard([&] { Hint = FGrid->OnCellHint(Index.column(), Index.row(), Option.rect, Canvas); });
            // With OnCellHint set, an empty answer means no hint at all: neither the cell's own
            // hint nor its cut text is tried afterwards.
            if (Hint.isEmpty()) {
                QToolTip::hideText();
                Event->ignore();
            } else {
                QToolTip::showText(Event->globalPos(), Hint, View->viewport(), Option.rect);
            }
            return true;
        }
        // A cell with a hint of its own (SetCellHint) shows that hint.
        if (!Index.data(Qt::ToolTipRole).toString().isEmpty())
            return QStyledItemDelegate::helpEvent(Event, View, Option, Index);
        const QString Text = Index.data(Qt::DisplayRole).toString();
        const int Room = Option.rect.width() - 6;   // the text's inset on both sides
        // Measured with the prepared font, since a hook that makes a cell bold also widens its
        // text. In an 80 pixel cell, text of 74 pixels gets no hint and text of 75 does.
        if (Text.isEmpty() || QFontMetrics(Canvas.Font).horizontalAdvance(Text) <= Room) {
            QToolTip::hideText();
            Event->ignore();
            return true;
        }
        QToolTip::showText(Event->globalPos(), Text, View->viewport(), Option.rect);
        return true;
    }

private:
    TRvStringGrid *FGrid;
};

// ---------------------------------------------------------------- table

class TRvGridTable : public QTableWidget {
public:
    explicit TRvGridTable(TRvStringGrid *Grid) : QTableWidget(Grid), FGrid(Grid) {}

protected:
    // Qt works out the target of a navigation key and this only vetoes it. Returning the current
    // index means no move. An accepted target is made current by the view, which reaches
    // OnSelection through the currentChanged connection.
    QModelIndex moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) override
    {
        const QModelIndex Cur = currentIndex();
        QModelIndex Next = QTableWidget::moveCursor(Action, Modifiers);
        if (!Next.isValid() || Next == Cur)
            return Cur;
        if (!FGrid->CanSelect(Next.column(), Next.row())) {
            // Up from the first item row: stay; elsewhere try the first item row.
            if (!Cur.isValid() && FGrid->CanSelect(0, FGrid->FixedRows()))
                return model()->index(FGrid->FixedRows(), 0);
            return Cur;
        }
        return Next;
    }

    // Offers character keys and Enter to OnKeyPress first, then lets the table handle what is
    // left. The letter a arrives as 97; arrow keys carry no text and Escape is character 27, below
    // 32, so neither reaches the hook.
    void keyPressEvent(QKeyEvent *Event) override
    {
        int Key = 0;
        if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)
            Key = 13;
        else if (!Event->text().isEmpty() && Event->text().at(0).unicode() >= 32)
            Key = Event->text().at(0).unicode();
        if (Key != 0 && FGrid->OnKeyPress) {
            RvGuard([&] { FGrid->OnKeyPress(Key); });
            // The handler receives Key by reference and sets it to 0 to swallow the key. Any other
            // change is not passed on, as the table still gets the original event.
            if (Key == 0 || Key == 13) {   // eaten by the handler, or Enter handled
                Event->accept();
                return;
            }
        }
        // Reached only when no OnKeyPress is set. Ignoring the event lets Enter travel on to the
        // parent widget, for example to a dialog's default button.
        if (Key == 13) {
            Event->ignore();
            return;
        }
        QTableWidget::keyPressEvent(Event);
    }

    void keyboardSearch(const QString &) override {}   // typing does not jump to rows

    void mousePressEvent(QMouseEvent *Event) override { Press(Event); }
    void mouseDoubleClickEvent(QMouseEvent *Event) override { Press(Event); }

    void mouseMoveEvent(QMouseEvent *Event) override
    {
        // Dragging with a button down does not move the current cell.
        if (Event->buttons() == Qt::NoButton)
            QTableWidget::mouseMoveEvent(Event);
        if (FGrid->OnMouseMove) {
            // Events arrive in viewport coordinates. The hooks get the grid's own, which is what
            // MouseToCell expects.
            const QPoint G = viewport()->mapTo(FGrid, Event->position().toPoint());
            RvGuard([&] { FGrid->OnMouseMove(Event->buttons(), Event->modifiers(), G.x(), G.y()); });
        }
    }

    void mouseReleaseEvent(QMouseEvent *Event) override
    {
        Event->accept();
        if (FGrid->OnMouseUp) {
            const QPoint G = viewport()->mapTo(FGrid, Event->position().toPoint());
            RvGuard([&] { FGrid->OnMouseUp(Event->button(), Event->modifiers(), G.x(), G.y()); });
        }
    }

    void focusInEvent(QFocusEvent *Event) override
    {
        QAbstractScrollArea::focusInEvent(Event);   // the current cell stays where it is
        viewport()->update();
    }

    void focusOutEvent(QFocusEvent *Event) override
    {
        QAbstractScrollArea::focusOutEvent(Event);
        viewport()->update();
    }

private:
    // Replaces Qt's press handling entirely, so focus and the current cell are set by hand. Every
    // mouse button moves the current cell, and a double click acts as another press.
    void Press(QMouseEvent *Event)
    {
        Event->accept();
        if (focusPolicy() != Qt::NoFocus)
            setFocus(Qt::MouseFocusReason);
        const QModelIndex I = indexAt(Event->position().toPoint());
        // MoveCurrent does not ask, so the CanSelect test has to come first; it keeps the heading
        // row and cells refused by OnSelectCell from becoming current.
        if (I.isValid() && FGrid->CanSelect(I.column(), I.row()))
            FGrid->MoveCurrent(I.column(), I.row());
    }

    TRvStringGrid *FGrid;
};

// ---------------------------------------------------------------- grid

TRvStringGrid::TRvStringGrid(QWidget *Parent) : QWidget(Parent)
{
    auto *T = new TRvGridTable(this);
    FTable = T;
    T->horizontalHeader()->hide();
    T->verticalHeader()->hide();
    // The minimum is lowered so that SetDefaultRowHeight can go below the style's own smallest
    // section size.
    T->verticalHeader()->setMinimumSectionSize(1);
    T->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    T->verticalHeader()->setDefaultSectionSize(24);
    T->horizontalHeader()->setMinimumSectionSize(1);
    T->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Qt's grid is off because the delegate draws the lines, under the control of SetGridLines.
    T->setShowGrid(false);
    T->setWordWrap(false);
    T->setEditTriggers(QAbstractItemView::NoEditTriggers);
    T->setSelectionMode(QAbstractItemView::SingleSelection);
    T->setSelectionBehavior(QAbstractItemView::SelectItems);
    T->setTabKeyNavigation(false);
    T->setDragEnabled(false);
    T->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    T->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    T->setFrameShape(QFrame::StyledPanel);
    T->setItemDelegate(new TRvGridDelegate(this));
    // Without tracking, moves arrive only while a button is held, and OnMouseMove could not follow
    // a hovering pointer.
    T->viewport()->setMouseTracking(true);
    T->setMouseTracking(true);
    T->setGeometry(rect());
    // Focus given to the grid goes to the inner table, which is the widget that handles the keys.
    setFocusProxy(T);
    setFocusPolicy(Qt::StrongFocus);
    // Keyboard, mouse and program moves all change this selection model, so CurrentMoved is the
    // one place that decides whether OnSelection fires.
    connect(T->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &, const QModelIndex &) { CurrentMoved(); });
}

int TRvStringGrid::ColCount() const { return FTable->columnCount(); }

void TRvStringGrid::SetColCount(int N)
{
    N = qMax(0, N);
    const int OldCol = Col();
    // Removing columns can make Qt move the current cell by itself. Muting hides those interim
    // moves, and the MoveCurrent at the end reports the final position at most once.
    ++FMuteSelection;
    FTable->setColumnCount(N);
    // The list only grows, so a column that is removed and added again keeps its alignment.
    while (FAlignments.size() < N)
        FAlignments.append(Qt::AlignLeft);
    ScheduleBlankItems();
    --FMuteSelection;
    // With column 4 current, shrinking to 3 columns gives column 2. With no current column, OldCol
    // is -1 and column 0 is taken.
    int C = OldCol < N ? OldCol : N - 1;
    if (C < 0 && N > 0)
        C = 0;
    MoveCurrent(C, Row());
}

int TRvStringGrid::RowCount() const { return FTable->rowCount(); }

void TRvStringGrid::SetRowCount(int N)
{
    N = qMax(0, N);
    const int OldRow = Row();
    const int OldCol = Col();
    ++FMuteSelection;
    FTable->setRowCount(N);
    ScheduleBlankItems();
    --FMuteSelection;
    // The current row stays where it still fits, else it moves to the last
    // row; a grid that had no rows starts at its first item row.
    int R = OldRow;
    // With one fixed row and row 7 current, N = 5 gives row 4. A grid without a current row has R
    // = -1 and starts at row 1.
    if (R < FFixedRows || R >= N)
        R = R >= N ? N - 1 : FFixedRows;
    // Catches the case where only the heading is left: N = 1 gave R = 0, which is below
    // FFixedRows, so there is no current cell.
    if (R < FFixedRows || R >= N)
        R = -1;
    int C = OldCol >= 0 && OldCol < ColCount() ? OldCol : (ColCount() > 0 ? 0 : -1);
    if (R < 0)
        C = -1;
    MoveCurrent(C, R);
}

int TRvStringGrid::FixedRows() const { return FFixedRows; }

// Moves the current cell off row 0 when that becomes the heading. If rows and columns already
// exist, this can fire OnSelection a second time, first for row 0 and then for row 1; setting the
// fixed row before the rows avoids that.
void TRvStringGrid::SetFixedRows(int N)
{
    FFixedRows = qBound(0, N, 1);
    if (Row() >= 0 && Row() < FFixedRows)
        MoveCurrent(qMax(Col(), 0), RowCount() > FFixedRows ? FFixedRows : -1);
    FTable->viewport()->update();
}

int TRvStringGrid::DefaultRowHeight() const { return FTable->verticalHeader()->defaultSectionSize(); }

void TRvStringGrid::SetDefaultRowHeight(int H)
{
    H = qMax(1, H);
    QHeaderView *V = FTable->verticalHeader();
    V->setDefaultSectionSize(H);
    for (int R = 0; R < V->count(); ++R)
        V->resizeSection(R, H);
}

// Reading is lenient: a cell without an item, or outside the grid, gives an empty string, while
// the setters raise through ItemAt. Qt takes row before column, the reverse of this class.
QString TRvStringGrid::Cells(int Col, int Row) const
{
    const QTableWidgetItem *I = FTable->item(Row, Col);
    return I ? I->text() : QString();
}

// Text is used only for a new item; an existing one is returned unchanged, which is why SetCells
// compares and sets the text afterwards.
QTableWidgetItem *TRvStringGrid::ItemAt(int Col, int Row, const QString &Text)
{
    if (Col < 0 || Col >= ColCount() || Row < 0 || Row >= RowCount())
        throw ERvError(QStringLiteral("Index Out of range Cell[Col=%1 Row=%2]").arg(Col).arg(Row));
    QTableWidgetItem *I = FTable->item(Row, Col);
    if (!I) {
        I = new QTableWidgetItem(Text);
        UpdateCellFlags(I);
        // The table owns the item from here on. Its flags were set before, while no model was
        // attached that would signal the change.
        FTable->setItem(Row, Col, I);
    }
    return I;
}

void TRvStringGrid::ScheduleBlankItems()
{
    // Once the pages have filled the new cells, on the next turn of the
    // message loop, so that filling a long list costs no extra items.
    if (FBlankItemsPending)
        return;
    // Several count changes in one go share a single pass; the sizes are read when the timer
    // fires, so the pass covers the final grid.
    FBlankItemsPending = true;
    // Passing this as the context drops the call if the grid is destroyed before the timer fires.
    QTimer::singleShot(0, this, [this] {
        FBlankItemsPending = false;
        // Cells without an item would count as selectable ones.
        const int Rows = RowCount(), Cols = ColCount();
        for (int R = 0; R < Rows; ++R)
            for (int C = 0; C < Cols; ++C)
                if (!FTable->item(R, C))
                    ItemAt(C, R, QString());
    });
}

void TRvStringGrid::SetCells(int Col, int Row, const QString &Text)
{
    QTableWidgetItem *I = ItemAt(Col, Row, Text);
    if (I->text() != Text)
        I->setText(Text);
    UpdateCellFlags(I);
}

void TRvStringGrid::SetCellName(int Col, int Row, const QString &Name)
{
    QTableWidgetItem *I = ItemAt(Col, Row, QString());
    // An empty name stores an invalid value, which removes the override, so that the cell's text
    // speaks for it again.
    I->setData(Qt::AccessibleTextRole, Name.isEmpty() ? QVariant() : QVariant(Name));
    UpdateCellFlags(I);
}

void TRvStringGrid::SetCellHint(int Col, int Row, const QString &Hint)
{
    // No flag update here: a hint alone does not make a cell count as holding something.
    ItemAt(Col, Row, QString())->setToolTip(Hint);
}

void TRvStringGrid::SetAccessibleName(const QString &Name)
{
    setAccessibleName(Name);
    FTable->setAccessibleName(Name);
}

QVariant TRvStringGrid::Objects(int Col, int Row) const
{
    const QTableWidgetItem *I = FTable->item(Row, Col);
    return I ? I->data(ObjectRole) : QVariant();
}

// Stores only the variant. For an object pointer the grid neither owns nor deletes the object, so
// it must outlive its use through Objects and ObjectAs.
void TRvStringGrid::SetObjects(int Col, int Row, const QVariant &Value)
{
    QTableWidgetItem *I = ItemAt(Col, Row, QString());
    I->setData(ObjectRole, Value);
    UpdateCellFlags(I);
}

int TRvStringGrid::Col() const
{
    const QModelIndex I = FTable->currentIndex();
    return I.isValid() ? I.column() : -1;
}

int TRvStringGrid::Row() const
{
    const QModelIndex I = FTable->currentIndex();
    return I.isValid() ? I.row() : -1;
}

void TRvStringGrid::SetCol(int C)
{
    if (C == Col())
        return;
    // With no current row, the first item row is used, so setting a column alone can create a
    // current cell.
    const int R = Row() >= 0 ? Row() : FFixedRows;
    if (CanSelect(C, R))
        MoveCurrent(C, R);
}

// A refused or out-of-range row leaves the current cell alone without an error, so callers that
// depend on the move should read Row() afterwards. SetRow(-1) cannot clear the current cell.
void TRvStringGrid::SetRow(int R)
{
    if (R == Row())
        return;
    const int C = Col() >= 0 ? Col() : 0;
    if (CanSelect(C, R))
        MoveCurrent(C, R);
}

// The range is checked first, so OnSelectCell is asked only about existing item cells. Ok starts
// as true: a hook that leaves it alone permits the cell. Being asked does not mean a move follows.
bool TRvStringGrid::CanSelect(int Col, int Row) const
{
    if (Col < 0 || Col >= ColCount() || Row < FFixedRows || Row >= RowCount())
        return false;
    bool Ok = true;
    if (OnSelectCell)
        RvGuard([&] { OnSelectCell(Col, Row, Ok); });
    return Ok;
}

void TRvStringGrid::MoveCurrent(int C, int R)
{
    // A negative column or row leaves the index invalid, which clears the current cell.
    QModelIndex I;
    if (C >= 0 && R >= 0)
        I = FTable->model()->index(R, C);
    if (I == FTable->currentIndex()) {
        // Qt may already have moved to this cell while notifications were muted, and no further
        // currentChanged would come. Calling CurrentMoved directly delivers the report that was
        // held back.
        CurrentMoved();
        return;
    }
    FTable->selectionModel()->setCurrentIndex(
        I, FRowSelect ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                      : QItemSelectionModel::ClearAndSelect);
    if (I.isValid())
        FTable->scrollTo(I);
}

void TRvStringGrid::CurrentMoved()
{
    FTable->viewport()->update();
    const int C = Col(), R = Row();
    // The last position is not updated while muted, so the later comparison is made against the
    // last position recorded, not an interim one.
    if (FMuteSelection > 0 || (C == FLastCol && R == FLastRow))
        return;
    // Recorded before the hook runs, so a nested move inside it compares with the new position. It
    // is also recorded when there is no current cell: after emptying and refilling a list, its
    // first row is reported again even if it was current before.
    FLastCol = C;
    FLastRow = R;
    if (R >= 0 && OnSelection)
        RvGuard([&] { OnSelection(C, R); });
}

void TRvStringGrid::MouseToCell(const QPoint &P, int &ACol, int &ARow) const
{
    const QPoint V = FTable->viewport()->mapFrom(this, P);
    // Points on the frame or a scroll bar lie outside the viewport and give -1, -1 instead of a
    // cell hidden beneath.
    const QModelIndex I = FTable->viewport()->rect().contains(V) ? FTable->indexAt(V) : QModelIndex();
    ACol = I.isValid() ? I.column() : -1;
    ARow = I.isValid() ? I.row() : -1;
}

QRect TRvStringGrid::CellRect(int Col, int Row) const
{
    const QRect R = FTable->visualRect(FTable->model()->index(Row, Col));
    // The reverse of the mapping in MouseToCell: viewport coordinates back to the grid's own,
    // scrolling included.
    return R.translated(FTable->viewport()->mapTo(this, QPoint(0, 0)));
}

void TRvStringGrid::SetAutoFillColumns(bool On)
{
    FTable->horizontalHeader()->setSectionResizeMode(On ? QHeaderView::Stretch : QHeaderView::Interactive);
}

void TRvStringGrid::SetColWidth(int Col, int W)
{
    // Widths hold only after SetAutoFillColumns(false); in stretch mode the header computes them
    // itself.
    FTable->horizontalHeader()->resizeSection(Col, W);
}

void TRvStringGrid::SetBorder(bool On)
{
    FTable->setFrameShape(On ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TRvStringGrid::SetColAlignment(int Col, Qt::Alignment A)
{
    while (FAlignments.size() <= Col)
        FAlignments.append(Qt::AlignLeft);
    // Vertical flags are dropped because the delegate always adds vertical centring.
    FAlignments[Col] = A & Qt::AlignHorizontal_Mask;
    FTable->viewport()->update();
}

void TRvStringGrid::SetGridLines(bool Horizontal, bool Vertical, bool FixedOnly)
{
    FHorzLines = Horizontal;
    FVertLines = Vertical;
    FFixedLinesOnly = FixedOnly;
    FTable->viewport()->update();
}

void TRvStringGrid::SetRowSelect(bool On)
{
    FRowSelect = On;
    FTable->setSelectionBehavior(On ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // Painting follows FRowSelect through CellState, so the highlight changes at once, before the
    // next move updates Qt's own selection.
    FTable->viewport()->update();
}

void TRvStringGrid::SetCellColors(const QColor &Cells, const QColor &Fixed, const QColor &FixedFont)
{
    FCellColor = Cells;
    FFixedColor = Fixed;
    FFixedFontColor = FixedFont;
    QPalette P = FTable->palette();
    // The base colour fills the area beyond the last row and column, which the delegate never
    // paints.
    P.setColor(QPalette::Base, Cells);
    FTable->setPalette(P);
    FTable->viewport()->update();
}

void TRvStringGrid::SetFont(const QFont &F)
{
    setFont(F);
    // Cells are drawn with the table's font, so setting the grid's alone would not be enough.
    FTable->setFont(F);
    FTable->viewport()->update();
}

void TRvStringGrid::SetFixedFont(const QFont &F)
{
    FFixedFont = F;
    // Until this is set, the heading uses the table's font and follows SetFont; afterwards it no
    // longer does.
    FFixedFontSet = true;
    FTable->viewport()->update();
}

void TRvStringGrid::SetTabMovesCells(bool On) { FTable->setTabKeyNavigation(On); }

void TRvStringGrid::SetCursorShape(Qt::CursorShape S)
{
    if (FTable->viewport()->cursor().shape() != S)
        FTable->viewport()->setCursor(S);
}

void TRvStringGrid::Repaint() { FTable->viewport()->update(); }

QWidget *TRvStringGrid::Viewport() const { return FTable->viewport(); }

unsigned TRvStringGrid::CellState(int Col, int Row) const
{
    unsigned S = 0;
    // A heading cell reports gdFixed alone, never combined with selected or focused.
    if (Row < FFixedRows)
        return gdFixed;
    const int CC = this->Col(), CR = this->Row();
    // With row selection and the current cell at column 2, row 3, the cell at column 0, row 3
    // gives gdSelected (1), and the current cell gives gdSelected with gdFocused (3).
    if (Row == CR && (FRowSelect || Col == CC))
        S |= gdSelected;
    if (Row == CR && Col == CC)
        S |= gdFocused;
    return S;
}

void TRvStringGrid::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    // No layout manages the table, so it is sized by hand, and before OnResize, so that the hook
    // sees the new cell geometry.
    FTable->setGeometry(rect());
    if (OnResize)
        RvGuard(OnResize);
}
