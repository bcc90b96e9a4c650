/*
 * Turns a JSON drawing of the human figure, front and back, into pictures with muscles coloured,
 * and paints the window's small pictures and the application icon from shapes held in code.
 * RvLoadFigure reads the file through ReadView and ReadElement: path text becomes TPathData, is
 * mirrored or completed there, and ends as painter paths in a TRvFigure. PaintFigure then draws
 * one view for the body map, the worked-muscles picture and the muscle map, which differ in
 * transform, style and the function that gives each muscle its level. A figure must therefore be
 * loaded before any of these, or RvWriteUiArt, can run. Bad input and failed writes end in an
 * ERvError.
 */
#include "rvArt.h"
#include "rvErrors.h"
#include "rvRawPicture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QHash>
#include <QSet>
#include <QtMath>

#include <algorithm>
#include <functional>

// The position in each table is the body-map row, so row 0 of the front belongs to muscle 30.
// ReadView refuses a figure file whose leader lines disagree, so reordering a table means changing
// the file too.
const int RvFrontMuscleIds[RvBodyMapFrontRows] = {30, 15, 17, 34, 9, 3, 2, 20, 36, 28};
const int RvBackMuscleIds[RvBodyMapBackRows] = {12, 32, 31, 8, 11, 13, 24, 21, 22, 19, 26};

namespace {

// ---------------------------------------------------------------------------
// Path data: a small subset of the SVG path syntax, kept as segments so that a
// half outline can be mirrored and reversed into a symmetric closed shape.

struct TSeg {
    char Kind;        // 'L', 'Q' or 'C'
    QPointF C1, C2;   // control points (Q uses C1 only)
    QPointF End;
};

// One piece of a path. With no segments its end is its start, so EndPoint can be asked at any
// time.
struct TSub {
    QPointF Start;
    QList<TSeg> Segs;
    bool Closed = false;
    QPointF EndPoint() const { return Segs.isEmpty() ? Start : Segs.last().End; }
};

using TPathData = QList<TSub>;

// The vertical line about which half and pair shapes are mirrored; the transforms for the worked
// picture and the muscle map also centre the figure on it.
constexpr double AxisX = RvDesignWidth / 2.0;

// A point 10 units right of the axis lands 10 units left of it at the same height; a point on the
// axis stays where it is, which CompleteHalf relies on.
QPointF Mirror(const QPointF &P) { return QPointF(2 * AxisX - P.x(), P.y()); }

// Each pass of Parse takes at most one command letter and one group of numbers. The command
// outlives the pass, so a further group without a letter repeats it. H and V become plain lines, S
// and T become full curves, and all points are stored as absolute ones.
class TPathParser {
public:
    explicit TPathParser(const QString &Text) : FText(Text) {}

    // Returns an empty string on success, else what went wrong.
    QString Parse(TPathData &Out)
    {
        // Null until the first letter has been read, which is how a path that begins with a number
        // is told apart.
        QChar Cmd;
        QPointF Cur, SubStart, LastCtrl;
        char LastKind = 0;
        while (true) {
            SkipSpace();
            if (FPos >= FText.size())
                break;
            QChar Ch = FText.at(FPos);
            if (Ch.isLetter()) {
                Cmd = Ch;
                ++FPos;
            } else if (Cmd.isNull()) {
                return Where(QStringLiteral("a path must start with M"));
            } else if (Cmd == u'M') {
                // "M 0 0 10 0" is thus a move to (0,0) and a line to (10,0). The lower case form
                // below stays relative.
                Cmd = u'L';   // further pairs after a move are lines
            } else if (Cmd == u'm') {
                Cmd = u'l';
            } else if (Cmd == u'Z' || Cmd == u'z') {
                return Where(QStringLiteral("number after Z"));
            }
            const bool Rel = Cmd.isLower();
            // Cur is (0,0) before the first move, so a leading relative move acts like an absolute
            // one.
            const QPointF Base = Rel ? Cur : QPointF(0, 0);
            const char Up = char(Cmd.toUpper().toLatin1());
            // Catches a first command that is a letter other than M. Past this point Out.last() is
            // valid for the drawing commands.
            if (Up != 'M' && Out.isEmpty())
                return Where(QStringLiteral("a path must start with M"));
            // Z itself is left out, so a second Z in a row only marks the same piece closed again
            // and adds no empty one.
            if (Up != 'M' && Up != 'Z' && Out.last().Closed) {
                // Drawing on after Z starts a new piece at the closing point.
                TSub S;
                S.Start = Cur;
                Out.append(S);
            }
            QPointF A, B, C;
            switch (Up) {
            case 'M':
                if (!Point(A)) return Bad();
                Cur = Base + A;
                SubStart = Cur;
                Out.append(TSub{Cur, {}, false});
                LastKind = 'M';
                // Leaves the switch past the common LastKind assignment below, as the curve cases
                // do too, since they have set their own value.
                continue;
            case 'L':
                if (!Point(A)) return Bad();
                Cur = Base + A;
                Out.last().Segs.append({'L', {}, {}, Cur});
                break;
            case 'H': {
                double X;
                if (!Number(X)) return Bad();
                Cur = QPointF(Rel ? Cur.x() + X : X, Cur.y());
                Out.last().Segs.append({'L', {}, {}, Cur});
                break;
            }
            case 'V': {
                double Y;
                if (!Number(Y)) return Bad();
                Cur = QPointF(Cur.x(), Rel ? Cur.y() + Y : Y);
                Out.last().Segs.append({'L', {}, {}, Cur});
                break;
            }
            case 'C':
                if (!Point(A) || !Point(B) || !Point(C)) return Bad();
                Out.last().Segs.append({'C', Base + A, Base + B, Base + C});
                LastCtrl = Base + B;
                Cur = Base + C;
                // S stores 'C' here as well, and T stores 'Q', so a chain of smooth curves keeps
                // reflecting the control point before it.
                LastKind = 'C';
                continue;
            case 'S': {
                if (!Point(B) || !Point(C)) return Bad();
                // The first control point is the previous one reflected through the current point:
                // at (10,0) with the last control at (8,3) it becomes (12,-3). After anything but
                // a cubic curve there is nothing to reflect and the current point is used.
                const QPointF C1 = LastKind == 'C' ? 2 * Cur - LastCtrl : Cur;
                Out.last().Segs.append({'C', C1, Base + B, Base + C});
                LastCtrl = Base + B;
                Cur = Base + C;
                LastKind = 'C';
                continue;
            }
            case 'Q':
                if (!Point(A) || !Point(B)) return Bad();
                Out.last().Segs.append({'Q', Base + A, {}, Base + B});
                LastCtrl = Base + A;
                Cur = Base + B;
                LastKind = 'Q';
                continue;
            case 'T': {
                if (!Point(B)) return Bad();
                const QPointF C1 = LastKind == 'Q' ? 2 * Cur - LastCtrl : Cur;
                Out.last().Segs.append({'Q', C1, {}, Base + B});
                // The derived control point is remembered, not a written one, so the next T can
                // reflect it in turn.
                LastCtrl = C1;
                Cur = Base + B;
                LastKind = 'Q';
                continue;
            }
            case 'Z':
                Out.last().Closed = true;
                // The pen returns to where the last M put it. SubStart is kept, so a piece drawn
                // on after Z closes to the same point.
                Cur = SubStart;
                break;
            default:
                return Where(QStringLiteral("unknown command '%1'").arg(Cmd));
            }
            // Reached by lines and Z only. It makes a following S or T start without a reflected
            // control point.
            LastKind = Up;
        }
        // Text that is empty or holds only blanks and commas ends here without an error from the
        // loop.
        if (Out.isEmpty())
            return QStringLiteral("empty path");
        return {};
    }

private:
    void SkipSpace()
    {
        while (FPos < FText.size() && (FText.at(FPos).isSpace() || FText.at(FPos) == u','))
            ++FPos;
    }
    // Skips separators, then reads an optional sign and a run of digits and dots. A sign ends the
    // number before it, so "10-5" gives 10 and then -5. Exponents are not read. On failure the
    // position goes back to the start of the number, so that the message quotes the text at fault.
    bool Number(double &V)
    {
        SkipSpace();
        const qsizetype Start = FPos;
        if (FPos < FText.size() && (FText.at(FPos) == u'-' || FText.at(FPos) == u'+'))
            ++FPos;
        bool Digits = false;
        while (FPos < FText.size() && (FText.at(FPos).isDigit() || FText.at(FPos) == u'.')) {
            Digits = true;
            ++FPos;
        }
        if (!Digits) {
            FPos = Start;
            return false;
        }
        bool Ok = false;
        V = FText.mid(Start, FPos - Start).toDouble(&Ok);
        if (!Ok)
            FPos = Start;
        return Ok;
    }
    // P is written only when both numbers were read. If the second fails, the position stays after
    // the first and the message points at the missing one.
    bool Point(QPointF &P)
    {
        double X, Y;
        if (!Number(X) || !Number(Y))
            return false;
        P = QPointF(X, Y);
        return true;
    }
    QString Bad() { return Where(QStringLiteral("number expected")); }
    // Quotes at most 12 characters from the current position, enough to find the place in a long
    // path.
    QString Where(const QString &What) const
    {
        return QStringLiteral("%1 at \"%2\"").arg(What, FText.mid(FPos, 12));
    }

    // A reference, not a copy: the text must outlive the parser.
    const QString &FText;
    qsizetype FPos = 0;
};

// Pieces and segments keep their order and number; only x changes. Control points that a segment
// does not use are mirrored along with the rest and are never read.
TPathData MirrorData(const TPathData &D)
{
    TPathData R = D;
    for (TSub &S : R) {
        S.Start = Mirror(S.Start);
        for (TSeg &G : S.Segs) {
            G.C1 = Mirror(G.C1);
            G.C2 = Mirror(G.C2);
            G.End = Mirror(G.End);
        }
    }
    return R;
}

// A right half running from the axis to the axis, completed with its mirror
// image run backwards into one closed symmetric shape.
TPathData CompleteHalf(const TPathData &D)
{
    // Needs exactly one piece with at least one segment; ReadElement checks this before the call.
    TSub S = D.first();
    // ReadElement lets the ends lie up to 0.01 off the axis. Setting them exactly on it makes the
    // two halves meet without a gap or a step.
    S.Start.setX(AxisX);
    S.Segs.last().End.setX(AxisX);
    // A copy, because the loop below appends to S.Segs while it reads the original segments.
    const QList<TSeg> Half = S.Segs;
    // Walks the half from its last segment to its first. A half A, B, C with A and C on the axis
    // gets C to B' and B' to A added, where B' is the mirror of B. Each new segment ends at the
    // mirror of the old one's start.
    for (qsizetype I = Half.size() - 1; I >= 0; --I) {
        const TSeg &G = Half.at(I);
        const QPointF From = I > 0 ? Half.at(I - 1).End : S.Start;
        switch (G.Kind) {
        case 'L': S.Segs.append({'L', {}, {}, Mirror(From)}); break;
        case 'Q': S.Segs.append({'Q', Mirror(G.C1), {}, Mirror(From)}); break;
        // A cubic curve run backwards meets its control points in the opposite order, hence C2
        // before C1.
        default: S.Segs.append({'C', Mirror(G.C2), Mirror(G.C1), Mirror(From)}); break;
        }
    }
    // The last added segment already ends on the start point, so closing adds no visible line; it
    // joins the outline there instead of leaving two line ends.
    S.Closed = true;
    return {S};
}

// Open pieces stay open, which matters for the detail strokes: a closed one would gain a line back
// to its start.
QPainterPath ToPainterPath(const TPathData &D)
{
    QPainterPath P;
    for (const TSub &S : D) {
        P.moveTo(S.Start);
        for (const TSeg &G : S.Segs) {
            switch (G.Kind) {
            case 'L': P.lineTo(G.End); break;
            case 'Q': P.quadTo(G.C1, G.End); break;
            default: P.cubicTo(G.C1, G.C2, G.End); break;
            }
        }
        if (S.Closed)
            P.closeSubpath();
    }
    return P;
}

// ---------------------------------------------------------------------------
// The figure

struct TRegion {
    // Regions from the file have an id above 0. Several regions may share an id and then light
    // together.
    int Muscle = 0;
    QPainterPath Path;
    bool Part = false;   // part of a larger region ("within"): not on the body map
};

// One side of the figure in design coordinates. The leader arrays are sized for the back view; the
// front uses its first RvBodyMapFrontRows entries.
struct TView {
    QList<QPainterPath> Body;      // silhouette pieces, drawn as one outline
    QList<QPainterPath> Shapes;    // untagged muscle shapes, never lit
    QList<TRegion> Regions;        // tagged muscle regions
    QList<QPainterPath> Lines;     // open detail strokes
    QPointF Leaders[RvBodyMapBackRows];
    bool HasLeader[RvBodyMapBackRows] = {};
    double MapOffsetX = 0;         // design x = 0 in the body-map picture
};

} // namespace

// Views is indexed with Back ? 1 : 0 throughout, so the order of the two must not change.
class TRvFigure {
public:
    TView Views[2];   // front, back
};

// The delete stands here because the class is complete in this file; deleting through a mere
// forward declaration would not run the destructor of the views.
void RvFreeFigure(TRvFigure *Figure) { delete Figure; }

namespace {

const QString FigureFile = QStringLiteral("art/figure.json");

// Never returns, so the checks that call it need no else branch and may use the checked value
// straight after. An empty Item leaves the middle part of the message out, for faults that concern
// the whole file.
[[noreturn]] void Fail(const QString &Item, const QString &What)
{
    if (Item.isEmpty())
        throw ERvError(QStringLiteral("%1: %2").arg(FigureFile, What));
    throw ERvError(QStringLiteral("%1: %2: %3").arg(FigureFile, Item, What));
}

// Looks in both tables whichever view is drawn, so a muscle listed only for the front is also
// drawn on the back body map if the back has a region for it.
bool IsBodyMapMuscle(int Id)
{
    for (int M : RvFrontMuscleIds)
        if (M == Id)
            return true;
    for (int M : RvBackMuscleIds)
        if (M == Id)
            return true;
    return false;
}

// Refuses fields the format does not know, so that a misspelt one is caught.
void CheckKeys(const QJsonObject &O, const QString &Item, std::initializer_list<const char *> Known)
{
    // Compares names only, with exact case. Missing fields and wrong value types are for the
    // reader of each field to find.
    for (auto It = O.begin(); It != O.end(); ++It) {
        bool Found = false;
        for (const char *K : Known)
            Found = Found || It.key() == QLatin1String(K);
        if (!Found)
            Fail(Item, QStringLiteral("unknown field \"%1\"").arg(It.key()));
    }
}

// One drawing element: {"d": path, "symmetry": "pair" | "half" | "none"}.
QPainterPath ReadElement(const QJsonObject &O, const QString &Item, bool Closed)
{
    const QJsonValue DV = O.value(QStringLiteral("d"));
    if (!DV.isString())
        Fail(Item, QStringLiteral("\"d\" (path data) missing"));
    const QString DText = DV.toString();
    TPathData Data;
    const QString Err = TPathParser(DText).Parse(Data);
    if (!Err.isEmpty())
        Fail(Item, QStringLiteral("bad path data: %1").arg(Err));
    // An element without this field is drawn just as written.
    const QString Sym = O.value(QStringLiteral("symmetry")).toString(QStringLiteral("none"));
    if (Sym == QLatin1String("half")) {
        if (Data.size() != 1 || Data.first().Closed || Data.first().Segs.isEmpty())
            Fail(Item, QStringLiteral("a half shape is one open piece"));
        const TSub &S = Data.first();
        // The axis is tested with a small tolerance so that rounded coordinates in the file pass;
        // CompleteHalf then moves both ends onto it.
        if (qAbs(S.Start.x() - AxisX) > 0.01 || qAbs(S.EndPoint().x() - AxisX) > 0.01)
            Fail(Item, QStringLiteral("a half shape starts and ends on the axis x = %1").arg(AxisX));
        // A half shape always comes out closed, whatever Closed says, and so also when it is
        // listed under "lines".
        return ToPainterPath(CompleteHalf(Data));
    }
    // Done before the pair is built, so that the mirrored copy is closed as well.
    if (Closed)
        for (TSub &S : Data)
            S.Closed = true;
    QPainterPath P = ToPainterPath(Data);
    if (Sym == QLatin1String("pair")) {
        // Both sides share one path, so a paired muscle is one region: one id, one fill, and lit
        // on both sides at once.
        P.addPath(ToPainterPath(MirrorData(Data)));
        return P;
    }
    if (Sym != QLatin1String("none"))
        Fail(Item, QStringLiteral("unknown symmetry \"%1\"").arg(Sym));
    return P;
}

// Names an element for error messages, counting from 1: index 2 of the front regions is "front
// regions #3", followed by its own name in brackets if it has one.
QString ItemName(const QString &View, const QString &List, int Index, const QJsonObject &O)
{
    QString Name = QStringLiteral("%1 %2 #%3").arg(View, List).arg(Index + 1);
    const QString Label = O.value(QStringLiteral("name")).toString();
    if (!Label.isEmpty())
        Name += QStringLiteral(" (%1)").arg(Label);
    return Name;
}

// An optional list may be left out and then counts as empty, but one that is present must be a
// list even if it is optional.
QJsonArray ReadList(const QJsonObject &V, const QString &View, const QString &Key, bool Required)
{
    const QJsonValue L = V.value(Key);
    if (L.isUndefined() && !Required)
        return {};
    if (!L.isArray())
        Fail(View, QStringLiteral("\"%1\" must be a list").arg(Key));
    return L.toArray();
}

// Builds its own label in the message because ItemName needs the object that is missing here.
QJsonObject ElementAt(const QJsonArray &A, int I, const QString &View, const QString &Key)
{
    if (!A.at(I).isObject())
        Fail(QStringLiteral("%1 %2 #%3").arg(View, Key).arg(I + 1), QStringLiteral("an object expected"));
    return A.at(I).toObject();
}

// Fills V in an order that later steps depend on: a "within" region looks up regions read before
// it, and leader lines are tested against the finished regions. The first fault throws and leaves
// V partly filled.
void ReadView(const QJsonObject &Root, bool Back, TView &V)
{
    const QString Name = Back ? QStringLiteral("back") : QStringLiteral("front");
    const QJsonValue VV = Root.value(Name);
    if (!VV.isObject())
        Fail(QString(), QStringLiteral("view \"%1\" missing").arg(Name));
    const QJsonObject O = VV.toObject();
    CheckKeys(O, Name, {"bodyMapOffsetX", "body", "shapes", "regions", "lines", "leaders"});

    const QJsonArray Body = ReadList(O, Name, QStringLiteral("body"), true);
    if (Body.isEmpty())
        Fail(Name, QStringLiteral("the body has no pieces"));
    for (int I = 0; I < Body.size(); ++I) {
        const QJsonObject E = ElementAt(Body, I, Name, QStringLiteral("body"));
        const QString Item = ItemName(Name, QStringLiteral("body"), I, E);
        CheckKeys(E, Item, {"name", "d", "symmetry"});
        V.Body.append(ReadElement(E, Item, true));
    }
    const QJsonArray Shapes = ReadList(O, Name, QStringLiteral("shapes"), false);
    for (int I = 0; I < Shapes.size(); ++I) {
        const QJsonObject E = ElementAt(Shapes, I, Name, QStringLiteral("shapes"));
        const QString Item = ItemName(Name, QStringLiteral("shapes"), I, E);
        CheckKeys(E, Item, {"name", "d", "symmetry"});
        V.Shapes.append(ReadElement(E, Item, true));
    }
    const QJsonArray Regions = ReadList(O, Name, QStringLiteral("regions"), true);
    for (int I = 0; I < Regions.size(); ++I) {
        const QJsonObject E = ElementAt(Regions, I, Name, QStringLiteral("regions"));
        const QString Item = ItemName(Name, QStringLiteral("regions"), I, E);
        CheckKeys(E, Item, {"name", "muscle", "within", "d", "symmetry"});
        // A missing or fractional id gives 0 and is refused by the next check, so 0 can stand for
        // "no muscle" elsewhere.
        const int Muscle = E.value(QStringLiteral("muscle")).toInt(0);
        if (Muscle <= 0)
            Fail(Item, QStringLiteral("\"muscle\" must be a muscle id"));
        QPainterPath Path = ReadElement(E, Item, true);
        // A part of a larger muscle may be drawn roughly and trimmed to it.
        if (E.contains(QStringLiteral("within"))) {
            // Falls back to 0, which no stored region carries, so an unusable value ends in the
            // message below and not in an untrimmed part.
            const int Outer = E.value(QStringLiteral("within")).toInt(0);
            QPainterPath Area;
            for (const TRegion &R : std::as_const(V.Regions))
                if (R.Muscle == Outer)
                    Area.addPath(R.Path);
            if (Area.isEmpty())
                Fail(Item, QStringLiteral("\"within\": no region of muscle %1 above this one").arg(Outer));
            // The trimmed path is what gets stored, so a leader point must lie in what remains and
            // not merely in the rough shape.
            Path = Path.intersected(Area);
        }
        V.Regions.append({Muscle, Path, E.contains(QStringLiteral("within"))});
    }
    const QJsonArray Lines = ReadList(O, Name, QStringLiteral("lines"), false);
    for (int I = 0; I < Lines.size(); ++I) {
        const QJsonObject E = ElementAt(Lines, I, Name, QStringLiteral("lines"));
        const QString Item = ItemName(Name, QStringLiteral("lines"), I, E);
        CheckKeys(E, Item, {"name", "d", "symmetry"});
        // Passes false so that strokes stay open unless their path says Z.
        V.Lines.append(ReadElement(E, Item, false));
    }

    const QJsonValue Map = O.value(QStringLiteral("bodyMapOffsetX"));
    // There is no default: without the offset the figure would sit at the wrong place in the
    // body-map picture and miss its leader lines' edge.
    if (!Map.isDouble())
        Fail(Name, QStringLiteral("\"bodyMapOffsetX\" (a number) missing"));
    V.MapOffsetX = Map.toDouble();

    const int Rows = Back ? RvBodyMapBackRows : RvBodyMapFrontRows;
    const int *Ids = Back ? RvBackMuscleIds : RvFrontMuscleIds;
    const QJsonArray Leaders = ReadList(O, Name, QStringLiteral("leaders"), true);
    for (int I = 0; I < Leaders.size(); ++I) {
        const QJsonObject E = ElementAt(Leaders, I, Name, QStringLiteral("leaders"));
        const QString Item = ItemName(Name, QStringLiteral("leaders"), I, E);
        CheckKeys(E, Item, {"row", "muscle", "from"});
        // The fallback is -1 because 0 is a valid row; a missing field would otherwise be taken
        // for the first row.
        const int Row = E.value(QStringLiteral("row")).toInt(-1);
        if (Row < 0 || Row >= Rows)
            Fail(Item, QStringLiteral("\"row\" must be 0 to %1").arg(Rows - 1));
        if (V.HasLeader[Row])
            Fail(Item, QStringLiteral("row %1 has two leader lines").arg(Row));
        // The id is redundant in the file on purpose of this check: it catches a line given the
        // wrong row number, which would tie a muscle to another one's label.
        if (E.value(QStringLiteral("muscle")).toInt(0) != Ids[Row])
            Fail(Item, QStringLiteral("the muscle of row %1 is %2").arg(Row).arg(Ids[Row]));
        // Anything but a list turns into an empty one here, so the size test below covers that
        // case too.
        const QJsonArray From = E.value(QStringLiteral("from")).toArray();
        if (From.size() != 2 || !From.at(0).isDouble() || !From.at(1).isDouble())
            Fail(Item, QStringLiteral("\"from\" must be [x, y]"));
        const QPointF P(From.at(0).toDouble(), From.at(1).toDouble());
        bool Inside = false;
        // Compares design coordinates with design coordinates; the body-map offset is added only
        // when the line is drawn.
        for (const TRegion &R : std::as_const(V.Regions))
            if (R.Muscle == Ids[Row] && R.Path.contains(P))
                Inside = true;
        if (!Inside)
            Fail(Item, QStringLiteral("the start point lies in no region of muscle %1").arg(Ids[Row]));
        V.Leaders[Row] = P;
        V.HasLeader[Row] = true;
    }
    // RenderBodyMap draws a line for every row without asking HasLeader, so a gap must be refused
    // here.
    for (int R = 0; R < Rows; ++R)
        if (!V.HasLeader[R])
            Fail(Name, QStringLiteral("no leader line for row %1").arg(R));
}

// ---------------------------------------------------------------------------
// Drawing the figure

struct TFigureStyle {
    // The colours are given as plain RGB numbers; QColor ignores the missing alpha byte and makes
    // them opaque.
    QColor Outline = QColor(0x6F7683);
    QColor Skin = QColor(0xF1F2F4);
    QColor Muscle = QColor(RvWorkedNeutralRgb);
    QColor MuscleEdge = QColor(0xA9AFB9);
    QColor Detail = QColor(0xA3A9B3);
    double OutlineWidth = 1.1;   // device pixels at 1x
    double EdgeWidth = 0.7;
    double DetailWidth = 0.7;
};

// The body map has no lit muscles: a cooler tone that goes with the blue lines.
TFigureStyle BodyMapStyle()
{
    // Outline, skin and line widths keep the defaults of TFigureStyle.
    TFigureStyle S;
    S.Muscle = QColor(0xD6DDEA);
    S.MuscleEdge = QColor(0x9AA6BC);
    S.Detail = QColor(0xA2ADC2);
    return S;
}

// A cosmetic pen keeps its width whatever the painter's scale. Callers therefore multiply by the
// picture scale themselves: a width of 1.0 at 2x has to be passed as 2.0.
QPen DevicePen(const QColor &C, double Width)
{
    QPen P(C, Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    P.setCosmetic(true);
    return P;
}

// Lit(muscle) gives 0 (neutral), 1 (primary) or 2 (secondary). T maps the
// design space onto Img; Px is the size of one picture pixel in device pixels.
// MapOnly draws the regions of the body-map muscles alone, without their parts.
void PaintFigure(QImage &Img, const QTransform &T, const TView &V, const TFigureStyle &S,
                 double Px, const std::function<int(int)> &Lit, bool MapOnly = false)
{
    // Three stages: silhouette and skin straight onto Img, muscles and detail lines onto a
    // separate layer, and that layer, cut to the body, on top of Img.
    QPainter P(&Img);
    P.setRenderHint(QPainter::Antialiasing);
    P.setTransform(T);
    // The silhouette: a wide stroke under every piece, then the fills on top,
    // so that only the outer edge of the union keeps its line.
    P.setBrush(Qt::NoBrush);
    // Half of the stroke lies inside the shape and is covered by the skin fill, so twice the width
    // is drawn: 2.2 pixels leave the wanted 1.1 visible.
    P.setPen(DevicePen(S.Outline, 2 * S.OutlineWidth * Px));
    for (const QPainterPath &B : V.Body)
        P.drawPath(B);
    P.setPen(Qt::NoPen);
    P.setBrush(S.Skin);
    for (const QPainterPath &B : V.Body)
        P.drawPath(B);
    P.end();

    // Muscles go on a layer of their own that is then trimmed to the body, so
    // a region may reach past the silhouette and still end exactly on it.
    QImage Layer(Img.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the layer, like the mask below, must be cleared
    // before painting.
    Layer.fill(Qt::transparent);
    QPainter L(&Layer);
    L.setRenderHint(QPainter::Antialiasing);
    L.setTransform(T);
    L.setPen(DevicePen(S.MuscleEdge, S.EdgeWidth * Px));
    L.setBrush(S.Muscle);
    for (const QPainterPath &Sh : V.Shapes)
        L.drawPath(Sh);
    // Both tables are indexed by the level, so Lit must return 0, 1 or 2 and nothing else.
    // RvRenderMuscleMap lists the two lit edge colours again for its palette; keep them in step.
    const QColor Fill[3] = {S.Muscle, QColor(RvWorkedPrimaryRgb), QColor(RvWorkedSecondaryRgb)};
    const QColor Edge[3] = {S.MuscleEdge, QColor(0x8E1C1C), QColor(0xD0785A)};
    // Regions in file order, so a part drawn over a larger muscle stays on
    // top of it; then the edges of the lit ones again, the primary ones
    // last, so that a lit edge lies on top of the neutral one it shares.
    QList<int> Level(V.Regions.size(), -1);
    for (qsizetype I = 0; I < V.Regions.size(); ++I) {
        const TRegion &R = V.Regions.at(I);
        // Skipped regions keep level -1, which matches neither edge pass below.
        if (MapOnly && (R.Part || !IsBodyMapMuscle(R.Muscle)))
            continue;
        Level[I] = Lit(R.Muscle);
        L.setPen(DevicePen(Edge[Level[I]], S.EdgeWidth * Px));
        L.setBrush(Fill[Level[I]]);
        L.drawPath(R.Path);
    }
    // Also holds for the detail lines after the edges: with a brush set, an open stroke would be
    // filled.
    L.setBrush(Qt::NoBrush);
    for (int Pass : {2, 1}) {
        L.setPen(DevicePen(Edge[Pass], S.EdgeWidth * Px));
        for (qsizetype I = 0; I < V.Regions.size(); ++I)
            if (Level[I] == Pass)
                L.drawPath(V.Regions.at(I).Path);
    }
    L.setPen(DevicePen(S.Detail, S.DetailWidth * Px));
    for (const QPainterPath &Line : V.Lines)
        L.drawPath(Line);

    // Drawn with the same pieces, transform and antialiasing as the skin, so both edges agree
    // pixel by pixel. Only the mask's opacity counts, not its black.
    QImage Mask(Img.size(), QImage::Format_ARGB32_Premultiplied);
    Mask.fill(Qt::transparent);
    QPainter M(&Mask);
    M.setRenderHint(QPainter::Antialiasing);
    M.setTransform(T);
    M.setPen(Qt::NoPen);
    M.setBrush(Qt::black);
    for (const QPainterPath &B : V.Body)
        M.drawPath(B);
    // Painting on the mask has to end before it is used as a source picture.
    M.end();
    // The mask is already in picture pixels; with T still set it would be transformed a second
    // time.
    L.resetTransform();
    // Keeps the layer in proportion to the mask's opacity: outside the body it vanishes, and on an
    // edge pixel half covered by the body it stays at half strength.
    L.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    L.drawImage(0, 0, Mask);
    L.end();

    // Starting anew resets the painter, so the layer goes on pixel for pixel without T.
    P.begin(&Img);
    P.drawImage(0, 0, Layer);
}

// W and H are sizes at 1x: 57 by 21 at scale 2 gives 114 by 42 pixels.
QImage NewImage(int W, int H, int Scale, const QColor &Fill)
{
    QImage Img(W * Scale, H * Scale, QImage::Format_ARGB32_Premultiplied);
    Img.fill(Fill);
    return Img;
}

void Smooth(QPainter &P) { P.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform); }

// Draws one view with all muscles neutral, then a leader line per row over it. Lit returns 0
// throughout, and the last argument limits the regions to those of the body-map muscles.
QImage RenderBodyMap(const TView &V, bool Back, int Scale)
{
    const int W = Back ? RvBodyBackWidth : RvBodyFrontWidth;
    QImage Img = NewImage(W, RvBodyMapHeight, Scale, Qt::white);
    QTransform T;
    T.scale(Scale, Scale);
    // Follows the scale, so the offset counts in 1x pixels, and one design unit is one such pixel.
    T.translate(V.MapOffsetX, 0);
    PaintFigure(Img, T, V, BodyMapStyle(), Scale, [](int) { return 0; }, true);
    QPainter P(&Img);
    Smooth(P);
    P.scale(Scale, Scale);

    // Leader lines: from the muscle to a bend, then level to the inner edge so
    // that each ends square on its row.
    const QColor Blue(RvLeaderRgb);
    const double Bend = 14;
    const int Rows = Back ? RvBodyMapBackRows : RvBodyMapFrontRows;
    for (int R = 0; R < Rows; ++R) {
        const QPointF From = V.Leaders[R] + QPointF(V.MapOffsetX, 0);
        // The half pixel puts the level part on a pixel centre, so that a line one pixel wide
        // stays sharp at 1x.
        const double Y = RvBodyMapRowY(R) + 0.5;
        // The front's lines leave at the right edge with the bend at W - 14, the back's at the
        // left edge with the bend at 14.
        const double EdgeX = Back ? 0 : W;
        const double BendX = Back ? Bend : W - Bend;
        QPainterPath L(From);
        L.lineTo(BendX, Y);
        L.lineTo(EdgeX, Y);
        P.setBrush(Qt::NoBrush);
        // A wider white line first: 2.6 under 1.0 leaves 0.8 of white on either side, which sets
        // the blue line off from the figure and from lines it crosses.
        P.setPen(DevicePen(Qt::white, 2.6 * Scale));
        P.drawPath(L);
        P.setPen(DevicePen(Blue, 1.0 * Scale));
        P.drawPath(L);
        P.setPen(DevicePen(Qt::white, 0.8 * Scale));
        P.setBrush(Blue);
        // The radius is scaled by the painter, whereas the cosmetic rim gets its scale from the
        // pen width above.
        P.drawEllipse(From, 2.1, 2.1);
    }
    return Img;
}

// ---------------------------------------------------------------------------
// Small pictures of the window. Each is drawn at 1x in its own pixel grid and
// again at 2x from the same shapes.

const QColor HeaderBlue(0x232F7B);

// Lettering for the difficulty badge: polylines through pixel centres on a
// grid 5 rows high. At 1x each line is plotted pixel by pixel (all steps are
// straight or at 45 degrees); at 2x it is stroked smoothly.
struct TGlyph {
    char Ch;
    int Width;
    const char *Strokes;   // "x,y x,y;x,y x,y": polylines separated by ';'
};
// Holds just the letters of the badge's word. Strokes use columns 0 to Width - 1, and a new word
// needs an entry for each letter it adds.
const TGlyph Glyphs[] = {
    {'D', 4, "0,0 2,0 3,1 3,3 2,4 0,4 0,0"},
    {'I', 1, "0,0 0,4"},
    {'F', 3, "2,0 0,0 0,4;0,2 1,2"},
    {'C', 3, "2,0 1,0 0,1 0,3 1,4 2,4"},
    {'U', 4, "0,0 0,3 1,4 2,4 3,3 3,0"},
    {'L', 3, "0,0 0,4 2,4"},
    {'T', 3, "0,0 2,0;1,0 1,4"},
    {'Y', 3, "0,0 0,1 1,2 2,1 2,0;1,2 1,4"},
};

const TGlyph &FindGlyph(char Ch)
{
    // The letter must be in the table. Q_UNREACHABLE is a promise to the compiler and not a check,
    // so an unknown letter is undefined behaviour.
    for (const TGlyph &G : Glyphs)
        if (G.Ch == Ch)
            return G;
    Q_UNREACHABLE();
}

int TextWidth(const char *Text)
{
    int W = 0;
    // One empty column stands between letters and none after the last. "DIFFICULTY" has 28 columns
    // of letters and 9 gaps, 37 in all.
    for (const char *C = Text; *C; ++C)
        W += FindGlyph(*C).Width + (C[1] ? 1 : 0);
    return W;
}

void DrawText(QPainter &P, const char *Text, int X, int Y, const QColor &Color, int Scale)
{
    P.save();
    // Smoothing is off at 1x, where whole pixels are filled and must stay crisp.
    P.setRenderHint(QPainter::Antialiasing, Scale > 1);
    P.setPen(DevicePen(Color, 1.0 * Scale));
    P.setBrush(Qt::NoBrush);
    for (const char *C = Text; *C; ++C) {
        const TGlyph &G = FindGlyph(*C);
        for (const QString &Stroke : QString::fromLatin1(G.Strokes).split(u';')) {
            QList<QPoint> Pts;
            for (const QString &Pt : Stroke.split(u' ')) {
                const QStringList XY = Pt.split(u',');
                Pts << QPoint(X + XY.at(0).toInt(), Y + XY.at(1).toInt());
            }
            if (Scale > 1) {
                // Grid points name pixels, so half a unit is added to run the stroke through their
                // centres and match the 1x form.
                QPolygonF Line;
                for (const QPoint &Pt : Pts)
                    Line << QPointF(Pt) + QPointF(0.5, 0.5);
                P.drawPolyline(Line);
                continue;
            }
            for (qsizetype I = 0; I + 1 < Pts.size(); ++I) {
                QPoint A = Pts.at(I);
                const QPoint B = Pts.at(I + 1);
                // The sign of the distance in each direction: from (2,0) to (3,1) the step is
                // (1,1). A line that is neither straight nor at 45 degrees would step past B, and
                // the loop below would not end.
                const QPoint Step((B.x() > A.x()) - (B.x() < A.x()), (B.y() > A.y()) - (B.y() < A.y()));
                P.fillRect(QRect(A, QSize(1, 1)), Color);
                while (A != B) {
                    A += Step;
                    P.fillRect(QRect(A, QSize(1, 1)), Color);
                }
            }
        }
        X += G.Width + 1;
    }
    P.restore();
}

// Level is the number of lit boxes out of four.
QImage RenderDifficulty(int Level, int Scale)
{
    QImage Img = NewImage(57, 21, Scale, HeaderBlue);
    QPainter P(&Img);
    Smooth(P);
    P.scale(Scale, Scale);
    const char *Word = "DIFFICULTY";
    DrawText(P, Word, (57 - TextWidth(Word)) / 2, 2, QColor(0xE6EAFA), Scale);
    const double BoxW = 11, BoxH = 7, Gap = 3, Top = 11;
    // Four boxes of 11 and three gaps of 3 take 53 of the 57 pixels, which leaves a margin of 2 on
    // each side.
    const double Left = (57 - (4 * BoxW + 3 * Gap)) / 2;
    for (int I = 0; I < 4; ++I) {
        // Moved in by half a pixel so that the border runs along pixel centres: the first box goes
        // from 2.5 to 12.5 and covers pixels 2 to 12.
        const QRectF Box(Left + I * (BoxW + Gap) + 0.5, Top + 0.5, BoxW - 1, BoxH - 1);
        if (I < Level) {
            QLinearGradient G(Box.topLeft(), Box.bottomLeft());
            G.setColorAt(0, QColor(0xFFD866));
            G.setColorAt(1, QColor(0xF2A81D));
            P.setBrush(G);
            P.setPen(DevicePen(QColor(0xFFE9A8), Scale));
        } else {
            P.setBrush(QColor(0x1A2463));
            P.setPen(DevicePen(QColor(0x5B68B3), Scale));
        }
        P.drawRoundedRect(Box, 1.2, 1.2);
    }
    return Img;
}

QImage RenderDot(int Scale)
{
    QImage Img = NewImage(5, 5, Scale, Qt::white);
    // At this size the dot is set by hand: a full 5 by 5 square without its four corner pixels.
    if (Scale == 1) {
        for (int Y = 0; Y < 5; ++Y)
            for (int X = 0; X < 5; ++X)
                if ((X != 0 && X != 4) || (Y != 0 && Y != 4))
                    Img.setPixelColor(X, Y, Qt::black);
        return Img;
    }
    QPainter P(&Img);
    Smooth(P);
    P.scale(Scale, Scale);
    P.setPen(Qt::NoPen);
    P.setBrush(Qt::black);
    // Slightly larger than the picture, 5.3 across, so the edge is cut a little at the four sides
    // and the dot looks full.
    P.drawEllipse(QRectF(0, 0, 5, 5).adjusted(-0.15, -0.15, 0.15, 0.15));
    return Img;
}

// Ten corners 36 degrees apart, alternately on the outer and inner radius. With y growing
// downwards, the start at -90 degrees is the top point.
QPainterPath StarPath(QPointF C, double Outer, double Inner)
{
    QPainterPath Star;
    for (int I = 0; I < 10; ++I) {
        const double A = -M_PI / 2 + I * M_PI / 5;
        const double R = (I % 2) ? Inner : Outer;
        const QPointF Pt(C.x() + R * qCos(A), C.y() + R * qSin(A));
        if (I == 0)
            Star.moveTo(Pt);
        else
            Star.lineTo(Pt);
    }
    Star.closeSubpath();
    return Star;
}

QImage RenderStar(bool Plus, int Scale)
{
    QImage Img = NewImage(17, 17, Scale, HeaderBlue);
    QPainter P(&Img);
    Smooth(P);
    P.scale(Scale, Scale);
    // Below the middle of the 17 pixels because a five-pointed star reaches less far down than up:
    // its top lies at 1.1 and its lower points at about 15.6.
    const QPointF C(8.5, 9.1);
    const QPainterPath Star = StarPath(C, 8.0, 3.6);
    QLinearGradient G(0, 1, 0, 16);
    G.setColorAt(0, QColor(0xFFE98A));
    G.setColorAt(0.55, QColor(0xFFC629));
    G.setColorAt(1, QColor(0xE99A06));
    P.setBrush(G);
    P.setPen(DevicePen(QColor(0xB97800), 0.8 * Scale));
    P.drawPath(Star);
    if (Plus) {
        // A green plus in front of the lower right point: a dark rim, then
        // the green bars.
        QPainterPath Cross;
        Cross.moveTo(9, 12);
        Cross.lineTo(15, 12);
        Cross.moveTo(12, 9);
        Cross.lineTo(12, 15);
        P.setBrush(Qt::NoBrush);
        // These pens are not cosmetic, so the painter scales them. Width 4 under 2 leaves a rim of
        // 1, and the square caps carry it round the bar ends.
        P.setPen(QPen(QColor(0x0E3A18), 4, Qt::SolidLine, Qt::SquareCap));
        P.drawPath(Cross);
        P.setPen(QPen(QColor(0x45D05A), 2, Qt::SolidLine, Qt::SquareCap));
        P.drawPath(Cross);
    }
    return Img;
}

// The arrow is symmetric about y = 8, and its straight edges lie on half coordinates, which keeps
// the outline sharp at 1x.
QImage RenderBackArrow(bool Enabled, int Scale)
{
    QImage Img = NewImage(16, 16, Scale, Qt::transparent);
    QPainter P(&Img);
    Smooth(P);
    P.scale(Scale, Scale);
    QPainterPath A;
    A.moveTo(1.5, 8);
    A.lineTo(8.5, 1.5);
    A.lineTo(8.5, 5.5);
    A.lineTo(14.5, 5.5);
    A.lineTo(14.5, 10.5);
    A.lineTo(8.5, 10.5);
    A.lineTo(8.5, 14.5);
    A.closeSubpath();
    QLinearGradient G(0, 2, 0, 14);
    if (Enabled) {
        G.setColorAt(0, QColor(0x6FA6F5));
        G.setColorAt(1, QColor(0x1E5CC8));
        P.setPen(DevicePen(QColor(0x1846A0), 1.0 * Scale));
    } else {
        G.setColorAt(0, QColor(0xD0D0D0));
        G.setColorAt(1, QColor(0xA8A8A8));
        P.setPen(DevicePen(QColor(0x8C8C8C), 1.0 * Scale));
    }
    P.setBrush(G);
    P.drawPath(A);
    return Img;
}

QImage RenderRemove(bool Enabled, int Scale)
{
    QImage Img = NewImage(16, 16, Scale, Qt::transparent);
    QPainter P(&Img);
    Smooth(P);
    P.scale(Scale, Scale);
    QPainterPath Cross;
    Cross.moveTo(3.5, 3.5);
    Cross.lineTo(12.5, 12.5);
    Cross.moveTo(12.5, 3.5);
    Cross.lineTo(3.5, 12.5);
    const QColor Rim = Enabled ? QColor(0x9A1A12) : QColor(0x8C8C8C);
    const QColor Body = Enabled ? QColor(0xE5392E) : QColor(0xB4B4B4);
    const QColor Light = Enabled ? QColor(0xFF8A7A) : QColor(0xD8D8D8);
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(Rim, 4.4, Qt::SolidLine, Qt::RoundCap));
    P.drawPath(Cross);
    P.setPen(QPen(Body, 2.6, Qt::SolidLine, Qt::RoundCap));
    P.drawPath(Cross);
    // A touch of light along the upper edge of the bars.
    QPainterPath Shine;
    Shine.moveTo(4.2, 3.6);
    Shine.lineTo(7.0, 6.4);
    Shine.moveTo(11.8, 3.6);
    Shine.lineTo(9.0, 6.4);
    P.setPen(QPen(Light, 0.9, Qt::SolidLine, Qt::RoundCap));
    P.drawPath(Shine);
    return Img;
}

// The application icon: a dumbbell on a rounded blue tile, drawn on a
// 256 unit square and scaled to the size asked for.
QImage RenderAppIcon(int Size)
{
    QImage Img(Size, Size, QImage::Format_ARGB32_Premultiplied);
    Img.fill(Qt::transparent);
    QPainter P(&Img);
    Smooth(P);
    P.scale(Size / 256.0, Size / 256.0);

    const QRectF Tile(8, 8, 240, 240);
    QLinearGradient Bg(0, 8, 0, 248);
    Bg.setColorAt(0, QColor(0x4257C4));
    Bg.setColorAt(1, QColor(0x1C2770));
    P.setPen(Qt::NoPen);
    P.setBrush(Bg);
    P.drawRoundedRect(Tile, 52, 52);
    // A soft light across the upper half.
    QLinearGradient Gloss(0, 8, 0, 140);
    Gloss.setColorAt(0, QColor(255, 255, 255, 46));
    Gloss.setColorAt(1, QColor(255, 255, 255, 0));
    P.setBrush(Gloss);
    P.drawRoundedRect(Tile, 52, 52);

    // Moves the origin near the middle of the tile, so that the turn and the dumbbell's
    // coordinates are both taken about its own centre.
    P.translate(128, 132);
    P.rotate(-30);
    // Draws the whole dumbbell in the painter's current position. Without Shade all parts take the
    // flat Light colour, which serves for the shadow.
    auto Dumbbell = [&](const QColor &Light, const QColor &Dark, bool Shade) {
        QLinearGradient Metal(0, -40, 0, 40);
        Metal.setColorAt(0, Light);
        Metal.setColorAt(1, Dark);
        P.setBrush(Shade ? QBrush(Metal) : QBrush(Light));
        P.drawRoundedRect(QRectF(-70, -8, 140, 16), 8, 8);               // bar
        // Each side is the mirror of the other. On the right the inner plate spans 40 to 60, the
        // outer one 63 to 79 and the collar 81 to 91.
        for (int Side : {-1, 1}) {
            P.drawRoundedRect(QRectF(Side * 50 - 10, -40, 20, 80), 8, 8);  // inner plate
            P.drawRoundedRect(QRectF(Side * 71 - 8, -30, 16, 60), 7, 7);   // outer plate
            P.drawRoundedRect(QRectF(Side * 86 - 5, -9, 10, 18), 4, 4);    // collar
        }
    };
    P.save();
    // The shift is made in the turned coordinates, so (5,7) moves the shadow about 7.8 units right
    // and 3.6 down on the tile.
    P.translate(5, 7);
    Dumbbell(QColor(0, 0, 30, 70), QColor(0, 0, 30, 70), false);
    P.restore();
    Dumbbell(QColor(0xFFFFFF), QColor(0xC9D3F2), true);
    return Img;
}

void Save(const QImage &Img, const QString &OutDir, const QString &Name)
{
    const QString Path = QDir(OutDir).filePath(Name + QStringLiteral(".png"));
    if (!Img.save(Path, "PNG"))
        throw ERvError(QStringLiteral("Cannot write %1").arg(Path));
}

// An empty encoding counts as a failure and is tested first, so a file already there is not
// truncated in that case. A short write is reported as well.
void SaveRaw(const QImage &Img, const QString &OutDir, const QString &Name)
{
    const QString Path = QDir(OutDir).filePath(Name + QStringLiteral(".argb"));
    const QByteArray Data = RvEncodeRawPicture(Img);
    QFile F(Path);
    if (Data.isEmpty() || !F.open(QIODevice::WriteOnly | QIODevice::Truncate) || F.write(Data) != Data.size())
        throw ERvError(QStringLiteral("Cannot write %1").arg(Path));
}

} // namespace

// Gives back a figure only if every check passed; otherwise it throws with the file's name and,
// where there is one, the element at fault.
TRvFigurePtr RvLoadFigure(const QString &SourceDir)
{
    const QString Path = QDir(SourceDir).filePath(FigureFile);
    QFile F(Path);
    if (!F.open(QIODevice::ReadOnly))
        Fail(QString(), QStringLiteral("cannot read %1").arg(QDir::toNativeSeparators(Path)));
    QJsonParseError Err;
    const QJsonDocument Doc = QJsonDocument::fromJson(F.readAll(), &Err);
    if (Doc.isNull())
        Fail(QString(), QStringLiteral("%1 at offset %2").arg(Err.errorString()).arg(Err.offset));
    if (!Doc.isObject())
        Fail(QString(), QStringLiteral("the file must hold one object"));
    const QJsonObject Root = Doc.object();
    CheckKeys(Root, QString(), {"format", "comment", "front", "back"});
    // A missing field reads as 0 and is refused like any other number.
    if (Root.value(QStringLiteral("format")).toInt() != 1)
        Fail(QString(), QStringLiteral("\"format\": 1 expected"));
    TRvFigurePtr Fig(new TRvFigure);
    ReadView(Root, false, Fig->Views[0]);
    ReadView(Root, true, Fig->Views[1]);
    return Fig;
}

// The calls apply to a point in reverse order: the axis goes to x = 0, then the scale, then the
// shift. A point on the axis at y = 400 lands at (100, 197).
QTransform RvWorkedTransform()
{
    // The figure fills the height of the picture, centred across it.
    QTransform T;
    T.translate(100, 3);
    T.scale(0.485, 0.485);
    T.translate(-AxisX, 0);
    return T;
}

// Matches ids exactly: a muscle without a region of its own lights nothing here, unlike in
// RvRenderMuscleMap, which goes through RvLitMuscles.
QImage RvRenderWorked(const TRvFigure &Figure, bool Back, const QList<int> &Primary,
                      const QList<int> &Secondary)
{
    QImage Img(200, 200, QImage::Format_ARGB32_Premultiplied);
    Img.fill(Qt::white);
    TFigureStyle S;
    S.OutlineWidth = 0.9;
    S.EdgeWidth = 0.55;
    S.DetailWidth = 0.5;
    const QSet<int> Strong(Primary.begin(), Primary.end());
    const QSet<int> Light(Secondary.begin(), Secondary.end());
    PaintFigure(Img, RvWorkedTransform(), Figure.Views[Back ? 1 : 0], S, 1.0, [&](int Id) {
        // A muscle in both lists is shown as primary.
        return Strong.contains(Id) ? 1 : Light.contains(Id) ? 2 : 0;
    });
    // The white fill has made the picture opaque, so dropping the alpha channel loses nothing.
    return Img.convertToFormat(QImage::Format_RGB32);
}

// Covers both views and counts the parts of larger muscles too.
QSet<int> RvRegionMuscles(const TRvFigure &Figure)
{
    QSet<int> Ids;
    for (const TView &V : Figure.Views)
        for (const TRegion &R : V.Regions)
            Ids.insert(R.Muscle);
    return Ids;
}

QSet<int> RvLitMuscles(const TRvFigure &Figure, const QList<int> &Muscles, const QHash<int, int> &ParentOf)
{
    const QSet<int> Drawn = RvRegionMuscles(Figure);
    // ParentOf leads from a muscle to its parent, with 0 for none; this is the same relation
    // turned round, to find the parts of a muscle.
    QMultiHash<int, int> Children;
    for (auto It = ParentOf.begin(); It != ParentOf.end(); ++It)
        if (It.value() != 0)
            Children.insert(It.value(), It.key());
    // The muscle with all its descendants. Ids already collected are not followed again, so the
    // search ends even if the parents form a circle.
    const auto Family = [&Children](int Id) {
        QSet<int> Out{Id};
        QList<int> Stack{Id};
        while (!Stack.isEmpty())
            for (int C : Children.values(Stack.takeLast()))
                if (!Out.contains(C)) {
                    Out.insert(C);
                    Stack << C;
                }
        return Out;
    };
    QSet<int> Lit;
    for (int Id : Muscles) {
        // The muscle and its parts; failing that, the nearest ancestor that is drawn.
        QSet<int> F = Family(Id);
        // If 5 and its parent 2 are not drawn but 2's parent 1 is, the whole family of 1 is taken.
        // A missing parent reads as 0 and stops the climb; the limit of 64 steps stops it if
        // parents form a circle.
        for (int A = ParentOf.value(Id), Steps = 0; !F.intersects(Drawn) && A != 0 && Steps < 64;
             A = ParentOf.value(A), ++Steps)
            F = Family(A);
        Lit.unite(F);
    }
    // Drops family members without a region, and everything for a muscle that has no drawn
    // relative, so the result may be empty.
    return Lit.intersect(Drawn);
}

QTransform RvMuscleMapTransform(bool Back, int Scale)
{
    // Front on the left, back on the right, each the full height of the picture.
    QTransform T;
    // Set first and therefore applied last, so the positions of both figures grow with the picture
    // size as well.
    T.scale(Scale, Scale);
    T.translate(Back ? RvMapBackAxisX : RvMapFrontAxisX, RvMapTop);
    T.scale(RvMapScale, RvMapScale);
    T.translate(-AxisX, 0);
    return T;
}

namespace {

// The picture in at most 256 colours, which keeps its file at half the size:
// the map's flat colours and the most frequent blends along their edges are
// kept exactly, a rare blend takes the nearest of them.
QImage WithPalette(const QImage &Img, const QList<QRgb> &Keep)
{
    // Img must be in a 32-bit format, since each line is read as QRgb values below, and opaque,
    // since the kept colours are looked up with full alpha.
    QHash<QRgb, int> Count;
    for (int Y = 0; Y < Img.height(); ++Y) {
        const QRgb *Line = reinterpret_cast<const QRgb *>(Img.constScanLine(Y));
        for (int X = 0; X < Img.width(); ++X)
            ++Count[Line[X]];
    }
    QList<QRgb> Colours = Count.keys();
    std::sort(Colours.begin(), Colours.end(), [&Count](QRgb A, QRgb B) {
        // Equal counts are ordered by colour value. The hash gives its keys in no fixed order, and
        // without this the palette could differ from run to run.
        return Count.value(A) != Count.value(B) ? Count.value(A) > Count.value(B) : A < B;
    });
    // The flat colours first, however few pixels they cover.
    QList<QRgb> Table;
    // Colours that do not occur take no place in the table. Keep must hold no colour twice, as
    // repeats are not filtered here.
    for (QRgb Flat : Keep)
        if (Count.contains(Flat | 0xFF000000u))
            Table << (Flat | 0xFF000000u);
    for (QRgb C : std::as_const(Colours))
        if (Table.size() < 256 && !Table.contains(C))
            Table << C;
    QHash<QRgb, int> Index;
    for (QRgb C : std::as_const(Colours)) {
        // BestDist is -1 until a first entry was compared. A colour in the table reaches distance
        // 0, which ends the search and keeps it exact; among equally near entries the earlier one
        // wins.
        int Best = 0;
        qint64 BestDist = -1;
        for (int I = 0; I < Table.size() && BestDist != 0; ++I) {
            const int R = qRed(C) - qRed(Table[I]), G = qGreen(C) - qGreen(Table[I]), B = qBlue(C) - qBlue(Table[I]);
            const qint64 D = qint64(R) * R + qint64(G) * G + qint64(B) * B;
            if (BestDist < 0 || D < BestDist) {
                Best = I;
                BestDist = D;
            }
        }
        Index.insert(C, Best);
    }
    QImage Out(Img.size(), QImage::Format_Indexed8);
    // The table has at most 256 entries, so the indices written below fit in one byte.
    Out.setColorTable(Table);
    for (int Y = 0; Y < Img.height(); ++Y) {
        const QRgb *Line = reinterpret_cast<const QRgb *>(Img.constScanLine(Y));
        uchar *To = Out.scanLine(Y);
        for (int X = 0; X < Img.width(); ++X)
            To[X] = uchar(Index.value(Line[X]));
    }
    return Out;
}

} // namespace

// Paints both views side by side into one square picture, then reduces its colours. The painting
// is done in full colour because blended edges cannot be drawn onto an indexed picture.
QImage RvRenderMuscleMap(const TRvFigure &Figure, const QList<int> &Primary, const QList<int> &Secondary,
                         const QHash<int, int> &ParentOf, int Scale)
{
    QImage Img(200 * Scale, 200 * Scale, QImage::Format_ARGB32_Premultiplied);
    Img.fill(Qt::white);
    TFigureStyle S;
    S.OutlineWidth = 0.9;
    S.EdgeWidth = 0.55;
    S.DetailWidth = 0.5;
    // Unlike in RvRenderWorked, a listed muscle also lights its drawn parts or, lacking those, its
    // nearest drawn ancestor.
    const QSet<int> Strong = RvLitMuscles(Figure, Primary, ParentOf);
    const QSet<int> Light = RvLitMuscles(Figure, Secondary, ParentOf);
    for (bool Back : {false, true})
        PaintFigure(Img, RvMuscleMapTransform(Back, Scale), Figure.Views[Back ? 1 : 0], S, Scale,
                    [&](int Id) { return Strong.contains(Id) ? 1 : Light.contains(Id) ? 2 : 0; });
    // The colours that cover whole areas or lines, so that WithPalette keeps them exactly. The
    // last two literals below repeat the lit edge colours in PaintFigure.
    QList<QRgb> Flat{0xFFFFFF, RvWorkedPrimaryRgb, RvWorkedSecondaryRgb, RvWorkedNeutralRgb};
    for (const QColor &C : {S.Outline, S.Skin, S.MuscleEdge, S.Detail, QColor(0x8E1C1C), QColor(0xD0785A)})
        Flat << (C.rgb() & 0xFFFFFF);
    // WithPalette adds full alpha to the kept colours, and the conversion gives the pixels the
    // same form, so that the two compare equal.
    return WithPalette(Img.convertToFormat(QImage::Format_RGB32), Flat);
}

bool RvLeaderStart(const TRvFigure &Figure, bool Back, int Row, QPointF &From)
{
    const TView &V = Figure.Views[Back ? 1 : 0];
    // The limit is the array size for both views; rows the front does not use have HasLeader false
    // and are refused by that. From is left untouched on failure.
    if (Row < 0 || Row >= RvBodyMapBackRows || !V.HasLeader[Row])
        return false;
    From = V.Leaders[Row];
    return true;
}

// The names must be those that RvWriteUiArt passes to Put, which writes the raw file beside the
// PNG for each name found here.
QStringList RvRawUiPictures()
{
    return {QStringLiteral("back"), QStringLiteral("back_disabled"), QStringLiteral("appicon48")};
}

// Names and 1x sizes as RvWriteUiArt writes them. The two are not linked in code, so a new or
// resized picture has to be changed in both.
QList<TRvUiPicture> RvUiPictures()
{
    return {
        {"exdif1", 57, 21}, {"exdif2", 57, 21}, {"exdif3", 57, 21}, {"exdif4", 57, 21},
        {"dot5", 5, 5},
        {"fav", 17, 17}, {"favadd", 17, 17},
        {"back", 16, 16}, {"back_disabled", 16, 16},
        {"remove", 16, 16}, {"remove_disabled", 16, 16},
        {"bodyfront", RvBodyFrontWidth, RvBodyMapHeight},
        {"bodyback", RvBodyBackWidth, RvBodyMapHeight},
        {"appicon", 256, 256}, {"appicon48", 48, 48},
    };
}

// Stops with an ERvError at the first file that cannot be written; the ones written before it stay
// in the folder.
void RvWriteUiArt(const TRvFigure &Figure, const QString &OutDir)
{
    if (!QDir().mkpath(OutDir))
        throw ERvError(QStringLiteral("Cannot create %1").arg(OutDir));
    for (int Scale : {1, 2}) {
        const QString Suffix = Scale == 2 ? QStringLiteral("@2x") : QString();
        auto Put = [&](const QImage &Img, const char *Name) {
            Save(Img, OutDir, QLatin1String(Name) + Suffix);
            if (RvRawUiPictures().contains(QLatin1String(Name)))
                SaveRaw(Img, OutDir, QLatin1String(Name) + Suffix);
        };
        // Saved without Put, so the badges never get a raw copy.
        for (int Level = 1; Level <= 4; ++Level)
            Save(RenderDifficulty(Level, Scale), OutDir, QStringLiteral("exdif%1").arg(Level) + Suffix);
        Put(RenderDot(Scale), "dot5");
        Put(RenderStar(false, Scale), "fav");
        Put(RenderStar(true, Scale), "favadd");
        Put(RenderBackArrow(true, Scale), "back");
        Put(RenderBackArrow(false, Scale), "back_disabled");
        Put(RenderRemove(true, Scale), "remove");
        Put(RenderRemove(false, Scale), "remove_disabled");
        Put(RenderBodyMap(Figure.Views[0], false, Scale), "bodyfront");
        Put(RenderBodyMap(Figure.Views[1], true, Scale), "bodyback");
        Put(RenderAppIcon(256 * Scale), "appicon");
        // Drawn afresh at 48 and 96 pixels and not shrunk from the large icon, so its edges are
        // smoothed for that size.
        Put(RenderAppIcon(48 * Scale), "appicon48");
    }
}
