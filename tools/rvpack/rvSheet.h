#pragma once
// The contact sheet: every exercise's two pictures with its id and name in
// one grid, so that an author can look over the whole catalogue at once.
#include <QImage>
#include <QString>

class QIODevice;

// Draws the sheet of the pictures in PicPath (pic.dat). Names come from the
// dic.dat beside it when there is one. At Scale 2 the sheet is drawn at twice
// the size from the pictures' @2x entries (a plain entry is enlarged when its
// twin is missing). ERvError when the archive cannot be read.
QImage RvDrawSheet(const QString &PicPath, int Scale);

// Writes the sheet as a PNG file.
void RvPackSheet(const QString &PicPath, const QString &OutPath, int Scale);

// Cells of the sheet at 1x: each holds a caption and the two pictures.
inline constexpr int RvSheetColumns = 8;
inline constexpr int RvSheetCaption = 18;
inline constexpr int RvSheetCellWidth = 2 * 200 + 12;
inline constexpr int RvSheetCellHeight = RvSheetCaption + 200 + 8;
