/*
 * Loads the pose library from its JSON file below a source directory and checks single pose
 * objects against it. RvLoadPoses works from the top down: skeleton lengths, outlines and muscle
 * regions for two views, prop names, then patterns with their key frames. The props must be read
 * before the patterns, because the blocks of a pattern may name only known props. The readers
 * share a few small checkers, and the first bad value ends the load with an exception that names
 * its place in the file. RvPoseProblem needs a loaded library and reports by returning text
 * instead, which is empty when it finds nothing to report.
 */
#include "rvPose.h"

#include "rvPoseModel.h"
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

namespace RvPose {

// Serves both as the path below the source directory and as the name in messages, so a message
// reads the same wherever the sources lie.
const QString PosesFile = QStringLiteral("art/poses.json");

// Throws and never returns, so callers carry on after a failed check without an else. Item is the
// path of the value inside the file, for instance "art/poses.json: muscles/side #2: a number
// expected"; it is empty for faults of the file as a whole.
[[noreturn]] void Fail(const QString &Item, const QString &What)
{
    if (Item.isEmpty())
        throw ERvError(QStringLiteral("%1: %2").arg(PosesFile, What));
    // The texts go into one arg call, so a percent sign within Item or What is not taken for a
    // further placeholder.
    throw ERvError(QStringLiteral("%1: %2: %3").arg(PosesFile, Item, What));
}

// Most fields are optional, so a misspelt one would otherwise pass unnoticed as an absent one. The
// message lists the allowed names.
void CheckKeys(const QJsonObject &O, const QString &Item, const QStringList &Known)
{
    for (auto It = O.begin(); It != O.end(); ++It)
        if (!Known.contains(It.key()))
            Fail(Item, QStringLiteral("unknown field \"%1\" (known: %2)").arg(It.key(), Known.join(QStringLiteral(", "))));
}

// Both bounds are allowed values. A missing field arrives here as an undefined value and fails the
// first test, so reading a field through Num also makes it required. A number written as a string
// is refused too.
double Num(const QJsonValue &V, const QString &Item, double Low, double High)
{
    if (!V.isDouble())
        Fail(Item, QStringLiteral("a number expected"));
    const double D = V.toDouble();
    if (D < Low || D > High)
        Fail(Item, QStringLiteral("%1 is outside %2..%3").arg(D).arg(Low).arg(High));
    return D;
}

// Like Num, this refuses a missing field, since an undefined value is no object. Plain toObject()
// would turn it into an empty object and hide the gap.
QJsonObject Obj(const QJsonValue &V, const QString &Item)
{
    if (!V.isObject())
        Fail(Item, QStringLiteral("an object { ... } expected"));
    return V.toObject();
}


// These words serve twice: for the names of variations in the library and for the fields of a
// pose.
const QStringList Grips = {QStringLiteral("narrow"), QStringLiteral("shoulder"), QStringLiteral("wide"),
                           QStringLiteral("neutral"), QStringLiteral("underhand"), QStringLiteral("overhand")};
const QStringList Stances = {QStringLiteral("narrow"), QStringLiteral("hip"), QStringLiteral("wide"),
                             QStringLiteral("split")};
// Used for the names of variations only; a pose gives its bench as a whole number from -45 to 90.
const QStringList Benches = {QStringLiteral("decline"), QStringLiteral("flat"), QStringLiteral("incline"),
                             QStringLiteral("upright")};
// The names carry no limb number; IsJoint accepts a trailing 2 for limb 2. "floor" is left out
// here and handled apart, because some fields take it and others do not.
const QStringList JointNames = {QStringLiteral("hip"), QStringLiteral("shoulder"), QStringLiteral("neck"),
                                QStringLiteral("head"), QStringLiteral("crown"), QStringLiteral("elbow"),
                                QStringLiteral("wrist"), QStringLiteral("hand"), QStringLiteral("knee"),
                                QStringLiteral("ankle"), QStringLiteral("toe"), QStringLiteral("heel")};

// Returns -1 for an unknown name, and the readers use that as their validity test. The result is
// an array index elsewhere, so test it before use.
int SegIndex(const QString &Name)
{
    for (int S = 0; S < SCount; ++S)
        if (Name == QLatin1String(SegNames[S]))
            return S;
    return -1;
}

// Kinds are not segments: outlines, muscle regions and skeleton lengths go by kind, while key
// frames, pads and points on the body go by segment.
int KindIndex(const QString &Name)
{
    for (int K = 0; K < KCount; ++K)
        if (Name == QLatin1String(KindNames[K]))
            return K;
    return -1;
}

bool IsJoint(const QString &Name)
{
    // Takes off one trailing 2 at most: "knee2" becomes "knee" and passes, "knee22" becomes
    // "knee2" and fails. "floor" is compared with the whole name, so "floor2" is refused.
    QString N = Name;
    if (N.endsWith(u'2'))
        N.chop(1);
    return JointNames.contains(N) || Name == QLatin1String("floor");
}

// Reads an outline as widths in front of and behind the segment at rising values of t. A point
// with two numbers is symmetric: [0.5, 8] gives 8 in front and 8 behind, while [0.5, 8, 6] gives 8
// and 6.
TProfile ReadProfile(const QJsonValue &V, const QString &Item)
{
    if (!V.isArray() || V.toArray().size() < 2)
        Fail(Item, QStringLiteral("a list of at least two [t, front, back] points expected"));
    TProfile P;
    for (const QJsonValue &E : V.toArray()) {
        const QJsonArray A = E.toArray();
        // An entry that is no list becomes an empty array, so the size test catches it as well.
        if (A.size() != 3 && A.size() != 2)
            Fail(Item, QStringLiteral("each point is [t, front, back] (or [t, half-width])"));
        TProfilePt Pt{Num(A[0], Item, -1, 2), Num(A[1], Item, 0, 100), 0};
        Pt.Back = A.size() == 3 ? Num(A[2], Item, 0, 100) : Pt.Front;
        // Equal values of t are allowed, so two points at one t can make a step in the outline:
        // 0.2 after 0.2 passes, 0.1 after 0.2 fails.
        if (!P.isEmpty() && Pt.T < P.last().T)
            Fail(Item, QStringLiteral("the points must run along the segment (t rising)"));
        P << Pt;
    }
    return P;
}

QList<TRegionDef> ReadRegions(const QJsonValue &V, const QString &Item)
{
    QList<TRegionDef> Out;
    // The list may be absent, which means no regions. Anything else that is not a list is an
    // error.
    if (V.isUndefined())
        return Out;
    if (!V.isArray())
        Fail(Item, QStringLiteral("a list expected"));
    int I = 0;
    for (const QJsonValue &E : V.toArray()) {
        // The entries have no names, so messages count them from 1.
        const QString It = QStringLiteral("%1 #%2").arg(Item).arg(++I);
        const QJsonObject O = Obj(E, It);
        CheckKeys(O, It, {QStringLiteral("muscle"), QStringLiteral("on"), QStringLiteral("t"),
                          QStringLiteral("u"), QStringLiteral("pair")});
        TRegionDef R;
        R.Muscle = int(Num(O.value(QStringLiteral("muscle")), It, 1, 65535));
        const int K = KindIndex(O.value(QStringLiteral("on")).toString());
        if (K < 0)
            Fail(It, QStringLiteral("\"on\" must name a body part (torso, head, arm, forearm, hand, thigh, shin, foot)"));
        // The cast relies on EKind having the same order as KindNames.
        R.Kind = EKind(K);
        const QJsonArray T = O.value(QStringLiteral("t")).toArray(), U = O.value(QStringLiteral("u")).toArray();
        // A missing or wrongly typed "t" or "u" has become an empty array by now and fails here.
        if (T.size() != 2 || U.size() != 2)
            Fail(It, QStringLiteral("\"t\" and \"u\" are [from, to]"));
        // The lower end of each range is the lowest value allowed for its upper end, so a reversed
        // range is refused: "t" as [0.6, 0.2] fails with 0.2 outside 0.6..2. A range of zero
        // length passes.
        R.T0 = Num(T[0], It, -1, 2);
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
    // A missing "outline" object is not reported by itself: it turns into an empty one, and Obj
    // then fails with the name of the view.
    const QJsonObject O = Obj(Root.value(QStringLiteral("outline")).toObject().value(Name), Item);
    // Each kind needs its outline in both views, so V.Outline has no empty entry after a
    // successful load.
    for (int K = 0; K < KCount; ++K) {
        const QString KI = Item + u'/' + QLatin1String(KindNames[K]);
        if (!O.contains(QLatin1String(KindNames[K])))
            Fail(KI, QStringLiteral("missing"));
        V.Outline[K] = ReadProfile(O.value(QLatin1String(KindNames[K])), KI);
    }
    const QJsonObject M = Obj(Root.value(QStringLiteral("muscles")), QStringLiteral("muscles"));
    V.Regions = ReadRegions(M.value(Name), QStringLiteral("muscles/") + Name);
    // The back has muscle regions of its own but no outline of its own; its regions are stored
    // with the front view.
    if (Front)
        V.BackRegions = ReadRegions(M.value(QStringLiteral("back")), QStringLiteral("muscles/back"));
}

// A point written as [joint, dx, dy] (dy may be "floor") or {"on", "t", "u"}.
void CheckPoint(const QJsonValue &V, const QString &Item)
{
    // Only checks the point and returns nothing; callers keep the JSON as written. ["wrist", 0,
    // "floor"] passes, and so does "floor" in place of the joint.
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
    // The values are dropped, but Num still makes both fields required and limits their range.
    Num(O.value(QStringLiteral("t")), Item, -1, 2);
    Num(O.value(QStringLiteral("u")), Item, -3, 3);
}

void ReadFrame(const QJsonValue &V, const QString &Item, QHash<QString, double> &Out)
{
    // Writes into Out by key and does not clear it first. A frame read over an earlier one
    // therefore changes the entries it names and keeps the rest.
    const QJsonObject O = Obj(V, Item);
    for (auto It = O.begin(); It != O.end(); ++It) {
        const QString K = It.key();
        // chopped(4) takes off ".len" to leave the segment name. If that name is unknown, the
        // whole key falls through to the last tests and is reported as an unknown segment.
        if (K.endsWith(QLatin1String(".len")) && SegIndex(K.chopped(4)) >= 0)
            Out.insert(K, Num(It.value(), Item + u'/' + K, 0.05, 1.5));
        else if (K == QLatin1String("shrug"))
            Out.insert(K, Num(It.value(), Item + u'/' + K, -30, 30));
        else if (K == QLatin1String("neck"))
            Out.insert(K, Num(It.value(), Item + u'/' + K, -20, 20));
        else if (SegIndex(K) < 0)
            Fail(Item, QStringLiteral("unknown segment \"%1\"").arg(K));
        else
            Out.insert(K, Num(It.value(), Item + u'/' + K, -720, 720));
    }
}

// Reads the parts of a block that O holds into B (a variation holds only some).
void ReadBlock(const QJsonObject &O, const QString &Item, const QStringList &Props, TBlock &B, bool Full)
{
    // Fields absent from O leave B as it was, so one function can read a whole block and also lay
    // a variation over it. Lists that are present replace the old ones, while key frames and
    // placed props merge by name.
    QStringList Known = {QStringLiteral("start"), QStringLiteral("end"), QStringLiteral("load"),
                         QStringLiteral("track"), QStringLiteral("fixed"), QStringLiteral("ground"),
                         QStringLiteral("place"), QStringLiteral("tilt"), QStringLiteral("hands"),
                         QStringLiteral("move"), QStringLiteral("floor"), QStringLiteral("path"),
                         QStringLiteral("needs"), QStringLiteral("hold"), QStringLiteral("plant"),
                         QStringLiteral("lift"), QStringLiteral("seen"),
                         QStringLiteral("reach"), QStringLiteral("headOver")};
    // A variation may not hold variations of its own, so "vary" counts as known only in a full
    // block.
    if (Full)
        Known << QStringLiteral("vary");
    CheckKeys(O, Item, Known);
    // A variation may leave out either frame, a full block neither.
    if (Full && (!O.contains(QStringLiteral("start")) || !O.contains(QStringLiteral("end"))))
        Fail(Item, QStringLiteral("two key frames \"start\" and \"end\" needed"));
    if (O.contains(QStringLiteral("start")))
        ReadFrame(O.value(QStringLiteral("start")), Item + QStringLiteral("/start"), B.Start);
    if (O.contains(QStringLiteral("end")))
        ReadFrame(O.value(QStringLiteral("end")), Item + QStringLiteral("/end"), B.End);
    // For these two, null differs from absent: null sets the flag and stores an empty object,
    // which lets a variation drop the point of its base block. An absent field changes nothing.
    for (const char *Key : {"load", "track"}) {
        const QString K = QLatin1String(Key);
        if (!O.contains(K))
            continue;
        const QJsonValue V = O.value(K);
        QJsonObject P;
        if (!V.isNull()) {
            CheckPoint(V, Item + u'/' + K);
            // A point in list form is wrapped as {"at": [...]}, so that B holds an object for
            // either form.
            P = V.isArray() ? QJsonObject{{QStringLiteral("at"), V}} : V.toObject();
        }
        (Key[0] == 'l' ? B.Load : B.Track) = P;
        (Key[0] == 'l' ? B.HasLoad : B.HasTrack) = true;
    }
    // "fixed" has two forms: an object is a point on a segment and goes to FixedOn, a string is a
    // joint and goes to Fixed.
    if (O.contains(QStringLiteral("fixed")) && O.value(QStringLiteral("fixed")).isObject()) {
        CheckPoint(O.value(QStringLiteral("fixed")), Item + QStringLiteral("/fixed"));
        B.FixedOn = O.value(QStringLiteral("fixed")).toObject();
    } else if (O.contains(QStringLiteral("fixed"))) {
        // Clears a point on a segment that an earlier block may have set, so that it does not stay
        // beside the joint named now.
        B.FixedOn = QJsonObject();
        B.Fixed = O.value(QStringLiteral("fixed")).toString();
        // IsJoint accepts "floor", which is no part of the body that could be held in place, so it
        // is refused here.
        if (!IsJoint(B.Fixed) || B.Fixed == QLatin1String("floor"))
            Fail(Item + QStringLiteral("/fixed"), QStringLiteral("a joint expected (%1, with 2 for limb 2)")
                                                     .arg(JointNames.join(QStringLiteral(", "))));
    }
    if (O.contains(QStringLiteral("needs"))) {
        // Clearing first lets a variation replace the list, or empty it with [].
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
    if (O.contains(QStringLiteral("plant"))) {
        static const QStringList Ends = {QStringLiteral("wrist"), QStringLiteral("hand"), QStringLiteral("ankle"),
                                         QStringLiteral("heel"), QStringLiteral("toe")};
        B.Plant.clear();
        for (const QJsonValue &J : O.value(QStringLiteral("plant")).toArray()) {
            QString N = J.toString();
            // The limb number is taken off for the test only; the stored name keeps it, so
            // "ankle2" is checked as "ankle" and kept as "ankle2".
            if (N.endsWith(u'2'))
                N.chop(1);
            if (!Ends.contains(N))
                Fail(Item + QStringLiteral("/plant"), QStringLiteral("\"%1\" is not the end of a limb (%2, with 2 for limb 2)")
                                                        .arg(J.toString(), Ends.join(QStringLiteral(", "))));
            B.Plant << J.toString();
        }
    }
    if (O.contains(QStringLiteral("reach"))) {
        // A hand or foot of a frame reaching a point of the same frame (the
        // far hand on the near hand's handle, a hand on the other shoulder).
        static const QStringList Ends = {QStringLiteral("wrist"), QStringLiteral("hand"), QStringLiteral("ankle"),
                                         QStringLiteral("heel"), QStringLiteral("toe")};
        const QString RI = Item + QStringLiteral("/reach");
        // Maps a frame to limb ends and their target points, for instance {"end": {"hand2":
        // ["hand", 0, 0]}}. The object replaces an earlier one as a whole and stays JSON once its
        // keys and points are checked.
        B.Reach = Obj(O.value(QStringLiteral("reach")), RI);
        for (auto F = B.Reach.begin(); F != B.Reach.end(); ++F) {
            if (F.key() != QLatin1String("start") && F.key() != QLatin1String("end"))
                Fail(RI, QStringLiteral("unknown frame \"%1\" (start or end)").arg(F.key()));
            const QJsonObject J = Obj(F.value(), RI + u'/' + F.key());
            for (auto It = J.begin(); It != J.end(); ++It) {
                QString N = It.key();
                if (N.endsWith(u'2'))
                    N.chop(1);
                if (!Ends.contains(N))
                    Fail(RI + u'/' + F.key(), QStringLiteral("\"%1\" is not the end of a limb (%2, with 2 for limb 2)")
                                                  .arg(It.key(), Ends.join(QStringLiteral(", "))));
                CheckPoint(It.value(), RI + u'/' + F.key() + u'/' + It.key());
            }
        }
    }
    if (O.contains(QStringLiteral("hold"))) {
        // toBool() would turn a wrong type into false without a word, so the type is tested first.
        if (!O.value(QStringLiteral("hold")).isBool())
            Fail(Item + QStringLiteral("/hold"), QStringLiteral("true or false expected"));
        B.Hold = O.value(QStringLiteral("hold")).toBool();
    }
    if (O.contains(QStringLiteral("seen"))) {
        const QString Seen = O.value(QStringLiteral("seen")).toString();
        if (Seen != QLatin1String("front") && Seen != QLatin1String("back"))
            Fail(Item + QStringLiteral("/seen"), QStringLiteral("\"front\" or \"back\" expected"));
        // Stored as a sign: 1 for the front, -1 for the back. Without the field B keeps its value.
        B.Seen = Seen == QLatin1String("back") ? -1 : 1;
    }
    if (O.contains(QStringLiteral("headOver"))) {
        if (!O.value(QStringLiteral("headOver")).isBool())
            Fail(Item + QStringLiteral("/headOver"), QStringLiteral("true or false expected"));
        B.HeadOver = O.value(QStringLiteral("headOver")).toBool();
    }
    if (O.contains(QStringLiteral("hands")))
        B.Hands = int(Num(O.value(QStringLiteral("hands")), Item + QStringLiteral("/hands"), 1, 2));
    if (O.contains(QStringLiteral("move"))) {
        // A value that is no list becomes an empty array and fails the size test.
        const QJsonArray M = O.value(QStringLiteral("move")).toArray();
        if (M.size() != 2)
            Fail(Item + QStringLiteral("/move"), QStringLiteral("[dx, dy] expected"));
        B.Move = QPointF(Num(M[0], Item + QStringLiteral("/move"), -400, 400), Num(M[1], Item + QStringLiteral("/move"), -400, 400));
    }
    if (O.contains(QStringLiteral("lift")))
        B.Lift = Num(O.value(QStringLiteral("lift")), Item + QStringLiteral("/lift"), -300, 300);
    // A null floor is accepted and leaves B.Floor unchanged, unlike a null load or track.
    if (O.contains(QStringLiteral("floor")) && !O.value(QStringLiteral("floor")).isNull())
        B.Floor = Num(O.value(QStringLiteral("floor")), Item + QStringLiteral("/floor"), -700, 700);
    if (O.contains(QStringLiteral("ground"))) {
        B.Ground.clear();
        for (const QJsonValue &G : O.value(QStringLiteral("ground")).toArray()) {
            // Faults() turns the names of grounded segments into array indexes through SegIndex,
            // where -1 would reach outside the array. Unknown names have to stop here.
            if (SegIndex(G.toString()) < 0)
                Fail(Item + QStringLiteral("/ground"), QStringLiteral("unknown segment \"%1\"").arg(G.toString()));
            B.Ground << G.toString();
        }
    }
    if (O.contains(QStringLiteral("tilt"))) {
        // Replaces an earlier tilt object as a whole; the loop only checks its keys and numbers.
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
            const QJsonObject Spec = Obj(It.value(), PI);
            // The branches sort the keys by the form of their value. Those with an empty body
            // accept the key without a further look at its value; without them it would reach
            // CheckPoint at the end and be refused for not being a point.
            for (auto S = Spec.begin(); S != Spec.end(); ++S) {
                if (S.key() == QLatin1String("pads")) {
                    for (const QJsonValue &Pad : S.value().toArray()) {
                        const QJsonObject PO = Obj(Pad, PI);
                        // Of a pad, the field names and the segment are checked here; the other
                        // values are kept as written.
                        CheckKeys(PO, PI + QStringLiteral("/pads"), {QStringLiteral("on"), QStringLiteral("t"),
                                                                     QStringLiteral("side"), QStringLiteral("legs"),
                                                                     QStringLiteral("frame"), QStringLiteral("width"),
                                                                     QStringLiteral("lifts")});
                        if (SegIndex(PO.value(QStringLiteral("on")).toString()) < 0)
                            Fail(PI + QStringLiteral("/pads"), QStringLiteral("\"on\" must name a segment"));
                    }
                } else if (S.key() == QLatin1String("struts")) {
                    for (const QJsonValue &St : S.value().toArray()) {
                        const QJsonArray Ends = St.toArray();
                        if (Ends.size() != 2 && Ends.size() != 3)
                            Fail(PI + QStringLiteral("/struts"), QStringLiteral("each strut is [point, point] or [point, point, width]"));
                        CheckPoint(Ends[0], PI + QStringLiteral("/struts"));
                        CheckPoint(Ends[1], PI + QStringLiteral("/struts"));
                        // The width is optional, so [point, point] passes as it is and a third
                        // entry must lie in 1..40.
                        if (Ends.size() == 3)
                            Num(Ends[2], PI + QStringLiteral("/struts"), 1, 40);
                    }
                } else if (S.key() == QLatin1String("stack") && S.value().isBool()) {
                } else if (S.key() == QLatin1String("none") || S.key() == QLatin1String("size") || S.key() == QLatin1String("roller")
                           || S.key() == QLatin1String("handle") || S.key() == QLatin1String("drop")
                           || S.key() == QLatin1String("held") || S.key() == QLatin1String("under")
                           || S.key() == QLatin1String("crossed") || S.key() == QLatin1String("plates")) {
                } else if (S.key() == QLatin1String("posts")) {
                    // The first number must be smaller than the second: [-30, 40] passes, [40,
                    // -30] and [40, 40] fail.
                    const QJsonArray Xs = S.value().toArray();
                    if (Xs.size() != 2 || !Xs[0].isDouble() || !Xs[1].isDouble() || Xs[0].toDouble() >= Xs[1].toDouble())
                        Fail(PI + QStringLiteral("/posts"), QStringLiteral("two numbers expected, the post behind the hands first"));
                } else if (S.key() == QLatin1String("far")) {
                    // A cable column beside the lifter, seen behind the body.
                    if (!S.value().isBool())
                        Fail(PI + u'/' + S.key(), QStringLiteral("true or false expected"));
                } else {
                    // A key with no branch of its own is taken as a point, so a new key with
                    // another kind of value needs its branch above.
                    CheckPoint(S.value(), PI + u'/' + S.key());
                }
            }
            // Replaces the whole entry of this prop. A variation that moves one prop must repeat
            // all its fields, while props it does not name keep theirs.
            B.Place.insert(It.key(), Spec);
        }
    }
}

void ReadPatternView(const QJsonObject &O, const QString &Item, const QStringList &Props, TPatternView &V)
{
    // Reads the base block; the variations follow, each checked as a partial block.
    ReadBlock(O, Item, Props, V.Base, true);
    const QJsonObject Vary = O.value(QStringLiteral("vary")).toObject();
    for (auto It = Vary.begin(); It != Vary.end(); ++It) {
        const QString VI = Item + QStringLiteral("/vary/") + It.key();
        bool Ok = true;
        // The name of a variation is its condition: "grip:wide+arms:1" splits into two parts, and
        // each must be a known key with a fitting word. "arms:3" makes the whole name invalid.
        for (const QString &Part : It.key().split(u'+')) {
            const QStringList KV = Part.split(u':');
            if (KV.size() != 2) {
                // Leaves the loop at once, because a part without a colon has no KV[1] to read.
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
        // Probe is thrown away: reading into it brings errors in the variation to light at load
        // time. The JSON itself is kept, since it still shows which fields the variation holds and
        // which it leaves to the base.
        TBlock Probe;
        ReadBlock(Obj(It.value(), VI), VI, Props, Probe, false);
        // A QJsonObject runs through its keys in sorted order, so the list is sorted by name and
        // does not follow the order in the file.
        V.Vary << qMakePair(It.key(), It.value().toObject());
    }
}


} // namespace RvPose

using namespace RvPose;

// A null pointer is allowed, as delete then does nothing.
void RvFreePoses(TRvPoseLibrary *Poses) { delete Poses; }

// Returns a fully checked library or throws ERvError; the caller never receives a partly filled
// one.
TRvPoseLibraryPtr RvLoadPoses(const QString &SourceDir)
{
    const QString Path = QDir(SourceDir).filePath(PosesFile);
    QFile F(Path);
    if (!F.open(QIODevice::ReadOnly))
        Fail(QString(), QStringLiteral("cannot be read"));
    QJsonParseError Err;
    const QJsonDocument Doc = QJsonDocument::fromJson(F.readAll(), &Err);
    if (Doc.isNull())
        Fail(QString(), QStringLiteral("%1 at offset %2").arg(Err.errorString()).arg(Err.offset));
    // object() gives an empty object if the file holds a list at the top. That passes here and is
    // then refused for its missing format.
    const QJsonObject Root = Obj(Doc.object(), QString());
    CheckKeys(Root, QString(), {QStringLiteral("format"), QStringLiteral("comment"), QStringLiteral("skeleton"),
                                QStringLiteral("outline"), QStringLiteral("muscles"), QStringLiteral("props"),
                                QStringLiteral("patterns")});
    // A missing or non-numeric format reads as 0 and fails as well.
    if (Root.value(QStringLiteral("format")).toInt() != 1)
        Fail(QString(), QStringLiteral("\"format\": 1 expected"));
    TRvPoseLibraryPtr Lib(new TRvPoseLibrary);
    const QJsonObject Sk = Obj(Root.value(QStringLiteral("skeleton")), QStringLiteral("skeleton"));
    QStringList SkKeys = {QStringLiteral("shoulders"), QStringLiteral("hips")};
    // The allowed fields are built from KindNames, and the loop below requires each of them, so a
    // new kind also needs its length in the file.
    for (const char *K : KindNames)
        SkKeys << QLatin1String(K);
    CheckKeys(Sk, QStringLiteral("skeleton"), SkKeys);
    for (int K = 0; K < KCount; ++K)
        Lib->Length[K] = Num(Sk.value(QLatin1String(KindNames[K])), QStringLiteral("skeleton/") + QLatin1String(KindNames[K]), 1, 400);
    // Unlike the lengths of the parts, these two may be 0.
    Lib->Shoulders = Num(Sk.value(QStringLiteral("shoulders")), QStringLiteral("skeleton/shoulders"), 0, 100);
    Lib->Hips = Num(Sk.value(QStringLiteral("hips")), QStringLiteral("skeleton/hips"), 0, 100);
    ReadViewDef(Root, QStringLiteral("side"), Lib->Side, false);
    ReadViewDef(Root, QStringLiteral("front"), Lib->Front, true);

    const QJsonObject Props = Obj(Root.value(QStringLiteral("props")), QStringLiteral("props"));
    // Only the names are kept; what the entries hold is not looked at.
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
        // Either view may be missing, but not the one the pattern names as its own, which is
        // tested after the loop.
        for (const QString &V : {QStringLiteral("side"), QStringLiteral("front")}) {
            if (!O.contains(V))
                continue;
            TPatternView PV;
            ReadPatternView(Obj(O.value(V), Item + u'/' + V), Item + u'/' + V, Lib->Props, PV);
            P.Views.insert(V, PV);
        }
        // RvPoseProblem relies on this: a pose that names no view falls back to P.View, which is
        // then sure to have key frames.
        if (!P.Views.contains(P.View))
            Fail(Item, QStringLiteral("no key frames for its view \"%1\"").arg(P.View));
        Lib->Patterns.insert(It.key(), P);
    }
    return Lib;
}

// Returns the first problem as text, or an empty string. It throws nothing itself, so the caller
// can add where the pose came from.
QString RvPoseProblem(const TRvPoseLibrary &Poses, const QJsonObject &Pose)
{
    static const QStringList Known = {QStringLiteral("pattern"), QStringLiteral("props"), QStringLiteral("bench"),
                                      QStringLiteral("grip"), QStringLiteral("stance"), QStringLiteral("arms"),
                                      QStringLiteral("legs"), QStringLiteral("view"), QStringLiteral("hold")};
    for (auto It = Pose.begin(); It != Pose.end(); ++It)
        if (!Known.contains(It.key()))
            return QStringLiteral("unknown field \"%1\" (known fields: %2)").arg(It.key(), Known.join(QStringLiteral(", ")));
    const QJsonValue PV = Pose.value(QStringLiteral("pattern"));
    // A pattern of another type than a string gets the same message as a missing one.
    if (!PV.isString())
        return QStringLiteral("missing field \"pattern\" (a pattern of %1)").arg(PosesFile);
    const auto Pat = Poses.Patterns.constFind(PV.toString());
    if (Pat == Poses.Patterns.cend())
        return QStringLiteral("unknown pattern \"%1\" (see %2)").arg(PV.toString(), PosesFile);
    if (Pose.contains(QStringLiteral("props"))) {
        if (!Pose.value(QStringLiteral("props")).isArray())
            return QStringLiteral("field \"props\" must be a list [ ... ]");
        for (const QJsonValue &V : Pose.value(QStringLiteral("props")).toArray())
            if (!V.isString() || !Poses.Props.contains(V.toString()))
                return QStringLiteral("unknown prop \"%1\" (see %2)").arg(V.toString(), PosesFile);
    }
    // An absent field passes, as these are optional. 2 and 2.0 pass as whole numbers, 2.5 does
    // not, and both bounds are allowed.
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
    // A value that is no string reads as an empty text, which is in none of the word lists, so it
    // is refused like an unknown word.
    const auto Word = [&](const char *Key, const QStringList &Words) -> QString {
        const QJsonValue V = Pose.value(QLatin1String(Key));
        if (!V.isUndefined() && !Words.contains(V.toString()))
            return QStringLiteral("unknown %1 \"%2\" (use one of %3)").arg(QLatin1String(Key), V.toString(), Words.join(QStringLiteral(", ")));
        return {};
    };
    if (Pose.contains(QStringLiteral("hold")) && !Pose.value(QStringLiteral("hold")).isBool())
        return QStringLiteral("field \"hold\" must be true or false");
    // All six checks run before the loop starts; the order of the list decides which message is
    // returned if several fail.
    for (const QString &E : {Whole("bench", -45, 90), Whole("arms", 1, 2), Whole("legs", 1, 2), Word("grip", Grips),
                             Word("stance", Stances), Word("view", {QStringLiteral("side"), QStringLiteral("front")})})
        if (!E.isEmpty())
            return E;
    // toString() would use the pattern's own view for a value of the wrong type too, so this has
    // to come after the check of "view" above. A pose asking for "front" from a pattern with only
    // a side view is refused here.
    const QString View = Pose.value(QStringLiteral("view")).toString(Pat->View);
    if (!Pat->Views.contains(View))
        return QStringLiteral("pattern \"%1\" has no %2 view in %3").arg(PV.toString(), View, PosesFile);
    return {};
}
