/*
 * Loads a library of body poses from JSON and paints an exercise from it: the start position
 * faint, the end position solid, the worked muscles tinted, with equipment and an arrow along the
 * movement. RvLoadPoses checks the library, and RvPoseProblem checks one exercise's description
 * against it. To draw, Resolve merges a pattern with its matching variations, MakePose turns
 * angles into points, and TDrawer::Build collects shapes in a TScene, which RvDrawMovement scales,
 * sorts by layer and paints. World y runs downwards as on the screen. Build depends on its order:
 * poses, floor, figures, loads, supports, arrow.
 */
#include "rvPose.h"

#include "rvArt.h"
#include "rvErrors.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QtMath>

#include <algorithm>
#include <array>
#include <optional>

// ---------------------------------------------------------------------------
// The library: a skeleton, outlines of the body parts, muscle regions on them,
// props, and patterns with two key frames each.

namespace {

// Body segments. Limb 1 is the near limb in a side view and the one on the
// right of the picture in a front view; limb 2 the far or left one.
enum ESeg {
    // The order is relied on. The three parts of an arm or leg follow each other, since MakePose
    // steps with Arm + 1 and Arm + 2, and IsLimb2 tests ranges. SegNames and KindOf are indexed by
    // these values and must change with them.
    STorso, SHead,
    SArm1, SFore1, SHand1, SArm2, SFore2, SHand2,
    SThigh1, SShin1, SFoot1, SThigh2, SShin2, SFoot2,
    SCount
};
// A limb 2 name is the limb 1 name plus "2". Resolve chops that last character to borrow limb 1's
// values, and LoadPt appends it to reach the other side.
const char *const SegNames[SCount] = {"torso", "head", "arm", "forearm", "hand", "arm2", "forearm2",
                                      "hand2", "thigh", "shin", "foot", "thigh2", "shin2", "foot2"};
// The kind of each segment: which length, outline and regions it uses.
enum EKind { KTorso, KHead, KArm, KFore, KHand, KThigh, KShin, KFoot, KCount };
// Indexed by EKind. The same words are the keys of "skeleton" and "outline" in the file, so both
// limbs share one length and one outline.
const char *const KindNames[KCount] = {"torso", "head", "arm", "forearm", "hand", "thigh", "shin", "foot"};
const EKind KindOf[SCount] = {KTorso, KHead, KArm, KFore, KHand, KArm, KFore, KHand,
                              KThigh, KShin, KFoot, KThigh, KShin, KFoot};
// The second test has no upper end because the parts of leg 2 are the last segments. A segment
// added after SFoot2 would count as limb 2.
bool IsLimb2(int S) { return (S >= SArm2 && S <= SHand2) || S >= SThigh2; }

const QString PosesFile = QStringLiteral("art/poses.json");

// An empty Item means the file as a whole is at fault. As it does not return, callers go on
// without an else: ReadRegions, for one, uses the index it has just tested.
[[noreturn]] void Fail(const QString &Item, const QString &What)
{
    if (Item.isEmpty())
        throw ERvError(QStringLiteral("%1: %2").arg(PosesFile, What));
    throw ERvError(QStringLiteral("%1: %2: %3").arg(PosesFile, Item, What));
}

// Turns a misspelt field into an error. Without it the field would be passed over and its default
// used with no word about it.
void CheckKeys(const QJsonObject &O, const QString &Item, const QStringList &Known)
{
    for (auto It = O.begin(); It != O.end(); ++It)
        if (!Known.contains(It.key()))
            Fail(Item, QStringLiteral("unknown field \"%1\" (known: %2)").arg(It.key(), Known.join(QStringLiteral(", "))));
}

// Both ends of the range are allowed. A missing field arrives as an undefined value and fails the
// first test, so this also enforces that required numbers are present.
double Num(const QJsonValue &V, const QString &Item, double Low, double High)
{
    if (!V.isDouble())
        Fail(Item, QStringLiteral("a number expected"));
    const double D = V.toDouble();
    if (D < Low || D > High)
        Fail(Item, QStringLiteral("%1 is outside %2..%3").arg(D).arg(Low).arg(High));
    return D;
}

// As with Num, a missing field fails here too, which makes the object a required one.
QJsonObject Obj(const QJsonValue &V, const QString &Item)
{
    if (!V.isObject())
        Fail(Item, QStringLiteral("an object { ... } expected"));
    return V.toObject();
}

// One point of the outline of a body part: position along the segment
// (0 at its joint, 1 at the next) and half-widths to its front and back.
struct TProfilePt {
    // T may run from -1 to 2, so an outline can reach past both joints. The half-widths are in
    // world units.
    double T, Front, Back;
};
using TProfile = QList<TProfilePt>;

// A muscle region: an oval spanning T (along) and U (across: +1 the front
// edge, -1 the back edge) on every segment of one kind.
struct TRegionDef {
    // The muscle id, matched with the ids of an exercise's primary and secondary muscles and their
    // ancestors in LitMuscles.
    int Muscle = 0;
    EKind Kind = KTorso;
    double T0 = 0, T1 = 1, U0 = -1, U1 = 1;
    bool Pair = false;   // front view torso: also mirrored to the other side
};

struct TViewDef {
    // One outline per kind: limb 1 and limb 2 are drawn from the same entry.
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
    // ReadFrame also stores "arm.len" style length factors and "shrug" under their own keys here.
    // A segment that is not mentioned stays absent, so that Resolve can see the gap and fall back.
    QHash<QString, double> Start, End;   // segment -> angle in degrees
    // Load and Track hold a point, either wrapped as {"at": [joint, dx, dy]} or directly as {"on",
    // "t", "u"}. An empty object means there is none.
    QJsonObject Load, Track, Place, Tilt;
    QString Fixed = QStringLiteral("ankle");
    QStringList Ground = {QStringLiteral("foot"), QStringLiteral("foot2")};
    // These tell a field set to null from one left out. Without "load" the load sits in the hand;
    // with "load": null the flag is set and the point is empty.
    bool HasLoad = false, HasTrack = false;
    int Hands = 2;             // hands that hold the load
    bool Line = false;         // the arrow runs straight instead of following the joints
    QStringList Needs;         // supports drawn when the exercise names none
    QPointF Move;              // the end pose's shift from the start pose
    std::optional<double> Floor;   // floor below the fixed joint, when no part stands on it
};

struct TPatternView {
    TBlock Base;
    // The blocks stay raw JSON because each is laid over a copy of Base only when an exercise asks
    // for it. Their order is that of the JSON object, sorted by name.
    QList<QPair<QString, QJsonObject>> Vary;   // "grip:wide" -> partial block
};

struct TPattern {
    QString View;   // the default view
    QHash<QString, TPatternView> Views;
};

} // namespace

struct TRvPoseLibrary {
    double Length[KCount] = {};
    // Distances from the middle line to one side: in a front view Shoulders 30 puts the two
    // shoulder joints 60 apart.
    double Shoulders = 30, Hips = 16;
    TViewDef Side, Front;
    QStringList Props;
    QHash<QString, TPattern> Patterns;
};

// The struct is defined only in this file, so it has to be deleted here, where its destructor is
// known. Null is allowed, as for any delete.
void RvFreePoses(TRvPoseLibrary *Poses) { delete Poses; }

namespace {

// These word lists serve twice: for the names of variations in the library and for the fields of
// an exercise. A new word therefore becomes valid in both places.
const QStringList Grips = {QStringLiteral("narrow"), QStringLiteral("shoulder"), QStringLiteral("wide"),
                           QStringLiteral("neutral"), QStringLiteral("underhand"), QStringLiteral("overhand")};
const QStringList Stances = {QStringLiteral("narrow"), QStringLiteral("hip"), QStringLiteral("wide"),
                             QStringLiteral("split")};
// Only variations use these words. An exercise gives its bench as an angle, which Resolve sorts
// into one of the four.
const QStringList Benches = {QStringLiteral("decline"), QStringLiteral("flat"), QStringLiteral("incline"),
                             QStringLiteral("upright")};
// Each name here needs its line in Joint, which otherwise answers with the start of the torso.
const QStringList JointNames = {QStringLiteral("hip"), QStringLiteral("shoulder"), QStringLiteral("neck"),
                                QStringLiteral("head"), QStringLiteral("crown"), QStringLiteral("elbow"),
                                QStringLiteral("wrist"), QStringLiteral("hand"), QStringLiteral("knee"),
                                QStringLiteral("ankle"), QStringLiteral("toe"), QStringLiteral("heel")};

// Returns -1 for an unknown name, and many callers use that only as a test. The comparison is
// exact, including case.
int SegIndex(const QString &Name)
{
    for (int S = 0; S < SCount; ++S)
        if (Name == QLatin1String(SegNames[S]))
            return S;
    return -1;
}

// Takes names of kinds, so "arm" is found but "arm2" is not: a muscle region belongs to both limbs
// at once.
int KindIndex(const QString &Name)
{
    for (int K = 0; K < KCount; ++K)
        if (Name == QLatin1String(KindNames[K]))
            return K;
    return -1;
}

// One trailing 2 is dropped before the lookup, so "elbow2" is a joint. "neck2" passes as well and
// means the neck. "floor" is matched whole, so "floor2" is refused.
bool IsJoint(const QString &Name)
{
    QString N = Name;
    if (N.endsWith(u'2'))
        N.chop(1);
    return JointNames.contains(N) || Name == QLatin1String("floor");
}

TProfile ReadProfile(const QJsonValue &V, const QString &Item)
{
    // At least two points are needed: WidthAt reads the first and the last without asking whether
    // the list is empty.
    if (!V.isArray() || V.toArray().size() < 2)
        Fail(Item, QStringLiteral("a list of at least two [t, front, back] points expected"));
    TProfile P;
    for (const QJsonValue &E : V.toArray()) {
        const QJsonArray A = E.toArray();
        if (A.size() != 3 && A.size() != 2)
            Fail(Item, QStringLiteral("each point is [t, front, back] (or [t, half-width])"));
        TProfilePt Pt{Num(A[0], Item, -1, 2), Num(A[1], Item, 0, 100), 0};
        // The short form is symmetric: [0.5, 9] gives 9 to the front and 9 to the back.
        Pt.Back = A.size() == 3 ? Num(A[2], Item, 0, 100) : Pt.Front;
        // Equal t values are allowed and make a step in the width. Falling ones are refused
        // because WidthAt searches the points in order.
        if (!P.isEmpty() && Pt.T < P.last().T)
            Fail(Item, QStringLiteral("the points must run along the segment (t rising)"));
        P << Pt;
    }
    return P;
}

QList<TRegionDef> ReadRegions(const QJsonValue &V, const QString &Item)
{
    QList<TRegionDef> Out;
    // A view without regions is allowed and gives an empty list; its figure simply stays untinted.
    if (V.isUndefined())
        return Out;
    if (!V.isArray())
        Fail(Item, QStringLiteral("a list expected"));
    int I = 0;
    for (const QJsonValue &E : V.toArray()) {
        // Numbered from 1 for the message, as in "muscles/side #3".
        const QString It = QStringLiteral("%1 #%2").arg(Item).arg(++I);
        const QJsonObject O = Obj(E, It);
        CheckKeys(O, It, {QStringLiteral("muscle"), QStringLiteral("on"), QStringLiteral("t"),
                          QStringLiteral("u"), QStringLiteral("pair")});
        TRegionDef R;
        R.Muscle = int(Num(O.value(QStringLiteral("muscle")), It, 1, 65535));
        const int K = KindIndex(O.value(QStringLiteral("on")).toString());
        if (K < 0)
            Fail(It, QStringLiteral("\"on\" must name a body part (torso, head, arm, forearm, hand, thigh, shin, foot)"));
        R.Kind = EKind(K);
        const QJsonArray T = O.value(QStringLiteral("t")).toArray(), U = O.value(QStringLiteral("u")).toArray();
        if (T.size() != 2 || U.size() != 2)
            Fail(It, QStringLiteral("\"t\" and \"u\" are [from, to]"));
        R.T0 = Num(T[0], It, -1, 2);
        // The lower limit is the value just read, so a reversed pair such as [0.8, 0.2] is
        // refused. U1 is held to U0 in the same way.
        R.T1 = Num(T[1], It, R.T0, 2);
        R.U0 = Num(U[0], It, -2, 2);
        R.U1 = Num(U[1], It, R.U0, 2);
        R.Pair = O.value(QStringLiteral("pair")).toBool();
        Out << R;
    }
    return Out;
}

void ReadViewDef(const QJsonObject &Root, const QString &Name, TViewDef &V, bool Front)
{
    const QString Item = QStringLiteral("outline/%1").arg(Name);
    const QJsonObject O = Obj(Root.value(QStringLiteral("outline")).toObject().value(Name), Item);
    for (int K = 0; K < KCount; ++K) {
        const QString KI = Item + u'/' + QLatin1String(KindNames[K]);
        // Every kind must have an outline in both views, because drawing asks for the profile of
        // every segment.
        if (!O.contains(QLatin1String(KindNames[K])))
            Fail(KI, QStringLiteral("missing"));
        V.Outline[K] = ReadProfile(O.value(QLatin1String(KindNames[K])), KI);
    }
    const QJsonObject M = Obj(Root.value(QStringLiteral("muscles")), QStringLiteral("muscles"));
    V.Regions = ReadRegions(M.value(Name), QStringLiteral("muscles/") + Name);
    // "back" has regions but no outline of its own: seen from behind, the figure uses the front
    // outline.
    if (Front)
        V.BackRegions = ReadRegions(M.value(QStringLiteral("back")), QStringLiteral("muscles/back"));
}

// A point spec: [joint, dx, dy] (dy may be "floor") or {"on", "t", "u"}.
void CheckPoint(const QJsonValue &V, const QString &Item)
{
    // This only checks. The JSON value is kept as it is and read again by TDrawer::Point, which
    // picks the parts by position without testing them.
    if (V.isArray()) {
        const QJsonArray A = V.toArray();
        if (A.size() != 3 || !A[0].isString() || !IsJoint(A[0].toString()) || !A[1].isDouble()
            || !(A[2].isDouble() || A[2].toString() == QLatin1String("floor")))
            Fail(Item, QStringLiteral("a point is [joint, dx, dy] (dy a number or \"floor\") or {\"on\": part, \"t\": .., \"u\": ..}"));
        return;
    }
    const QJsonObject O = Obj(V, Item);
    CheckKeys(O, Item, {QStringLiteral("on"), QStringLiteral("t"), QStringLiteral("u")});
    if (SegIndex(O.value(QStringLiteral("on")).toString()) < 0)
        Fail(Item, QStringLiteral("\"on\" must name a segment"));
    // The numbers are not used here; Num is called for its check, which also makes both "t" and
    // "u" required.
    Num(O.value(QStringLiteral("t")), Item, -1, 2);
    Num(O.value(QStringLiteral("u")), Item, -3, 3);
}

void ReadFrame(const QJsonValue &V, const QString &Item, QHash<QString, double> &Out)
{
    const QJsonObject O = Obj(V, Item);
    for (auto It = O.begin(); It != O.end(); ++It) {
        const QString K = It.key();
        // For "arm.len", chopping four characters leaves "arm", which must be a segment. The value
        // is a factor on the skeleton's length, so 0.5 draws the part half as long, as when it
        // points towards the viewer.
        if (K.endsWith(QLatin1String(".len")) && SegIndex(K.chopped(4)) >= 0)
            Out.insert(K, Num(It.value(), Item + u'/' + K, 0.05, 1.5));
        else if (K == QLatin1String("shrug"))
            Out.insert(K, Num(It.value(), Item + u'/' + K, -30, 30));
        else if (SegIndex(K) < 0)
            Fail(Item, QStringLiteral("unknown segment \"%1\"").arg(K));
        else
            Out.insert(K, Num(It.value(), Item + u'/' + K, -720, 720));
    }
}

// Reads the parts of a block that O holds into B (a variation holds only some).
void ReadBlock(const QJsonObject &O, const QString &Item, const QStringList &Props, TBlock &B, bool Full)
{
    // "vary" is added to the list only for a full block, so a variation cannot hold variations of
    // its own.
    QStringList Known = {QStringLiteral("start"), QStringLiteral("end"), QStringLiteral("load"),
                         QStringLiteral("track"), QStringLiteral("fixed"), QStringLiteral("ground"),
                         QStringLiteral("place"), QStringLiteral("tilt"), QStringLiteral("hands"),
                         QStringLiteral("move"), QStringLiteral("floor"), QStringLiteral("path"),
                         QStringLiteral("needs")};
    if (Full)
        Known << QStringLiteral("vary");
    CheckKeys(O, Item, Known);
    // A variation may change a single field, but the base block needs both frames.
    if (Full && (!O.contains(QStringLiteral("start")) || !O.contains(QStringLiteral("end"))))
        Fail(Item, QStringLiteral("two key frames \"start\" and \"end\" needed"));
    if (O.contains(QStringLiteral("start")))
        ReadFrame(O.value(QStringLiteral("start")), Item + QStringLiteral("/start"), B.Start);
    if (O.contains(QStringLiteral("end")))
        ReadFrame(O.value(QStringLiteral("end")), Item + QStringLiteral("/end"), B.End);
    for (const char *Key : {"load", "track"}) {
        const QString K = QLatin1String(Key);
        if (!O.contains(K))
            continue;
        // Null is a value here. P stays empty for it while the flag is still set, which lets a
        // variation take the load away.
        const QJsonValue V = O.value(K);
        QJsonObject P;
        if (!V.isNull()) {
            CheckPoint(V, Item + u'/' + K);
            // The array form is wrapped under "at" because the field it goes to is an object.
            // LoadPt and TrackPt unwrap it again.
            P = V.isArray() ? QJsonObject{{QStringLiteral("at"), V}} : V.toObject();
        }
        (Key[0] == 'l' ? B.Load : B.Track) = P;
        (Key[0] == 'l' ? B.HasLoad : B.HasTrack) = true;
    }
    if (O.contains(QStringLiteral("fixed"))) {
        B.Fixed = O.value(QStringLiteral("fixed")).toString();
        // IsJoint accepts "floor" for points, but the fixed joint has to lie on the body, so it is
        // refused here.
        if (!IsJoint(B.Fixed) || B.Fixed == QLatin1String("floor"))
            Fail(Item + QStringLiteral("/fixed"), QStringLiteral("a joint expected (%1, with 2 for limb 2)")
                                                     .arg(JointNames.join(QStringLiteral(", "))));
    }
    if (O.contains(QStringLiteral("needs"))) {
        // The given list takes the place of the old one and is not added to it.
        B.Needs.clear();
        for (const QJsonValue &N : O.value(QStringLiteral("needs")).toArray()) {
            if (!Props.contains(N.toString()))
                Fail(Item + QStringLiteral("/needs"), QStringLiteral("unknown prop \"%1\"").arg(N.toString()));
            B.Needs << N.toString();
        }
    }
    if (O.contains(QStringLiteral("path"))) {
        const QString Path = O.value(QStringLiteral("path")).toString();
        if (Path != QLatin1String("line") && Path != QLatin1String("arc"))
            Fail(Item + QStringLiteral("/path"), QStringLiteral("\"line\" or \"arc\" expected"));
        B.Line = Path == QLatin1String("line");
    }
    if (O.contains(QStringLiteral("hands")))
        B.Hands = int(Num(O.value(QStringLiteral("hands")), Item + QStringLiteral("/hands"), 1, 2));
    if (O.contains(QStringLiteral("move"))) {
        const QJsonArray M = O.value(QStringLiteral("move")).toArray();
        if (M.size() != 2)
            Fail(Item + QStringLiteral("/move"), QStringLiteral("[dx, dy] expected"));
        B.Move = QPointF(Num(M[0], Item + QStringLiteral("/move"), -400, 400), Num(M[1], Item + QStringLiteral("/move"), -400, 400));
    }
    // With null B.Floor stays unset. In a variation that has an effect: ApplyBlock sees the key
    // and clears the floor of the base.
    if (O.contains(QStringLiteral("floor")) && !O.value(QStringLiteral("floor")).isNull())
        B.Floor = Num(O.value(QStringLiteral("floor")), Item + QStringLiteral("/floor"), -400, 400);
    if (O.contains(QStringLiteral("ground"))) {
        // Drops the default pair of feet. An empty list means that nothing stands on the ground,
        // and then there is no floor unless "floor" gives one.
        B.Ground.clear();
        for (const QJsonValue &G : O.value(QStringLiteral("ground")).toArray()) {
            if (SegIndex(G.toString()) < 0)
                Fail(Item + QStringLiteral("/ground"), QStringLiteral("unknown segment \"%1\"").arg(G.toString()));
            B.Ground << G.toString();
        }
    }
    // A factor per segment on the bench angle: with 1 and a bench of 30 the segment turns by 30
    // degrees, with 0.5 by 15.
    if (O.contains(QStringLiteral("tilt"))) {
        B.Tilt = Obj(O.value(QStringLiteral("tilt")), Item + QStringLiteral("/tilt"));
        for (auto It = B.Tilt.begin(); It != B.Tilt.end(); ++It) {
            if (SegIndex(It.key()) < 0)
                Fail(Item + QStringLiteral("/tilt"), QStringLiteral("unknown segment \"%1\"").arg(It.key()));
            Num(It.value(), Item + QStringLiteral("/tilt/") + It.key(), -2, 2);
        }
    }
    if (O.contains(QStringLiteral("place"))) {
        const QJsonObject P = Obj(O.value(QStringLiteral("place")), Item + QStringLiteral("/place"));
        for (auto It = P.begin(); It != P.end(); ++It) {
            const QString PI = Item + QStringLiteral("/place/") + It.key();
            if (!Props.contains(It.key()))
                Fail(PI, QStringLiteral("not a prop of \"props\""));
            // The fields of a placement are points, except for "pads" and the three plain settings
            // below.
            const QJsonObject Spec = Obj(It.value(), PI);
            for (auto S = Spec.begin(); S != Spec.end(); ++S) {
                if (S.key() == QLatin1String("pads")) {
                    for (const QJsonValue &Pad : S.value().toArray()) {
                        const QJsonObject PO = Obj(Pad, PI);
                        CheckKeys(PO, PI + QStringLiteral("/pads"), {QStringLiteral("on"), QStringLiteral("t"),
                                                                     QStringLiteral("side"), QStringLiteral("legs"),
                                                                     QStringLiteral("frame")});
                        // Checked because AddPads uses the segment as an array index. The other
                        // fields of a pad have fallbacks there.
                        if (SegIndex(PO.value(QStringLiteral("on")).toString()) < 0)
                            Fail(PI + QStringLiteral("/pads"), QStringLiteral("\"on\" must name a segment"));
                    }
                } else if (S.key() == QLatin1String("none") || S.key() == QLatin1String("size") || S.key() == QLatin1String("roller")) {
                } else {
                    // Any other key must be a point, whatever it is called, so a new anchor needs
                    // no change here.
                    CheckPoint(S.value(), PI + u'/' + S.key());
                }
            }
            // Inserted prop by prop, so placements of other props remain.
            B.Place.insert(It.key(), Spec);
        }
    }
}

void ReadPatternView(const QJsonObject &O, const QString &Item, const QStringList &Props, TPatternView &V)
{
    ReadBlock(O, Item, Props, V.Base, true);
    const QJsonObject Vary = O.value(QStringLiteral("vary")).toObject();
    for (auto It = Vary.begin(); It != Vary.end(); ++It) {
        const QString VI = Item + QStringLiteral("/vary/") + It.key();
        bool Ok = true;
        // Each name is split at + and every part checked, so "grip:wide+arms:1" needs both a known
        // grip and a valid number of arms.
        for (const QString &Part : It.key().split(u'+')) {
            const QStringList KV = Part.split(u':');
            if (KV.size() != 2) {
                Ok = false;
                break;
            }
            const QString &K = KV[0], &W = KV[1];
            Ok = Ok && ((K == QLatin1String("grip") && Grips.contains(W)) || (K == QLatin1String("stance") && Stances.contains(W))
                 || ((K == QLatin1String("arms") || K == QLatin1String("legs")) && (W == u'1' || W == u'2'))
                 || (K == QLatin1String("prop") && Props.contains(W)) || (K == QLatin1String("bench") && Benches.contains(W)));
        }
        if (!Ok)
            Fail(VI, QStringLiteral("a variation is named grip:<grip>, stance:<stance>, arms:1, legs:1, "
                                    "bench:decline|flat|incline|upright or prop:<prop>, or several joined by +"));
        // Probe is thrown away. The variation is read here only so that a mistake is reported at
        // loading with its full name; ApplyBlock reads it again later, with no name to put in a
        // message.
        TBlock Probe;
        ReadBlock(Obj(It.value(), VI), VI, Props, Probe, false);
        V.Vary << qMakePair(It.key(), It.value().toObject());
    }
}

} // namespace

TRvPoseLibraryPtr RvLoadPoses(const QString &SourceDir)
{
    const QString Path = QDir(SourceDir).filePath(PosesFile);
    QFile F(Path);
    if (!F.open(QIODevice::ReadOnly))
        Fail(QString(), QStringLiteral("cannot be read"));
    QJsonParseError Err;
    const QJsonDocument Doc = QJsonDocument::fromJson(F.readAll(), &Err);
    // The parser returns a null document on a syntax error, and the message carries the byte
    // offset.
    if (Doc.isNull())
        Fail(QString(), QStringLiteral("%1 at offset %2").arg(Err.errorString()).arg(Err.offset));
    // A file with a list at the top gives an empty object here and is then stopped by the format
    // test.
    const QJsonObject Root = Obj(Doc.object(), QString());
    CheckKeys(Root, QString(), {QStringLiteral("format"), QStringLiteral("comment"), QStringLiteral("skeleton"),
                                QStringLiteral("outline"), QStringLiteral("muscles"), QStringLiteral("props"),
                                QStringLiteral("patterns")});
    if (Root.value(QStringLiteral("format")).toInt() != 1)
        Fail(QString(), QStringLiteral("\"format\": 1 expected"));
    TRvPoseLibraryPtr Lib(new TRvPoseLibrary);
    const QJsonObject Sk = Obj(Root.value(QStringLiteral("skeleton")), QStringLiteral("skeleton"));
    QStringList SkKeys = {QStringLiteral("shoulders"), QStringLiteral("hips")};
    // The names of the kinds are allowed keys too, next to the two distances.
    for (const char *K : KindNames)
        SkKeys << QLatin1String(K);
    CheckKeys(Sk, QStringLiteral("skeleton"), SkKeys);
    for (int K = 0; K < KCount; ++K)
        Lib->Length[K] = Num(Sk.value(QLatin1String(KindNames[K])), QStringLiteral("skeleton/") + QLatin1String(KindNames[K]), 1, 400);
    Lib->Shoulders = Num(Sk.value(QStringLiteral("shoulders")), QStringLiteral("skeleton/shoulders"), 0, 100);
    Lib->Hips = Num(Sk.value(QStringLiteral("hips")), QStringLiteral("skeleton/hips"), 0, 100);
    ReadViewDef(Root, QStringLiteral("side"), Lib->Side, false);
    ReadViewDef(Root, QStringLiteral("front"), Lib->Front, true);

    const QJsonObject Props = Obj(Root.value(QStringLiteral("props")), QStringLiteral("props"));
    // Read before the patterns, which are checked against it. Only the names are kept, not what
    // the file says about each prop.
    Lib->Props = Props.keys();
    const QJsonObject Patterns = Obj(Root.value(QStringLiteral("patterns")), QStringLiteral("patterns"));
    if (Patterns.isEmpty())
        Fail(QStringLiteral("patterns"), QStringLiteral("no pattern"));
    for (auto It = Patterns.begin(); It != Patterns.end(); ++It) {
        const QString Item = QStringLiteral("patterns/") + It.key();
        const QJsonObject O = Obj(It.value(), Item);
        CheckKeys(O, Item, {QStringLiteral("view"), QStringLiteral("about"), QStringLiteral("side"), QStringLiteral("front")});
        TPattern P;
        P.View = O.value(QStringLiteral("view")).toString();
        if (P.View != QLatin1String("side") && P.View != QLatin1String("front"))
            Fail(Item, QStringLiteral("\"view\" must be \"side\" or \"front\""));
        // Either view may be left out, but the pattern's default one must be there, as tested
        // after the loop.
        for (const QString &V : {QStringLiteral("side"), QStringLiteral("front")}) {
            if (!O.contains(V))
                continue;
            TPatternView PV;
            ReadPatternView(Obj(O.value(V), Item + u'/' + V), Item + u'/' + V, Lib->Props, PV);
            P.Views.insert(V, PV);
        }
        if (!P.Views.contains(P.View))
            Fail(Item, QStringLiteral("no key frames for its view \"%1\"").arg(P.View));
        Lib->Patterns.insert(It.key(), P);
    }
    return Lib;
}

// Reports the first problem as text and an empty string when there is none. It does not raise, so
// the caller can add which exercise is meant.
QString RvPoseProblem(const TRvPoseLibrary &Poses, const QJsonObject &Pose)
{
    static const QStringList Known = {QStringLiteral("pattern"), QStringLiteral("props"), QStringLiteral("bench"),
                                      QStringLiteral("grip"), QStringLiteral("stance"), QStringLiteral("arms"),
                                      QStringLiteral("legs"), QStringLiteral("view")};
    for (auto It = Pose.begin(); It != Pose.end(); ++It)
        if (!Known.contains(It.key()))
            return QStringLiteral("unknown field \"%1\" (known fields: %2)").arg(It.key(), Known.join(QStringLiteral(", ")));
    const QJsonValue PV = Pose.value(QStringLiteral("pattern"));
    if (!PV.isString())
        return QStringLiteral("missing field \"pattern\" (a pattern of %1)").arg(PosesFile);
    const auto Pat = Poses.Patterns.constFind(PV.toString());
    // Kept as an iterator, since the pattern's views are needed again at the end.
    if (Pat == Poses.Patterns.cend())
        return QStringLiteral("unknown pattern \"%1\" (see %2)").arg(PV.toString(), PosesFile);
    if (Pose.contains(QStringLiteral("props"))) {
        if (!Pose.value(QStringLiteral("props")).isArray())
            return QStringLiteral("field \"props\" must be a list [ ... ]");
        for (const QJsonValue &V : Pose.value(QStringLiteral("props")).toArray())
            if (!V.isString() || !Poses.Props.contains(V.toString()))
                return QStringLiteral("unknown prop \"%1\" (see %2)").arg(V.toString(), PosesFile);
    }
    // A missing field is no problem. JSON has only one kind of number, so wholeness is tested by
    // value: 12.0 passes, 12.5 does not.
    const auto Whole = [&](const char *Key, int Low, int High) -> QString {
        const QJsonValue V = Pose.value(QLatin1String(Key));
        if (V.isUndefined())
            return {};
        if (!V.isDouble() || V.toDouble() != std::floor(V.toDouble()))
            return QStringLiteral("field \"%1\" must be a whole number").arg(QLatin1String(Key));
        if (V.toDouble() < Low || V.toDouble() > High)
            return QStringLiteral("field \"%1\" is %2, outside %3..%4").arg(QLatin1String(Key)).arg(V.toDouble()).arg(Low).arg(High);
        return {};
    };
    // A value that is not a string reads as an empty one, is not in the list and is reported like
    // an unknown word.
    const auto Word = [&](const char *Key, const QStringList &Words) -> QString {
        const QJsonValue V = Pose.value(QLatin1String(Key));
        if (!V.isUndefined() && !Words.contains(V.toString()))
            return QStringLiteral("unknown %1 \"%2\" (use one of %3)").arg(QLatin1String(Key), V.toString(), Words.join(QStringLiteral(", ")));
        return {};
    };
    // All six checks run, and the first complaint in this order is returned.
    for (const QString &E : {Whole("bench", -45, 90), Whole("arms", 1, 2), Whole("legs", 1, 2), Word("grip", Grips),
                             Word("stance", Stances), Word("view", {QStringLiteral("side"), QStringLiteral("front")})})
        if (!E.isEmpty())
            return E;
    // The pattern's own view stands in when the exercise names none.
    const QString View = Pose.value(QStringLiteral("view")).toString(Pat->View);
    if (!Pat->Views.contains(View))
        return QStringLiteral("pattern \"%1\" has no %2 view in %3").arg(PV.toString(), View, PosesFile);
    return {};
}

// ---------------------------------------------------------------------------
// Posing: angles to segment positions.

namespace {

// Unit vector for an angle in world space: 0 points down (0, 1), 90 to the right (1, 0) and 180 up
// (0, -1). All angles of the library are read this way.
QPointF Dir(double Deg)
{
    const double R = qDegreesToRadians(Deg);
    return QPointF(qSin(R), qCos(R));
}

struct TPose {
    // Per segment: A is its starting joint, B its end, D the unit direction from A to B, and F the
    // unit direction to its front, at right angles to D.
    QPointF A[SCount], B[SCount], D[SCount], F[SCount];
    double Len[SCount] = {};
};

// The resolved block of one exercise: key frames with variations and the
// bench angle applied.
struct TResolved {
    bool Front = false;
    // The first index is the frame, 0 for start and 1 for end, as in TDrawer::Pose.
    double Angles[2][SCount] = {};
    double Len[2][SCount] = {};
    double Shrug[2] = {};
    int Hands = 2;
    bool Line = false;
    QStringList Needs;
    QPointF Move;
    std::optional<double> Floor;
    QJsonObject Load, Track, Place;
    bool HasLoad = true;
    QString Fixed;
    QStringList Ground;
};

// The angle of a segment that a frame does not mention: trunk and head up, limbs hanging down.
// Feet point forward in a side view, and down in a front view, where they are seen end-on.
double DefaultAngle(int S, bool Front)
{
    switch (KindOf[S]) {
    case KTorso: case KHead: return 180;
    case KFoot: return Front ? 0 : 90;
    default: return 0;
    }
}

void ApplyBlock(const QJsonObject &O, const TRvPoseLibrary &Lib, TBlock &B)
{
    // Reads into a fresh block and then copies by presence, since Part also carries defaults such
    // as the ankle as fixed joint, which must not overwrite the base. Angles merge key by key and
    // placements prop by prop; other fields are replaced whole.
    TBlock Part;
    ReadBlock(O, QString(), Lib.Props, Part, false);
    for (auto It = Part.Start.cbegin(); It != Part.Start.cend(); ++It)
        B.Start.insert(It.key(), It.value());
    for (auto It = Part.End.cbegin(); It != Part.End.cend(); ++It)
        B.End.insert(It.key(), It.value());
    if (Part.HasLoad) { B.Load = Part.Load; B.HasLoad = true; }
    if (Part.HasTrack) { B.Track = Part.Track; B.HasTrack = true; }
    if (O.contains(QStringLiteral("fixed"))) B.Fixed = Part.Fixed;
    if (O.contains(QStringLiteral("ground"))) B.Ground = Part.Ground;
    if (O.contains(QStringLiteral("tilt"))) B.Tilt = Part.Tilt;
    if (O.contains(QStringLiteral("hands"))) B.Hands = Part.Hands;
    if (O.contains(QStringLiteral("path"))) B.Line = Part.Line;
    if (O.contains(QStringLiteral("needs"))) B.Needs = Part.Needs;
    if (O.contains(QStringLiteral("move"))) B.Move = Part.Move;
    // Part.Floor is empty when the variation says null, and copying that removes the floor of the
    // base.
    if (O.contains(QStringLiteral("floor"))) B.Floor = Part.Floor;
    for (auto It = Part.Place.begin(); It != Part.Place.end(); ++It)
        B.Place.insert(It.key(), It.value());
}

// Turns an exercise's description into angles, lengths and placements. The pattern must exist in
// the library; RvDrawMovement tests that before it draws. ViewName is set to the view actually
// used.
TResolved Resolve(const TRvPoseLibrary &Lib, const QJsonObject &Pose, QString &ViewName)
{
    // On a const QHash operator[] returns a copy, and the reference keeps that copy alive to the
    // end of the function. The same holds for PV.
    const TPattern &Pat = Lib.Patterns[Pose.value(QStringLiteral("pattern")).toString()];
    ViewName = Pose.value(QStringLiteral("view")).toString(Pat.View);
    if (!Pat.Views.contains(ViewName))
        ViewName = Pat.View;
    const TPatternView &PV = Pat.Views[ViewName];
    // A copy as well: variations are laid over it and the library stays as loaded.
    TBlock B = PV.Base;
    const int Bench = Pose.value(QStringLiteral("bench")).toInt(0);
    QStringList Keys;
    for (const QJsonValue &P : Pose.value(QStringLiteral("props")).toArray())
        Keys << QStringLiteral("prop:") + P.toString();
    // -15 gives "bench:decline", 0 "bench:flat", 30 "bench:incline" and 75 "bench:upright".
    // Without the field no bench name is added, though the angle used below is 0 too.
    if (Pose.contains(QStringLiteral("bench")))
        Keys << QStringLiteral("bench:") + (Bench < 0 ? QStringLiteral("decline") : Bench == 0 ? QStringLiteral("flat")
                                            : Bench < 75 ? QStringLiteral("incline") : QStringLiteral("upright"));
    for (const char *K : {"grip", "stance", "arms", "legs"}) {
        const QJsonValue V = Pose.value(QLatin1String(K));
        if (!V.isUndefined())
            Keys << QLatin1String(K) + u':' + (V.isDouble() ? QString::number(V.toInt()) : V.toString());
    }
    // Variations apply props first, then bench, grip, stance, arms, legs, and
    // joined names last; a joined name needs all its parts.
    const auto Rank = [](const QString &Name) {
        if (Name.contains(u'+'))
            return 6;
        static const QStringList Order = {QStringLiteral("prop"), QStringLiteral("bench"), QStringLiteral("grip"),
                                          QStringLiteral("stance"), QStringLiteral("arms"), QStringLiteral("legs")};
        return int(Order.indexOf(Name.section(u':', 0, 0)));
    };
    // Sorted by rank because a later variation overwrites an earlier one where both set the same
    // field. The sort is stable, so names of one rank keep the library's order.
    QList<QPair<QString, QJsonObject>> Vary = PV.Vary;
    std::stable_sort(Vary.begin(), Vary.end(), [&](const auto &A, const auto &B) { return Rank(A.first) < Rank(B.first); });
    for (const auto &Var : std::as_const(Vary)) {
        // Every part of a joined name must be among the keys of the exercise: "grip:wide+arms:1"
        // stays unused when two arms work.
        bool All = true;
        for (const QString &Part : Var.first.split(u'+'))
            All = All && Keys.contains(Part);
        if (All)
            ApplyBlock(Var.second, Lib, B);
    }

    TResolved R;
    R.Front = ViewName == QLatin1String("front");
    for (int F = 0; F < 2; ++F) {
        const QHash<QString, double> &Frame = F == 0 ? B.Start : B.End;
        for (int S = 0; S < SCount; ++S) {
            const QString N = QLatin1String(SegNames[S]);
            // The segment's own angle comes first, then limb 1's for a part of limb 2, then the
            // default. A frame with "arm": 40 and no "arm2" puts both arms at 40.
            double A = DefaultAngle(S, R.Front);
            if (Frame.contains(N))
                A = Frame.value(N);
            else if (IsLimb2(S) && Frame.contains(N.chopped(1)))
                A = Frame.value(N.chopped(1));
            // The bench angle turns the parts that lie on it.
            A += B.Tilt.value(N).toDouble(0) * Bench;
            // The tilt just added is looked up under the segment's own name, so unlike an angle a
            // tilt for "arm" does not carry over to "arm2". A torso at 180 with tilt 1 and a bench
            // of 30 ends at 210.
            R.Angles[F][S] = A;
            const QString LK = N + QStringLiteral(".len");
            // Length factors fall back in the same way as angles, with 1.0 for the full length at
            // the end.
            R.Len[F][S] = Frame.contains(LK) ? Frame.value(LK)
                          : IsLimb2(S) && Frame.contains(N.chopped(1) + QStringLiteral(".len")) ? Frame.value(N.chopped(1) + QStringLiteral(".len"))
                                                                                              : 1.0;
        }
        R.Shrug[F] = Frame.value(QStringLiteral("shrug"), 0);
    }
    R.Hands = B.Hands;
    R.Line = B.Line;
    R.Needs = B.Needs;
    R.Move = B.Move;
    R.Floor = B.Floor;
    // A block that says nothing about its load has it in the middle of the hand.
    R.Load = B.HasLoad ? B.Load : QJsonObject{{QStringLiteral("at"), QJsonArray{QStringLiteral("hand"), 0, 0}}};
    R.HasLoad = !R.Load.isEmpty();
    // The arrow follows the load unless the pattern names another point to track.
    R.Track = B.HasTrack ? B.Track : R.Load;
    R.Place = B.Place;
    R.Fixed = B.Fixed;
    R.Ground = B.Ground;
    return R;
}

// Builds the figure from the torso outwards with the start of the torso at (0, 0). Callers shift
// it into place with MovePose afterwards.
TPose MakePose(const TRvPoseLibrary &Lib, const double *Ang, const double *Len, double Shrug, bool Front)
{
    TPose P;
    // Places one segment at a joint and fills in its other fields. Each later call reads the end
    // of an earlier one, so a parent must be set before its child.
    auto Set = [&](int S, QPointF A, bool Mirror) {
        const double Deg = Ang[S];
        QPointF D = Dir(Deg);
        // For a leg hanging at 0 this gives (1, 0), so the front is to the right. An upright torso
        // at 180 gives (-1, 0), which the next lines turn round so that all parts face the same
        // way.
        QPointF F(qCos(qDegreesToRadians(Deg)), -qSin(qDegreesToRadians(Deg)));
        if (KindOf[S] == KTorso || KindOf[S] == KHead)
            F = -F;
        if (Mirror) {
            // Mirroring lets one angle serve both sides of a front view: an arm at 30 leans right
            // for limb 1 and equally far left for limb 2.
            D.setX(-D.x());
            F.setX(-F.x());
        }
        P.A[S] = A;
        P.D[S] = D;
        P.F[S] = F;
        P.Len[S] = Lib.Length[KindOf[S]] * Len[S];
        P.B[S] = A + D * P.Len[S];
    };
    Set(STorso, QPointF(0, 0), false);
    const QPointF Lat = P.F[STorso];   // front view: towards limb 1
    // The head begins 4 units beyond the end of the torso, which leaves a short neck.
    Set(SHead, P.B[STorso] + P.D[STorso] * 4, false);
    for (int L = 0; L < 2; ++L) {
        const bool M = Front && L == 1;
        // Zero in a side view, where the two shoulders share one point and so do the two hips.
        // Only different angles then set the limbs apart.
        const double Side = Front ? (L == 0 ? 1 : -1) : 0;
        const int Arm = L == 0 ? SArm1 : SArm2, Thigh = L == 0 ? SThigh1 : SThigh2;
        // Shrug moves the shoulder joints along the torso, towards the head when positive. Head
        // and torso stay where they are.
        Set(Arm, P.B[STorso] + P.D[STorso] * Shrug + Lat * Side * Lib.Shoulders, M);
        Set(Arm + 1, P.B[Arm], M);
        Set(Arm + 2, P.B[Arm + 1], M);
        Set(Thigh, P.A[STorso] + Lat * Side * Lib.Hips, M);
        Set(Thigh + 1, P.B[Thigh], M);
        Set(Thigh + 2, P.B[Thigh + 1], M);
    }
    return P;
}

void MovePose(TPose &P, QPointF By)
{
    // Only points move. The directions D and F and the length do not change in a shift.
    for (int S = 0; S < SCount; ++S) {
        P.A[S] += By;
        P.B[S] += By;
    }
}

const TProfile &OutlineOf(const TRvPoseLibrary &Lib, bool Front, int S)
{
    return (Front ? Lib.Front : Lib.Side).Outline[KindOf[S]];
}

// Half-widths of a profile at T (front, back), clamped at the ends.
QPair<double, double> WidthAt(const TProfile &Pr, double T)
{
    // Needs at least one point; ReadProfile guarantees two.
    if (T <= Pr.first().T)
        return {Pr.first().Front, Pr.first().Back};
    for (qsizetype I = 1; I < Pr.size(); ++I)
        if (T <= Pr[I].T) {
            const TProfilePt &A = Pr[I - 1], &B = Pr[I];
            // Linear between two points: with half-widths 8 at t 0 and 4 at t 1, t 0.25 gives 7.
            const double K = B.T > A.T ? (T - A.T) / (B.T - A.T) : 0;
            return {A.Front + K * (B.Front - A.Front), A.Back + K * (B.Back - A.Back)};
        }
    return {Pr.last().Front, Pr.last().Back};
}

QPointF SegPoint(const TRvPoseLibrary &Lib, bool Front, const TPose &P, int S, double T, double U)
{
    // U is a share of the half-width on its own side. With 10 to the front and 6 to the back, U
    // 0.5 lies 5 units forward and U -0.5 lies 3 units back.
    const auto W = WidthAt(OutlineOf(Lib, Front, S), T);
    return P.A[S] + P.D[S] * (T * P.Len[S]) + P.F[S] * (U >= 0 ? U * W.first : U * W.second);
}

QPointF Joint(const TRvPoseLibrary &Lib, bool Front, const TPose &P, const QString &Name)
{
    QString N = Name;
    const bool Two = N.endsWith(u'2');
    if (Two)
        N.chop(1);
    const int Arm = Two ? SArm2 : SArm1, Thigh = Two ? SThigh2 : SThigh1;
    // A side view has one hip, the start of the torso. A front view has one for each leg.
    if (N == QLatin1String("hip")) return Front ? P.A[Thigh] : P.A[STorso];
    if (N == QLatin1String("shoulder")) return P.A[Arm];
    if (N == QLatin1String("neck")) return P.A[SHead];
    if (N == QLatin1String("head")) return P.A[SHead] + P.D[SHead] * (P.Len[SHead] * 0.62);
    if (N == QLatin1String("crown")) return P.B[SHead];
    if (N == QLatin1String("elbow")) return P.B[Arm];
    if (N == QLatin1String("wrist")) return P.B[Arm + 1];
    if (N == QLatin1String("hand")) return SegPoint(Lib, Front, P, Arm + 2, 0.45, 0);
    if (N == QLatin1String("knee")) return P.B[Thigh];
    if (N == QLatin1String("ankle")) return P.B[Thigh + 1];
    if (N == QLatin1String("toe")) return P.B[Thigh + 2];
    // Slightly behind the ankle and on the back edge of the foot. For a foot pointing right at 90
    // the back edge is the lower one, so this is on the sole.
    if (N == QLatin1String("heel")) return SegPoint(Lib, Front, P, Thigh + 2, -0.2, -1);
    // Reached by a name that none of the tests above knows.
    return P.A[STorso];
}

// A smooth closed outline through the points (Catmull-Rom turned into cubics).
QPainterPath SmoothClosed(const QList<QPointF> &Pts)
{
    QPainterPath Path;
    const qsizetype N = Pts.size();
    // Fewer than three points enclose no area and give an empty path.
    if (N < 3)
        return Path;
    Path.moveTo(Pts[0]);
    for (qsizetype I = 0; I < N; ++I) {
        // Indices wrap round so that the curve closes without a corner. N is added before
        // subtracting 1 so that the remainder is not negative for the first point.
        const QPointF &P0 = Pts[(I + N - 1) % N], &P1 = Pts[I], &P2 = Pts[(I + 1) % N], &P3 = Pts[(I + 2) % N];
        // The curve passes through every point given. Each control point lies along the line
        // between the two neighbours, a sixth of their distance away.
        Path.cubicTo(P1 + (P2 - P0) / 6.0, P2 - (P3 - P1) / 6.0, P2);
    }
    Path.closeSubpath();
    return Path;
}

QPainterPath SegShape(const TRvPoseLibrary &Lib, bool Front, const TPose &P, int S)
{
    const TProfile &Pr = OutlineOf(Lib, Front, S);
    QList<QPointF> Pts;
    for (const TProfilePt &Pt : Pr)
        Pts << P.A[S] + P.D[S] * (Pt.T * P.Len[S]) + P.F[S] * Pt.Front;
    // The back edge is walked in reverse, so the points go once round the part. In the same
    // direction as the front edge the outline would cross itself.
    for (qsizetype I = Pr.size() - 1; I >= 0; --I)
        Pts << P.A[S] + P.D[S] * (Pr[I].T * P.Len[S]) - P.F[S] * Pr[I].Back;
    return SmoothClosed(Pts);
}

// The round joint at the start of a limb segment, so that bends stay smooth.
QPainterPath JointCap(const TRvPoseLibrary &Lib, bool Front, const TPose &P, int S)
{
    QPainterPath C;
    const auto W = WidthAt(OutlineOf(Lib, Front, S), 0);
    const double R = (W.first + W.second) / 2;
    // Trunk and head get no cap. The empty path is the sign for Figure to leave it out.
    if (KindOf[S] == KTorso || KindOf[S] == KHead || R <= 0)
        return C;
    // The circle touches both edges even when they differ: with 10 to the front and 6 to the back
    // the radius is 8 and the centre lies 2 to the front, so it spans from 10 to -6.
    C.addEllipse(P.A[S] + P.F[S] * ((W.first - W.second) / 2), R, R);
    return C;
}

QPainterPath RegionShape(const TRvPoseLibrary &Lib, bool Front, const TPose &P, int S, const TRegionDef &R, bool Mirror)
{
    const TProfile &Pr = OutlineOf(Lib, Front, S);
    QList<QPointF> Pts;
    const double TC = (R.T0 + R.T1) / 2, TR = (R.T1 - R.T0) / 2;
    // Mirroring flips only the centre across: a region from 0.2 to 0.8 has centre 0.5 and radius
    // 0.3 and comes out from -0.8 to -0.2.
    double UC = (R.U0 + R.U1) / 2, UR = (R.U1 - R.U0) / 2;
    if (Mirror)
        UC = -UC;
    // Twenty points, 18 degrees apart, on an ellipse in T and U. Each is scaled by the body's
    // width at its own T, so the oval bends with the outline of the part.
    for (int I = 0; I < 20; ++I) {
        const double A = I * M_PI / 10;
        const double T = TC + TR * qCos(A), U = UC + UR * qSin(A);
        const auto W = WidthAt(Pr, T);
        Pts << P.A[S] + P.D[S] * (T * P.Len[S]) + P.F[S] * (U >= 0 ? U * W.first : U * W.second);
    }
    return SmoothClosed(Pts);
}

// ---------------------------------------------------------------------------
// Drawing

const QColor Outline(0x6F7683), Skin(0xF1F2F4), FarSkin(0xE2E5EA);
const QColor Steel(0x5E6573), SteelLight(0xC3C8D0), Pad(0x8A919D), PadLight(0xD5D9DF), Ground(0xB9BEC7);
const QColor Strong(RvWorkedPrimaryRgb), StrongEdge(0x8E1C1C), Light(RvWorkedSecondaryRgb), LightEdge(0xD0785A);
const QColor Blue(RvLeaderRgb);

QPen Pen(const QColor &C, double W)
{
    QPen P(C, W, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // A cosmetic pen keeps its width in device pixels under any transform, so line widths do not
    // depend on how far the drawing is scaled to fit. They are multiplied by Scale when painting.
    P.setCosmetic(true);
    return P;
}

struct TScene;

// Everything drawn for one exercise, kept as paths in world space so that the
// whole picture can be fitted to the frame before it is painted.
struct TItem {
    // A dashed item brings its own arrowhead when it is painted. The kind Arrowhead is painted
    // just like Fill.
    enum EKindItem { Fill, Stroke, Dashed, Arrowhead } Kind = Fill;
    QPainterPath Path;
    QColor Brush, PenColor;
    double Width = 1.0;   // device pixels at 1x
    // Ghost items are painted into an image of their own, which is then laid down faintly as one.
    bool Ghost = false;
    int Layer = 0;        // paint order
};

struct TScene {
    QList<TItem> Items;
    // Grows with every Add and is read while drawing is still going on: AddStatic places props by
    // it, and rings hang from above it.
    QRectF Bounds;
    void Add(const TItem &I)
    {
        Items << I;
        // The bounds are those of the path alone, without the width of its pen. The margin in
        // RvDrawMovement leaves room for that.
        Bounds = Bounds.isNull() ? I.Path.boundingRect() : Bounds.united(I.Path.boundingRect());
    }
    void Fill(const QPainterPath &P, const QColor &B, const QColor &Pe, double W, bool Ghost, int Layer)
    {
        TItem I;
        I.Path = P;
        I.Brush = B;
        I.PenColor = Pe;
        I.Width = W;
        I.Ghost = Ghost;
        I.Layer = Layer;
        Add(I);
    }
    void Line(const QPainterPath &P, const QColor &Pe, double W, bool Ghost, int Layer)
    {
        TItem I;
        I.Kind = TItem::Stroke;
        I.Path = P;
        I.PenColor = Pe;
        I.Width = W;
        I.Ghost = Ghost;
        I.Layer = Layer;
        Add(I);
    }
};

// Paint layers, back to front.
enum ELayer {
    // The numbers decide, not the order of the list: LFarLegs at 25 lies behind LFarArm at 30. The
    // gaps leave room for steps such as LBack + 2. Within one layer, items are painted in the
    // order they were added.
    LFloor = 0, LBack = 10, LFarLoad = 20, LFarArm = 30, LFarLegs = 25, LBody = 40, LNearArm = 50,
    LNearLoad = 60, LFront = 70, LArrow = 80
};

// Muscle lighting: a muscle lights its own regions and its sub-muscles';
// one with no region in this view falls back to its nearest ancestor's.
QHash<int, int> LitMuscles(const TRvMovement &M, const QList<TRegionDef> &Regions)
{
    // The muscles that have a region in this view; only these can be lit.
    QSet<int> Has;
    for (const TRegionDef &R : Regions)
        Has.insert(R.Muscle);
    auto IsUnder = [&](int Id, int Top) {
        // Climbs from a muscle to its ancestors. An unknown id gives 0 and ends the climb, and the
        // guard ends it after 64 steps should the parents form a loop.
        for (int P = Id, Guard = 0; P != 0 && Guard < 64; P = M.ParentOf.value(P), ++Guard)
            if (P == Top)
                return true;
        return false;
    };
    QHash<int, int> Lit;   // region muscle -> 1 strong, 2 light
    auto Light = [&](int Id, int Level) {
        bool Any = false;
        // First downwards: the muscle itself and all its descendants that have regions. A stronger
        // level, which is the smaller number, is not replaced by a weaker one.
        for (int R : std::as_const(Has))
            if (IsUnder(R, Id)) {
                Any = true;
                if (!Lit.contains(R) || Lit[R] > Level)
                    Lit[R] = Level;
            }
        if (Any)
            return;
        // Only when nothing was lit: the nearest ancestor with a region takes the level, and the
        // climb stops there. If muscle 12 has no region but its parent 10 has, a secondary 12
        // lights 10 with level 2.
        for (int P = M.ParentOf.value(Id), Guard = 0; P != 0 && Guard < 64; P = M.ParentOf.value(P), ++Guard)
            if (Has.contains(P)) {
                if (!Lit.contains(P) || Lit[P] > Level)
                    Lit[P] = Level;
                return;
            }
    };
    // The order of the two loops does not matter, because the smaller level wins either way.
    for (int Id : M.Secondary)
        Light(Id, 2);
    for (int Id : M.Primary)
        Light(Id, 1);
    return Lit;
}

// Holds the state of one drawing. Lib and Move are references and must outlive it. Build is meant
// to run once per object, since lists such as Props and Drawn are only added to.
struct TDrawer {
    const TRvPoseLibrary &Lib;
    const TRvMovement &Move;
    TResolved R;
    QString ViewName;
    bool Front = false;
    bool BackSide = false;
    TPose Pose[2];         // start (ghost), end (solid)
    double FloorY = 0;
    bool HasFloor = true;
    // What Uses answers from. Build replaces it for a while to draw the implied supports with the
    // same code.
    QStringList Props;
    QStringList Implied;       // supports the pattern needs but the exercise does not name
    QList<int> HoldingHands;   // SHand1 / SHand2
    // Region muscle to level, 1 strong and 2 light; a muscle that is missing reads as 0, not lit.
    QHash<int, int> Lit;
    TScene Scene;
    QStringList Drawn;
    QSet<int> StrongDrawn, LightDrawn;
    int Figures = 0;           // poses drawn

    TDrawer(const TRvPoseLibrary &L, const TRvMovement &M) : Lib(L), Move(M) {}

    QPointF JointPt(int F, const QString &Name) const { return Joint(Lib, Front, Pose[F], Name); }

    QPointF Point(const QJsonValue &V, int F) const
    {
        if (V.isArray()) {
            const QJsonArray A = V.toArray();
            const QString N = A[0].toString();
            // A point on the floor counts from x 0, which is the start of the torso in the end
            // pose, since that pose is not shifted. ["floor", 40, -60] lies 40 to its right and 60
            // above the floor.
            QPointF P = N == QLatin1String("floor") ? QPointF(0, FloorY) : JointPt(F, N);
            P += QPointF(A[1].toDouble(), 0);
            // With "floor" as the third part, the point keeps the joint's x and drops to floor
            // level.
            if (A[2].toString() == QLatin1String("floor"))
                P.setY(FloorY);
            else
                P.ry() += A[2].toDouble();
            return P;
        }
        const QJsonObject O = V.toObject();
        const int S = SegIndex(O.value(QStringLiteral("on")).toString());
        // A name that is no segment, as in an empty object, falls back to hand 1.
        return SegPoint(Lib, Front, Pose[F], S < 0 ? SHand1 : S, O.value(QStringLiteral("t")).toDouble(),
                        O.value(QStringLiteral("u")).toDouble());
    }
    // The load's point for hand H (limb 1 or 2) in frame F.
    QPointF LoadPt(int F, int Limb) const
    {
        // Undoes the wrapping of ReadBlock: an array is found under "at", otherwise the object is
        // the point itself.
        QJsonValue V = R.Load.contains(QStringLiteral("at")) ? R.Load.value(QStringLiteral("at")) : QJsonValue(R.Load);
        if (Limb == 2) {
            if (V.isArray()) {
                QJsonArray A = V.toArray();
                // ["hand", 0, 0] becomes ["hand2", 0, 0]. Names that end in 2 already and the
                // floor stay as they are.
                if (!A[0].toString().endsWith(u'2') && A[0].toString() != QLatin1String("floor"))
                    A[0] = A[0].toString() + u'2';
                V = A;
            } else {
                QJsonObject O = V.toObject();
                const QString On = O.value(QStringLiteral("on")).toString();
                // "forearm" turns into "forearm2", but "torso" stays because there is no second
                // one.
                if (SegIndex(On + u'2') >= 0)
                    O[QStringLiteral("on")] = On + u'2';
                V = O;
            }
        }
        return Point(V, F);
    }
    QPointF TrackPt(double K) const;

    bool Uses(const char *Prop) const { return Props.contains(QLatin1String(Prop)); }
    // Gives an empty object for a prop without a placement, so callers can ask for fields without
    // testing first.
    QJsonObject Place(const char *Prop) const { return R.Place.value(QLatin1String(Prop)).toObject(); }

    void Build();
    void Figure(int F);
    void AddLoads(int F);
    void AddStatic();
    void AddArrow();
    void AddPads(const QJsonArray &Pads, const QColor &Fill, const QColor &Edge, bool Legs);
};

// The tracked point part way (K from 0 to 1) between the frames: the angles
// are blended and the figure posed again, so the path follows the joints.
QPointF TDrawer::TrackPt(double K) const
{
    double Ang[SCount], Len[SCount];
    for (int S = 0; S < SCount; ++S) {
        // Angles and lengths are blended, not positions, so a hand swings round its elbow in an
        // arc instead of cutting straight across.
        Ang[S] = R.Angles[0][S] + K * (R.Angles[1][S] - R.Angles[0][S]);
        Len[S] = R.Len[0][S] + K * (R.Len[1][S] - R.Len[0][S]);
    }
    TPose P = MakePose(Lib, Ang, Len, R.Shrug[0] + K * (R.Shrug[1] - R.Shrug[0]), Front);
    const QPointF Fix0 = Joint(Lib, Front, Pose[0], R.Fixed), Fix1 = Joint(Lib, Front, Pose[1], R.Fixed);
    // MakePose starts at the origin, so the blended figure is moved until its fixed joint lies on
    // the straight line between its places in the two frames.
    MovePose(P, Fix0 + K * (Fix1 - Fix0) - Joint(Lib, Front, P, R.Fixed));
    // A second drawer serves only to call Point on the blended pose. It gets just the fields Point
    // reads: Front, one pose and the floor. If Point comes to need more, it must be copied here
    // too.
    TDrawer Tmp(Lib, Move);
    Tmp.Front = Front;
    Tmp.Pose[0] = P;
    Tmp.FloorY = FloorY;
    QJsonValue V = R.Track.contains(QStringLiteral("at")) ? R.Track.value(QStringLiteral("at")) : QJsonValue(R.Track);
    return Tmp.Point(V, 0);
}

void TDrawer::Figure(int F)
{
    // Frame 0 is drawn as a plain silhouette, frame 1 with its muscles.
    const bool Ghost = F == 0;
    const TPose &P = Pose[F];
    ++Figures;
    const TViewDef &VD = Front ? Lib.Front : Lib.Side;
    const QList<TRegionDef> &Regions = BackSide ? VD.BackRegions : VD.Regions;
    // Whether any lit region lies on the torso. It decides below if the near arm has to let the
    // trunk show through.
    bool TrunkLit = false;
    for (const TRegionDef &Rg : Regions)
        TrunkLit = TrunkLit || (Rg.Kind == KTorso && Lit.value(Rg.Muscle) != 0);
    // Groups of segments drawn as one silhouette, back to front.
    struct TGroup { QList<int> Segs; int Layer; bool Far; };
    QList<TGroup> Groups;
    if (Front) {
        // Seen from the front, trunk, head and legs form one shape and both arms lie over it, arm
        // 1 on top.
        Groups = {{{SThigh1, SShin1, SFoot1, SThigh2, SShin2, SFoot2, STorso, SHead}, LBody, false},
                  {{SArm2, SFore2, SHand2}, LNearArm, false},
                  {{SArm1, SFore1, SHand1}, LNearArm + 1, false}};
    } else {
        // The near arm must stay last: it copies the tints that the trunk's group has gathered
        // before it.
        Groups = {{{SThigh2, SShin2, SFoot2}, LFarLegs, true},
                  {{SArm2, SFore2, SHand2}, LFarArm, true},
                  {{STorso, SHead, SThigh1, SShin1, SFoot1}, LBody, false},
                  {{SArm1, SFore1, SHand1}, LNearArm, false}};
    }
    QList<TItem> TrunkTints;
    for (const TGroup &G : Groups) {
        bool XRay = false;
        // Shapes has one entry per segment in the order of G.Segs and is indexed along with it
        // below. Pieces also holds the joint caps, so its indices do not match.
        QList<QPainterPath> Shapes, Pieces;
        for (int S : G.Segs) {
            Shapes << SegShape(Lib, Front, P, S);
            Pieces << Shapes.last();
            const QPainterPath Cap = JointCap(Lib, Front, P, S);
            if (!Cap.isEmpty())
                Pieces << Cap;
        }
        // Outlines under the fills, so that only the outer edge of the union shows.
        for (const QPainterPath &Pc : std::as_const(Pieces))
            Scene.Line(Pc, Outline, 2.2, Ghost, G.Layer);
        // The fills come after all outlines of the group and have no pen of their own. They cover
        // the inner half of each line and every line that runs inside the figure.
        for (const QPainterPath &Pc : std::as_const(Pieces))
            Scene.Fill(Pc, G.Far ? FarSkin : Skin, Qt::transparent, 0, Ghost, G.Layer);
        // In a side view the near arm lies over the trunk: a tinted trunk
        // muscle shows through it, the arm kept as a thin outline on top.
        if (!Ghost && !Front && G.Segs.contains(SArm1) && TrunkLit) {
            // The copies move to the arm's layer and are added after its fill, so the sort by
            // layer leaves them on top of it.
            for (const TItem &I : std::as_const(TrunkTints)) {
                TItem Copy = I;
                Copy.Layer = G.Layer;
                Scene.Add(Copy);
            }
            XRay = true;
        }
        // The start position carries no muscle colours.
        if (Ghost)
            continue;
        // Light regions first, so that a strong one lies on top where the two overlap.
        for (int Pass : {2, 1}) {
            for (qsizetype I = 0; I < G.Segs.size(); ++I) {
                const int S = G.Segs[I];
                for (const TRegionDef &Rg : Regions) {
                    if (Rg.Kind != KindOf[S] || Lit.value(Rg.Muscle) != Pass)
                        continue;
                    for (bool Mirror : {false, true}) {
                        // Only the torso needs mirrored regions. Arms and legs have their second
                        // side as segments of their own.
                        if (Mirror && !(Rg.Pair && S == STorso))
                            continue;
                        // Cut to the shape of its segment, so a region that reaches past the edge
                        // follows the body's outline. One with nothing left is not counted as
                        // drawn.
                        QPainterPath Shape = RegionShape(Lib, Front, P, S, Rg, Mirror).intersected(Shapes[I]);
                        if (Shape.isEmpty())
                            continue;
                        Scene.Fill(Shape, Pass == 1 ? Strong : Light, Pass == 1 ? StrongEdge : LightEdge, 0.7, false, G.Layer);
                        // The last item is the one just added by Fill. It is remembered for the
                        // near arm of a side view.
                        if (S == STorso)
                            TrunkTints << Scene.Items.last();
                        (Pass == 1 ? StrongDrawn : LightDrawn).insert(Rg.Muscle);
                    }
                }
            }
        }
        if (XRay)
            for (const QPainterPath &Pc : std::as_const(Pieces))
                Scene.Line(Pc, Outline, 0.9, false, G.Layer);
    }
}

QPainterPath Disc(QPointF C, double R)
{
    QPainterPath P;
    P.addEllipse(C, R, R);
    return P;
}

QPainterPath RoundRect(const QRectF &Rc, double R)
{
    QPainterPath P;
    P.addRoundedRect(Rc, R, R);
    return P;
}

QPainterPath Segment(QPointF A, QPointF B)
{
    QPainterPath P(A);
    P.lineTo(B);
    return P;
}

// A bar of thickness W from A to B, as a closed shape.
QPainterPath Bar(QPointF A, QPointF B, double W)
{
    QPointF D = B - A;
    const double L = std::hypot(D.x(), D.y());
    // Two points that coincide give no direction, and dividing by their distance would fail, so
    // the bar shrinks to a disc of its thickness.
    if (L < 1e-6)
        return Disc(A, W / 2);
    // A step of half the thickness, at right angles to the bar.
    const QPointF N = QPointF(-D.y(), D.x()) / L * (W / 2);
    QPainterPath P;
    P.moveTo(A + N);
    P.lineTo(B + N);
    P.lineTo(B - N);
    P.lineTo(A - N);
    P.closeSubpath();
    return P;
}

void TDrawer::AddLoads(int F)
{
    const bool Ghost = F == 0;
    // Both hands' points are worked out even for one-handed work. Whether the second is used
    // depends on Both.
    const QPointF L1 = LoadPt(F, 1), L2 = LoadPt(F, 2);
    const bool Both = HoldingHands.size() == 2;
    // A plate in front of the figure is see-through, so the body and its
    // tinted muscles stay readable behind it.
    auto Plate = [&](QPointF C, double R, int Layer) {
        QPainterPath Ring = Disc(C, R);
        // The path fills by the odd-even rule, so the inner circle leaves a hole: a plate of
        // radius 38 is a ring from 30.4 outwards.
        Ring.addEllipse(C, R * 0.8, R * 0.8);
        Scene.Fill(Ring, QColor(115, 122, 135, 170), Steel, 1.0, Ghost, Layer);
        Scene.Line(Disc(C, R * 0.8), Steel, 0.6, Ghost, Layer);
        Scene.Fill(Disc(C, qMax(2.5, R * 0.12)), SteelLight, Steel, 0.7, Ghost, Layer);
    };
    auto Bell = [&](QPointF C, int Layer, bool Kettle) {
        if (Kettle) {
            // A kettlebell hangs: its handle is round the hand and its ball 15 units lower.
            const QPointF Ball = C + QPointF(0, 15);
            QPainterPath Handle;
            Handle.addEllipse(C + QPointF(0, 4), 9, 9);
            Scene.Line(Handle, Steel, 2.2, Ghost, Layer);
            Scene.Fill(Disc(Ball, 14), QColor(0x6B7280), Steel, 1.0, Ghost, Layer);
            return;
        }
        // From the front a dumbbell is seen along its length, a short bar with a head at each end.
        // From the side it is seen end-on, as the hexagon below.
        if (Front) {
            Scene.Fill(Bar(C - QPointF(14, 0), C + QPointF(14, 0), 3.5), SteelLight, Steel, 0.8, Ghost, Layer);
            for (int Sd : {-1, 1})
                Scene.Fill(RoundRect(QRectF(C.x() + Sd * 15 - 5, C.y() - 11, 10, 22), 3), QColor(0x737A87), Steel, 1.0, Ghost, Layer);
            return;
        }
        QPainterPath Hex;
        for (int I = 0; I < 6; ++I) {
            const QPointF Pt = C + QPointF(12 * qCos(I * M_PI / 3 + M_PI / 6), 12 * qSin(I * M_PI / 3 + M_PI / 6));
            I == 0 ? Hex.moveTo(Pt) : Hex.lineTo(Pt);
        }
        Hex.closeSubpath();
        Scene.Fill(Hex, QColor(0x737A87), Steel, 1.0, Ghost, Layer);
        Scene.Fill(Disc(C, 3), SteelLight, Steel, 0.6, Ghost, Layer);
    };
    // Where the second hand's weight goes: with the near loads from the front, behind the body
    // from the side.
    const bool Near2 = Front;   // in a front view both hands are in front
    for (const char *Kind : {"barbell", "ez-bar", "trap-bar"}) {
        if (!Uses(Kind))
            continue;
        const double R = QLatin1String(Kind) == QLatin1String("ez-bar") ? 28 : 38;
        if (Front) {
            const QPointF Mid = Both ? (L1 + L2) / 2 : L1;
            // The bar runs along the line between the hands, so it tilts with them. With one hand,
            // or with both at the same point, it is level.
            QPointF Ax = Both ? L1 - L2 : QPointF(1, 0);
            const double Len = std::hypot(Ax.x(), Ax.y());
            Ax = Len > 1e-6 ? Ax / Len : QPointF(1, 0);
            // The bar reaches 40 units past each hand but has at least 95 on either side: hands 80
            // apart give 95, hands 140 apart give 110.
            const double Half = qMax(Len / 2 + 40, 95.0);
            const QPointF A = Mid - Ax * Half, B = Mid + Ax * Half;
            if (QLatin1String(Kind) == QLatin1String("ez-bar")) {
                QPainterPath Z(A);
                const int N = 6;
                for (int I = 1; I <= N; ++I)
                    Z.lineTo(A + (B - A) * (double(I) / N) + QPointF(0, (I % 2) ? 4 : 0));
                Scene.Line(Z, Steel, 2.4, Ghost, LNearLoad);
            } else if (QLatin1String(Kind) == QLatin1String("trap-bar")) {
                QPainterPath Hexa;
                Hexa.moveTo(A + QPointF(0, -8));
                Hexa.lineTo(B + QPointF(0, -8));
                Hexa.lineTo(B + QPointF(0, 8));
                Hexa.lineTo(A + QPointF(0, 8));
                Hexa.closeSubpath();
                Scene.Line(Hexa, Steel, 2.0, Ghost, LNearLoad);
            } else {
                Scene.Fill(Bar(A, B, 3.5), SteelLight, Steel, 0.8, Ghost, LNearLoad);
            }
            const QPointF N(-Ax.y(), Ax.x());
            for (const QPointF &E : {A, B}) {
                // Points from either end towards the middle, so the same offsets place both
                // plates: from 6 to 16 units inside the end.
                const QPointF In = E == A ? Ax : -Ax;
                QPainterPath Pl = Bar(E + In * 6, E + In * 16, R * 2);
                Scene.Fill(Pl, QColor(0x737A87), Steel, 1.0, Ghost, LNearLoad);
                (void)N;
            }
        } else {
            // From the side a bar is seen end-on and only its plate shows. The trap bar also has a
            // piece running forwards and back.
            if (QLatin1String(Kind) == QLatin1String("trap-bar"))
                Scene.Line(Segment(L1 - QPointF(34, 0), L1 + QPointF(34, 0)), Steel, 2.6, Ghost, LNearLoad);
            Plate(L1, R, LNearLoad);
        }
        Drawn << QLatin1String(Kind);
    }
    if (Uses("dumbbell") || Uses("kettlebell")) {
        // With both kinds named the dumbbell takes the hands, and one kettlebell is drawn below
        // hand 1 by the branch further down.
        const bool K = !Uses("dumbbell");
        Bell(L1, LNearLoad, K);
        if (Both)
            Bell(L2, Near2 ? LNearLoad : LFarLoad, K);
        Drawn << QLatin1String(K ? "kettlebell" : "dumbbell");
        if (!K && Uses("kettlebell")) {
            Bell(L1 + QPointF(0, 30), LNearLoad, true);
            Drawn << QStringLiteral("kettlebell");
        }
    }
    if (Uses("plate")) {
        // A plate is held in hand 1, hung below the hips when the hands have something else, or
        // put where the pattern says. The later choice wins.
        QPointF C = L1;
        if (Uses("pull-up-bar") || Uses("dumbbell") || Uses("barbell"))   // a plate hung from a belt
            C = SegPoint(Lib, Front, Pose[F], STorso, -0.05, 0.6) + QPointF(0, 30);
        if (const QJsonObject Pl = Place("plate"); Pl.contains(QStringLiteral("at")))
            C = Point(Pl.value(QStringLiteral("at")), F);
        Plate(C, 24, LNearLoad);
        Drawn << QStringLiteral("plate");
    }
    // Loads with a line to an anchor: cable, band, landmine.
    if (Uses("cable") && !Place("cable").contains(QStringLiteral("none"))) {
        // The pulley is taken from frame 1 for both poses, so it stands still while the cable's
        // other end moves with the hand.
        const QPointF Pulley = Point(Place("cable").value(QStringLiteral("pulley")), 1);
        // Seen from the front, two hands pull on two columns, mirror images.
        const double MidX = Pose[1].A[STorso].x();
        // A pulley more than 40 to one side gets a mirror image: with the middle at 0 and the
        // pulley at 120 the second one is at -120. AddStatic uses the same test for the columns,
        // so the two must change together.
        const QPointF Pulley2 = Front && Both && std::abs(Pulley.x() - MidX) > 40 ? QPointF(2 * MidX - Pulley.x(), Pulley.y()) : Pulley;
        for (const QPointF &H : Both ? QList<QPointF>{L1, L2} : QList<QPointF>{L1}) {
            // Each hand's cable runs to the column on its own side.
            const bool OwnSide = (H.x() - MidX) * (Pulley.x() - MidX) >= 0;
            Scene.Line(Segment(OwnSide || !Both ? Pulley : Pulley2, H), QColor(0x4E5563), 1.1, Ghost, LFront);
            Scene.Fill(RoundRect(QRectF(H - QPointF(5, 5), QSizeF(10, 10)), 3), QColor(0x4E5563), QColor(0x353A44), 0.8, Ghost, LNearLoad);
        }
    }
    if (Uses("band")) {
        const QPointF Anchor = Place("band").contains(QStringLiteral("from")) ? Point(Place("band").value(QStringLiteral("from")), 1)
                                                                             : JointPt(1, QStringLiteral("ankle")) + QPointF(0, 10);
        for (const QPointF &H : Both ? QList<QPointF>{L1, L2} : QList<QPointF>{L1}) {
            QPainterPath W(Anchor);
            const QPointF D = H - Anchor;
            // The lower limit of 1 keeps the division valid when hand and anchor meet.
            const QPointF N = QPointF(-D.y(), D.x()) / qMax(1.0, std::hypot(D.x(), D.y())) * 3.5;
            // A zigzag of eight steps, 3.5 units to either side. The last step has no offset, so
            // the band ends in the hand.
            for (int I = 1; I <= 8; ++I)
                W.lineTo(Anchor + D * (I / 8.0) + ((I % 2) ? N : -N) * (I < 8 ? 1 : 0));
            Scene.Line(W, QColor(0x3E8E5A), 1.8, Ghost, LFront);
        }
        Drawn << QStringLiteral("band");
    }
    if (Uses("landmine")) {
        const QPointF Pivot = Place("landmine").contains(QStringLiteral("pivot"))
                                  ? Point(Place("landmine").value(QStringLiteral("pivot")), 1)
                                  : QPointF(L1.x() + 170, FloorY);
        const QPointF D = L1 - Pivot;
        const double Len = std::hypot(D.x(), D.y());
        // The bar runs from the pivot through the hand and 30 units beyond it. The plate sits on
        // that end, 18 past the hand.
        const QPointF End = Pivot + D / Len * (Len + 30);
        Scene.Fill(Bar(Pivot, End, 4), SteelLight, Steel, 0.9, Ghost, LNearLoad);
        Plate(Pivot + D / Len * (Len + 18), 26, LNearLoad);
        // The base on the floor does not move, so it is drawn once, with the solid pose.
        if (!Ghost)
            Scene.Fill(RoundRect(QRectF(Pivot - QPointF(8, 6), QSizeF(16, 6)), 2), PadLight, Steel, 1, false, LBack);
        Drawn << QStringLiteral("landmine");
    }
    if (Uses("ab-wheel")) {
        Scene.Fill(Disc(L1 + QPointF(0, 6), 14), QColor(0x6B7280), Steel, 1, Ghost, LNearLoad);
        Scene.Fill(Disc(L1 + QPointF(0, 6), 4), SteelLight, Steel, 0.6, Ghost, LNearLoad);
        Drawn << QStringLiteral("ab-wheel");
    }
    if (Uses("harness")) {
        const QPointF Head = JointPt(F, QStringLiteral("head"));
        QPainterPath Strap;
        Strap.addEllipse(Head, 16, 11);
        Scene.Line(Strap, QColor(0x4E5563), 1.6, Ghost, LNearLoad);
        // The weight hangs straight down from the head in both frames, whatever the angle of the
        // neck.
        const QPointF Low = Head + QPointF(0, 70);
        Scene.Line(Segment(Head + QPointF(0, 11), Low), QColor(0x4E5563), 1.2, Ghost, LNearLoad);
        Plate(Low + QPointF(0, 14), 14, LNearLoad);
        Drawn << QStringLiteral("harness");
    }
    if (Uses("rings")) {
        for (const QPointF &H : Both ? QList<QPointF>{L1, L2} : QList<QPointF>{L1}) {
            Scene.Line(Disc(H + QPointF(0, -2), 7), QColor(0x6B4E2E), 2.0, Ghost, LNearLoad);
            // The strap rises to 10 units above everything drawn up to this moment, as though
            // fixed outside the picture.
            Scene.Line(Segment(H + QPointF(0, -9), QPointF(H.x(), Scene.Bounds.top() - 10)), QColor(0x4E5563), 1.2, Ghost, LBack);
        }
        Drawn << QStringLiteral("rings");
    }
}

// Pads along body segments (bench tops, seats, machine pads), with legs down
// to the floor where they are level enough to stand on them.
void TDrawer::AddPads(const QJsonArray &Pads, const QColor &Fill, const QColor &Edge, bool Legs)
{
    for (const QJsonValue &V : Pads) {
        const QJsonObject O = V.toObject();
        const int S = SegIndex(O.value(QStringLiteral("on")).toString());
        const QJsonArray T = O.value(QStringLiteral("t")).toArray();
        // A pad without a proper range covers its whole segment.
        const double T0 = T.size() == 2 ? T[0].toDouble() : 0, T1 = T.size() == 2 ? T[1].toDouble() : 1;
        const bool Front2 = O.value(QStringLiteral("side")).toString() == QLatin1String("front");
        // Pads belong to the end pose unless they ask for "start".
        const TPose &P = Pose[O.value(QStringLiteral("frame")).toString() == QLatin1String("start") ? 0 : 1];
        if (O.value(QStringLiteral("side")).toString() == QLatin1String("under")) {
            // Seen from above: a pad centred under the segment.
            const QPointF A = P.A[S] + P.D[S] * (T0 * P.Len[S]), B = P.A[S] + P.D[S] * (T1 * P.Len[S]);
            // Such a pad has a fixed width, lies behind the figure and gets no legs.
            QPainterPath Under = Bar(A, B, 64);
            Scene.Fill(Under, Fill, Edge, 1.0, false, LBack + 2);
            continue;
        }
        double W = 0;
        // The pad is straight but the body is not, so the widest of eleven samples sets its
        // distance. Taking the width at one point would let the pad cut into the body elsewhere.
        for (int I = 0; I <= 10; ++I) {
            const auto Wd = WidthAt(OutlineOf(Lib, Front, S), T0 + (T1 - T0) * I / 10.0);
            W = qMax(W, Front2 ? Wd.first : Wd.second);
        }
        // Points out of the body towards the pad, so the same steps serve for front and back.
        const QPointF Side = Front2 ? P.F[S] : -P.F[S];
        const QPointF A = P.A[S] + P.D[S] * (T0 * P.Len[S]) + Side * (W + 0.5);
        const QPointF B = P.A[S] + P.D[S] * (T1 * P.Len[S]) + Side * (W + 0.5);
        const double Thick = 10;
        QPainterPath Top;
        Top.moveTo(A);
        Top.lineTo(B);
        Top.lineTo(B + Side * Thick);
        Top.lineTo(A + Side * Thick);
        Top.closeSubpath();
        Scene.Fill(Top, Fill, Edge, 1.0, false, LBack + 2);
        // Legs need three consents: the caller's, a floor to stand on, and the pad's own "legs",
        // which counts as true when absent.
        if (!Legs || !HasFloor || !O.value(QStringLiteral("legs")).toBool(true))
            continue;
        const QPointF D = B - A;
        // Level means a slope of less than 0.7, about 35 degrees.
        const bool Level = std::abs(D.y()) < std::abs(D.x()) * 0.7;
        QList<QPointF> Feet;
        // A level pad stands on two legs near its ends, a steep one on a single leg at its lower
        // end.
        if (Level)
            Feet << A + D * 0.12 + Side * Thick << A + D * 0.88 + Side * Thick;
        else
            Feet << ((A.y() > B.y() ? A : B) + Side * Thick);
        // A leg is left out when its top is within 4 units of the floor or below it.
        for (const QPointF &Ft : Feet)
            if (Ft.y() < FloorY - 4)
                Scene.Line(Segment(Ft, QPointF(Ft.x(), FloorY)), Steel, 2.6, false, LBack + 1);
    }
}

void TDrawer::AddStatic()
{
    const TPose &P = Pose[1];
    // A copy on purpose: the bounds grow with each prop added below, and the places worked out
    // here should depend on what was there before this call.
    const QRectF Body = Scene.Bounds;
    if (Uses("mat")) {
        const double L = Body.left() - 6, Rt = Body.right() + 6;
        Scene.Fill(RoundRect(QRectF(L, FloorY - 3, Rt - L, 4), 2), QColor(0x8FB3D9), QColor(0x5C7FA6), 0.8, false, LFloor + 1);
        Drawn << QStringLiteral("mat");
    }
    if (Uses("bench") && Place("bench").contains(QStringLiteral("top"))) {
        // A bench standing under one point (feet raised on it).
        const QPointF Top = Point(Place("bench").value(QStringLiteral("top")), 1);
        const double W = Place("bench").value(QStringLiteral("size")).toDouble(110);
        Scene.Fill(RoundRect(QRectF(Top.x() - W / 2, Top.y(), W, 10), 2), PadLight, Steel, 1.0, false, LBack + 2);
        // The legs stand 12 units in from each end and are left out when the top is almost on the
        // floor.
        for (double Dx : {-W / 2 + 12, W / 2 - 12})
            if (Top.y() + 10 < FloorY - 4)
                Scene.Line(Segment(QPointF(Top.x() + Dx, Top.y() + 10), QPointF(Top.x() + Dx, FloorY)), Steel, 2.6, false, LBack + 1);
        Drawn << QStringLiteral("bench");
    } else if (Uses("bench")) {
        QJsonArray Pads = Place("bench").value(QStringLiteral("pads")).toArray();
        if (Pads.isEmpty()) {
            // Lying means that the torso is less than about 37 degrees off level. Then the default
            // pad runs along the back; otherwise it is a seat under the thigh.
            const bool Lying = std::abs(P.D[STorso].y()) < 0.6;
            Pads << QJsonObject{{QStringLiteral("on"), Lying ? QStringLiteral("torso") : QStringLiteral("thigh")},
                                {QStringLiteral("t"), Lying ? QJsonArray{-0.15, 1.05} : QJsonArray{-0.1, 0.8}},
                                {QStringLiteral("side"), QStringLiteral("back")}};
        }
        AddPads(Pads, PadLight, Steel, true);
        Drawn << QStringLiteral("bench");
    }
    if (Uses("pad")) {
        QJsonArray Pads = Place("pad").value(QStringLiteral("pads")).toArray();
        if (Pads.isEmpty())
            Pads << QJsonObject{{QStringLiteral("on"), QStringLiteral("thigh")}, {QStringLiteral("t"), QJsonArray{0.05, 0.45}},
                                {QStringLiteral("side"), QStringLiteral("front")}};
        AddPads(Pads, QColor(0xA7AEB9), Steel, true);
        Drawn << QStringLiteral("pad");
    }
    if (Uses("machine")) {
        const QJsonObject M = Place("machine");
        QJsonArray Pads = M.value(QStringLiteral("pads")).toArray();
        // A seat is added only when the hips are more than 80 units above the floor. With an empty
        // list AddPads draws nothing.
        if (Pads.isEmpty() && HasFloor && P.A[STorso].y() < FloorY - 80)
            Pads << QJsonObject{{QStringLiteral("on"), QStringLiteral("thigh")}, {QStringLiteral("t"), QJsonArray{-0.1, 0.7}},
                                {QStringLiteral("side"), QStringLiteral("back")}};
        AddPads(Pads, QColor(0x9AA1AD), Steel, true);
        // The frame with its weight stack behind the figure.
        const QPointF StackAt = M.contains(QStringLiteral("stack")) ? Point(M.value(QStringLiteral("stack")), 1)
                                                                   : QPointF(Body.left() - 30, HasFloor ? FloorY : Body.bottom());
        // The frame is at least 250 units high, and higher when the drawing reaches further up.
        const double Top = qMin(StackAt.y() - 250, Body.top() + 10);
        Scene.Fill(RoundRect(QRectF(StackAt.x() - 16, Top, 32, StackAt.y() - Top), 3), QColor(0xE6E8EC), Steel, 1.0, false, LBack);
        for (int I = 0; I < 6; ++I)
            Scene.Fill(RoundRect(QRectF(StackAt.x() - 11, StackAt.y() - 14 - I * 9, 22, 7), 1.5), QColor(0x8C93A0), Steel, 0.6, false, LBack);
        // The lever is drawn for both frames, the first as a ghost. Its pivot is read from frame 1
        // each time, so the lever turns about a point that stays put.
        for (int F = 0; F < 2; ++F) {
            if (!M.contains(QStringLiteral("pivot")))
                continue;
            const QPointF Pivot = Point(M.value(QStringLiteral("pivot")), 1);
            const QPointF Ld = LoadPt(F, 1);
            Scene.Fill(Bar(Pivot, Ld, 6), QColor(0x8C93A0), Steel, 1.0, F == 0, LFront - 1);
            Scene.Fill(Disc(Ld, M.value(QStringLiteral("roller")).toBool() ? 9 : 5), QColor(0x4E5563), QColor(0x353A44), 0.8, F == 0, LFront - 1);
            if (F == 1)
                Scene.Fill(Disc(Pivot, 5), SteelLight, Steel, 1.0, false, LFront - 1);
        }
        Drawn << QStringLiteral("machine");
    }
    if (Uses("box")) {
        const QJsonObject B = Place("box");
        QPointF Top = B.contains(QStringLiteral("top")) ? Point(B.value(QStringLiteral("top")), 1)
                                                        : JointPt(1, QStringLiteral("heel")) + QPointF(18, 0);
        double Wd = B.value(QStringLiteral("size")).toDouble(70);
        // At least 8 units high, so a box whose top is at floor level still shows.
        const QRectF Rc(Top.x() - Wd / 2, Top.y(), Wd, qMax(8.0, FloorY - Top.y()));
        Scene.Fill(RoundRect(Rc, 2), QColor(0xC9A97C), QColor(0x8A6A42), 1.0, false, LBack + 3);
        Drawn << QStringLiteral("box");
    }
    if (Uses("wall")) {
        const QJsonObject Wl = Place("wall");
        const double X = Wl.contains(QStringLiteral("at")) ? Point(Wl.value(QStringLiteral("at")), 1).x() : Body.left() - 3;
        // The wall extends away from the figure: to the right of its line when placed right of the
        // middle, otherwise to the left.
        const double Side = Wl.contains(QStringLiteral("at")) && X > Body.center().x() ? 1 : -1;
        const double Top = Body.top() - 10, Bottom = HasFloor ? FloorY : Body.bottom();
        QPainterPath W;
        W.addRect(QRectF(Side > 0 ? X : X - 12, Top, 12, Bottom - Top));
        Scene.Fill(W, QColor(0xE2E4E8), QColor(0x9AA1AD), 1.0, false, LBack);
        Drawn << QStringLiteral("wall");
    }
    if (Uses("cable")) {
        QJsonObject C = Place("cable");
        QPointF Pulley;
        if (C.contains(QStringLiteral("pulley"))) {
            Pulley = Point(C.value(QStringLiteral("pulley")), 1);
        } else {
            // Without a given pulley the line of pull is taken from the movement: the pulley lies
            // 110 units beyond the start point, directly away from the end point. A load that
            // barely moves is pulled from the right.
            const QPointF S = LoadPt(0, 1), E = LoadPt(1, 1);
            QPointF D = S - E;
            const double L = std::hypot(D.x(), D.y());
            D = L > 1 ? D / L : QPointF(1, 0);
            Pulley = S + D * 110;
            // Keeps the pulley at least 14 units above the floor.
            if (HasFloor)
                Pulley.setY(qMin(Pulley.y(), FloorY - 14));
            C.insert(QStringLiteral("pulley"), QJsonArray{QStringLiteral("floor"), Pulley.x(), Pulley.y() - FloorY});
            R.Place.insert(QStringLiteral("cable"), C);
        }
        // The column the pulley runs on, from the floor to above the pulley.
        const double Bottom = HasFloor ? FloorY : Pulley.y() + 60;
        const double Top = qMin(Pulley.y() - 20, Body.top());
        QList<QPointF> Pulleys{Pulley};
        const double MidX = P.A[STorso].x();
        // The same condition as for the cables in AddLoads, so that each cable has its column.
        if (Front && HoldingHands.size() == 2 && std::abs(Pulley.x() - MidX) > 40)
            Pulleys << QPointF(2 * MidX - Pulley.x(), Pulley.y());
        for (const QPointF &Pl : std::as_const(Pulleys)) {
            // The column stands 10 units outside its pulley, on the side away from the figure.
            const double X = Pl.x() + (Pl.x() > Body.center().x() ? 10 : -10);
            Scene.Fill(RoundRect(QRectF(X - 6, Top, 12, Bottom - Top), 2), QColor(0xE2E4E8), Steel, 1.0, false, LBack);
            Scene.Fill(Disc(Pl, 5), SteelLight, Steel, 1.0, false, LFront);
        }
        Drawn << QStringLiteral("cable");
    }
    if (Uses("pull-up-bar")) {
        // Without a placement the bar goes where the hand is in the end pose.
        const QPointF At = Place("pull-up-bar").contains(QStringLiteral("at")) ? Point(Place("pull-up-bar").value(QStringLiteral("at")), 1)
                                                                               : JointPt(1, QStringLiteral("hand"));
        if (Front)
            Scene.Fill(Bar(At - QPointF(90, 0), At + QPointF(90, 0) + QPointF(0, 0), 5), SteelLight, Steel, 1.0, false, LBack);
        else {
            // The bar seen end-on, on a bracket from the wall behind.
            QPainterPath Bracket(At);
            Bracket.lineTo(At + QPointF(-34, 0));
            Bracket.lineTo(At + QPointF(-34, -40));
            Scene.Line(Bracket, Steel, 3.0, false, LBack);
            Scene.Fill(Disc(At, 5.5), SteelLight, Steel, 1.2, false, LFront);
        }
        Drawn << QStringLiteral("pull-up-bar");
    }
    if (Uses("dip-bars")) {
        const QPointF At = Place("dip-bars").contains(QStringLiteral("at")) ? Point(Place("dip-bars").value(QStringLiteral("at")), 1)
                                                                            : JointPt(1, QStringLiteral("hand"));
        const double Bottom = FloorY;
        if (Front) {
            const QPointF A2 = JointPt(1, QStringLiteral("hand2"));
            // From the front each hand has its own bar, seen end-on over a post. From the side
            // there is one bar with two posts.
            for (const QPointF &H : {At, A2}) {
                Scene.Line(Segment(H + QPointF(0, 4), QPointF(H.x(), Bottom)), Steel, 3.0, false, LBack);
                Scene.Fill(Disc(H, 4.5), SteelLight, Steel, 1.0, false, LFront);
            }
        } else {
            Scene.Fill(Bar(At + QPointF(-45, 4), At + QPointF(35, 4), 5), SteelLight, Steel, 1.0, false, LBack);
            Scene.Line(Segment(At + QPointF(-40, 6), QPointF(At.x() - 40, Bottom)), Steel, 2.8, false, LBack);
            Scene.Line(Segment(At + QPointF(30, 6), QPointF(At.x() + 30, Bottom)), Steel, 2.8, false, LBack);
        }
        Drawn << QStringLiteral("dip-bars");
    }
    if (Uses("sled")) {
        const QPointF H = JointPt(1, QStringLiteral("hand"));
        // The sled stands just ahead of the hand, to the right, as the figure faces that way. It
        // keeps 4 units off the floor for the runner drawn next.
        const QRectF Rc(H.x() + 8, FloorY - 34, 70, 30);
        Scene.Fill(RoundRect(Rc, 3), QColor(0x8C93A0), Steel, 1.0, false, LBack + 3);
        Scene.Line(Segment(QPointF(Rc.left() - 6, FloorY - 1), QPointF(Rc.right() + 6, FloorY - 1)), Steel, 3.0, false, LBack + 3);
        Scene.Line(Segment(QPointF(Rc.left() + 6, Rc.top()), H), Steel, 3.0, false, LFront - 1);
        Drawn << QStringLiteral("sled");
    }
}

void TDrawer::AddArrow()
{
    QList<QPointF> Path;
    // 25 points along the movement, enough for an arc to look smooth.
    for (int I = 0; I <= 24; ++I)
        Path << TrackPt(I / 24.0);
    // A straight arrow needs only the two ends; whatever the joints do in between is dropped.
    if (R.Line)
        Path = {Path.first(), Path.last()};
    const auto Length = [](const QList<QPointF> &L) {
        double Len = 0;
        for (qsizetype I = 1; I < L.size(); ++I)
            Len += std::hypot(L[I].x() - L[I - 1].x(), L[I].y() - L[I - 1].y());
        return Len;
    };
    double Len = Length(Path);
    // No movement to speak of, so no arrow and no item for one.
    if (Len < 1)
        return;
    // A short path (a shrug, a calf raise) gets an arrow beside it, long
    // enough to read.
    constexpr double MinLen = 34;
    if (Len < MinLen) {
        const QPointF A = Path.first(), B = Path.last();
        QPointF D = B - A;
        const double DL = std::hypot(D.x(), D.y());
        D = DL > 1e-6 ? D / DL : QPointF(0, -1);
        QPointF N(-D.y(), D.x());
        // The arrow goes to the right of the movement, whether that runs up or down. For a level
        // movement it goes above.
        if (N.x() < 0 || (qAbs(N.x()) < 1e-6 && N.y() > 0))
            N = -N;
        // Centred on the movement and 20 units to its side, keeping its direction but with the
        // full minimum length.
        const QPointF M = (A + B) / 2 + N * 20;
        Path = {M - D * (MinLen / 2), M + D * (MinLen / 2)};
        Len = MinLen;
    }
    // Trim the ends a little so the arrow sits between the two positions.
    QList<QPointF> Keep;
    double Run = 0;
    for (qsizetype I = 0; I < Path.size(); ++I) {
        if (I > 0)
            Run += std::hypot(Path[I].x() - Path[I - 1].x(), Path[I].y() - Path[I - 1].y());
        // Run is the distance along the path up to this point. Points in the first and last 8
        // percent of the way are left out.
        if (Run >= Len * 0.08 && Run <= Len * 0.92)
            Keep << Path[I];
    }
    // A path of only two points loses both in the loop, one at 0 and one at the full length, so
    // straight arrows keep their ends untrimmed.
    if (Keep.size() < 2)
        Keep = {Path.first(), Path.last()};
    QPainterPath Line;
    Line.moveTo(Keep.first());
    for (qsizetype I = 1; I < Keep.size(); ++I)
        Line.lineTo(Keep[I]);
    TItem I;
    I.Kind = TItem::Dashed;
    I.Path = Line;
    I.PenColor = Blue;
    I.Width = 1.5;
    I.Layer = LArrow;
    Scene.Add(I);
}

void TDrawer::Build()
{
    R = Resolve(Lib, Move.Pose, ViewName);
    // Copied before any pose is made, since Joint, Point and the outlines all depend on it.
    Front = R.Front;
    for (const QJsonValue &V : Move.Pose.value(QStringLiteral("props")).toArray())
        Props << V.toString();
    // A pattern that lies or sits on something draws its support even when
    // the exercise names none.
    static const QStringList Supports = {QStringLiteral("bench"), QStringLiteral("machine"), QStringLiteral("pad"),
                                         QStringLiteral("box"), QStringLiteral("dip-bars"), QStringLiteral("pull-up-bar"),
                                         QStringLiteral("rings"), QStringLiteral("wall")};
    bool HasSupport = false;
    for (const QString &P : std::as_const(Props))
        HasSupport = HasSupport || Supports.contains(P);
    // One named support of any kind is enough to leave out all those the pattern would add.
    if (!HasSupport)
        Implied = R.Needs;
    HoldingHands = {SHand1};
    const TViewDef &VD = Front ? Lib.Front : Lib.Side;
    if (Front) {
        // A front-view pattern is seen from behind when its strong muscles
        // lie on the back.
        const QHash<int, int> F = LitMuscles(Move, VD.Regions), B = LitMuscles(Move, VD.BackRegions);
        const auto StrongCount = [](const QHash<int, int> &H) {
            int N = 0;
            for (int V : H)
                N += V == 1;
            return N;
        };
        // On a tie the figure is seen from the front. Lit must come from the same side as the
        // regions that Figure uses.
        BackSide = StrongCount(B) > StrongCount(F);
        Lit = BackSide ? B : F;
    } else {
        Lit = LitMuscles(Move, VD.Regions);
    }
    // One arm in the exercise or one hand in the pattern is enough to leave the load to hand 1.
    if (Move.Pose.value(QStringLiteral("arms")).toInt(2) != 1 && R.Hands == 2)
        HoldingHands << SHand2;
    for (int F = 0; F < 2; ++F)
        Pose[F] = MakePose(Lib, R.Angles[F], R.Len[F], R.Shrug[F], Front);
    // Pose 1 stays with its torso at the origin and pose 0 is moved to it until their fixed joints
    // meet, less R.Move. With a move of (30, 0) the start pose stands 30 units further left.
    MovePose(Pose[0], Joint(Lib, Front, Pose[1], R.Fixed) - Joint(Lib, Front, Pose[0], R.Fixed) - R.Move);

    // The floor: under the lowest ground contact of the solid pose.
    HasFloor = !R.Ground.isEmpty() || R.Floor;
    // Both poses are measured and the lower contact counts. The start value lies far above the
    // figure, so any real contact replaces it.
    FloorY = -1e9;
    for (const QString &G : R.Ground)
        for (int F = 0; F < 2; ++F)
            FloorY = qMax(FloorY, SegShape(Lib, Front, Pose[F], SegIndex(G)).boundingRect().bottom());
    // A given floor overrides the contacts and is measured from the fixed joint of the end pose.
    if (R.Floor)
        FloorY = Joint(Lib, Front, Pose[1], R.Fixed).y() + *R.Floor;
    // FloorY still needs a usable value, as points and props refer to it. It becomes the lowest
    // edge of either pose, but no floor line is drawn.
    if (!HasFloor) {
        for (int F = 0; F < 2; ++F)
            for (int S = 0; S < SCount; ++S)
                FloorY = qMax(FloorY, SegShape(Lib, Front, Pose[F], S).boundingRect().bottom());
    }

    // Figures come first because loads and supports read the bounds they leave behind.
    Figure(0);
    Figure(1);
    AddLoads(0);
    AddLoads(1);
    AddStatic();
    // Supports the exercise does not name are drawn faint, like the start pose.
    if (!Implied.isEmpty()) {
        const QStringList Named = Props;
        // Marks where the implied supports begin, so that only what AddStatic adds from here on is
        // made a ghost.
        const qsizetype From = Scene.Items.size();
        Props = Implied;
        AddStatic();
        for (qsizetype I = From; I < Scene.Items.size(); ++I)
            Scene.Items[I].Ghost = true;
        Props = Named + Implied;
    }
    if (HasFloor) {
        const QRectF B = Scene.Bounds;
        TItem I;
        I.Kind = TItem::Stroke;
        I.Path = Segment(QPointF(B.left() - 14, FloorY + 0.5), QPointF(B.right() + 14, FloorY + 0.5));
        I.PenColor = Ground;
        I.Width = 1.6;
        I.Layer = LFloor;
        Scene.Items << I;   // the floor runs under the drawing; it does not widen it
    }
    AddArrow();
    // AddLoads ran once for each frame and named its props twice.
    Drawn.removeDuplicates();
}

} // namespace

// The result is a square picture, 200 pixels wide times Scale. The figure parameter has no name
// because it is not used.
QImage RvDrawMovement(const TRvPoseLibrary &Poses, const TRvFigure &, const TRvMovement &Movement, int Scale,
                      TRvMovementReport *Report)
{
    const int Side = 200 * Scale;
    QImage Img(Side, Side, QImage::Format_ARGB32_Premultiplied);
    Img.fill(Qt::white);
    TDrawer D(Poses, Movement);
    // Resolve needs an existing pattern. Without one the picture stays white and Report is left as
    // the caller passed it.
    if (!Poses.Patterns.contains(Movement.Pose.value(QStringLiteral("pattern")).toString()))
        return Img.convertToFormat(QImage::Format_RGB32);
    D.Build();

    // Fit the whole drawing into the frame with a small margin.
    const QRectF B = D.Scene.Bounds;
    const double Margin = 7;
    // The tighter direction decides: 186 of the 200 pixels are free, so a drawing 310 wide and 186
    // high gets 0.6, or 1.2 at Scale 2. The lower limit of 1 avoids dividing by an empty size.
    const double K = qMin((200 - 2 * Margin) / qMax(1.0, B.width()), (200 - 2 * Margin) / qMax(1.0, B.height())) * Scale;
    QTransform T;
    // The calls act on a point in reverse order: the drawing's centre goes to the origin, is
    // scaled there, and then moves to the centre of the picture.
    T.translate(Side / 2.0, Side / 2.0);
    T.scale(K, K);
    T.translate(-B.center().x(), -B.center().y());

    // It must be a stable sort: inside a layer the order of outline, fill and muscle tint carries
    // the look of the figure.
    std::stable_sort(D.Scene.Items.begin(), D.Scene.Items.end(),
                     [](const TItem &A, const TItem &B) { return A.Layer < B.Layer; });
    auto Paint = [&](QPainter &P, const TItem &I) {
        // Set again for each item, because painting an arrow resets it.
        P.setTransform(T);
        switch (I.Kind) {
        case TItem::Fill:
        case TItem::Arrowhead:
            P.setBrush(I.Brush);
            P.setPen(I.Width > 0 && I.PenColor.alpha() > 0 ? Pen(I.PenColor, I.Width * Scale) : QPen(Qt::NoPen));
            P.drawPath(I.Path);
            break;
        case TItem::Stroke:
            P.setBrush(Qt::NoBrush);
            P.setPen(Pen(I.PenColor, I.Width * Scale));
            P.drawPath(I.Path);
            break;
        case TItem::Dashed: {
            P.setBrush(Qt::NoBrush);
            // A slightly wider white line under the dashes keeps the arrow readable over the
            // figure.
            P.setPen(Pen(Qt::white, (I.Width + 1.6) * Scale));
            P.drawPath(I.Path);
            QPen Dash = Pen(I.PenColor, I.Width * Scale);
            // Round caps would lengthen each dash by half the pen's width at both ends and shrink
            // the gap of 2.2 to 1.2. Dash lengths count in pen widths.
            Dash.setCapStyle(Qt::FlatCap);
            Dash.setDashPattern({3.0, 2.2});
            P.setPen(Dash);
            P.drawPath(I.Path);
            // The head, a fixed size in pixels, along the last stretch.
            const QPainterPath Dev = T.map(I.Path);
            const QPointF Tip = Dev.pointAtPercent(1.0);
            // The direction is taken over the last 6 pixels, so the head follows the end of a
            // curve and not its overall course.
            QPointF D = Tip - Dev.pointAtPercent(qMax(0.0, 1.0 - 6.0 * Scale / qMax(1.0, Dev.length())));
            const double DL = std::hypot(D.x(), D.y());
            D = DL > 1e-6 ? D / DL : QPointF(1, 0);
            const QPointF N(-D.y(), D.x());
            QPainterPath Head;
            Head.moveTo(Tip + D * (2.5 * Scale));
            Head.lineTo(Tip - D * (7.0 * Scale) + N * (4.2 * Scale));
            Head.lineTo(Tip - D * (7.0 * Scale) - N * (4.2 * Scale));
            Head.closeSubpath();
            // The head is already in device pixels; the world transform would scale and move it a
            // second time.
            P.resetTransform();
            P.setPen(Pen(Qt::white, 0.9 * Scale));
            P.setBrush(I.PenColor);
            P.drawPath(Head);
            break;
        }
        }
    };
    // The ghost on a layer of its own, laid down faintly first.
    QImage Ghost(Img.size(), QImage::Format_ARGB32_Premultiplied);
    // All ghost items share one image that is faded as a whole. Fading each item by itself would
    // let overlapping parts show through one another.
    Ghost.fill(Qt::transparent);
    {
        QPainter G(&Ghost);
        G.setRenderHint(QPainter::Antialiasing);
        for (const TItem &I : std::as_const(D.Scene.Items))
            if (I.Ghost)
                Paint(G, I);
    }
    QPainter P(&Img);
    P.setRenderHint(QPainter::Antialiasing);
    bool GhostDone = false;
    for (const TItem &I : std::as_const(D.Scene.Items)) {
        // The ghost goes in once, before the first item at or above LBack. Floor and mat lie below
        // it, and all other solid items cover it whatever layer its own items had.
        if (!GhostDone && I.Layer >= LBack) {
            P.resetTransform();
            P.setOpacity(0.38);
            P.drawImage(0, 0, Ghost);
            P.setOpacity(1.0);
            GhostDone = true;
        }
        if (!I.Ghost)
            Paint(P, I);
    }
    // Ends painting on Img before the picture is converted and returned.
    P.end();
    if (Report) {
        Report->Poses = D.Figures;
        Report->Back = D.BackSide;
        Report->View = D.ViewName;
        Report->Props = D.Drawn;
        // A QSet has no fixed order, so the lists are sorted below to make the report the same on
        // each run.
        Report->Strong = QList<int>(D.StrongDrawn.begin(), D.StrongDrawn.end());
        Report->Light = QList<int>(D.LightDrawn.begin(), D.LightDrawn.end());
        std::sort(Report->Strong.begin(), Report->Strong.end());
        std::sort(Report->Light.begin(), Report->Light.end());
        const QRectF C = T.mapRect(B);
        // Given in pixels of the unscaled 200 pixel picture, so reports can be compared across
        // scales.
        Report->Content = QRectF(C.topLeft() / Scale, C.size() / Scale);
    }
    // Every pixel is already opaque over the white ground, so the alpha channel can go.
    return Img.convertToFormat(QImage::Format_RGB32);
}
