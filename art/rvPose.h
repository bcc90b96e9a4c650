#pragma once
// Movement pictures: a posed figure at the start (ghosted) and at the end
// (solid) of an exercise, with the load's path and the worked muscles tinted.
// Patterns, key frames and props live in <SourceDir>/art/poses.json; each
// exercise names its pattern in its own "pose". The format is described in
// data/art/README.md.
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>

class TRvFigure;
struct TRvPoseLibrary;

void RvFreePoses(TRvPoseLibrary *Poses);
struct TRvPoseLibraryDeleter { void operator()(TRvPoseLibrary *P) const { RvFreePoses(P); } };
using TRvPoseLibraryPtr = std::unique_ptr<TRvPoseLibrary, TRvPoseLibraryDeleter>;

// Reads and checks art/poses.json from SourceDir; ERvError naming the file
// and the item on failure.
TRvPoseLibraryPtr RvLoadPoses(const QString &SourceDir);

// What is wrong with an exercise's "pose" (pattern, props, parameters), or an
// empty text when it is sound.
QString RvPoseProblem(const TRvPoseLibrary &Poses, const QJsonObject &Pose);

// What one exercise's movement picture needs.
struct TRvMovement {
    QJsonObject Pose;          // the exercise's "pose" (pattern, props, parameters)
    QList<int> Primary;        // target muscles as linked, primary ones
    QList<int> Secondary;      // the other target muscles
    QHash<int, int> ParentOf;  // every muscle's parent id, 0 for a top-level muscle
};

// What a movement picture shows, for checks and for authors.
struct TRvMovementReport {
    int Poses = 0;               // figures drawn: the ghosted start and the solid end
    bool Back = false;           // a front-view pattern seen from behind
    QString View;                // "side" or "front"
    QStringList Props;           // props drawn, by their poses.json name
    QList<int> Strong;           // muscles tinted strong on the solid figure
    QList<int> Light;            // muscles tinted light
    QRectF Content;              // the drawing's extent in picture pixels
    double Zoom = 0;             // picture pixels (at 1x) per design unit
    QList<QPointF> Arrow;        // the arrow's line, in picture pixels (at 1x)
    // What the build's checks found wrong with the scene, each "<check>: <what>"
    // with the checks floor, support, crossing, lever and arrow.
    QStringList Faults;
};

// The movement picture, (200 * Scale) pixels square.
QImage RvDrawMovement(const TRvPoseLibrary &Poses, const TRvFigure &Figure,
                      const TRvMovement &Movement, int Scale,
                      TRvMovementReport *Report = nullptr);
