/*
 * Turns exercise data into posed figures in world space, in two stages. Resolve merges a pattern's
 * base block with the variations that match the exercise, giving segment angles and length factors
 * for a start and an end frame. MakePose then chains one frame's segments outwards from the hips
 * at the origin, and MovePose and SlideHead shift the result in place. The remaining functions
 * read a finished pose to find joints, points on a body part and the curved outlines of parts and
 * regions. They must run after the shifts, since they return plain points and paths that don't
 * follow later changes to the pose.
 */
#include "rvPoseSkeleton.h"

#include <QJsonArray>
#include <QtMath>

#include <algorithm>

// ---------------------------------------------------------------------------
// Posing: angles to segment positions.

namespace RvPose {

// Angles are absolute with y growing downwards: 0 gives (0, 1), straight down, 90 gives (1, 0) and
// 180 gives (0, -1), straight up.
QPointF Dir(double Deg)
{
    const double R = qDegreesToRadians(Deg);
    return QPointF(qSin(R), qCos(R));
}

// With no angles given the figure stands: torso and head point up, arms and legs hang down, and
// the feet point along +x in the side view.
static double DefaultAngle(int S, bool Front)
{
    switch (KindOf[S]) {
    case KTorso: case KHead: return 180;
    case KFoot: return Front ? 0 : 90;
    default: return 0;
    }
}

// Lays a variation over B. The block is read into a fresh TBlock first, so a key missing from O
// leaves B's value alone instead of resetting it to a default. Angles and places merge entry by
// entry; the other settings are replaced whole.
static void ApplyBlock(const QJsonObject &O, const TRvPoseLibrary &Lib, TBlock &B)
{
    TBlock Part;
    ReadBlock(O, QString(), Lib.Props, Part, false);
    for (auto It = Part.Start.cbegin(); It != Part.Start.cend(); ++It)
        B.Start.insert(It.key(), It.value());
    for (auto It = Part.End.cbegin(); It != Part.End.cend(); ++It)
        B.End.insert(It.key(), It.value());
    if (Part.HasLoad) { B.Load = Part.Load; B.HasLoad = true; }
    if (Part.HasTrack) { B.Track = Part.Track; B.HasTrack = true; }
    // Both halves change together because FixedPoint prefers FixedOn: a leftover one from the base
    // would override a joint named by the variation.
    if (O.contains(QStringLiteral("fixed"))) { B.Fixed = Part.Fixed; B.FixedOn = Part.FixedOn; }
    if (O.contains(QStringLiteral("ground"))) B.Ground = Part.Ground;
    if (O.contains(QStringLiteral("plant"))) B.Plant = Part.Plant;
    if (O.contains(QStringLiteral("reach"))) B.Reach = Part.Reach;
    if (O.contains(QStringLiteral("tilt"))) B.Tilt = Part.Tilt;
    if (O.contains(QStringLiteral("hands"))) B.Hands = Part.Hands;
    if (O.contains(QStringLiteral("path"))) B.Line = Part.Line;
    if (O.contains(QStringLiteral("hold"))) B.Hold = Part.Hold;
    if (O.contains(QStringLiteral("needs"))) B.Needs = Part.Needs;
    if (O.contains(QStringLiteral("move"))) B.Move = Part.Move;
    if (O.contains(QStringLiteral("floor"))) B.Floor = Part.Floor;
    if (O.contains(QStringLiteral("lift"))) B.Lift = Part.Lift;
    if (O.contains(QStringLiteral("seen"))) B.Seen = Part.Seen;
    if (O.contains(QStringLiteral("headOver"))) B.HeadOver = Part.HeadOver;
    for (auto It = Part.Place.begin(); It != Part.Place.end(); ++It)
        B.Place.insert(It.key(), It.value());
}

// Builds the settings for both frames of one exercise. ViewName is an output too: it receives the
// view really used, which is the pattern's own when the requested one isn't among its views.
TResolved Resolve(const TRvPoseLibrary &Lib, const QJsonObject &Pose, QString &ViewName)
{
    const TPattern &Pat = Lib.Patterns[Pose.value(QStringLiteral("pattern")).toString()];
    ViewName = Pose.value(QStringLiteral("view")).toString(Pat.View);
    if (!Pat.Views.contains(ViewName))
        ViewName = Pat.View;
    const TPatternView &PV = Pat.Views[ViewName];
    TBlock B = PV.Base;
    const int Bench = Pose.value(QStringLiteral("bench")).toInt(0);
    QStringList Keys;
    for (const QJsonValue &P : Pose.value(QStringLiteral("props")).toArray())
        Keys << QStringLiteral("prop:") + P.toString();
    // The key exists only if the exercise names a bench, so a flat bench (0) differs from none. An
    // angle of 30 gives "bench:incline", 75 or more "bench:upright", and a negative one
    // "bench:decline".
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
    // Later blocks overwrite earlier ones, so the rank decides which variation wins. The stable
    // sort keeps the listed order within one rank, and a name with an unknown prefix ranks -1 and
    // is applied first.
    QList<QPair<QString, QJsonObject>> Vary = PV.Vary;
    std::stable_sort(Vary.begin(), Vary.end(), [&](const auto &A, const auto &B) { return Rank(A.first) < Rank(B.first); });
    for (const auto &Var : std::as_const(Vary)) {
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
            double A = DefaultAngle(S, R.Front);
            if (Frame.contains(N))
                A = Frame.value(N);
            else if (IsLimb2(S) && Frame.contains(N.chopped(1)))
                A = Frame.value(N.chopped(1));
            // The bench angle turns the parts that lie on it.
            A += B.Tilt.value(N).toDouble(0) * Bench;
            // Tilt is a factor per degree of bench: 0.5 on a bench of 30 adds 15 degrees, in both
            // frames. It is looked up by the full segment name, without the fallback to limb 1
            // that the angles have.
            R.Angles[F][S] = A;
            // Length factors follow the angles' order: the segment's own entry, then limb 1's for
            // a second limb, then 1.0 for full length.
            const QString LK = N + QStringLiteral(".len");
            R.Len[F][S] = Frame.contains(LK) ? Frame.value(LK)
                          : IsLimb2(S) && Frame.contains(N.chopped(1) + QStringLiteral(".len")) ? Frame.value(N.chopped(1) + QStringLiteral(".len"))
                                                                                              : 1.0;
        }
        R.Shrug[F] = Frame.value(QStringLiteral("shrug"), 0);
        R.Neck[F] = Frame.value(QStringLiteral("neck"), 0);
    }
    R.Hands = B.Hands;
    R.Line = B.Line;
    R.Hold = B.Hold || Pose.value(QStringLiteral("hold")).toBool();
    R.Needs = B.Needs;
    R.Move = B.Move;
    R.Floor = B.Floor;
    R.Lift = B.Lift;
    R.Seen = B.Seen;
    R.HeadOver = B.HeadOver;
    // A block without a load gets one at the hand, while an explicitly empty load stays empty and
    // means there is none. The tracked point falls back to whichever load results.
    R.Load = B.HasLoad ? B.Load : QJsonObject{{QStringLiteral("at"), QJsonArray{QStringLiteral("hand"), 0, 0}}};
    R.HasLoad = !R.Load.isEmpty();
    R.Track = B.HasTrack ? B.Track : R.Load;
    R.Place = B.Place;
    R.Fixed = B.Fixed;
    R.FixedOn = B.FixedOn;
    R.Ground = B.Ground;
    R.Plant = B.Plant;
    R.Reach = B.Reach;
    return R;
}

// Each segment starts where its parent ends, so the Set calls must run from the torso outwards.
// Angles aren't relative to the parent: turning an upper arm carries the forearm along without
// rotating it. The neck offset isn't applied here; SlideHead adds it.
TPose MakePose(const TRvPoseLibrary &Lib, const double *Ang, const double *Len, double Shrug, bool Front)
{
    TPose P;
    auto Set = [&](int S, QPointF A, bool Mirror) {
        const double Deg = Ang[S];
        QPointF D = Dir(Deg);
        QPointF F(qCos(qDegreesToRadians(Deg)), -qSin(qDegreesToRadians(Deg)));
        // F is the direction of the part's front edge. At 0 degrees it is +x, but for the upright
        // torso and head at 180 the formula gives -x, so it is flipped to make the whole figure
        // face one way.
        if (KindOf[S] == KTorso || KindOf[S] == KHead)
            F = -F;
        // The same angle must spread both limbs outwards in the front view: 30 degrees gives D =
        // (0.5, 0.87) for limb 1 and (-0.5, 0.87) for limb 2.
        if (Mirror) {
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
    Set(SHead, P.B[STorso] + P.D[STorso] * 4, false);
    for (int L = 0; L < 2; ++L) {
        const bool M = Front && L == 1;
        // Zero in the side view, so both shoulders and both hips coincide there and the limbs part
        // only through their angles.
        const double Side = Front ? (L == 0 ? 1 : -1) : 0;
        const int Arm = L == 0 ? SArm1 : SArm2, Thigh = L == 0 ? SThigh1 : SThigh2;
        // Shrug slides the arm's root along the torso; the head, already placed, stays where it
        // is.
        Set(Arm, P.B[STorso] + P.D[STorso] * Shrug + Lat * Side * Lib.Shoulders, M);
        Set(Arm + 1, P.B[Arm], M);
        Set(Arm + 2, P.B[Arm + 1], M);
        Set(Thigh, P.A[STorso] + Lat * Side * Lib.Hips, M);
        Set(Thigh + 1, P.B[Thigh], M);
        Set(Thigh + 2, P.B[Thigh + 1], M);
    }
    return P;
}

// Only the end points move; directions and lengths don't depend on position.
void MovePose(TPose &P, QPointF By)
{
    for (int S = 0; S < SCount; ++S) {
        P.A[S] += By;
        P.B[S] += By;
    }
}

// Slides the head along the torso's direction, not its own, so a tilted head keeps its angle. Each
// call adds to the last, so apply it once per pose.
void SlideHead(TPose &P, double Neck)
{
    if (qFuzzyIsNull(Neck))
        return;
    const QPointF By = P.D[STorso] * Neck;
    P.A[SHead] += By;
    P.B[SHead] += By;
}

const TProfile &OutlineOf(const TRvPoseLibrary &Lib, bool Front, int S)
{
    return (Front ? Lib.Front : Lib.Side).Outline[KindOf[S]];
}

// Half-widths of a profile at T (front, back), clamped at the ends.
QPair<double, double> WidthAt(const TProfile &Pr, double T)
{
    if (T <= Pr.first().T)
        return {Pr.first().Front, Pr.first().Back};
    for (qsizetype I = 1; I < Pr.size(); ++I)
        if (T <= Pr[I].T) {
            const TProfilePt &A = Pr[I - 1], &B = Pr[I];
            const double K = B.T > A.T ? (T - A.T) / (B.T - A.T) : 0;
            return {A.Front + K * (B.Front - A.Front), A.Back + K * (B.Back - A.Back)};
        }
    return {Pr.last().Front, Pr.last().Back};
}

// T runs along the segment from 0 to 1, and U across it from -1 at the back edge through 0 on the
// axis to 1 at the front edge. T may lie outside 0 to 1: the point then runs on past the end while
// the width stays that of the end.
QPointF SegPoint(const TRvPoseLibrary &Lib, bool Front, const TPose &P, int S, double T, double U)
{
    const auto W = WidthAt(OutlineOf(Lib, Front, S), T);
    return P.A[S] + P.D[S] * (T * P.Len[S]) + P.F[S] * (U >= 0 ? U * W.first : U * W.second);
}

// A trailing "2" selects the second limb. An unknown or empty name gives the torso's start, so a
// misspelt joint quietly lands on the hips.
QPointF Joint(const TRvPoseLibrary &Lib, bool Front, const TPose &P, const QString &Name)
{
    QString N = Name;
    const bool Two = N.endsWith(u'2');
    if (Two)
        N.chop(1);
    const int Arm = Two ? SArm2 : SArm1, Thigh = Two ? SThigh2 : SThigh1;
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
    // The heel lies a fifth of the foot's length behind the ankle, on the foot's back edge, which
    // is the sole because the front edge is the upper side.
    if (N == QLatin1String("heel")) return SegPoint(Lib, Front, P, Thigh + 2, -0.2, -1);
    return P.A[STorso];
}

// A point on a segment takes precedence over a named joint; an unknown segment name falls back to
// the torso.
QPointF FixedPoint(const TRvPoseLibrary &Lib, bool Front, const TPose &P, const TResolved &R)
{
    if (R.FixedOn.isEmpty())
        return Joint(Lib, Front, P, R.Fixed);
    const int S = SegIndex(R.FixedOn.value(QStringLiteral("on")).toString());
    return SegPoint(Lib, Front, P, S < 0 ? STorso : S, R.FixedOn.value(QStringLiteral("t")).toDouble(),
                    R.FixedOn.value(QStringLiteral("u")).toDouble());
}

// A smooth closed outline through the points (Catmull-Rom turned into cubics).
QPainterPath SmoothClosed(const QList<QPointF> &Pts)
{
    QPainterPath Path;
    const qsizetype N = Pts.size();
    if (N < 3)
        return Path;
    Path.moveTo(Pts[0]);
    for (qsizetype I = 0; I < N; ++I) {
        const QPointF &P0 = Pts[(I + N - 1) % N], &P1 = Pts[I], &P2 = Pts[(I + 1) % N], &P3 = Pts[(I + 2) % N];
        // The tangent at a point is half the step between its neighbours, and a cubic's handle is
        // a third of that, hence the 6. The curve passes through every point, and the wrapped
        // indices make the seam as smooth as the rest.
        Path.cubicTo(P1 + (P2 - P0) / 6.0, P2 - (P3 - P1) / 6.0, P2);
    }
    Path.closeSubpath();
    return Path;
}

// Goes down the front edge and back up the other side, so the outline doesn't cross itself. Widths
// are not scaled by the length factor: a shortened segment keeps its thickness.
QPainterPath SegShape(const TRvPoseLibrary &Lib, bool Front, const TPose &P, int S)
{
    const TProfile &Pr = OutlineOf(Lib, Front, S);
    QList<QPointF> Pts;
    for (const TProfilePt &Pt : Pr)
        Pts << P.A[S] + P.D[S] * (Pt.T * P.Len[S]) + P.F[S] * Pt.Front;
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
    if (KindOf[S] == KTorso || KindOf[S] == KHead || R <= 0)
        return C;
    // The centre shifts so that the circle meets both edges: with half-widths of 6 in front and 4
    // behind, the radius is 5 and the centre lies 1 forward, reaching from 6 to -4.
    C.addEllipse(P.A[S] + P.F[S] * ((W.first - W.second) / 2), R, R);
    return C;
}

// Draws the region as an ellipse in T and U, sampled every 18 degrees. Since U scales with the
// local width, the shape bends with the part's outline and stays inside it while U keeps within -1
// to 1.
QPainterPath RegionShape(const TRvPoseLibrary &Lib, bool Front, const TPose &P, int S, const TRegionDef &R, bool Mirror)
{
    const TProfile &Pr = OutlineOf(Lib, Front, S);
    QList<QPointF> Pts;
    const double TC = (R.T0 + R.T1) / 2, TR = (R.T1 - R.T0) / 2;
    double UC = (R.U0 + R.U1) / 2, UR = (R.U1 - R.U0) / 2;
    // Only the centre needs flipping, as the ellipse is symmetric: a range of 0.2 to 0.8 becomes
    // -0.8 to -0.2.
    if (Mirror)
        UC = -UC;
    for (int I = 0; I < 20; ++I) {
        const double A = I * M_PI / 10;
        const double T = TC + TR * qCos(A), U = UC + UR * qSin(A);
        const auto W = WidthAt(Pr, T);
        Pts << P.A[S] + P.D[S] * (T * P.Len[S]) + P.F[S] * (U >= 0 ? U * W.first : U * W.second);
    }
    return SmoothClosed(Pts);
}


} // namespace RvPose
