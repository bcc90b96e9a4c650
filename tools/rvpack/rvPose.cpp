#include "rvPose.h"

#include "rvArt.h"

// Placeholder until the pose renderer lands: the front "muscles worked" view.
struct TRvPoseLibrary {};

void RvFreePoses(TRvPoseLibrary *Poses) { delete Poses; }

TRvPoseLibraryPtr RvLoadPoses(const QString &) { return TRvPoseLibraryPtr(new TRvPoseLibrary); }

QImage RvDrawMovement(const TRvPoseLibrary &, const TRvFigure &Figure, const TRvMovement &Movement,
                      int Scale)
{
    const QImage Img = RvRenderWorked(Figure, false, Movement.Primary, Movement.Secondary);
    return Scale == 1 ? Img : Img.scaled(Img.size() * Scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
