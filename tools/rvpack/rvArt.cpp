/*
 * Hands out an empty figure and plain white 200 by 200 pictures; folder, view and muscle lists do
 * not change the result.
 */
#include "rvArt.h"
#include "rvErrors.h"

class TRvFigure {};

TRvFigurePtr RvLoadFigure(const QString &)
{
    return TRvFigurePtr(new TRvFigure);
}
void RvFreeFigure(TRvFigure *Figure) { delete Figure; }
QImage RvRenderWorked(const TRvFigure &, bool, const QList<int> &, const QList<int> &)
{
    QImage Img(200, 200, QImage::Format_ARGB32);
    Img.fill(Qt::white);
    return Img;
}
void RvWriteUiArt(const TRvFigure &, const QString &) {}
