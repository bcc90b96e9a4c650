// Movement pictures drawn from the shipped pose library: every exercise shows
// two poses, its props and its primary muscles, in the view its pattern asks
// for, filling the frame; every pattern of the library draws with any prop.
#include "rvArt.h"
#include "rvErrors.h"
#include "rvPose.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString DataDir = QStringLiteral(RV_DATA_DIR);

QJsonObject ReadJson(const QString &Path)
{
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(F.readAll()).object() : QJsonObject();
}

struct TExercise {
    int Id = 0;
    QJsonObject Pose;
    QList<int> Primary, Secondary;
};

class MovementPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        FFigure = RvLoadFigure(DataDir);
        FPoses = RvLoadPoses(DataDir);
        FLibrary = ReadJson(DataDir + QStringLiteral("/art/poses.json"));
        for (const QJsonValue &M : ReadJson(DataDir + QStringLiteral("/muscles.json")).value(QStringLiteral("muscles")).toArray())
            FParentOf.insert(M[QStringLiteral("id")].toInt(), M[QStringLiteral("parent")].toInt());
        const QDir Dir(DataDir + QStringLiteral("/exercises"));
        for (const QString &Name : Dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            const QJsonObject O = ReadJson(Dir.filePath(Name));
            TExercise E;
            E.Id = O[QStringLiteral("id")].toInt();
            E.Pose = O[QStringLiteral("pose")].toObject();
            for (const QJsonValue &T : O[QStringLiteral("targets")].toArray())
                (T[QStringLiteral("primary")].toBool() ? E.Primary : E.Secondary) << T[QStringLiteral("muscle")].toInt();
            FExercises << E;
        }
    }
    static void TearDownTestSuite()
    {
        FFigure.reset();
        FPoses.reset();
    }

    static TRvMovement Movement(const QJsonObject &Pose, const QList<int> &Primary, const QList<int> &Secondary)
    {
        TRvMovement M;
        M.Pose = Pose;
        M.Primary = Primary;
        M.Secondary = Secondary;
        M.ParentOf = FParentOf;
        return M;
    }
    // Id lies on the line from Other up to the top of the muscle tree, or the
    // other way round: a region of one stands for part of the other.
    static bool Related(int Id, int Other)
    {
        for (int P = Id; P != 0; P = FParentOf.value(P))
            if (P == Other)
                return true;
        for (int P = Other; P != 0; P = FParentOf.value(P))
            if (P == Id)
                return true;
        return false;
    }

    static inline TRvFigurePtr FFigure;
    static inline TRvPoseLibraryPtr FPoses;
    static inline QJsonObject FLibrary;
    static inline QHash<int, int> FParentOf;
    static inline QList<TExercise> FExercises;
};

// Pixels within a small distance of a colour.
int CountColour(const QImage &Img, QRgb Colour, int Tolerance = 12)
{
    int N = 0;
    const QImage I = Img.convertToFormat(QImage::Format_RGB32);
    for (int Y = 0; Y < I.height(); ++Y) {
        const QRgb *Line = reinterpret_cast<const QRgb *>(I.constScanLine(Y));
        for (int X = 0; X < I.width(); ++X)
            N += qAbs(qRed(Line[X]) - qRed(Colour)) <= Tolerance && qAbs(qGreen(Line[X]) - qGreen(Colour)) <= Tolerance
                 && qAbs(qBlue(Line[X]) - qBlue(Colour)) <= Tolerance;
    }
    return N;
}

TEST_F(MovementPictures, EveryExerciseShowsTwoPosesItsPropsAndItsPrimaryMuscles)
{
    ASSERT_GE(FExercises.size(), 198);
    for (const TExercise &E : std::as_const(FExercises)) {
        SCOPED_TRACE("exercise " + std::to_string(E.Id));
        TRvMovementReport R;
        const QImage Img = RvDrawMovement(*FPoses, *FFigure, Movement(E.Pose, E.Primary, E.Secondary), 1, &R);
        EXPECT_EQ(Img.size(), QSize(200, 200));
        // A held position shows one pose and no arrow.
        const bool Hold = E.Pose[QStringLiteral("hold")].toBool();
        EXPECT_EQ(R.Poses, Hold ? 1 : 2);
        for (const QJsonValue &P : E.Pose[QStringLiteral("props")].toArray())
            EXPECT_TRUE(R.Props.contains(P.toString())) << "prop " << P.toString().toStdString() << " not drawn";
        // The view: the exercise's own or its pattern's.
        const QString Pattern = E.Pose[QStringLiteral("pattern")].toString();
        const QString View = E.Pose[QStringLiteral("view")].toString(
            FLibrary[QStringLiteral("patterns")][Pattern][QStringLiteral("view")].toString());
        EXPECT_EQ(R.View, View);
        // Every primary muscle is tinted strong somewhere on the solid figure.
        for (int P : E.Primary) {
            bool Shown = false;
            for (int S : std::as_const(R.Strong))
                Shown = Shown || Related(S, P);
            EXPECT_TRUE(Shown) << "primary muscle " << P << " not tinted";
        }
        // Strong tint and the blue load path are there in pixels too.
        EXPECT_GE(CountColour(Img, RvWorkedPrimaryRgb), 12) << "too little strong tint";
        if (!Hold)
            EXPECT_GE(CountColour(Img, RvLeaderRgb, 40), 12) << "no load path arrow";
        // The drawing fills the frame with a small margin, unless it is so
        // compact that filling would draw its figure far larger than the others.
        EXPECT_TRUE(qMax(R.Content.width(), R.Content.height()) >= 180 || R.Zoom >= 0.75 - 1e-9);
        EXPECT_LE(R.Zoom, 0.75 + 1e-9) << "compact drawing blown up";
        EXPECT_TRUE(QRectF(1, 1, 198, 198).contains(R.Content)) << "drawing runs off the frame";
    }
}

// A lunge or split squat is shown in its lifting phase: from the bottom
// (faint) up to standing (solid), the arrow climbing. A forward lunge pushes
// back to where it stood, a reverse lunge stands up onto its front foot, a
// split squat rises in place. Side views face to the right.
TEST_F(MovementPictures, LungesAndSplitSquatsRiseFromTheBottom)
{
    enum EWay { Back, Ahead, InPlace, Any };
    const struct { int Id; EWay Way; } Cases[] = {
        {340, Back}, {344, Back}, {350, Back},                                  // forward lunges
        {172, Ahead}, {184, Ahead}, {393, Ahead},                               // reverse lunges
        {170, InPlace}, {341, InPlace}, {343, InPlace}, {349, InPlace}, {353, InPlace},   // split squats
        {162, Any}, {163, Any}, {175, Any}, {359, Any}, {400, Any},             // lateral, curtsy, Cossack, sissy
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE("exercise " + std::to_string(C.Id));
        const auto It = std::find_if(FExercises.cbegin(), FExercises.cend(), [&](const TExercise &E) { return E.Id == C.Id; });
        ASSERT_NE(It, FExercises.cend());
        TRvMovementReport R;
        RvDrawMovement(*FPoses, *FFigure, Movement(It->Pose, It->Primary, It->Secondary), 1, &R);
        ASSERT_GE(R.Arrow.size(), 2);
        const QPointF D = R.Arrow.last() - R.Arrow.first();
        EXPECT_LT(D.y(), -12) << "the arrow does not climb";
        if (C.Way == Back)
            EXPECT_LT(D.x(), -12) << "a forward lunge ends back on its starting spot";
        if (C.Way == Ahead)
            EXPECT_GT(D.x(), 4) << "a reverse lunge stands up onto its front foot";
        if (C.Way == InPlace)
            EXPECT_LT(qAbs(D.x()), 0.3 * -D.y()) << "a split squat rises in place";
    }
}

TEST_F(MovementPictures, TwiceTheSizeDrawsTheSameScene)
{
    const TExercise &E = FExercises.first();
    TRvMovementReport R1, R2;
    const QImage Small = RvDrawMovement(*FPoses, *FFigure, Movement(E.Pose, E.Primary, E.Secondary), 1, &R1);
    const QImage Big = RvDrawMovement(*FPoses, *FFigure, Movement(E.Pose, E.Primary, E.Secondary), 2, &R2);
    EXPECT_EQ(Big.size(), QSize(400, 400));
    EXPECT_EQ(R1.Props, R2.Props);
    EXPECT_EQ(R1.Strong, R2.Strong);
    EXPECT_NEAR(R1.Content.width(), R2.Content.width(), 0.01);
}

// Exercises yet to be written may use any pattern with any prop.
TEST_F(MovementPictures, EveryPatternDrawsWithEveryProp)
{
    const QJsonObject Patterns = FLibrary[QStringLiteral("patterns")].toObject();
    const QStringList Props = FLibrary[QStringLiteral("props")].toObject().keys();
    // Every pattern of the library is read; each one is drawn below.
    EXPECT_GE(Patterns.size(), 76);
    for (auto It = Patterns.begin(); It != Patterns.end(); ++It) {
        SCOPED_TRACE(It.key().toStdString());
        for (const bool WithProps : {false, true}) {
            QJsonObject Pose{{QStringLiteral("pattern"), It.key()}};
            if (WithProps)
                Pose.insert(QStringLiteral("props"), QJsonArray::fromStringList(Props));
            TRvMovementReport R;
            const QImage Img = RvDrawMovement(*FPoses, *FFigure, Movement(Pose, {36}, {}), 1, &R);
            EXPECT_EQ(R.Poses, 2);
            EXPECT_GE(CountColour(Img, RvLeaderRgb, 40), 12) << "no load path arrow";
            EXPECT_TRUE(qMax(R.Content.width(), R.Content.height()) >= 180 || R.Zoom >= 0.75 - 1e-9);
            if (WithProps)
                for (const QString &P : Props)
                    EXPECT_TRUE(R.Props.contains(P)) << "prop " << P.toStdString() << " not drawn";
        }
    }
}

TEST_F(MovementPictures, FrontViewPatternsTurnToShowBackMuscles)
{
    // A raise to the side works the side deltoid, seen from the front; a
    // reverse fly in the frontal plane works the rear deltoid, seen from behind.
    const QJsonObject Raise{{QStringLiteral("pattern"), QStringLiteral("lateral-raise")}};
    const QJsonObject Fly{{QStringLiteral("pattern"), QStringLiteral("rear-fly")}, {QStringLiteral("view"), QStringLiteral("front")}};
    TRvMovementReport R;
    RvDrawMovement(*FPoses, *FFigure, Movement(Raise, {103}, {}), 1, &R);
    EXPECT_EQ(R.View, QStringLiteral("front"));
    EXPECT_FALSE(R.Back);
    EXPECT_TRUE(R.Strong.contains(103));
    RvDrawMovement(*FPoses, *FFigure, Movement(Fly, {32}, {101}), 1, &R);
    EXPECT_TRUE(R.Back);
    EXPECT_TRUE(R.Strong.contains(32));
    EXPECT_FALSE(R.Strong.contains(102)) << "a rear-delt exercise must not light the front deltoid";
}

// Seen from above, a body lying on a mat lies on it from head to feet: the
// mat shows all round the figure, not as a strip along a floor line.
TEST_F(MovementPictures, AMatSeenFromAboveLiesUnderTheWholeBody)
{
    const QJsonObject Bare{{QStringLiteral("pattern"), QStringLiteral("lying-fly")}};
    QJsonObject OnMat = Bare;
    OnMat.insert(QStringLiteral("props"), QJsonArray{QStringLiteral("mat")});
    const QRgb MatFill = qRgb(0xDC, 0xE7, 0xF3);
    TRvMovementReport R;
    const QImage Img = RvDrawMovement(*FPoses, *FFigure, Movement(OnMat, {17}, {}), 1, &R);
    EXPECT_TRUE(R.Props.contains(QStringLiteral("mat")));
    EXPECT_GE(CountColour(Img, MatFill, 6), Img.width() * Img.height() / 6);
    EXPECT_LT(CountColour(RvDrawMovement(*FPoses, *FFigure, Movement(Bare, {17}, {}), 1), MatFill, 6), 100);
}

// Seen from the side, the near ring's strap runs down beside the body to the
// ring at the hip: it shows over the trunk, not only above the head.
TEST_F(MovementPictures, ARingStrapSeenFromTheSideRunsDownToTheRing)
{
    const QJsonObject Dip{{QStringLiteral("pattern"), QStringLiteral("dip")}, {QStringLiteral("props"), QJsonArray{QStringLiteral("rings")}}};
    TRvMovementReport R;
    const QImage Img = RvDrawMovement(*FPoses, *FFigure, Movement(Dip, {17}, {}), 2, &R);
    ASSERT_TRUE(R.Props.contains(QStringLiteral("rings")));
    // The ring hangs about half way down the picture; the strap's core
    // pixels cover well over half of that height (hidden behind the body,
    // only the piece above the head would show).
    EXPECT_GE(CountColour(Img, qRgb(0x4E, 0x55, 0x63), 16), Img.height() * 3 / 10);
}

TEST_F(MovementPictures, SubMusclesHaveTheirOwnTint)
{
    // Pairs the catalogue tells apart: each must light a different patch.
    const QList<QPair<int, int>> Pairs = {{104, 105}, {119, 120}, {121, 26}, {112, 113}, {106, 107},
                                          {108, 109}, {100, 101}, {102, 103}, {114, 115}, {116, 117}};
    const QJsonObject Pose{{QStringLiteral("pattern"), QStringLiteral("squat")}};
    for (const auto &P : Pairs) {
        const QImage A = RvDrawMovement(*FPoses, *FFigure, Movement(Pose, {P.first}, {}), 1);
        const QImage B = RvDrawMovement(*FPoses, *FFigure, Movement(Pose, {P.second}, {}), 1);
        EXPECT_NE(A, B) << P.first << " and " << P.second << " look the same";
    }
}

}   // namespace
