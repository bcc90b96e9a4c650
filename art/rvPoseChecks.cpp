#include "rvPoseScene.h"

#include <QPolygonF>

#include <cmath>

// The checks the build runs on every movement picture, as questions to the
// built scene: does each supported part rest on its support, does anything
// lie below the floor, does the body pass through an upright part of the
// apparatus, does a lever keep its length, and does the load travel far
// enough to show an arrow.

namespace RvPose {

namespace {

constexpr double Touch = 6;          // a part this close to its support touches it
constexpr double Sink = 6;           // a part may press this far into a pad
constexpr double Overlap = 40;       // square units of body inside an upright part
constexpr double MinPath = 12;       // the shortest path worth an arrow
constexpr double LeverSlack = 0.03;  // a lever's length may differ this much (a share)

double Area(const QPainterPath &P)
{
    double Sum = 0;
    for (const QPolygonF &Poly : P.toFillPolygons()) {
        double A = 0;
        for (qsizetype I = 0, N = Poly.size(); I < N; ++I) {
            const QPointF &P0 = Poly[I], &P1 = Poly[(I + 1) % N];
            A += P0.x() * P1.y() - P1.x() * P0.y();
        }
        Sum += std::abs(A) / 2;
    }
    return Sum;
}

QString Units(double D)
{
    return QString::number(qRound(D));
}

} // namespace

QStringList TDrawer::Faults() const
{
    QStringList Out = Unmet;
    const char *const FrameName[2] = {"start", "end"};
    const int First = R.Hold ? 1 : 0;
    const auto Part = [](int S) { return QLatin1String(SegNames[S]); };

    if (HasFloor) {
        for (int F = First; F < 2; ++F) {
            for (const QString &G : R.Ground) {
                const double Gap = FloorY - SegShape(Lib, Front, Pose[F], SegIndex(G)).boundingRect().bottom();
                // A frame lifted on purpose (a jump) leaves the floor.
                if (Gap > Touch && !(F == 1 && R.Move.y() < 0) && !(F == 0 && R.Move.y() > 0))
                    Out << QStringLiteral("contact: the %1 pose cannot rest its %2 on the floor: it is %3 units above")
                               .arg(QLatin1String(FrameName[F]), G, Units(Gap));
            }
            for (int S = 0; S < SCount; ++S) {
                const double Below = SegShape(Lib, Front, Pose[F], S).boundingRect().bottom() - FloorY;
                if (Below > Touch)
                    Out << QStringLiteral("floor: the %1 pose's %2 reaches %3 units below the floor")
                               .arg(QLatin1String(FrameName[F]), Part(S), Units(Below));
            }
        }
        double Lowest = -1e9;
        for (qsizetype I = BodyEnd; I < ApparatusEnd; ++I)
            if (Scene.Items[I].Kind != TItem::Dashed)
                Lowest = qMax(Lowest, Scene.Items[I].Path.boundingRect().bottom());
        if (Lowest - FloorY > Touch)
            Out << QStringLiteral("floor: the load or the apparatus reaches %1 units below the floor").arg(Units(Lowest - FloorY));
    }

    for (const TRest &Rs : Rests) {
        QPointF Along = Rs.B - Rs.A;
        const double Len = std::hypot(Along.x(), Along.y());
        for (int F = First; F < 2; ++F) {
            if (Rs.Frame >= 0 && F != Rs.Frame)
                continue;
            double Gap = 1e9, Depth = -1e9;
            for (int I = 0; I <= 8; ++I) {
                const double T = Rs.T0 + (Rs.T1 - Rs.T0) * I / 8.0;
                const QPointF P = SegPoint(Lib, Front, Pose[F], Rs.Seg, T, Rs.FrontSide ? 1 : -1);
                // Only the stretch of the part that lies over the pad counts.
                const double K = Len > 1e-6 ? QPointF::dotProduct(P - Rs.A, Along) / (Len * Len) : 0;
                if (K < -0.05 || K > 1.05)
                    continue;
                const double D = QPointF::dotProduct(P - Rs.A, Rs.Into);
                Gap = qMin(Gap, -D);
                Depth = qMax(Depth, D);
            }
            if (Gap > Touch)
                Out << QStringLiteral("support: the %1 pose's %2 is %3 units off its %4")
                           .arg(QLatin1String(FrameName[F]), Part(Rs.Seg), Gap > 1e8 ? QStringLiteral("many") : Units(Gap), Rs.Name);
            else if (Depth > Sink)
                Out << QStringLiteral("support: the %1 pose's %2 sinks %3 units into its %4")
                           .arg(QLatin1String(FrameName[F]), Part(Rs.Seg), Units(Depth), Rs.Name);
        }
    }

    for (const TSolid &So : Solids) {
        const QRectF Box = So.Shape.boundingRect();
        for (int F = First; F < 2; ++F)
            for (int S = 0; S < SCount; ++S) {
                if (KindOf[S] == KHand || KindOf[S] == KFoot)
                    continue;   // hands hold on and feet stand on the apparatus
                const QPainterPath Seg = SegShape(Lib, Front, Pose[F], S);
                if (!Seg.boundingRect().intersects(Box))
                    continue;
                const double A = Area(Seg.intersected(So.Shape));
                if (A > Overlap)
                    Out << QStringLiteral("crossing: the %1 pose's %2 passes through %3")
                               .arg(QLatin1String(FrameName[F]), Part(S), So.Name);
            }
    }

    for (const TLever &Lv : Levers) {
        const QPointF D0 = Lv.End[0] - Lv.Pivot[0], D1 = Lv.End[1] - Lv.Pivot[1];
        const double L0 = std::hypot(D0.x(), D0.y()), L1 = std::hypot(D1.x(), D1.y());
        if (std::abs(L0 - L1) > qMax(2.0, LeverSlack * qMax(L0, L1)))
            Out << QStringLiteral("lever: %1 is %2 units long at the start and %3 at the end")
                       .arg(Lv.Name, Units(L0), Units(L1));
    }

    if (!R.Hold && PathLength < MinPath)
        Out << QStringLiteral("arrow: the load travels only %1 units between the frames (at least %2, or make the pose a hold)")
                   .arg(Units(PathLength)).arg(MinPath);
    Out.removeDuplicates();
    return Out;
}

} // namespace RvPose
