// The build's checks on movement pictures: hand-made poses that each break
// one rule are caught by that check, a sound pose by none, and the shipped
// catalogue fails no check beyond its listed known faults.
#include "rvArt.h"
#include "rvErrors.h"
#include "rvPictureRules.h"
#include "rvPose.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
        QJsonObject Lib = ReadJson(DataDir + QStringLiteral("/art/poses.json"));
        QJsonObject P = Pattern;
        P.insert(QStringLiteral("view"), QStringLiteral("side"));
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
        M.Primary = {34};
        TRvMovementReport R;
        RvDrawMovement(*Poses_, *Figure, M, 1, &R);
        if (Poses)
            *Poses = R.Poses;
        return R.Faults;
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

}   // namespace
