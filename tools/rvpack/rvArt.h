#pragma once
// Pictures drawn from our own vector sources: the front and back figure with
// one region per body-map muscle, the "muscles worked" diagrams, the body-map
// pictures with their leader lines and the small pictures of the pages.
#include <QImage>
#include <QList>
#include <QString>
#include <memory>

class TRvFigure;

void RvFreeFigure(TRvFigure *Figure);
struct TRvFigureDeleter { void operator()(TRvFigure *F) const { RvFreeFigure(F); } };
using TRvFigurePtr = std::unique_ptr<TRvFigure, TRvFigureDeleter>;

// Reads the figure from SourceDir (the catalogue source folder); ERvError on failure.
TRvFigurePtr RvLoadFigure(const QString &SourceDir);

// A 200 by 200 "muscles worked" picture of the front (Back false) or back view.
// Regions whose muscle id is in Primary are drawn strong, in Secondary light.
QImage RvRenderWorked(const TRvFigure &Figure, bool Back, const QList<int> &Primary,
                      const QList<int> &Secondary);

// Writes the pictures the window needs as PNG files into OutDir.
void RvWriteUiArt(const TRvFigure &Figure, const QString &OutDir);
