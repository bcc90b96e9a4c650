/*
 * Turns a picture archive into one grid image: the entry names decide which exercises appear, and
 * the dictionary beside the archive only supplies captions. RvDrawSheet opens the archive, gets
 * the captions from ExerciseNames, collects the ids and then paints cell by cell; RvPackSheet
 * writes the result to disk. A picture that is absent or can't be decoded becomes a pink box,
 * while a bad scale, an archive file that can't be opened or a failed save ends in ERvError.
 */
#include "rvSheet.h"

#include "rvArchive.h"
#include "rvDmMain.h"
#include "rvErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QFontMetrics>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>

namespace {

// The exercise names of the dic.dat beside the pictures; none when there is no such file.
QMap<int, QString> ExerciseNames(const QString &PicPath)
{
    QMap<int, QString> Names;
    const QString DicPath = QFileInfo(PicPath).dir().filePath(QStringLiteral("dic.dat"));
    // The empty map is no error: Names.value(Id) then gives an empty text and the caption is the
    // id alone.
    if (!QFileInfo(DicPath).isFile())
        return Names;
    TDmMain Dm;
    Dm.SetDataPaths(DicPath);
    Dm.LoadMuscles();
    Dm.LoadExercises();
    for (const TExercise *E : std::as_const(Dm.Exercises))
        Names.insert(E->Id, E->Name);
    return Names;
}

} // namespace

QImage RvDrawSheet(const QString &PicPath, int Scale)
{
    if (Scale < 1 || Scale > 4)
        throw ERvError(QStringLiteral("The scale must be 1 to 4"));
    QFile File(PicPath);
    if (!File.open(QIODevice::ReadOnly))
        throw ERvError(QStringLiteral("Cannot open file \"%1\": %2").arg(PicPath, File.errorString()));
    TZLibReadArchive Archive(&File);
    const QMap<int, QString> Names = ExerciseNames(PicPath);

    // The exercises that have a picture, in id order.
    static const QRegularExpression Entry(QStringLiteral("^ex(\\d+)_[12]\\.png$"));
    QList<int> Ids;
    for (int I = 0; I < Archive.Count(); ++I) {
        const QRegularExpressionMatch M = Entry.match(Archive.GetEntry(I).Name);
        // Both ex7_1.png and ex7_2.png match, so without the Contains test exercise 7 would take
        // two cells. An @2x name doesn't match the pattern and so brings in no exercise by itself.
        if (M.hasMatch() && !Ids.contains(M.captured(1).toInt()))
            Ids << M.captured(1).toInt();
    }
    std::sort(Ids.begin(), Ids.end());

    // With 20 ids this gives 8 columns and (20 + 7) / 8 = 3 rows; with 3 ids, 3 columns and 1 row.
    // An archive without pictures still gives one blank cell, which keeps the divisor and the
    // image size above zero.
    const int Columns = qMax(1, qMin(RvSheetColumns, int(Ids.size())));
    const int Rows = qMax(1, int((Ids.size() + Columns - 1) / Columns));
    QImage Sheet(Columns * RvSheetCellWidth * Scale, Rows * RvSheetCellHeight * Scale, QImage::Format_RGB32);
    Sheet.fill(QColor(0xF3F4F6));
    QPainter P(&Sheet);
    P.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // Everything below is in 1x units, the font size included; this transform alone enlarges the
    // drawing.
    P.scale(Scale, Scale);
    QFont Font = P.font();
    Font.setPixelSize(12);
    P.setFont(Font);
    const QFontMetrics Metrics(Font);

    for (qsizetype N = 0; N < Ids.size(); ++N) {
        const int Id = Ids.at(N);
        // The 6 is half of the 12 spare pixels, which centres the two 200-wide pictures. With 8
        // columns, N = 10 lands in column 2 of row 1: X = 2 * 412 + 6 = 830, Y = 226.
        const int X = int(N % Columns) * RvSheetCellWidth + 6;
        const int Y = int(N / Columns) * RvSheetCellHeight;
        const QString Caption = QStringLiteral("%1  %2").arg(Id).arg(Names.value(Id));
        P.setPen(QColor(0x1F2430));
        P.drawText(QRectF(X, Y, RvSheetCellWidth - 12, RvSheetCaption), Qt::AlignLeft | Qt::AlignVCenter,
                   Metrics.elidedText(Caption, Qt::ElideRight, RvSheetCellWidth - 12));
        for (int Pic = 1; Pic <= 2; ++Pic) {
            const QRectF Box(X + (Pic - 1) * 200, Y + RvSheetCaption, 200, 200);
            const QString Plain = QStringLiteral("ex%1_%2.png").arg(Id).arg(Pic);
            const QString Double = QStringLiteral("ex%1_%2@2x.png").arg(Id).arg(Pic);
            QImage Img;
            const int At = Scale > 1 && Archive.IndexOf(Double) >= 0 ? Archive.IndexOf(Double)
                                                                     : Archive.IndexOf(Plain);
            // Without an entry, or when decoding fails, Img stays null, so the one test below
            // covers both cases.
            if (At >= 0)
                Img.loadFromData(Archive.ExtractBytes(At), "PNG");
            if (Img.isNull()) {
                P.fillRect(Box, QColor(0xFFE0E0));   // missing or broken: plain to see
            } else {
                // The picture is fitted to the box whatever its own size; at Scale 2 the box
                // covers 400 device pixels.
                P.drawImage(Box, Img);
            }
            // A pen of width 0 is cosmetic: the frame stays one device pixel wide at each scale.
            P.setPen(QPen(QColor(0xC4C8D0), 0));
            P.setBrush(Qt::NoBrush);
            P.drawRect(Box);
        }
    }
    P.end();
    return Sheet;
}

void RvPackSheet(const QString &PicPath, const QString &OutPath, int Scale)
{
    const QImage Sheet = RvDrawSheet(PicPath, Scale);
    if (!Sheet.save(OutPath, "PNG"))
        throw ERvError(QStringLiteral("Cannot write file \"%1\"").arg(OutPath));
}
