#pragma once
// Pictures drawn from our own vector sources: the front and back figure with
// one region per body-map muscle, the "muscles worked" diagrams, the body-map
// pictures with their leader lines and the small pictures of the pages.
//
// The figure lives in <SourceDir>/art/figure.json; the format is described in
// data/art/README.md.
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTransform>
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

// Writes the pictures the window needs as PNG files into OutDir; those of
// RvRawUiPictures also as raw pictures (<name>.argb, <name>@2x.argb).
void RvWriteUiArt(const TRvFigure &Figure, const QString &OutDir);

// The pictures the window shows as soon as it opens (the toolbar's Back
// glyphs, the window icon): the program reads them without image plugins.
QStringList RvRawUiPictures();

// ---- Details for callers and tests -------------------------------------

// Size of the design space of each view (x to the right, y down).
inline constexpr int RvDesignWidth = 200;
inline constexpr int RvDesignHeight = 400;

// Body-map rows: row r's centre is at y = 19 + 36 * r in both body-map pictures.
inline constexpr int RvBodyMapFrontRows = 10;
inline constexpr int RvBodyMapBackRows = 11;
inline constexpr int RvBodyMapRowY(int Row) { return 19 + 36 * Row; }
// Muscle of each body-map row (the front table has no entry for row 10).
extern const int RvFrontMuscleIds[RvBodyMapFrontRows];
extern const int RvBackMuscleIds[RvBodyMapBackRows];

// Sizes of the body-map pictures at 1x.
inline constexpr int RvBodyFrontWidth = 179;
inline constexpr int RvBodyBackWidth = 149;
inline constexpr int RvBodyMapHeight = 400;

// Colours of the "muscles worked" pictures.
inline constexpr unsigned RvWorkedPrimaryRgb = 0xC62828;
inline constexpr unsigned RvWorkedSecondaryRgb = 0xF4A078;
inline constexpr unsigned RvWorkedNeutralRgb = 0xE3E5E9;
// Colour of the body-map leader lines.
inline constexpr unsigned RvLeaderRgb = 0x2456C8;

// Maps the design space of a view onto the 200 by 200 "muscles worked" picture.
QTransform RvWorkedTransform();

// Start of the leader line of a body-map row, in design space; false when the
// view has no line for the row.
bool RvLeaderStart(const TRvFigure &Figure, bool Back, int Row, QPointF &From);

// The names (without extension) of the window's pictures that RvWriteUiArt
// writes as <name>.png and <name>@2x.png, with their sizes at 1x.
struct TRvUiPicture {
    const char *Name;
    int Width;
    int Height;
};
QList<TRvUiPicture> RvUiPictures();
