#include "rvPoseScene.h"

#include <QtMath>

// Loads, supports and machines: everything drawn that is not the body.

namespace RvPose {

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
    if (L < 1e-6)
        return Disc(A, W / 2);
    const QPointF N = QPointF(-D.y(), D.x()) / L * (W / 2);
    QPainterPath P;
    P.moveTo(A + N);
    P.lineTo(B + N);
    P.lineTo(B - N);
    P.lineTo(A - N);
    P.closeSubpath();
    return P;
}

// The rope of a wrist roller in frame F: long at the start, wound up at the end.
double TDrawer::WristRollerDrop(int F) const
{
    const QJsonArray D = Place("wrist-roller").value(QStringLiteral("drop")).toArray();
    return D.size() == 2 ? D[F].toDouble() : (F == 0 ? 120.0 : 60.0);
}

void TDrawer::AddLoads(int F)
{
    const bool Ghost = F == 0;
    const QPointF L1 = LoadPt(F, 1), L2 = LoadPt(F, 2);
    const bool Both = HoldingHands.size() == 2;
    // A plate in front of the figure is see-through, so the body and its
    // tinted muscles stay readable behind it.
    auto Plate = [&](QPointF C, double R, int Layer) {
        QPainterPath Ring = Disc(C, R);
        Ring.addEllipse(C, R * 0.8, R * 0.8);
        Scene.Fill(Ring, QColor(115, 122, 135, 170), Steel, 1.0, Ghost, Layer);
        Scene.Line(Disc(C, R * 0.8), Steel, 0.6, Ghost, Layer);
        Scene.Fill(Disc(C, qMax(2.5, R * 0.12)), SteelLight, Steel, 0.7, Ghost, Layer);
    };
    auto Bell = [&](QPointF C, int Layer, bool Kettle) {
        if (Kettle) {
            const QPointF Ball = C + QPointF(0, 15);
            QPainterPath Handle;
            Handle.addEllipse(C + QPointF(0, 4), 9, 9);
            Scene.Line(Handle, Steel, 2.2, Ghost, Layer);
            Scene.Fill(Disc(Ball, 14), QColor(0x6B7280), Steel, 1.0, Ghost, Layer);
            return;
        }
        if (Front) {
            Scene.Fill(Bar(C - QPointF(14, 0), C + QPointF(14, 0), 3.5), SteelLight, Steel, 0.8, Ghost, Layer);
            for (int Sd : {-1, 1})
                Scene.Fill(RoundRect(QRectF(C.x() + Sd * 15 - 5, C.y() - 11, 10, 22), 3), QColor(0x737A87), Steel, 1.0, Ghost, Layer);
            return;
        }
        // A dumbbell held along the feet (a neutral grip beside them) is seen
        // from its side: "size" long, its heads past heel and toes.
        if (const double Along = Place("dumbbell").value(QStringLiteral("size")).toDouble(0); Along > 0) {
            Scene.Fill(Bar(C - QPointF(Along / 2 - 8, 0), C + QPointF(Along / 2 - 8, 0), 3.5), SteelLight, Steel, 0.8, Ghost, Layer);
            for (int Sd : {-1, 1})
                Scene.Fill(RoundRect(QRectF(C.x() + Sd * (Along / 2 - 4) - 4, C.y() - 11, 8, 22), 3), QColor(0x737A87), Steel, 1.0, Ghost, Layer);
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
    const bool Near2 = Front;   // in a front view both hands are in front
    for (const char *Kind : {"barbell", "ez-bar", "trap-bar"}) {
        // A Smith machine brings its own bar.
        if (!Uses(Kind) && !(Uses("smith") && QLatin1String(Kind) == QLatin1String("barbell")))
            continue;
        const double R = QLatin1String(Kind) == QLatin1String("ez-bar") ? 28 : 38;
        if (Front) {
            const QPointF Mid = Both ? (L1 + L2) / 2 : L1;
            QPointF Ax = Both ? L1 - L2 : QPointF(1, 0);
            const double Len = std::hypot(Ax.x(), Ax.y());
            Ax = Len > 1e-6 ? Ax / Len : QPointF(1, 0);
            // A bar of its own length ("size": half of it) reaches past a wide stance.
            const double Half = qMax(qMax(Len / 2 + 40, 95.0), Place(Kind).value(QStringLiteral("size")).toDouble(0));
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
                const QPointF In = E == A ? Ax : -Ax;
                QPainterPath Pl = Bar(E + In * 6, E + In * 16, R * 2);
                Scene.Fill(Pl, QColor(0x737A87), Steel, 1.0, Ghost, LNearLoad);
                (void)N;
            }
        } else {
            if (QLatin1String(Kind) == QLatin1String("trap-bar"))
                Scene.Line(Segment(L1 - QPointF(34, 0), L1 + QPointF(34, 0)), Steel, 2.6, Ghost, LNearLoad);
            Plate(L1, R, LNearLoad);
        }
        Drawn << QLatin1String(Kind);
    }
    const bool Handle = Uses("dumbbell") && Place("dumbbell").value(QStringLiteral("handle")).toBool();
    if (Handle) {
        // Held at one end of its handle: the handle runs from the grip to the
        // load, the weight sits at the load (a forearm rotation).
        for (int Limb : Both ? QList<int>{1, 2} : QList<int>{1}) {
            const QPointF Grip = JointPt(F, Limb == 1 ? QStringLiteral("hand") : QStringLiteral("hand2")), Ld = Limb == 1 ? L1 : L2;
            Scene.Fill(Bar(Grip, Ld, 4), SteelLight, Steel, 0.8, Ghost, LNearLoad);
            Scene.Fill(Disc(Ld, 10), QColor(0x737A87), Steel, 1.0, Ghost, LNearLoad);
            Scene.Fill(Disc(Ld, 2.5), SteelLight, Steel, 0.6, Ghost, LNearLoad);
        }
        Drawn << QStringLiteral("dumbbell");
    }
    if ((Uses("dumbbell") && !Handle) || Uses("kettlebell")) {
        const bool K = !Uses("dumbbell") || Handle;
        Bell(L1, LNearLoad, K);
        if (Both)
            Bell(L2, Near2 ? LNearLoad : LFarLoad, K);
        Drawn << QLatin1String(K ? "kettlebell" : "dumbbell");
        if (!K && Uses("kettlebell")) {
            Bell(L1 + QPointF(0, 30), LNearLoad, true);
            Drawn << QStringLiteral("kettlebell");
        }
    }
    if (Uses("tib-bar")) {
        // A padded hook over the tops of the feet with a short loaded arm forwards.
        Scene.Fill(RoundRect(QRectF(L1 - QPointF(8, 6), QSizeF(16, 12)), 5), QColor(0x4E5563), QColor(0x353A44), 0.8, Ghost, LNearLoad);
        const QPointF Tip = L1 + QPointF(30, 8);
        Scene.Fill(Bar(L1, Tip, 4), SteelLight, Steel, 0.8, Ghost, LNearLoad);
        Plate(Tip, 16, LNearLoad);
        Drawn << QStringLiteral("tib-bar");
    }
    if (Uses("plate")) {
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
        const QPointF Pulley = Point(Place("cable").value(QStringLiteral("pulley")), 1);
        // Seen from the front, two hands pull on two columns, mirror images.
        const double MidX = Pose[1].A[STorso].x();
        const QPointF Pulley2 = Front && Both && std::abs(Pulley.x() - MidX) > 40 ? QPointF(2 * MidX - Pulley.x(), Pulley.y()) : Pulley;
        for (const QPointF &H : Both ? QList<QPointF>{L1, L2} : QList<QPointF>{L1}) {
            // Each hand's cable runs to the column on its own side.
            // Crossed cables (a reverse fly) run to the column on the other side.
            const bool OwnSide = ((H.x() - MidX) * (Pulley.x() - MidX) >= 0) != Place("cable").value(QStringLiteral("crossed")).toBool();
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
            const QPointF N = QPointF(-D.y(), D.x()) / qMax(1.0, std::hypot(D.x(), D.y())) * 3.5;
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
        const QPointF End = Pivot + D / Len * (Len + 30);
        if (F == 0 || Levers.isEmpty() || Levers.last().Name != QLatin1String("the landmine's bar"))
            Levers << TLever{QStringLiteral("the landmine's bar"), {Pivot, Pivot}, {End, End}};
        else
            Levers.last().Pivot[1] = Pivot, Levers.last().End[1] = End;
        Scene.Fill(Bar(Pivot, End, 4), SteelLight, Steel, 0.9, Ghost, LNearLoad);
        Plate(Pivot + D / Len * (Len + 18), 26, LNearLoad);
        if (!Ghost)
            Scene.Fill(RoundRect(QRectF(Pivot - QPointF(8, 6), QSizeF(16, 6)), 2), PadLight, Steel, 1, false, LBack);
        Drawn << QStringLiteral("landmine");
    }
    if (Uses("ball")) {
        // An exercise ball resting on the floor under the point (the heels
        // on top of it); it rolls with the body, so each frame has its own.
        // A held ball ("held": true) sits at the point, between the knees.
        const double Rad = Place("ball").value(QStringLiteral("size")).toDouble(32);
        const QPointF At = Place("ball").contains(QStringLiteral("at")) ? Point(Place("ball").value(QStringLiteral("at")), F)
                                                                        : JointPt(F, QStringLiteral("heel")) + QPointF(10, 0);
        const QPointF C(At.x(), Place("ball").value(QStringLiteral("held")).toBool() ? At.y() : FloorY - Rad);
        Scene.Fill(Disc(C, Rad), QColor(0xB8CBE0), QColor(0x5C7FA6), 1.0, Ghost, LBack + 2);
        Scene.Line(Segment(C + QPointF(-Rad * 0.7, -Rad * 0.3), C + QPointF(Rad * 0.7, -Rad * 0.3)), QColor(0x8FA9C6), 0.8, Ghost, LBack + 2);
        Drawn << QStringLiteral("ball");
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
        // "at": where the plate hangs (between the knees), else under the head.
        const QJsonObject Hn = Place("harness");
        const QPointF Low = Hn.contains(QStringLiteral("at")) ? Point(Hn.value(QStringLiteral("at")), F) - QPointF(0, 14) : Head + QPointF(0, 70);
        Scene.Line(Segment(Head + QPointF(0, 11), Low), QColor(0x4E5563), 1.2, Ghost, LNearLoad);
        Plate(Low + QPointF(0, 14), 14, LNearLoad);
        Drawn << QStringLiteral("harness");
    }
    if (Uses("wrist-roller")) {
        // A roller held out in both hands, seen end-on, winding up a rope
        // with a plate on its end: "drop" is the rope's length in each frame.
        const QPointF H = LoadPt(F, 1);
        Scene.Line(Segment(H, H + QPointF(0, WristRollerDrop(F))), QColor(0x4E5563), 1.2, Ghost, LNearLoad);
        Scene.Fill(Disc(H, 6), SteelLight, Steel, 1.0, Ghost, LNearLoad);
        Plate(H + QPointF(0, WristRollerDrop(F) + 14), 14, LNearLoad);
        Drawn << QStringLiteral("wrist-roller");
    }
    if (Uses("rings")) {
        for (int Limb : Both ? QList<int>{1, 2} : QList<int>{1}) {
            const QPointF H = Limb == 1 ? L1 : L2;
            Scene.Line(Disc(H + QPointF(0, -2), 7), QColor(0x6B4E2E), 2.0, Ghost, LNearLoad);
            // Seen from the side the near ring's strap runs down beside the
            // body, in front of the trunk and behind the near arm.
            const int StrapLayer = !Front && Limb == 1 ? LBody + 5 : LBack;
            Scene.Line(Segment(H + QPointF(0, -9), QPointF(H.x(), Scene.Bounds.top() - 10)), QColor(0x4E5563), 1.2, Ghost, StrapLayer);
        }
        Drawn << QStringLiteral("rings");
    }
}

// Pads along body segments (bench tops, seats, machine pads), with legs down
// to the floor where they are level enough to stand on them.
void TDrawer::AddPads(const QJsonArray &Pads, const QColor &Fill, const QColor &Edge, bool Legs)
{
    for (const QJsonValue &Value : Pads) {
        // A pad that moves with the body ("frame": "each": an assist
        // platform, a machine's carriage) lies under each pose: under the
        // start pose drawn faint.
        if (Value.toObject().value(QStringLiteral("frame")).toString() == QLatin1String("each")) {
            for (const char *F : {"start", "end"}) {
                QJsonObject One = Value.toObject();
                One[QStringLiteral("frame")] = QLatin1String(F);
                const qsizetype Items = Scene.Items.size(), Before = Rests.size();
                AddPads(QJsonArray{One}, Fill, Edge, Legs);
                for (qsizetype I = Items; I < Scene.Items.size(); ++I)
                    Scene.Items[I].Ghost = F[0] == 's';
                for (qsizetype I = Before; I < Rests.size(); ++I)
                    Rests[I].Frame = F[0] == 's' ? 0 : 1;
            }
            continue;
        }
        const QJsonObject O = Value.toObject();
        const int S = SegIndex(O.value(QStringLiteral("on")).toString());
        const QJsonArray T = O.value(QStringLiteral("t")).toArray();
        const double T0 = T.size() == 2 ? T[0].toDouble() : 0, T1 = T.size() == 2 ? T[1].toDouble() : 1;
        const bool Front2 = O.value(QStringLiteral("side")).toString() == QLatin1String("front");
        const QString Which = O.value(QStringLiteral("frame")).toString();
        // "start-only": a seat the lifter sits down to at the bottom and leaves.
        const bool StartOnly = Which == QLatin1String("start-only");
        const TPose &P = Pose[Which == QLatin1String("start") || StartOnly ? 0 : 1];
        if (O.value(QStringLiteral("side")).toString() == QLatin1String("under")) {
            // Seen from above: a pad centred under the segment.
            const QPointF A = P.A[S] + P.D[S] * (T0 * P.Len[S]), B = P.A[S] + P.D[S] * (T1 * P.Len[S]);
            QPainterPath Under = Bar(A, B, O.value(QStringLiteral("width")).toDouble(64));
            Scene.Fill(Under, Fill, Edge, 1.0, false, LBack + 2);
            // A seat seen from the front stands on a post (with "legs": true).
            const QPointF Low = A.y() > B.y() ? A : B;
            if (O.value(QStringLiteral("legs")).toBool(false) && HasFloor && Low.y() < FloorY - 4)
                Scene.Line(Segment(Low, QPointF(Low.x(), FloorY)), Steel, 2.6, false, LBack + 1);
            continue;
        }
        double W = 0;
        for (int I = 0; I <= 10; ++I) {
            const auto Wd = WidthAt(OutlineOf(Lib, Front, S), T0 + (T1 - T0) * I / 10.0);
            W = qMax(W, Front2 ? Wd.first : Wd.second);
        }
        const QPointF Side = Front2 ? P.F[S] : -P.F[S];
        const QPointF A = P.A[S] + P.D[S] * (T0 * P.Len[S]) + Side * (W + 0.5);
        const QPointF B = P.A[S] + P.D[S] * (T1 * P.Len[S]) + Side * (W + 0.5);
        const double Thick = 10;
        Rests << TRest{QStringLiteral("pad"), S, T0, T1, Front2, A, B, Side};
        if (StartOnly)
            Rests.last().Frame = 0;
        if (O.value(QStringLiteral("lifts")).toBool())
            Rests.last().Frame = &P == &Pose[0] ? 0 : 1;   // the other pose rises off it (a sit-up)
        QPainterPath Top;
        Top.moveTo(A);
        Top.lineTo(B);
        Top.lineTo(B + Side * Thick);
        Top.lineTo(A + Side * Thick);
        Top.closeSubpath();
        Scene.Fill(Top, Fill, Edge, 1.0, false, LBack + 2);
        if (!Legs || !HasFloor || !O.value(QStringLiteral("legs")).toBool(true))
            continue;
        const QPointF D = B - A;
        const bool Level = std::abs(D.y()) < std::abs(D.x()) * 0.7;
        QList<QPointF> Feet;
        if (Level)
            Feet << A + D * 0.12 + Side * Thick << A + D * 0.88 + Side * Thick;
        else
            Feet << ((A.y() > B.y() ? A : B) + Side * Thick);
        for (const QPointF &Ft : Feet)
            if (Ft.y() < FloorY - 4)
                Scene.Line(Segment(Ft, QPointF(Ft.x(), FloorY)), Steel, 2.6, false, LBack + 1);
    }
}

void TDrawer::AddStatic()
{
    const TPose &P = Pose[1];
    const QRectF Body = Scene.Bounds;
    if (Uses("mat") && Place("mat").value(QStringLiteral("under")).toBool()) {
        // Seen from above: the mat lies under the whole body.
        Scene.Fill(RoundRect(Body.adjusted(-16, -12, 16, 12), 6), QColor(0xDCE7F3), QColor(0x8FB3D9), 1.0, false, LFloor + 1);
        Drawn << QStringLiteral("mat");
    } else if (Uses("mat")) {
        const double L = Body.left() - 6, Rt = Body.right() + 6;
        if (HasFloor)
            Scene.Fill(RoundRect(QRectF(L, FloorY - 3, Rt - L, 4), 2), QColor(0x8FB3D9), QColor(0x5C7FA6), 0.8, false, LFloor + 1);
        else   // no floor: a body lying on the mat seen from above
            Scene.Fill(RoundRect(Body.adjusted(-8, -8, 8, 8), 6), QColor(0xDCE7F3), QColor(0x8FB3D9), 1.0, false, LFloor + 1);
        Drawn << QStringLiteral("mat");
    }
    if (Uses("bench") && Place("bench").contains(QStringLiteral("top"))) {
        // A bench standing under one point (feet raised on it).
        const QPointF Top = Point(Place("bench").value(QStringLiteral("top")), 1);
        const double W = Place("bench").value(QStringLiteral("size")).toDouble(110);
        Scene.Fill(RoundRect(QRectF(Top.x() - W / 2, Top.y(), W, 10), 2), PadLight, Steel, 1.0, false, LBack + 2);
        for (double Dx : {-W / 2 + 12, W / 2 - 12})
            if (Top.y() + 10 < FloorY - 4)
                Scene.Line(Segment(QPointF(Top.x() + Dx, Top.y() + 10), QPointF(Top.x() + Dx, FloorY)), Steel, 2.6, false, LBack + 1);
        Drawn << QStringLiteral("bench");
    } else if (Uses("bench")) {
        QJsonArray Pads = Place("bench").value(QStringLiteral("pads")).toArray();
        if (Pads.isEmpty()) {
            const bool Lying = std::abs(P.D[STorso].y()) < 0.6;
            Pads << QJsonObject{{QStringLiteral("on"), Lying ? QStringLiteral("torso") : QStringLiteral("thigh")},
                                {QStringLiteral("t"), Lying ? QJsonArray{-0.15, 1.05} : QJsonArray{-0.1, 0.8}},
                                {QStringLiteral("side"), QStringLiteral("back")}};
        }
        AddPads(Pads, PadLight, Steel, true);
        Drawn << QStringLiteral("bench");
    }
    if (Uses("preacher")) {
        // A preacher bench: the sloping arm pad on one upright post, the seat
        // behind it on a post of its own, both on one base along the floor.
        QJsonArray Pads = Place("preacher").value(QStringLiteral("pads")).toArray();
        if (Pads.isEmpty())
            Pads << QJsonObject{{QStringLiteral("on"), QStringLiteral("arm")}, {QStringLiteral("t"), QJsonArray{0.1, 1.0}},
                                {QStringLiteral("side"), QStringLiteral("back")}}
                 << QJsonObject{{QStringLiteral("on"), QStringLiteral("thigh")}, {QStringLiteral("t"), QJsonArray{-0.1, 0.7}},
                                {QStringLiteral("side"), QStringLiteral("back")}};
        const qsizetype From = Rests.size();
        AddPads(Pads, PadLight, Steel, false);
        constexpr double Thick = 10;
        if (HasFloor && Rests.size() > From) {
            const TRest &ArmPad = Rests[From];
            const QPointF Low = (ArmPad.A.y() > ArmPad.B.y() ? ArmPad.A : ArmPad.B) + ArmPad.Into * Thick;
            const QPointF Mid = (ArmPad.A + ArmPad.B) / 2 + ArmPad.Into * Thick;
            const double PostX = (Low.x() + Mid.x()) / 2;
            QPainterPath Stand;
            Stand.moveTo(Mid);
            Stand.lineTo(PostX, Low.y() + 6);
            Stand.lineTo(PostX, FloorY);
            double SeatX = PostX;
            if (Rests.size() > From + 1) {
                const TRest &Seat = Rests[From + 1];
                const QPointF Under = (Seat.A + Seat.B) / 2 + Seat.Into * Thick;
                SeatX = Under.x();
                Stand.moveTo(Under);
                Stand.lineTo(Under.x(), FloorY);
                Stand.moveTo(Under.x(), Under.y() + (FloorY - Under.y()) * 0.45);
                Stand.lineTo(PostX, Under.y() + (FloorY - Under.y()) * 0.45);
            }
            Stand.moveTo(qMin(SeatX, PostX) - 14, FloorY - 1.5);
            Stand.lineTo(qMax(SeatX, PostX) + 14, FloorY - 1.5);
            Scene.Line(Stand, Steel, 2.8, false, LBack + 1);
        }
        Drawn << QStringLiteral("preacher");
    }
    if (Uses("fixed-bar")) {
        // A bar fixed at a height (a rack's bar, a Smith bar locked), seen
        // end-on, on an upright beyond the lifter.
        const QPointF At = Place("fixed-bar").contains(QStringLiteral("at")) ? Point(Place("fixed-bar").value(QStringLiteral("at")), 1)
                                                                             : JointPt(1, QStringLiteral("hand"));
        const double Bottom = HasFloor ? FloorY : At.y() + 120;
        Scene.Fill(RoundRect(QRectF(At.x() - 4, At.y() - 10, 8, Bottom - At.y() + 10), 2), QColor(0xE2E4E8), Steel, 1.0, false, LBack);
        Scene.Fill(Disc(At, 5.5), SteelLight, Steel, 1.2, false, LFront);
        Drawn << QStringLiteral("fixed-bar");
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
        if (!M.contains(QStringLiteral("pads")) && HasFloor && P.A[STorso].y() < FloorY - 80)
            Pads << QJsonObject{{QStringLiteral("on"), QStringLiteral("thigh")}, {QStringLiteral("t"), QJsonArray{-0.1, 0.7}},
                                {QStringLiteral("side"), QStringLiteral("back")}};
        AddPads(Pads, QColor(0x9AA1AD), Steel, true);
        // Fixed parts of the frame: rails a carriage runs on, a foot plate, posts.
        for (const QJsonValue &V : M.value(QStringLiteral("struts")).toArray()) {
            const QJsonArray Ends = V.toArray();
            const double W = Ends.size() > 2 ? Ends[2].toDouble() : 5;
            Scene.Fill(Bar(Point(Ends[0], 1), Point(Ends[1], 1), W), W > 6 ? QColor(0x8C93A0) : SteelLight, Steel, 1.0, false, LBack + 1);
        }
        // A chain or strap from the machine to the load (a belt round the hips).
        if (M.contains(QStringLiteral("chain"))) {
            const QPointF From = Point(M.value(QStringLiteral("chain")), 1);
            for (int F = 0; F < 2; ++F) {
                const QPointF Ld = LoadPt(F, 1);
                Scene.Line(Segment(From, Ld), QColor(0x4E5563), 1.6, F == 0, LFarLoad);
                Scene.Fill(RoundRect(QRectF(Ld - QPointF(7, 4), QSizeF(14, 8)), 2), QColor(0x4E5563), QColor(0x353A44), 0.8, F == 0, LNearLoad);
            }
        }
        // The frame with its weight stack behind the figure; a plate-loaded
        // machine has none ("stack": false) and may carry plates on its lever
        // instead ("plates": true).
        const bool Plates = M.value(QStringLiteral("plates")).toBool();
        if (!Plates && !M.value(QStringLiteral("stack")).isBool()) {
            const QPointF StackAt = M.contains(QStringLiteral("stack")) ? Point(M.value(QStringLiteral("stack")), 1)
                                                                       : QPointF(Body.left() - 30, HasFloor ? FloorY : Body.bottom());
            const double Top = qMin(StackAt.y() - 250, Body.top() + 10);
            Scene.Fill(RoundRect(QRectF(StackAt.x() - 16, Top, 32, StackAt.y() - Top), 3), QColor(0xE6E8EC), Steel, 1.0, false, LBack);
            Solids << TSolid{QStringLiteral("the machine's weight stack"), Scene.Items.last().Path};
            for (int I = 0; I < 6; ++I)
                Scene.Fill(RoundRect(QRectF(StackAt.x() - 11, StackAt.y() - 14 - I * 9, 22, 7), 1.5), QColor(0x8C93A0), Steel, 0.6, false, LBack);
        }
        // The lever to the load, and a second one to the load of limb 2 (the
        // other knee's pad of a seated hip machine), each about its own pivot.
        const struct { const char *Key; int Limb; const char *Name; } Arms[] = {
            {"pivot", 1, "the machine's lever"}, {"pivot2", 2, "the machine's second lever"}};
        for (const auto &Arm : Arms) {
            if (!M.contains(QLatin1String(Arm.Key)))
                continue;
            const QPointF Pivot = Point(M.value(QLatin1String(Arm.Key)), 1);
            for (int F = 0; F < 2; ++F) {
                const QPointF Ld = LoadPt(F, Arm.Limb);
                if (F == 0)
                    Levers << TLever{QLatin1String(Arm.Name), {Pivot, Pivot}, {Ld, Ld}};
                else
                    Levers.last().Pivot[1] = Pivot, Levers.last().End[1] = Ld;
                Scene.Fill(Bar(Pivot, Ld, 6), QColor(0x8C93A0), Steel, 1.0, F == 0, LFront - 1);
                if (Plates && Arm.Limb == 1) {
                    // The plates on a sleeve just past the handle, seen through.
                    QPointF Dir = Ld - Pivot;
                    Dir /= qMax(1e-6, std::hypot(Dir.x(), Dir.y()));
                    QPainterPath Ring = Disc(Ld + Dir * 22, 26);
                    Ring.addEllipse(Ld + Dir * 22, 21, 21);
                    Scene.Fill(Ring, QColor(115, 122, 135, 170), Steel, 1.0, F == 0, LFront - 1);
                }
                Scene.Fill(Disc(Ld, M.value(QStringLiteral("roller")).toBool() ? 9 : 5), QColor(0x4E5563), QColor(0x353A44), 0.8,
                           F == 0, LFront - 1);
                if (F == 1)
                    Scene.Fill(Disc(Pivot, 5), SteelLight, Steel, 1.0, false, LFront - 1);
            }
        }
        Drawn << QStringLiteral("machine");
    }
    if (Uses("box")) {
        const QJsonObject B = Place("box");
        QPointF Top = B.contains(QStringLiteral("top")) ? Point(B.value(QStringLiteral("top")), 1)
                                                        : JointPt(1, QStringLiteral("heel")) + QPointF(18, 0);
        double Wd = B.value(QStringLiteral("size")).toDouble(70);
        const QRectF Rc(Top.x() - Wd / 2, Top.y(), Wd, qMax(8.0, FloorY - Top.y()));
        Scene.Fill(RoundRect(Rc, 2), QColor(0xC9A97C), QColor(0x8A6A42), 1.0, false, LBack + 3);
        Solids << TSolid{QStringLiteral("the box"), Scene.Items.last().Path};
        Drawn << QStringLiteral("box");
    }
    if (Uses("wall")) {
        const QJsonObject Wl = Place("wall");
        const double X = Wl.contains(QStringLiteral("at")) ? Point(Wl.value(QStringLiteral("at")), 1).x() : Body.left() - 3;
        const double Side = Wl.contains(QStringLiteral("at")) && X > Body.center().x() ? 1 : -1;
        const double Top = Body.top() - 10, Bottom = HasFloor ? FloorY : Body.bottom();
        QPainterPath W;
        W.addRect(QRectF(Side > 0 ? X : X - 12, Top, 12, Bottom - Top));
        Scene.Fill(W, QColor(0xE2E4E8), QColor(0x9AA1AD), 1.0, false, LBack);
        Solids << TSolid{QStringLiteral("the wall"), W};
        Drawn << QStringLiteral("wall");
    }
    if (Uses("cable")) {
        QJsonObject C = Place("cable");
        QPointF Pulley;
        if (C.contains(QStringLiteral("pulley"))) {
            Pulley = Point(C.value(QStringLiteral("pulley")), 1);
        } else {
            const QPointF S = LoadPt(0, 1), E = LoadPt(1, 1);
            QPointF D = S - E;
            const double L = std::hypot(D.x(), D.y());
            D = L > 1 ? D / L : QPointF(1, 0);
            Pulley = S + D * 110;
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
        if (Front && HoldingHands.size() == 2 && std::abs(Pulley.x() - MidX) > 40)
            Pulleys << QPointF(2 * MidX - Pulley.x(), Pulley.y());
        for (const QPointF &Pl : std::as_const(Pulleys)) {
            double X = Pl.x() + (Pl.x() > Body.center().x() ? 10 : -10);
            // A column of its own (a pulldown station beyond the knees) holds
            // the pulley out on an arm.
            if (C.contains(QStringLiteral("column"))) {
                X = Point(C.value(QStringLiteral("column")), 1).x();
                if (Pl != Pulley)
                    X = 2 * MidX - X;
                if (std::abs(X - Pl.x()) > 8)
                    Scene.Fill(Bar(QPointF(X, Pl.y() - 6), Pl + QPointF(0, -6), 6), SteelLight, Steel, 1.0, false, LBack);
            }
            if (C.value(QStringLiteral("far")).toBool()) {
                // A column beside the lifter, seen from the side behind the
                // body: drawn at the back, the body passes in front of it.
                Scene.Fill(RoundRect(QRectF(X - 6, Top, 12, Bottom - Top), 2), QColor(0xE2E4E8), Steel, 1.0, false, LBack - 1);
                Scene.Fill(Disc(Pl, 5), SteelLight, Steel, 1.0, false, LBack);
                continue;
            }
            Scene.Fill(RoundRect(QRectF(X - 6, Top, 12, Bottom - Top), 2), QColor(0xE2E4E8), Steel, 1.0, false, LBack);
            Solids << TSolid{QStringLiteral("the cable column"), Scene.Items.last().Path};
            Scene.Fill(Disc(Pl, 5), SteelLight, Steel, 1.0, false, LFront);
        }
        Drawn << QStringLiteral("cable");
    }
    if (Uses("pull-up-bar")) {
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
            Scene.Fill(Disc(At, 7), SteelLight, Steel, 1.2, false, LFront);
        }
        Drawn << QStringLiteral("pull-up-bar");
    }
    if (Uses("towel")) {
        // A towel hung over the bar in each holding hand: the bar's point,
        // or a towel's length above the hand without a bar.
        const QPointF Bar0 = Place("pull-up-bar").contains(QStringLiteral("at")) ? Point(Place("pull-up-bar").value(QStringLiteral("at")), 1)
                                                                                 : JointPt(1, QStringLiteral("hand")) + QPointF(0, -44);
        for (int H : std::as_const(HoldingHands)) {
            const QPointF Hand = JointPt(1, H == SHand1 ? QStringLiteral("hand") : QStringLiteral("hand2"));
            const QPointF Top(Front ? Hand.x() : Bar0.x(), Bar0.y());
            Scene.Fill(Bar(Top + QPointF(0, -5), Hand + QPointF(0, 6), 10), QColor(0xE9DDC4), QColor(0x9C8A66), 1.0, false, LNearLoad);
        }
        Drawn << QStringLiteral("towel");
    }
    if (Uses("dip-bars")) {
        const QPointF At = Place("dip-bars").contains(QStringLiteral("at")) ? Point(Place("dip-bars").value(QStringLiteral("at")), 1)
                                                                            : JointPt(1, QStringLiteral("hand"));
        const double Bottom = FloorY;
        if (Front) {
            const QPointF A2 = JointPt(1, QStringLiteral("hand2"));
            for (const QPointF &H : {At, A2}) {
                Scene.Line(Segment(H + QPointF(0, 4), QPointF(H.x(), Bottom)), Steel, 3.0, false, LBack);
                Scene.Fill(Disc(H, 4.5), SteelLight, Steel, 1.0, false, LFront);
            }
        } else {
            // The bars seen along their length, on a post at each end;
            // "posts" moves the posts out past a body that dips between them.
            double Back = -40, Ahead = 30;
            if (const QJsonArray Posts = Place("dip-bars").value(QStringLiteral("posts")).toArray(); Posts.size() == 2) {
                Back = Posts[0].toDouble(), Ahead = Posts[1].toDouble();
                // The far bar a little behind the near one, so that the two read as a pair.
                const QPointF Far(9, -6);
                Scene.Fill(Bar(At + Far + QPointF(Back - 5, 4), At + Far + QPointF(Ahead + 5, 4), 4), QColor(0xE2E4E8), SteelLight, 1.0, false, LBack - 1);
                for (double Dx : {Back, Ahead})
                    Scene.Line(Segment(At + Far + QPointF(Dx, 6), QPointF(At.x() + Far.x() + Dx, Bottom - 4)), SteelLight, 2.4, false, LBack - 1);
            }
            Scene.Fill(Bar(At + QPointF(Back - 5, 4), At + QPointF(Ahead + 5, 4), 5), SteelLight, Steel, 1.0, false, LBack);
            Scene.Line(Segment(At + QPointF(Back, 6), QPointF(At.x() + Back, Bottom)), Steel, 2.8, false, LBack);
            Scene.Line(Segment(At + QPointF(Ahead, 6), QPointF(At.x() + Ahead, Bottom)), Steel, 2.8, false, LBack);
            for (double Dx : {Back, Ahead})
                Solids << TSolid{QStringLiteral("a dip-bar post"), Bar(At + QPointF(Dx, 6), QPointF(At.x() + Dx, Bottom), 3)};
        }
        Drawn << QStringLiteral("dip-bars");
    }
    if (Uses("smith")) {
        // The rails the bar runs in, standing beside the lifter from the
        // floor to above the bar's highest point, joined at the top; seen
        // from the front one at each end of the bar.
        const QPointF B0 = LoadPt(0, 1), B1 = LoadPt(1, 1);
        const double Top = qMin(qMin(B0.y(), B1.y()) - 60, Body.top() - 8);
        const double Bottom = HasFloor ? FloorY : qMax(B0.y(), B1.y()) + 80;
        QList<double> Xs;
        if (Front) {
            const double Mid = HoldingHands.size() == 2 ? (B1.x() + LoadPt(1, 2).x()) / 2 : B1.x();
            Xs << Mid - 118 << Mid + 118;
        } else {
            Xs << B1.x();
        }
        for (double X : std::as_const(Xs))
            Scene.Fill(RoundRect(QRectF(X - 3.5, Top, 7, Bottom - Top), 2), QColor(0xE2E4E8), Steel, 1.0, false, LBack);
        Scene.Fill(RoundRect(QRectF(Xs.first() - 14, Top - 7, Xs.last() - Xs.first() + 28, 7), 2), QColor(0xE2E4E8), Steel, 1.0, false, LBack);
        if (!Front)
            for (const QPointF &B : {B0, B1})
                Scene.Fill(RoundRect(QRectF(B.x() - 5, B.y() - 11, 10, 6), 1.5), QColor(0x8C93A0), Steel, 0.8, B == B0, LFront);
        Drawn << QStringLiteral("smith");
    }
    if (Uses("power-rack"))
        AddRack();
    if (Uses("glute-ham"))
        AddGluteHam();
    if (Uses("post")) {
        // An upright the hands hold for balance (a doorframe, a rack post),
        // standing beside the lifter, so the body may overlap it.
        const QPointF At = Place("post").contains(QStringLiteral("at")) ? Point(Place("post").value(QStringLiteral("at")), 1)
                                                                        : JointPt(1, QStringLiteral("hand"));
        const double Top = Body.top() - 10, Bottom = HasFloor ? FloorY : Body.bottom();
        Scene.Fill(RoundRect(QRectF(At.x() - 4, Top, 8, Bottom - Top), 2), QColor(0xE2E4E8), Steel, 1.0, false, LBack);
        Drawn << QStringLiteral("post");
    }
    if (Uses("sled")) {
        const QPointF H = JointPt(1, QStringLiteral("hand"));
        // "at": the sled's near end stands there, away from the hands, and
        // is pulled on straps; otherwise the hands push on its post.
        const bool Straps = Place("sled").contains(QStringLiteral("at"));
        const double Near = Straps ? Point(Place("sled").value(QStringLiteral("at")), 1).x() : H.x() + 8;
        const QRectF Rc(Near, FloorY - 34, 70, 30);
        Scene.Fill(RoundRect(Rc, 3), QColor(0x8C93A0), Steel, 1.0, false, LBack + 3);
        Solids << TSolid{QStringLiteral("the sled"), Scene.Items.last().Path};
        Scene.Line(Segment(QPointF(Rc.left() - 6, FloorY - 1), QPointF(Rc.right() + 6, FloorY - 1)), Steel, 3.0, false, LBack + 3);
        if (Straps)
            for (int F = R.Hold ? 1 : 0; F < 2; ++F)
                Scene.Line(Segment(QPointF(Rc.left(), Rc.top() + 8), JointPt(F, QStringLiteral("hand"))), QColor(0x4E5563), 1.6, F == 0, LFront - 1);
        else
            Scene.Line(Segment(QPointF(Rc.left() + 6, Rc.top()), H), Steel, 3.0, false, LFront - 1);
        Drawn << QStringLiteral("sled");
    }
}

// A power rack seen from the side: an upright ahead of the load and one
// behind the lifter, joined at the top, with the safety pin running between
// them at the height the bar rests on at the start ("at", default just under
// the start pose's load).
void TDrawer::AddRack()
{
    const QJsonObject Rk = Place("power-rack");
    const QPointF Ld = LoadPt(0, 1);
    const QPointF Pin = Rk.contains(QStringLiteral("at")) ? Point(Rk.value(QStringLiteral("at")), 0) : Ld + QPointF(0, 4);
    const QRectF Body = Scene.Bounds;
    const double Back = Body.left() - 10, Front = qMax(Body.right(), Ld.x() + 48) + 10;
    const double Top = Body.top() - 12, Bottom = HasFloor ? FloorY : Body.bottom();
    for (double X : {Back, Front}) {
        Scene.Fill(RoundRect(QRectF(X - 4, Top, 8, Bottom - Top), 1.5), QColor(0xE2E4E8), Steel, 1.0, false, LBack);
        Solids << TSolid{QStringLiteral("a rack upright"), Scene.Items.last().Path};
    }
    Scene.Fill(RoundRect(QRectF(Back - 6, Top - 6, Front - Back + 12, 6), 1.5), QColor(0xE2E4E8), Steel, 1.0, false, LBack);
    Scene.Fill(Bar(QPointF(Back, Pin.y() + 3), QPointF(Front, Pin.y() + 3), 5), SteelLight, Steel, 1.0, false, LBack + 1);
    Drawn << QStringLiteral("power-rack");
}

// A glute-ham bench seen from the side: a round thigh pad just in front of
// and below the knee, the ankle roller over the back of the lower legs and the
// foot plate behind the soles, on a frame standing on the floor. The body
// rolls over the pad: the start pose's thigh lies on its top.
void TDrawer::AddGluteHam()
{
    const QJsonObject G = Place("glute-ham");
    const double R = G.value(QStringLiteral("size")).toDouble(34) / 2;
    const QPointF Knee = JointPt(1, QStringLiteral("knee"));
    const double Half = WidthAt(OutlineOf(Lib, Front, SThigh1), 0.8).first;
    const QPointF C = G.contains(QStringLiteral("pad")) ? Point(G.value(QStringLiteral("pad")), 1)
                                                        : Knee + QPointF(Half + R - 2, Half + R + 0.5);
    const double Bottom = HasFloor ? FloorY : C.y() + 120;
    // The frame: a post under the pad and one under the foot plate, on a rail.
    const QPointF Ankle = JointPt(1, QStringLiteral("ankle"));
    const QPointF Sole = SegPoint(Lib, Front, Pose[1], SFoot1, 0.3, -1);
    const double PlateX = Sole.x() + (Sole.x() < Ankle.x() ? -3 : 3);
    Scene.Line(Segment(C, QPointF(C.x(), Bottom)), Steel, 3.0, false, LBack);
    Scene.Line(Segment(QPointF(PlateX, Ankle.y()), QPointF(PlateX, Bottom)), Steel, 3.0, false, LBack);
    Scene.Line(Segment(QPointF(qMin(C.x(), PlateX) - 10, Bottom - 2), QPointF(qMax(C.x(), PlateX) + 10, Bottom - 2)), Steel, 3.0, false, LBack);
    Scene.Fill(Disc(C, R), QColor(0xA7AEB9), Steel, 1.0, false, LBack + 2);
    // The foot plate against the soles and the roller on the lower legs.
    const QPointF Toe = JointPt(1, QStringLiteral("toe"));
    Scene.Fill(RoundRect(QRectF(PlateX - 3, qMin(Ankle.y(), Toe.y()) - 8, 6, std::abs(Toe.y() - Ankle.y()) + 20), 1.5), QColor(0x9AA1AD), Steel, 1.0, false, LBack + 2);
    const QPointF Calf = SegPoint(Lib, Front, Pose[1], SShin1, 0.88, -1);
    const QPointF Out = -Pose[1].F[SShin1];
    Scene.Fill(Disc(Calf + Out * 7.5, 7), QColor(0xA7AEB9), Steel, 1.0, false, LFront - 1);
    // The start pose's thigh lies over the top of the pad.
    const QPointF TopPt = C - QPointF(0, R);
    Rests << TRest{QStringLiteral("glute-ham pad"), SThigh1, 0.55, 0.95, true, TopPt - QPointF(R, 0), TopPt + QPointF(R, 0), QPointF(0, 1), 0};
    Drawn << QStringLiteral("glute-ham");
}

} // namespace RvPose
