#pragma once
// Pictures drawn from our own vector sources: the front and back figure with
// regions for the muscles and their parts, the "muscles worked" maps, the body-map
// pictures with their leader lines and the small pictures of the pages.
//
// The figure lives in <SourceDir>/art/figure.json; the format is described in
// data/art/README.md.
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSet>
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

// The muscles whose regions light up for the given muscles: each muscle's
// own regions and those of its parts (sub-muscles, at any depth); a muscle
// with neither falls back to its nearest ancestor that has some. ParentOf
// gives every muscle's parent, 0 for a top-level one.
QSet<int> RvLitMuscles(const TRvFigure &Figure, const QList<int> &Muscles, const QHash<int, int> &ParentOf);

// Every muscle that has a region in either view.
QSet<int> RvRegionMuscles(const TRvFigure &Figure);

// The "muscles worked" map of an exercise, (200 * Scale) pixels square: the
// front and the back view side by side, filling the height. Regions lit by
// Primary are drawn strong, those lit by Secondary alone light. The picture
// has a palette of at most 256 colours.
QImage RvRenderMuscleMap(const TRvFigure &Figure, const QList<int> &Primary, const QList<int> &Secondary,
                         const QHash<int, int> &ParentOf, int Scale);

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

// Layout of the muscle map at 1x: where the axis x = 100 of each view lies,
// where design y = 0 lies, and the scale from design units to pixels.
inline constexpr double RvMapFrontAxisX = 63;
inline constexpr double RvMapBackAxisX = 137;
inline constexpr double RvMapTop = -0.5;
inline constexpr double RvMapScale = 0.5;
// Maps the design space of a view onto the muscle map at the given scale.
QTransform RvMuscleMapTransform(bool Back, int Scale);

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
