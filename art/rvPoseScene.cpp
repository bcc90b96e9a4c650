#include "rvPoseScene.h"

#include <QtMath>

#include <algorithm>

// The figures, the arrow, and the order the scene is built in.

namespace RvPose {

QPen Pen(const QColor &C, double W)
{
    QPen P(C, W, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    P.setCosmetic(true);
    return P;
}

QHash<int, int> LitMuscles(const TRvMovement &M, const QList<TRegionDef> &Regions)
{
    QSet<int> Has;
    for (const TRegionDef &R : Regions)
        Has.insert(R.Muscle);
    auto IsUnder = [&](int Id, int Top) {
        for (int P = Id, Guard = 0; P != 0 && Guard < 64; P = M.ParentOf.value(P), ++Guard)
            if (P == Top)
                return true;
        return false;
    };
    QHash<int, int> Lit;   // region muscle -> 1 strong, 2 light
    auto Light = [&](int Id, int Level) {
        bool Any = false;
        for (int R : std::as_const(Has))
            if (IsUnder(R, Id)) {
                Any = true;
                if (!Lit.contains(R) || Lit[R] > Level)
                    Lit[R] = Level;
            }
        if (Any)
            return;
        for (int P = M.ParentOf.value(Id), Guard = 0; P != 0 && Guard < 64; P = M.ParentOf.value(P), ++Guard)
            if (Has.contains(P)) {
                if (!Lit.contains(P) || Lit[P] > Level)
                    Lit[P] = Level;
                return;
            }
    };
    for (int Id : M.Secondary)
        Light(Id, 2);
    for (int Id : M.Primary)
        Light(Id, 1);
    return Lit;
}

// The tracked point part way (K from 0 to 1) between the frames: the angles
// are blended and the figure posed again, so the path follows the joints.
QPointF TDrawer::TrackPt(double K) const
{
    double Ang[SCount], Len[SCount];
    for (int S = 0; S < SCount; ++S) {
        Ang[S] = R.Angles[0][S] + K * (R.Angles[1][S] - R.Angles[0][S]);
        Len[S] = R.Len[0][S] + K * (R.Len[1][S] - R.Len[0][S]);
    }
    TPose P = MakePose(Lib, Ang, Len, R.Shrug[0] + K * (R.Shrug[1] - R.Shrug[0]), Front);
    SlideHead(P, R.Neck[0] + K * (R.Neck[1] - R.Neck[0]));
    const QPointF Fix0 = FixedPoint(Lib, Front, Pose[0], R), Fix1 = FixedPoint(Lib, Front, Pose[1], R);
    MovePose(P, Fix0 + K * (Fix1 - Fix0) - FixedPoint(Lib, Front, P, R));
    TDrawer Tmp(Lib, Move);
    Tmp.Front = Front;
    Tmp.Pose[0] = P;
    Tmp.FloorY = FloorY;
    QJsonValue V = R.Track.contains(QStringLiteral("at")) ? R.Track.value(QStringLiteral("at")) : QJsonValue(R.Track);
    // A flight (a jump, a drop) bows the path up (or down) midway.
    return Tmp.Point(V, 0) - QPointF(0, 4 * R.Lift * K * (1 - K));
}

void TDrawer::Figure(int F)
{
    const bool Ghost = F == 0;
    const TPose &P = Pose[F];
    ++Figures;
    const TViewDef &VD = Front ? Lib.Front : Lib.Side;
    const QList<TRegionDef> &Regions = BackSide ? VD.BackRegions : VD.Regions;
    bool TrunkLit = false;
    for (const TRegionDef &Rg : Regions)
        TrunkLit = TrunkLit || (Rg.Kind == KTorso && Lit.value(Rg.Muscle) != 0);
    // Groups of segments drawn as one silhouette, back to front.
    struct TGroup { QList<int> Segs; int Layer; bool Far; };
    QList<TGroup> Groups;
    if (Front) {
        Groups = {{{SThigh1, SShin1, SFoot1, SThigh2, SShin2, SFoot2, STorso, SHead}, LBody, false},
                  {{SArm2, SFore2, SHand2}, LNearArm, false},
                  {{SArm1, SFore1, SHand1}, LNearArm + 1, false}};
        // A head hanging in front of a bent-over trunk keeps its own outline.
        if (R.HeadOver) {
            Groups[0].Segs.removeOne(SHead);
            Groups.insert(1, {{SHead}, LBody, false});
        }
    } else {
        Groups = {{{SThigh2, SShin2, SFoot2}, LFarLegs, true},
                  {{SArm2, SFore2, SHand2}, LFarArm, true},
                  {{STorso, SHead, SThigh1, SShin1, SFoot1}, LBody, false},
                  {{SArm1, SFore1, SHand1}, LNearArm, false}};
    }
    QList<TItem> TrunkTints;
    for (const TGroup &G : Groups) {
        bool XRay = false;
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
        for (const QPainterPath &Pc : std::as_const(Pieces))
            Scene.Fill(Pc, G.Far ? FarSkin : Skin, Qt::transparent, 0, Ghost, G.Layer);
        // In a side view the near arm lies over the trunk: a tinted trunk
        // muscle shows through it, the arm kept as a thin outline on top.
        if (!Ghost && !Front && G.Segs.contains(SArm1) && TrunkLit) {
            for (const TItem &I : std::as_const(TrunkTints)) {
                TItem Copy = I;
                Copy.Layer = G.Layer;
                Scene.Add(Copy);
            }
            XRay = true;
        }
        if (Ghost)
            continue;
        for (int Pass : {2, 1}) {
            for (qsizetype I = 0; I < G.Segs.size(); ++I) {
                const int S = G.Segs[I];
                for (const TRegionDef &Rg : Regions) {
                    if (Rg.Kind != KindOf[S] || Lit.value(Rg.Muscle) != Pass)
                        continue;
                    for (bool Mirror : {false, true}) {
                        if (Mirror && !(Rg.Pair && S == STorso))
                            continue;
                        QPainterPath Shape = RegionShape(Lib, Front, P, S, Rg, Mirror).intersected(Shapes[I]);
                        if (Shape.isEmpty())
                            continue;
                        Scene.Fill(Shape, Pass == 1 ? Strong : Light, Pass == 1 ? StrongEdge : LightEdge, 0.7, false, G.Layer);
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

void TDrawer::AddArrow()
{
    QList<QPointF> Path;
    for (int I = 0; I <= 24; ++I)
        Path << TrackPt(I / 24.0);
    // The handle of a machine's lever travels on an arc about the pivot.
    for (const TLever &Lv : std::as_const(Levers)) {
        if (R.Line || R.Track != R.Load || Lv.Name != QLatin1String("the machine's lever"))
            continue;
        const QPointF C = Lv.Pivot[1], A = Lv.End[0] - C, B = Lv.End[1] - C;
        const double R0 = std::hypot(A.x(), A.y()), R1 = std::hypot(B.x(), B.y());
        const double T0 = std::atan2(A.y(), A.x()), Turn = std::remainder(std::atan2(B.y(), B.x()) - T0, 2 * M_PI);
        Path.clear();
        for (int I = 0; I <= 24; ++I) {
            const double K = I / 24.0, Rad = R0 + K * (R1 - R0);
            Path << C + Rad * QPointF(std::cos(T0 + K * Turn), std::sin(T0 + K * Turn));
        }
        break;
    }
    if (R.Line || Uses("smith"))   // a Smith machine's bar runs straight in its rails
        Path = {Path.first(), Path.last()};
    if (Uses("wrist-roller") && Place("wrist-roller").contains(QStringLiteral("drop")))   // the plate rises straight up as the rope winds on
        Path = {LoadPt(0, 1) + QPointF(0, WristRollerDrop(0) + 14), LoadPt(1, 1) + QPointF(0, WristRollerDrop(1) + 14)};
    const auto Length = [](const QList<QPointF> &L) {
        double Len = 0;
        for (qsizetype I = 1; I < L.size(); ++I)
            Len += std::hypot(L[I].x() - L[I - 1].x(), L[I].y() - L[I - 1].y());
        return Len;
    };
    double Len = Length(Path);
    PathLength = Len;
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
        if (N.x() < 0 || (qAbs(N.x()) < 1e-6 && N.y() > 0))
            N = -N;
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
        if (Run >= Len * 0.08 && Run <= Len * 0.92)
            Keep << Path[I];
    }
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

// Two-bone reach: the start pose turns the upper and lower part of each
// planted limb so that its hand or foot lands where the end pose has it (a
// foot that stays on the floor, hands that stay on the bar). The bend keeps
// its side (knees forward, elbows as posed); the hand or foot keeps its angle.
void TDrawer::PlantLimbs()
{
    // A bar held in the hands of a Smith machine runs straight up and down
    // its rails: the end pose's hands come over (or under) the start pose's.
    const QJsonValue At = R.Load.value(QStringLiteral("at"));
    if (Uses("smith") && At.isArray() && At.toArray().at(0).toString() == QLatin1String("hand") && !R.Plant.contains(QStringLiteral("hand"))) {
        QList<QPair<QString, QPointF>> Rail;
        for (int H : std::as_const(HoldingHands)) {
            const QString J = H == SHand1 ? QStringLiteral("hand") : QStringLiteral("hand2");
            Rail << qMakePair(J, QPointF(Joint(Lib, Front, Pose[0], J).x(), Joint(Lib, Front, Pose[1], J).y()));
        }
        if (ReachLimbs(1, Rail, true)) {
            Pose[1] = MakePose(Lib, R.Angles[1], R.Len[1], R.Shrug[1], Front);
            Pose[0] = MakePose(Lib, R.Angles[0], R.Len[0], R.Shrug[0], Front);
            MovePose(Pose[0], FixedPoint(Lib, Front, Pose[1], R) - FixedPoint(Lib, Front, Pose[0], R) - R.Move);
        }
    }
    QList<QPair<QString, QPointF>> Plant;
    for (const QString &J : std::as_const(R.Plant))
        Plant << qMakePair(J, Joint(Lib, Front, Pose[1], J));
    if (!ReachLimbs(0, Plant, false))
        return;
    Pose[0] = MakePose(Lib, R.Angles[0], R.Len[0], R.Shrug[0], Front);
    MovePose(Pose[0], FixedPoint(Lib, Front, Pose[1], R) - FixedPoint(Lib, Front, Pose[0], R) - R.Move);
}

// Each frame's "reach" turns a hand or foot to a point of that frame (the far
// hand onto the near hand's grip, a hand tapping the other shoulder); the end
// frame first, then the start frame is put back on the fixed joint.
void TDrawer::ReachPoints()
{
    bool Any = false;
    for (int F : {1, 0}) {
        // One limb after the other (hand before hand2), so that a limb may
        // reach a point of a limb placed before it.
        const QJsonObject J = R.Reach.value(QLatin1String(F == 0 ? "start" : "end")).toObject();
        for (auto It = J.begin(); It != J.end(); ++It) {
            if (!ReachLimbs(F, {qMakePair(It.key(), Point(It.value(), F))}, false))
                continue;
            Pose[F] = MakePose(Lib, R.Angles[F], R.Len[F], R.Shrug[F], Front);
            Any = true;
        }
    }
    if (Any)
        MovePose(Pose[0], FixedPoint(Lib, Front, Pose[1], R) - FixedPoint(Lib, Front, Pose[0], R) - R.Move);
}

// Turns the limbs of frame F so that each named hand or foot reaches its
// target; Slide lets a hand slide along a vertical rail until the arm
// reaches. True when an angle changed.
bool TDrawer::ReachLimbs(int F, const QList<QPair<QString, QPointF>> &Reach, bool Slide)
{
    bool Changed = false;
    for (const auto &[J, Target] : std::as_const(Reach)) {
        const bool Two = J.endsWith(u'2');
        const QString Base = Two ? J.chopped(1) : J;
        const bool Arm = Base == QLatin1String("wrist") || Base == QLatin1String("hand");
        const int Upper = Arm ? (Two ? SArm2 : SArm1) : (Two ? SThigh2 : SThigh1), Lower = Upper + 1;
        const TPose &P = Pose[F];
        const QPointF Root = P.A[Upper], Tail = Joint(Lib, Front, P, J) - P.B[Lower];
        QPointF Goal = Target - Tail;
        const double L1 = P.Len[Upper], L2 = P.Len[Lower];
        // A hand on a rail slides along it (up or down) until the arm reaches.
        const double Dx = Goal.x() - Root.x(), Far = L1 + L2 - 0.5;
        if (Slide && std::hypot(Dx, Goal.y() - Root.y()) > Far && std::abs(Dx) < Far)
            Goal.setY(Root.y() + (Goal.y() >= Root.y() ? 1 : -1) * std::sqrt(Far * Far - Dx * Dx));
        const QPointF D = Goal - Root;
        const double Dist = std::hypot(D.x(), D.y());
        if (Dist > L1 + L2 + 0.5 || Dist < std::abs(L1 - L2) - 0.5) {
            Unmet << QStringLiteral("contact: the %1 pose cannot reach its %2 to its place (%3 units away, the limb reaches %4)")
                         .arg(QLatin1String(F == 0 ? "start" : "end"), J, QString::number(qRound(Dist)), QString::number(qRound(L1 + L2)));
            continue;
        }
        // The bend's side: that of the posed limb, or of the end pose's when straight.
        const auto Side = [&](const TPose &Q) {
            const QPointF A = Q.B[Upper] - Q.A[Upper], B = Q.B[Lower] - Q.A[Lower];
            return A.x() * B.y() - A.y() * B.x();
        };
        double Bend = Side(P);
        if (std::abs(Bend) < 1e-3 * L1 * L2)
            Bend = Side(Pose[1 - F]);
        const double Cos = qBound(-1.0, (L1 * L1 + Dist * Dist - L2 * L2) / (2 * L1 * Dist), 1.0);
        const double Turn = std::acos(Cos) * (Bend >= 0 ? -1 : 1);
        const QPointF U = D / qMax(1e-9, Dist);
        const QPointF UpperDir(U.x() * std::cos(Turn) - U.y() * std::sin(Turn), U.x() * std::sin(Turn) + U.y() * std::cos(Turn));
        const QPointF Knee = Root + UpperDir * L1;
        // Back from a direction on the picture to the angle of the key frame.
        const bool Mirror = Front && IsLimb2(Upper);
        const auto AngleOf = [&](QPointF V) { return qRadiansToDegrees(std::atan2(Mirror ? -V.x() : V.x(), V.y())); };
        R.Angles[F][Upper] = AngleOf(UpperDir);
        R.Angles[F][Lower] = AngleOf(Goal - Knee);
        Changed = true;
    }
    return Changed;
}

void TDrawer::Build()
{
    R = Resolve(Lib, Move.Pose, ViewName);
    Front = R.Front;
    for (const QJsonValue &V : Move.Pose.value(QStringLiteral("props")).toArray())
        Props << V.toString();
    // A pattern that lies or sits on something draws its support even when
    // the exercise names none.
    static const QStringList Supports = {QStringLiteral("bench"), QStringLiteral("machine"), QStringLiteral("pad"),
                                         QStringLiteral("box"), QStringLiteral("dip-bars"), QStringLiteral("pull-up-bar"),
                                         QStringLiteral("rings"), QStringLiteral("wall"), QStringLiteral("preacher"),
                                         QStringLiteral("fixed-bar")};
    bool HasSupport = false;
    for (const QString &P : std::as_const(Props))
        HasSupport = HasSupport || Supports.contains(P);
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
        BackSide = R.Seen != 0 ? R.Seen < 0 : StrongCount(B) > StrongCount(F);
        Lit = BackSide ? B : F;
    } else {
        Lit = LitMuscles(Move, VD.Regions);
    }
    if (Move.Pose.value(QStringLiteral("arms")).toInt(2) != 1 && R.Hands == 2)
        HoldingHands << SHand2;
    for (int F = 0; F < 2; ++F)
        Pose[F] = MakePose(Lib, R.Angles[F], R.Len[F], R.Shrug[F], Front);
    MovePose(Pose[0], FixedPoint(Lib, Front, Pose[1], R) - FixedPoint(Lib, Front, Pose[0], R) - R.Move);
    ReachPoints();
    if (R.Hold)
        Pose[0] = Pose[1];

    // Contacts: the parts that stand on the floor put each frame on one floor,
    // the solid pose's. A frame that moves on purpose (a step up, a jump) or
    // sits on a seat above a floor of its own keeps its place.
    const auto Lowest = [&](int F) {
        double Y = -1e9;
        for (const QString &G : R.Ground)
            Y = qMax(Y, SegShape(Lib, Front, Pose[F], SegIndex(G)).boundingRect().bottom());
        return Y;
    };
    if (!R.Hold)
        PlantLimbs();
    if (!qFuzzyIsNull(R.Neck[0]) || !qFuzzyIsNull(R.Neck[1])) {
        // A neck drawn long (a chin tuck): the head slides once the limbs are
        // placed, the start pose put back on the fixed point (which may lie on the head).
        for (int F = 0; F < 2; ++F)
            SlideHead(Pose[F], R.Neck[R.Hold ? 1 : F]);
        if (!R.Hold)
            MovePose(Pose[0], FixedPoint(Lib, Front, Pose[1], R) - FixedPoint(Lib, Front, Pose[0], R) - R.Move);
    }
    if (!R.Ground.isEmpty() && !R.Floor && !R.Hold && qFuzzyIsNull(R.Move.y()))
        MovePose(Pose[0], QPointF(0, Lowest(1) - Lowest(0)));

    // The floor: under the lowest ground contact of the solid pose.
    HasFloor = !R.Ground.isEmpty() || R.Floor;
    FloorY = -1e9;
    for (const QString &G : R.Ground)
        for (int F = 0; F < 2; ++F)
            FloorY = qMax(FloorY, SegShape(Lib, Front, Pose[F], SegIndex(G)).boundingRect().bottom());
    if (R.Floor)
        FloorY = FixedPoint(Lib, Front, Pose[1], R).y() + *R.Floor;
    if (!HasFloor) {
        for (int F = 0; F < 2; ++F)
            for (int S = 0; S < SCount; ++S)
                FloorY = qMax(FloorY, SegShape(Lib, Front, Pose[F], S).boundingRect().bottom());
    }

    if (!R.Hold)
        Figure(0);
    Figure(1);
    BodyEnd = Scene.Items.size();
    if (!R.Hold)
        AddLoads(0);
    AddLoads(1);
    AddStatic();
    // Supports the exercise does not name are drawn faint, like the start pose.
    if (!Implied.isEmpty()) {
        const QStringList Named = Props;
        const qsizetype From = Scene.Items.size();
        Props = Implied;
        AddStatic();
        for (qsizetype I = From; I < Scene.Items.size(); ++I)
            Scene.Items[I].Ghost = true;
        Props = Named + Implied;
    }
    ApparatusEnd = Scene.Items.size();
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
    if (!R.Hold)
        AddArrow();
    Drawn.removeDuplicates();
}

} // namespace RvPose
