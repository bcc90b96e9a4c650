#pragma once
// A layout that places its widgets left to right in lines of a fixed height
// and wraps to the next line when a widget no longer fits (the muscle row of
// the details page).
#include <QLayout>
#include <QList>

class TRvFlowLayout : public QLayout {
public:
    explicit TRvFlowLayout(QWidget *Parent, int LineHeight);
    ~TRvFlowLayout() override;

    void addItem(QLayoutItem *Item) override;
    int count() const override;
    QLayoutItem *itemAt(int Index) const override;
    QLayoutItem *takeAt(int Index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int Width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &Rect) override;

    int LineHeight() const { return FLineHeight; }

private:
    // Places (or, with Apply false, only measures) the items in Rect; returns the height used.
    int DoLayout(const QRect &Rect, bool Apply) const;
    QList<QLayoutItem *> FItems;
    int FLineHeight;
};
