#pragma once
// The scene of one movement picture: the posed figures, the apparatus, the
// load and the arrow, kept as paths in world space so that the whole picture
// can be checked and fitted to the frame before it is painted.
#include "rvArt.h"
#include "rvPoseSkeleton.h"

#include <QColor>
#include <QJsonArray>
#include <QPen>
#include <QRectF>
#include <QSet>

namespace RvPose {

const QColor Outline(0x6F7683), Skin(0xF1F2F4), FarSkin(0xE2E5EA);
const QColor Steel(0x5E6573), SteelLight(0xC3C8D0), Pad(0x8A919D), PadLight(0xD5D9DF), Ground(0xB9BEC7);
const QColor Strong(RvWorkedPrimaryRgb), StrongEdge(0x8E1C1C), Light(RvWorkedSecondaryRgb), LightEdge(0xD0785A);
const QColor Blue(RvLeaderRgb);

QPen Pen(const QColor &C, double W);

// Everything drawn for one exercise, kept as paths in world space so that the
// whole picture can be fitted to the frame before it is painted.
struct TItem {
    enum EKindItem { Fill, Stroke, Dashed, Arrowhead } Kind = Fill;
    QPainterPath Path;
    QColor Brush, PenColor;
    double Width = 1.0;   // device pixels at 1x
    bool Ghost = false;
    int Layer = 0;        // paint order
};

struct TScene {
    QList<TItem> Items;
    QRectF Bounds;
    void Add(const TItem &I)
    {
        Items << I;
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
    LFloor = 0, LBack = 10, LFarLoad = 20, LFarArm = 30, LFarLegs = 25, LBody = 40, LNearArm = 50,
    LNearLoad = 60, LFront = 70, LArrow = 80
};

// Muscle lighting: a muscle lights its own regions and its sub-muscles';
QHash<int, int> LitMuscles(const TRvMovement &M, const QList<TRegionDef> &Regions);

// What the checks need to know about the apparatus of a scene.
// An upright part (column, wall, stack, post, box) the body must not pass
// through; hands and feet may touch it.
struct TSolid {
    QString Name;
    QPainterPath Shape;
};
// A pad or seat a body part rests on: the line of its top and the side of the
// part that lies on it.
struct TRest {
    QString Name;
    int Seg = 0;
    double T0 = 0, T1 = 1;
    bool FrontSide = false;   // the part's front edge lies on it (else its back)
    QPointF A, B;             // the pad's top, under the part
    QPointF Into;             // unit direction from the top into the pad
    int Frame = -1;           // the one frame the part rests there (a carriage moving with the body, a
                              // body rolling over a pad, a pad the other pose rises off), -1 both
};
// A moving part of an apparatus that turns about a pivot (a machine's lever,
// a landmine's bar): its length must stay the same.
struct TLever {
    QString Name;
    QPointF Pivot[2], End[2];
};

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
    QStringList Props;
    QStringList Implied;       // supports the pattern needs but the exercise does not name
    QList<int> HoldingHands;   // SHand1 / SHand2
    QHash<int, int> Lit;
    TScene Scene;
    QStringList Drawn;
    QSet<int> StrongDrawn, LightDrawn;
    int Figures = 0;           // poses drawn
    // For the checks.
    QList<TSolid> Solids;
    QList<TRest> Rests;
    QList<TLever> Levers;
    qsizetype BodyEnd = 0, ApparatusEnd = 0;   // scene items: the figures, then loads and apparatus
    double PathLength = 0;     // the tracked point's path between the frames

    TDrawer(const TRvPoseLibrary &L, const TRvMovement &M) : Lib(L), Move(M) {}

    QPointF JointPt(int F, const QString &Name) const { return Joint(Lib, Front, Pose[F], Name); }

    QPointF Point(const QJsonValue &V, int F) const
    {
        if (V.isArray()) {
            const QJsonArray A = V.toArray();
            const QString N = A[0].toString();
            QPointF P = N == QLatin1String("floor") ? QPointF(0, FloorY) : JointPt(F, N);
            P += QPointF(A[1].toDouble(), 0);
            if (A[2].toString() == QLatin1String("floor"))
                P.setY(FloorY);
            else
                P.ry() += A[2].toDouble();
            return P;
        }
        const QJsonObject O = V.toObject();
        const int S = SegIndex(O.value(QStringLiteral("on")).toString());
        return SegPoint(Lib, Front, Pose[F], S < 0 ? SHand1 : S, O.value(QStringLiteral("t")).toDouble(),
                        O.value(QStringLiteral("u")).toDouble());
    }
    // The load's point for hand H (limb 1 or 2) in frame F.
    QPointF LoadPt(int F, int Limb) const
    {
        QJsonValue V = R.Load.contains(QStringLiteral("at")) ? R.Load.value(QStringLiteral("at")) : QJsonValue(R.Load);
        if (Limb == 2) {
            if (V.isArray()) {
                QJsonArray A = V.toArray();
                if (!A[0].toString().endsWith(u'2') && A[0].toString() != QLatin1String("floor"))
                    A[0] = A[0].toString() + u'2';
                V = A;
            } else {
                QJsonObject O = V.toObject();
                const QString On = O.value(QStringLiteral("on")).toString();
                if (SegIndex(On + u'2') >= 0)
                    O[QStringLiteral("on")] = On + u'2';
                V = O;
            }
        }
        return Point(V, F);
    }
    QPointF TrackPt(double K) const;

    bool Uses(const char *Prop) const { return Props.contains(QLatin1String(Prop)); }
    QJsonObject Place(const char *Prop) const { return R.Place.value(QLatin1String(Prop)).toObject(); }

    void Build();
    void Figure(int F);
    void AddLoads(int F);
    void AddStatic();
    void AddArrow();
    void AddPads(const QJsonArray &Pads, const QColor &Fill, const QColor &Edge, bool Legs);
    double WristRollerDrop(int F) const;
    void AddRack();
    void AddGluteHam();
    QStringList Faults() const;
    void PlantLimbs();
    void ReachPoints();
    bool ReachLimbs(int F, const QList<QPair<QString, QPointF>> &Reach, bool Slide);
    QStringList Unmet;         // contacts a frame cannot meet
};

// Shapes of the apparatus, in world space.
QPainterPath Disc(QPointF C, double R);
QPainterPath RoundRect(const QRectF &Rc, double R);
QPainterPath Segment(QPointF A, QPointF B);
// A bar of thickness W from A to B, as a closed shape.
QPainterPath Bar(QPointF A, QPointF B, double W);

} // namespace RvPose
