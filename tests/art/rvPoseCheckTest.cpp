// The build's checks on movement pictures: hand-made poses that each break
// one rule are caught by that check, a sound pose by none, and the shipped
// catalogue fails no check beyond its listed known faults.
#include "rvArt.h"
#include "rvErrors.h"
#include "rvPictureRules.h"
#include "rvPose.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString DataDir = QStringLiteral(RV_DATA_DIR);

QJsonObject ReadJson(const QString &Path)
{
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(F.readAll()).object() : QJsonObject();
}

QJsonObject Parse(const char *Json)
{
    return QJsonDocument::fromJson(QByteArray(Json)).object();
}

QStringList ChecksOf(const QStringList &Faults)
{
    QStringList Checks;
    for (const QString &F : Faults)
        Checks << F.section(u':', 0, 0);
    Checks.removeDuplicates();
    Checks.sort();
    return Checks;
}

// Standing, a curl: the elbow bends, the feet stay on the floor.
constexpr const char *Sound = R"({"side": {"start": {"forearm": 0}, "end": {"forearm": 140}}})";

struct TCase {
    const char *Name;
    const char *Pattern;   // a pattern of one side view
    const char *Props;     // the exercise's props, a JSON list
    const char *Check;     // the one check it must fail
};

const TCase Cases[] = {
    {"kettlebell sunk into the floor",
     R"({"side": {"load": ["ankle", 0, 80], "track": ["hand", 0, 0], "start": {"forearm": 0}, "end": {"forearm": 140}}})",
     R"(["kettlebell"])", "floor"},
    {"near leg reaching through the floor",
     R"({"side": {"ground": ["foot2"], "start": {"forearm": 0, "shin.len": 1.4, "shin2.len": 1}, "end": {"forearm": 140, "shin.len": 1.4, "shin2.len": 1}}})",
     R"([])", "floor"},
    {"standing with the hands on the floor too",
     R"({"side": {"ground": ["foot", "hand"], "start": {"forearm": 0}, "end": {"forearm": 140}}})",
     R"([])", "contact"},
    {"sitting up off the bench the start pose lies on",
     R"({"side": {"fixed": "hip", "ground": [], "start": {"torso": -90, "head": -90, "thigh": 90, "shin": 90},
        "end": {"torso": 170, "head": 170, "thigh": 90, "shin": 90},
        "place": {"bench": {"pads": [{"on": "torso", "t": [0, 1], "side": "back", "frame": "start"}]}}}})",
     R"(["bench"])", "support"},
    {"trunk through the wall",
     R"({"side": {"start": {"forearm": 0}, "end": {"forearm": 140}, "place": {"wall": {"at": ["hip", 0, 0]}}}})",
     R"(["wall"])", "crossing"},
    {"machine lever that stretches",
     R"({"side": {"start": {"forearm": 0}, "end": {"forearm": 140}, "place": {"machine": {"pivot": ["shoulder", 60, 0]}}}})",
     R"(["machine"])", "lever"},
    {"risen off the preacher bench the start pose sits at",
     R"({"side": {"fixed": "hip", "ground": ["foot"], "move": [0, -40], "start": {"thigh": 90, "arm": 40, "forearm": 60}, "end": {"thigh": 90, "arm": 40, "forearm": 170},
        "place": {"preacher": {"pads": [{"on": "arm", "t": [0, 1], "side": "back", "frame": "start"}, {"on": "thigh", "t": [-0.1, 0.7], "side": "back"}]}}}})",
     R"(["preacher"])", "support"},
    {"second machine lever that stretches",
     R"({"side": {"start": {"forearm": 0}, "end": {"forearm": 140}, "place": {"machine": {"pivot": ["elbow", 0, 0], "pivot2": ["shoulder", 60, 0]}}}})",
     R"(["machine"])", "lever"},
    {"movement too small for an arrow",
     R"({"side": {"start": {"forearm": 0}, "end": {"forearm": 5}}})",
     R"([])", "arrow"},
};

class PictureChecks : public ::testing::Test {
protected:
    // A pose library of the shipped skeleton and outlines with the given
    // patterns, and the faults the picture of one of them shows.
    QStringList Faults(const QJsonObject &Pattern, const QJsonArray &Props, int *Poses = nullptr)
    {
        const TRvMovementReport R = Draw(Pattern, Props);
        if (Poses)
            *Poses = R.Poses;
        return R.Faults;
    }
    // The report of the picture of a pattern of one view.
    TRvMovementReport Draw(const QJsonObject &Pattern, const QJsonArray &Props, const QString &View = QStringLiteral("side"),
                           const QList<int> &Primary = {34}, QImage *Img = nullptr)
    {
        QJsonObject Lib = ReadJson(DataDir + QStringLiteral("/art/poses.json"));
        QJsonObject P = Pattern;
        P.insert(QStringLiteral("view"), View);
        Lib.insert(QStringLiteral("patterns"), QJsonObject{{QStringLiteral("probe"), P}});
        QTemporaryDir Dir;
        EXPECT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("art")));
        QFile F(Dir.filePath(QStringLiteral("art/poses.json")));
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(QJsonDocument(Lib).toJson());
        F.close();
        const TRvPoseLibraryPtr Poses_ = RvLoadPoses(Dir.path());
        TRvMovement M;
        M.Pose = QJsonObject{{QStringLiteral("pattern"), QStringLiteral("probe")}, {QStringLiteral("props"), Props}};
        M.Primary = Primary;
        TRvMovementReport R;
        const QImage Drawn = RvDrawMovement(*Poses_, *Figure, M, 1, &R);
        if (Img)
            *Img = Drawn;
        return R;
    }
    TRvFigurePtr Figure = RvLoadFigure(DataDir);
};

TEST_F(PictureChecks, EachBrokenPoseFailsItsCheckAndASoundOneNone)
{
    EXPECT_EQ(Faults(Parse(Sound), {}), QStringList());
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        const QJsonArray Props = QJsonDocument::fromJson(QByteArray(C.Props)).array();
        EXPECT_EQ(ChecksOf(Faults(Parse(C.Pattern), Props)), QStringList{QLatin1String(C.Check)})
            << Faults(Parse(C.Pattern), Props).join(u'\n').toStdString();
    }
}

// A glute-ham raise starts lying face down over the round thigh pad and ends
// kneeling upright on it: the pad carries the thigh at the start only.
TEST_F(PictureChecks, AGluteHamRaiseStartsWithTheThighsOverThePad)
{
    const char *const Lying = R"({"torso": 90, "head": 96, "thigh": -90, "shin": -90, "foot": 0})";
    const char *const Upright = R"({"torso": 180, "head": 180, "thigh": 0, "shin": -90, "foot": 0})";
    const struct { const char *Name, *Start; QStringList Checks; } Ghr[] = {
        {"lying over the pad", Lying, {}},
        {"upright beside the pad", Upright, {QStringLiteral("support")}},
    };
    for (const auto &C : Ghr) {
        SCOPED_TRACE(C.Name);
        const QByteArray Json = QByteArray(R"({"side": {"fixed": "knee", "ground": [], "floor": 175, "load": null,
            "track": ["hand", 0, 0], "start": )") + C.Start
                                + R"(, "end": {"torso": 180, "head": 180, "thigh": 0, "shin": -90, "foot": 0, "forearm": 140}}})";
        const QStringList F = Faults(QJsonDocument::fromJson(Json).object(), {QStringLiteral("glute-ham")});
        EXPECT_EQ(ChecksOf(F), C.Checks) << F.join(u'\n').toStdString();
    }
}

TEST_F(PictureChecks, ABodyTurnsOnTheEdgeItRestsOn)
{
    // The upper back lies across a bench edge and the hips drop: turned
    // about the shoulder joint the back sinks into the bench, turned about
    // the point of the back on the edge it stays on it.
    const char *Bridge = R"({"side": {"fixed": %1, "ground": [], "load": null, "track": ["hip", 0, 0],
        "start": {"torso": -120, "head": -100, "thigh": 60, "shin": 0}, "end": {"torso": -90, "head": -90, "thigh": 90, "shin": 0},
        "place": {"bench": {"pads": [{"on": "torso", "t": [0.8, 1.3], "side": "back", "legs": false}]}}}})";
    const struct { const char *Fixed; QStringList Checks; } Cases[] = {
        {R"("shoulder")", {QStringLiteral("support")}},
        {R"({"on": "torso", "t": 0.8, "u": -1})", {}},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Fixed);
        const QStringList F = Faults(QJsonDocument::fromJson(QString::fromUtf8(Bridge).arg(QLatin1String(C.Fixed)).toUtf8()).object(),
                                     QJsonArray{QStringLiteral("bench")});
        EXPECT_EQ(ChecksOf(F), C.Checks) << F.join(u'\n').toStdString();
    }
}

// A dip with the knees bent behind: the legs reach back past a post that
// stands close behind the hands, and clear posts moved out to the bar ends.
TEST_F(PictureChecks, DipBarPostsMovedOutClearTheBody)
{
    const auto Dip = [](const char *Posts) {
        return Parse((std::string(R"({"side": {"fixed": "hand", "ground": [], "floor": 240, "load": null,
            "track": ["shoulder", 0, 0],
            "start": {"torso": 140, "head": 150, "arm": -80, "forearm": 8, "hand": 90, "thigh": -5, "shin": -95, "foot": -40},
            "end": {"torso": 170, "head": 172, "arm": 0, "forearm": 0, "hand": 90, "thigh": 15, "shin": -75, "foot": -20})")
                      + Posts + "}}").c_str());
    };
    const QJsonArray Bars{QStringLiteral("dip-bars")};
    EXPECT_EQ(ChecksOf(Faults(Dip(""), Bars)), QStringList{QStringLiteral("crossing")});
    EXPECT_EQ(Faults(Dip(R"(, "place": {"dip-bars": {"posts": [-165, 100]}})"), Bars), QStringList());
}

// Kneeling on an assist platform that rises with the body: a pad under the
// end pose alone leaves the start pose's shins below it; a pad that moves
// lies under each pose.
TEST_F(PictureChecks, APadThatMovesLiesUnderEachPose)
{
    const auto Kneel = [](const char *Frame) {
        return Parse((std::string(R"({"side": {"fixed": "hand", "ground": [], "floor": 240, "load": null,
            "track": ["shoulder", 0, 0],
            "start": {"torso": 172, "head": 174, "arm": -92, "forearm": 4, "hand": 90, "thigh": 0, "shin": -90, "foot": -90},
            "end": {"torso": 178, "head": 178, "arm": 2, "forearm": 2, "hand": 90, "thigh": 0, "shin": -90, "foot": -90},
            "place": {"pad": {"pads": [{"on": "shin", "t": [0.05, 0.95], "side": "front", "legs": false)")
                      + Frame + "}]}}}}").c_str());
    };
    const QJsonArray Pad{QStringLiteral("pad")};
    EXPECT_EQ(ChecksOf(Faults(Kneel(""), Pad)), QStringList{QStringLiteral("support")});
    EXPECT_EQ(Faults(Kneel(R"(, "frame": "each")"), Pad), QStringList());
}


// Keys that let a pose meet its contacts: a hand turned to reach a point of
// its own frame, a cable column standing beside the lifter, a pad the end
// pose rises off. Each sound pose passes; its broken twin fails one check.
TEST_F(PictureChecks, ReachFarColumnAndLiftingPadsMeetTheirChecks)
{
    const struct { const char *Name, *Pattern, *Props, *Check; } Keys[] = {
        {"the same frames twice: the hand does not move",
         R"({"side": {"start": {"arm": 40}, "end": {"arm": 40}}})", "[]", "arrow"},
        {"the end pose's hand reaches forward, so it moves",
         R"({"side": {"start": {"arm": 40}, "end": {"arm": 40}, "reach": {"end": {"hand": ["shoulder", 100, 40]}}}})", "[]", ""},
        {"a hand sent beyond arm's length",
         R"({"side": {"start": {"arm": 0}, "end": {"arm": 40}, "reach": {"end": {"hand": ["shoulder", 300, 0]}}}})", "[]", "contact"},
        {"pressing out from a column at the trunk",
         R"({"side": {"start": {"arm": -10, "forearm": 125}, "end": {"arm": 84, "forearm": 86},
            "place": {"cable": {"pulley": ["shoulder", 0, 30]}}}})", R"(["cable"])", "crossing"},
        {"pressing out from a column beside the lifter",
         R"({"side": {"start": {"arm": -10, "forearm": 125}, "end": {"arm": 84, "forearm": 86},
            "place": {"cable": {"pulley": ["shoulder", 0, 30], "far": true}}}})", R"(["cable"])", ""},
        {"sitting up off a bench only the start pose lies on",
         R"({"side": {"fixed": "hip", "ground": [], "start": {"torso": -90, "head": -90, "thigh": 90, "shin": 90},
            "end": {"torso": 170, "head": 170, "thigh": 90, "shin": 90},
            "place": {"bench": {"pads": [{"on": "torso", "t": [0, 1], "side": "back", "frame": "start", "lifts": true}]}}}})",
         R"(["bench"])", ""},
    };
    for (const auto &K : Keys) {
        SCOPED_TRACE(K.Name);
        const QJsonArray Props = QJsonDocument::fromJson(QByteArray(K.Props)).array();
        const QStringList Got = Faults(Parse(K.Pattern), Props);
        EXPECT_EQ(ChecksOf(Got), *K.Check ? QStringList{QLatin1String(K.Check)} : QStringList()) << Got.join(u'\n').toStdString();
    }
}

TEST_F(PictureChecks, AHoldShowsOnePoseAndNeedsNoArrow)
{
    int Poses = 0;
    EXPECT_EQ(Faults(Parse(R"({"side": {"hold": true, "start": {}, "end": {}}})"), {}, &Poses), QStringList());
    EXPECT_EQ(Poses, 1);
    EXPECT_EQ(ChecksOf(Faults(Parse(R"({"side": {"start": {}, "end": {}}})"), {}, &Poses)), QStringList{QStringLiteral("arrow")});
    EXPECT_EQ(Poses, 2);
}

// Lying with the head on the floor, the chin drawn in: nodding about the base
// of the neck lifts the back of the head off the floor, a neck drawn long
// ("neck") slides the head along the floor instead, far enough for an arrow.
TEST_F(PictureChecks, ANeckDrawnLongKeepsTheHeadOnTheFloor)
{
    const char *Tuck = R"({"side": {"fixed": "hip", "ground": ["torso", "head"], "load": null, "track": %1,
        "start": {"torso": -90, "head": -80, "arm": 88, "forearm": 90, "thigh": 140, "shin": 38},
        "end": {"torso": -90, %2, "arm": 88, "forearm": 90, "thigh": 140, "shin": 38}}})";
    const struct { const char *Name, *Track, *End, *Checks; } Rows[] = {
        {"nodding in place", R"(["crown", 0, 0])", R"("head": -94)", "contact"},
        {"sliding back along the floor", R"({"on": "head", "t": 0.3, "u": 1.0})", R"("head": -88, "neck": 15)", ""},
        {"too small a slide to show", R"({"on": "head", "t": 0.3, "u": 1.0})", R"("head": -84, "neck": 4)", "arrow"},
    };
    for (const auto &Rw : Rows) {
        SCOPED_TRACE(Rw.Name);
        const QJsonObject P = Parse(QString::fromLatin1(Tuck).arg(QLatin1String(Rw.Track), QLatin1String(Rw.End)).toLatin1().constData());
        ASSERT_FALSE(P.isEmpty());
        const QStringList Got = Faults(P, QJsonArray{QStringLiteral("mat")});
        EXPECT_EQ(ChecksOf(Got).join(u','), QLatin1String(Rw.Checks)) << Got.join(u'\n').toStdString();
    }
}

// A wrist roller's hands stay put; its arrow is the plate's climb as the rope
// winds on, long enough only when the rope shortens by more than a little.
TEST_F(PictureChecks, AWristRollersArrowIsThePlatesClimb)
{
    const struct { const char *Drop; bool Arrow; } Cases[] = {{"[150, 80]", true}, {"[100, 96]", false}};
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Drop);
        const QByteArray Pattern = QByteArray(R"({"side": {"start": {"arm": 90, "forearm": 90, "hand": 60}, "end": {"arm": 90, "forearm": 90, "hand": 60},
            "place": {"wrist-roller": {"drop": )") + C.Drop + "}}}}";
        const QStringList Checks = ChecksOf(Faults(Parse(Pattern.constData()), QJsonArray{QStringLiteral("wrist-roller")}));
        EXPECT_EQ(Checks, C.Arrow ? QStringList() : QStringList{QStringLiteral("arrow")});
    }
}

// A squat seen from the side: the body goes down and up between the frames.
// A carriage pad that travels with the back carries it in both frames, a
// seat sat on only at the bottom holds the thighs there, and a plate-loaded
// machine without a weight stack has nothing for the body to pass through.
TEST_F(PictureChecks, PadsThatMoveOrAreSatOnAtTheBottomHoldTheirPart)
{
    const char *Squat = R"({"side": {"track": ["hip", 0, 0], "start": {"torso": 165, "thigh": 95, "shin": -30}, "end": {},
                            "place": {"machine": {%1}}}})";
    const struct { const char *Name, *Machine, *Checks; } Rows[] = {
        {"back pad on a carriage", R"("stack": false, "pads": [{"on": "torso", "t": [0.1, 1], "side": "back", "frame": "each", "legs": false}])", ""},
        {"back pad left under the top pose", R"("stack": false, "pads": [{"on": "torso", "t": [0.1, 1], "side": "back", "legs": false}])", "support"},
        {"seat under the bottom pose only", R"("stack": false, "pads": [{"on": "thigh", "t": [-0.15, 0.45], "side": "back", "frame": "start-only"}])", ""},
        {"seat under the bottom pose, asked of both", R"("stack": false, "pads": [{"on": "thigh", "t": [-0.15, 0.45], "side": "back", "frame": "start"}])", "support"},
        {"weight stack through the body", R"("stack": ["hip", 0, "floor"], "pads": [{"on": "torso", "t": [0.1, 1], "side": "back", "frame": "each", "legs": false}])", "crossing"},
    };
    for (const auto &Rw : Rows) {
        SCOPED_TRACE(Rw.Name);
        const QJsonObject P = Parse(QString::fromLatin1(Squat).arg(QLatin1String(Rw.Machine)).toLatin1().constData());
        ASSERT_FALSE(P.isEmpty());
        const QStringList Got = Faults(P, QJsonArray{QStringLiteral("machine")});
        EXPECT_EQ(ChecksOf(Got).join(u','), QLatin1String(Rw.Checks)) << Got.join(u'\n').toStdString();
    }
}

// The handle of a machine's lever swings on a circle about the pivot: the
// arrow follows that circle (radius the lever's length), not the path the
// blended joint angles would give. Here the elbow bends as the arm swings
// back, which puts the blended path some 18 units inside the circle.
TEST_F(PictureChecks, ALeverHandleArrowFollowsTheLeversArc)
{
    const TRvMovementReport R = Draw(Parse(R"({"side": {"start": {"arm": 0, "forearm": 0, "hand": 0},
        "end": {"arm": -70, "forearm": 80, "hand": 80}, "place": {"machine": {"pivot": ["shoulder", 100, 102.96]}}}})"),
                                     QJsonArray{QStringLiteral("machine")});
    ASSERT_TRUE(R.Faults.isEmpty()) << R.Faults.join(u'\n').toStdString();
    ASSERT_GE(R.Arrow.size(), 5);
    // The circle through the arrow's first, middle and last points.
    const QPointF A = R.Arrow.first(), B = R.Arrow[R.Arrow.size() / 2], C = R.Arrow.last();
    const double D = 2 * (A.x() * (B.y() - C.y()) + B.x() * (C.y() - A.y()) + C.x() * (A.y() - B.y()));
    ASSERT_GT(std::abs(D), 1e-6) << "the arrow is straight";
    const auto Sq = [](QPointF P) { return P.x() * P.x() + P.y() * P.y(); };
    const QPointF O((Sq(A) * (B.y() - C.y()) + Sq(B) * (C.y() - A.y()) + Sq(C) * (A.y() - B.y())) / D,
                    (Sq(A) * (C.x() - B.x()) + Sq(B) * (A.x() - C.x()) + Sq(C) * (B.x() - A.x())) / D);
    const double Radius = std::hypot(A.x() - O.x(), A.y() - O.y());
    EXPECT_NEAR(Radius, 110.86 * R.Zoom, 1.0);
    for (const QPointF &P : R.Arrow)
        EXPECT_NEAR(std::hypot(P.x() - O.x(), P.y() - O.y()), Radius, 0.5);
}

// A front view may be drawn from behind (a bent-over lifter seen head-on
// shows the top of the back) or from the front, whatever the muscles say.
TEST_F(PictureChecks, AFrontViewIsSeenFromTheSideItNames)
{
    const struct { const char *Seen; int Muscle; bool Back; } Cases[] = {
        {nullptr, 34, false}, {"back", 34, true}, {nullptr, 32, true}, {"front", 32, false},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(std::string(C.Seen ? C.Seen : "-") + " " + std::to_string(C.Muscle));
        QJsonObject Front = Parse(R"({"start": {"forearm": 0}, "end": {"forearm": 140}})");
        if (C.Seen)
            Front.insert(QStringLiteral("seen"), QLatin1String(C.Seen));
        const TRvMovementReport R = Draw(QJsonObject{{QStringLiteral("front"), Front}}, {}, QStringLiteral("front"), {C.Muscle});
        EXPECT_EQ(R.Back, C.Back);
    }
}

TEST_F(PictureChecks, TheRulesFileIsCheckedAsItIsRead)
{
    const struct { const char *Json, *Error; } Bad[] = {
        {R"({"format": 1, "samePicture": [{"ids": [59], "why": "grip"}]})", "samePicture #1: \"ids\" must list at least two"},
        {R"({"format": 1, "samePicture": [{"ids": [59, 60]}]})", "samePicture #1: \"why\" must say"},
        {R"({"format": 1, "knownFaults": [{"id": 27, "checks": ["gravity"], "why": "x"}]})", "knownFaults #1: unknown check \"gravity\""},
        {R"({"format": 1, "knownFaults": [{"id": 27, "checks": ["floor"], "why": "x"}, {"id": 27, "checks": ["arrow"], "why": "y"}]})",
         "knownFaults #2: exercise 27 is listed twice"},
    };
    for (const auto &B : Bad) {
        QTemporaryDir Dir;
        QDir(Dir.path()).mkpath(QStringLiteral("art"));
        QFile F(Dir.filePath(QStringLiteral("art/checks.json")));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(B.Json);
        F.close();
        try {
            RvLoadPictureRules(Dir.path());
            ADD_FAILURE() << "accepted " << B.Json;
        } catch (const ERvError &E) {
            EXPECT_TRUE(E.Message().startsWith(QStringLiteral("art/checks.json: ") + QLatin1String(B.Error)))
                << E.Message().toStdString();
        }
    }
}

// Over the shipped catalogue: every fault a picture shows is one its exercise
// is listed for (the build also fails on a listed fault that is gone).
TEST(ShippedPictureChecks, OnlyKnownFaults)
{
    const TRvFigurePtr Figure = RvLoadFigure(DataDir);
    const TRvPoseLibraryPtr Poses = RvLoadPoses(DataDir);
    const TRvPictureRules Rules = RvLoadPictureRules(DataDir);
    const QDir Dir(DataDir + QStringLiteral("/exercises"));
    const QStringList Files = Dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    ASSERT_GE(Files.size(), 198);
    for (const QString &Name : Files) {
        const QJsonObject O = ReadJson(Dir.filePath(Name));
        const int Id = O[QStringLiteral("id")].toInt();
        TRvMovement M;
        M.Pose = O[QStringLiteral("pose")].toObject();
        TRvMovementReport R;
        RvDrawMovement(*Poses, *Figure, M, 1, &R);
        for (const QString &F : std::as_const(R.Faults))
            EXPECT_TRUE(Rules.KnownFaults.value(Id).contains(F.section(u':', 0, 0)))
                << Name.toStdString() << ": " << F.toStdString();
    }
}

// Seen head-on, a bent-over lifter's head hangs in front of the trunk: with
// "headOver" its outline shows over the body instead of melting into it.
TEST_F(PictureChecks, AHeadHangingInFrontOfTheTrunkKeepsItsOutline)
{
    const auto Pattern = [](bool Over) {
        QJsonObject Frame = Parse(R"({"torso.len": 0.3, "head": 0, "head.len": 0.85, "arm": 2})");
        QJsonObject End = Frame;
        End.insert(QStringLiteral("arm"), 88);
        QJsonObject Block{{QStringLiteral("start"), Frame}, {QStringLiteral("end"), End}};
        if (Over)
            Block.insert(QStringLiteral("headOver"), true);
        return QJsonObject{{QStringLiteral("front"), Block}};
    };
    const auto Dark = [](const QImage &I) {
        int N = 0;
        for (int Y = 0; Y < I.height(); ++Y)
            for (int X = 0; X < I.width(); ++X)
                N += qGray(I.pixel(X, Y)) < 140 && qAlpha(I.pixel(X, Y)) > 200;
        return N;
    };
    QImage Melted, Outlined;
    EXPECT_EQ(Draw(Pattern(false), {}, QStringLiteral("front"), {34}, &Melted).Faults, QStringList());
    EXPECT_EQ(Draw(Pattern(true), {}, QStringLiteral("front"), {34}, &Outlined).Faults, QStringList());
    ASSERT_EQ(Melted.size(), Outlined.size());
    // The head's own outline: a ring of dark pixels, at least its width again.
    EXPECT_GT(Dark(Outlined), Dark(Melted) + 40);
}

}   // namespace
