#pragma once
// The pose library as read from art/poses.json: body segments, their
// outlines and muscle regions, and the patterns with their key frames. Shared
// by the files of the movement-picture engine; callers use rvPose.h.
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

namespace RvPose {

// Body segments. Limb 1 is the near limb in a side view and the one on the
// right of the picture in a front view; limb 2 the far or left one.
enum ESeg {
    STorso, SHead,
    SArm1, SFore1, SHand1, SArm2, SFore2, SHand2,
    SThigh1, SShin1, SFoot1, SThigh2, SShin2, SFoot2,
    SCount
};
const char *const SegNames[SCount] = {"torso", "head", "arm", "forearm", "hand", "arm2", "forearm2",
                                      "hand2", "thigh", "shin", "foot", "thigh2", "shin2", "foot2"};
// The kind of each segment: which length, outline and regions it uses.
enum EKind { KTorso, KHead, KArm, KFore, KHand, KThigh, KShin, KFoot, KCount };
const char *const KindNames[KCount] = {"torso", "head", "arm", "forearm", "hand", "thigh", "shin", "foot"};
const EKind KindOf[SCount] = {KTorso, KHead, KArm, KFore, KHand, KArm, KFore, KHand,
                              KThigh, KShin, KFoot, KThigh, KShin, KFoot};
inline bool IsLimb2(int S) { return (S >= SArm2 && S <= SHand2) || S >= SThigh2; }

// One point of the outline of a body part: position along the segment
// (0 at its joint, 1 at the next) and half-widths to its front and back.
struct TProfilePt {
    double T, Front, Back;
};
using TProfile = QList<TProfilePt>;

// A muscle region: an oval spanning T (along) and U (across: +1 the front
// edge, -1 the back edge) on every segment of one kind.
struct TRegionDef {
    int Muscle = 0;
    EKind Kind = KTorso;
    double T0 = 0, T1 = 1, U0 = -1, U1 = 1;
    bool Pair = false;   // front view torso: also mirrored to the other side
};

struct TViewDef {
    TProfile Outline[KCount];
    QList<TRegionDef> Regions;       // side view; front view: the front surface
    QList<TRegionDef> BackRegions;   // front view only: seen from behind
};

// A point on a segment: T along, U across as for regions.
struct TSegPoint {
    int Seg = SHand1;
    double T = 0.45, U = 0;
};

// Everything a view of a pattern says; variations override parts of it.
struct TBlock {
    QHash<QString, double> Start, End;   // segment -> angle in degrees
    QJsonObject Load, Track, Place, Tilt;
    QString Fixed = QStringLiteral("ankle");
    QJsonObject FixedOn;       // or a point on a part ({"on", "t", "u"}), where a part rolls on an edge
    QStringList Ground = {QStringLiteral("foot"), QStringLiteral("foot2")};
    QStringList Plant;         // hand or foot joints the start pose reaches to where the end pose has them
    QJsonObject Reach;         // {"start": {joint: point}, "end": {...}}: a hand or foot turned to reach a point of its own frame
    bool HasLoad = false, HasTrack = false;
    int Hands = 2;             // hands that hold the load
    bool Line = false;         // the arrow runs straight instead of following the joints
    bool Hold = false;         // a held position: one pose, no arrow
    QStringList Needs;         // supports drawn when the exercise names none
    QPointF Move;              // the end pose's shift from the start pose
    std::optional<double> Floor;   // floor below the fixed joint, when no part stands on it
    double Lift = 0;           // the tracked point's path bows this far up midway (a flight); negative dips
    int Seen = 0;              // a front view seen from the front (1) or from behind (-1); 0: by the muscles
    bool HeadOver = false;     // front view: the head drawn over the trunk (hanging in front of a bent-over chest)
};

struct TPatternView {
    TBlock Base;
    QList<QPair<QString, QJsonObject>> Vary;   // "grip:wide" -> partial block
};

struct TPattern {
    QString View;   // the default view
    QHash<QString, TPatternView> Views;
};

extern const QString PosesFile;
extern const QStringList Grips, Stances, Benches, JointNames;

[[noreturn]] void Fail(const QString &Item, const QString &What);
int SegIndex(const QString &Name);
int KindIndex(const QString &Name);
bool IsJoint(const QString &Name);
// Reads the parts of a block that O holds into B (a variation holds only some).
void ReadBlock(const QJsonObject &O, const QString &Item, const QStringList &Props, TBlock &B, bool Full);

} // namespace RvPose

struct TRvPoseLibrary {
    double Length[RvPose::KCount] = {};
    double Shoulders = 30, Hips = 16;
    RvPose::TViewDef Side, Front;
    QStringList Props;
    QHash<QString, RvPose::TPattern> Patterns;
};
