#pragma once
// Movement pictures: a posed figure at the start (ghosted) and at the end
// (solid) of an exercise, with the load's path and the worked muscles tinted.
// Patterns, key frames and props live in <SourceDir>/art/poses.json; each
// exercise names its pattern in its own "pose".
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

class TRvFigure;
struct TRvPoseLibrary;

void RvFreePoses(TRvPoseLibrary *Poses);
struct TRvPoseLibraryDeleter { void operator()(TRvPoseLibrary *P) const { RvFreePoses(P); } };
using TRvPoseLibraryPtr = std::unique_ptr<TRvPoseLibrary, TRvPoseLibraryDeleter>;

// Reads art/poses.json from SourceDir; ERvError naming the file on failure.
TRvPoseLibraryPtr RvLoadPoses(const QString &SourceDir);

// What one exercise's movement picture needs.
struct TRvMovement {
    QJsonObject Pose;          // the exercise's "pose" (pattern, props, parameters)
    QList<int> Primary;        // target muscles as linked, primary ones
    QList<int> Secondary;      // the other target muscles
    QHash<int, int> ParentOf;  // every muscle's parent id, 0 for a top-level muscle
};

// The movement picture, (200 * Scale) pixels square.
QImage RvDrawMovement(const TRvPoseLibrary &Poses, const TRvFigure &Figure,
                      const TRvMovement &Movement, int Scale);
