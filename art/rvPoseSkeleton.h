#pragma once
// The skeleton posed: a key frame's angles turned into segment positions, the
// joints and points on the segments, and the outlines drawn around them.
#include "rvPose.h"
#include "rvPoseModel.h"

#include <QPainterPath>
#include <QPair>

namespace RvPose {


struct TPose {
    QPointF A[SCount], B[SCount], D[SCount], F[SCount];
    double Len[SCount] = {};
};

// The resolved block of one exercise: key frames with variations and the
// bench angle applied.
struct TResolved {
    bool Front = false;
    double Angles[2][SCount] = {};
    double Len[2][SCount] = {};
    double Shrug[2] = {};
    double Neck[2] = {};   // the head slid out along the line of the trunk
    int Hands = 2;
    bool Line = false;
    bool Hold = false;
    QStringList Needs;
    QPointF Move;
    std::optional<double> Floor;
    double Lift = 0;
    int Seen = 0;
    bool HeadOver = false;
    QJsonObject Load, Track, Place;
    bool HasLoad = true;
    QString Fixed;
    QJsonObject FixedOn;   // when set, the fixed point lies on a part instead of at a joint
    QStringList Ground;
    QStringList Plant;
    QJsonObject Reach;
};

// Direction of an angle on the picture: 0 straight down, 90 forwards.
QPointF Dir(double Deg);
// The exercise's pattern with its variations and bench angle applied.
TResolved Resolve(const TRvPoseLibrary &Lib, const QJsonObject &Pose, QString &ViewName);
TPose MakePose(const TRvPoseLibrary &Lib, const double *Ang, const double *Len, double Shrug, bool Front);
void MovePose(TPose &P, QPointF By);
// Slides the head this far out along the line of the trunk (negative: in):
// a neck drawn long, the back of the head sliding along the floor.
void SlideHead(TPose &P, double Neck);
const TProfile &OutlineOf(const TRvPoseLibrary &Lib, bool Front, int S);
// Half-widths of a profile at T (front, back), clamped at the ends.
QPair<double, double> WidthAt(const TProfile &Pr, double T);
QPointF SegPoint(const TRvPoseLibrary &Lib, bool Front, const TPose &P, int S, double T, double U);
QPointF Joint(const TRvPoseLibrary &Lib, bool Front, const TPose &P, const QString &Name);
// The point that stays put between the frames: the fixed joint, or the point
// on a part that rests on an edge (the upper back on a bench's edge).
QPointF FixedPoint(const TRvPoseLibrary &Lib, bool Front, const TPose &P, const TResolved &R);
QPainterPath SmoothClosed(const QList<QPointF> &Pts);
QPainterPath SegShape(const TRvPoseLibrary &Lib, bool Front, const TPose &P, int S);
QPainterPath JointCap(const TRvPoseLibrary &Lib, bool Front, const TPose &P, int S);
QPainterPath RegionShape(const TRvPoseLibrary &Lib, bool Front, const TPose &P, int S, const TRegionDef &R, bool Mirror);

} // namespace RvPose
