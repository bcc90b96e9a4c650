/*
 * Lays widgets out in wrapping lines of one fixed height. DoLayout holds the placement rules:
 * setGeometry runs it to move the items, heightForWidth runs it only to measure, so the height
 * promised for a width matches what is later placed. Items are owned from addItem until takeAt
 * hands them out or the destructor deletes them.
 */
#include "rvFlowLayout.h"

#include <QWidget>

TRvFlowLayout::TRvFlowLayout(QWidget *Parent, int LineHeight)
    : QLayout(Parent), FLineHeight(LineHeight)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

TRvFlowLayout::~TRvFlowLayout()
{
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem *Item = takeAt(0))
        delete Item;
}

void TRvFlowLayout::addItem(QLayoutItem *Item) { FItems.append(Item); }
int TRvFlowLayout::count() const { return int(FItems.size()); }
QLayoutItem *TRvFlowLayout::itemAt(int Index) const
{
    return Index >= 0 && Index < FItems.size() ? FItems[Index] : nullptr;
}
QLayoutItem *TRvFlowLayout::takeAt(int Index)
{
    return Index >= 0 && Index < FItems.size() ? FItems.takeAt(Index) : nullptr;
}
Qt::Orientations TRvFlowLayout::expandingDirections() const { return {}; }
bool TRvFlowLayout::hasHeightForWidth() const { return true; }

int TRvFlowLayout::heightForWidth(int Width) const
{
    // The height of 0 does no harm, since DoLayout reads only the position and width of the
    // rectangle.
    return DoLayout(QRect(0, 0, Width, 0), false);
}

QSize TRvFlowLayout::minimumSize() const
{
    const QMargins M = contentsMargins();
    return QSize(M.left() + M.right() + 1, M.top() + M.bottom() + FLineHeight);
}

QSize TRvFlowLayout::sizeHint() const
{
    // One line holding everything.
    const QMargins M = contentsMargins();
    int W = 0;
    for (QLayoutItem *Item : FItems)
        if (!Item->isEmpty())
            W += Item->sizeHint().width() + spacing();
    return QSize(M.left() + M.right() + W, M.top() + M.bottom() + FLineHeight);
}

void TRvFlowLayout::setGeometry(const QRect &Rect)
{
    QLayout::setGeometry(Rect);
    DoLayout(Rect, true);
}

// With a line height of 20, an area 100 wide and no gap, widths 60 and 50 give 60 + 50 > 100, so
// the second item starts at Y 20 and the result is 40. An empty layout still takes one line.
int TRvFlowLayout::DoLayout(const QRect &Rect, bool Apply) const
{
    const QRect Area = Rect.marginsRemoved(contentsMargins());
    const int Gap = qMax(0, spacing());
    int X = Area.x();
    int Y = Area.y();
    bool LineUsed = false;
    for (QLayoutItem *Item : FItems) {
        if (Item->isEmpty())
            continue;
        const QSize Hint = Item->sizeHint();
        // A collapsed item (one pixel or less) takes no room: it never opens
        // a line of its own and leaves the place of the next item alone.
        if (Hint.width() <= 1) {
            if (Apply)
                Item->setGeometry(QRect(X, Y, qMax(0, Hint.width()), qMin(Hint.height(), FLineHeight)));
            continue;
        }
        // Wrap before an item that does not fit, unless it starts the line.
        if (LineUsed && X + Hint.width() > Area.x() + Area.width()) {
            X = Area.x();
            Y += FLineHeight;
        }
        if (Apply) {
            // A lower item is centred in its line: height 12 in a line of 20 starts 4 down. A
            // taller one is cut to the line height.
            const int H = qMin(Hint.height(), FLineHeight);
            Item->setGeometry(QRect(X, Y + (FLineHeight - H) / 2, Hint.width(), H));
        }
        X += Hint.width() + Gap;
        LineUsed = true;
    }
    const QMargins M = contentsMargins();
    return Y + FLineHeight - Area.y() + M.top() + M.bottom();
}
