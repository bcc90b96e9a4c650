// The archives the build leaves beside the program: they load, every
// reference resolves, and the catalogue holds what the pages promise.
#include "rvArt.h"
#include "rvDmMain.h"
#include "rvErrors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QtMath>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

// Ends with a slash, so archive names are appended to it directly.
const QString BinDir = QStringLiteral(RV_TEST_BIN_DIR "/");
// The exercise sources sit beside the art folder; only they carry the pose.
const QString ExerciseDir = QDir(QStringLiteral(RV_TEST_ART_DIR "/../exercises")).absolutePath();

// The muscles the body map shows, front column then back column.
const QList<int> BodyMapIds = {30, 15, 17, 34, 9, 3, 2, 20, 36, 28,
                               12, 32, 31, 8, 11, 13, 24, 21, 22, 19, 26};

// Loads the shipped archives once and shares the resulting objects with every test of the suite
// through static members. The tests only read from FDm; the one that changes user data builds its
// own TDmMain on its own db.dat.
class ShippedCatalogue : public ::testing::Test {
protected:
    // Runs once, before the first test. The files are opened before anything is loaded from them,
    // and the loads follow the direction of the pointers: an exercise's links point at muscles, a
    // workout's moves at exercises.
    static void SetUpTestSuite()
    {
        // Must exist before OpenDataFiles, which is handed a db.dat path inside it.
        FUserDir = std::make_unique<QTemporaryDir>();
        FDm = std::make_unique<TDmMain>();
        try {
            FDm->OpenDataFiles(BinDir + QStringLiteral("dic.dat"), BinDir + QStringLiteral("txt.dat"),
                               BinDir + QStringLiteral("pic.dat"),
                               FUserDir->filePath(QStringLiteral("db.dat")));
            FDm->LoadMuscles();
            FDm->LoadExercises();
            FDm->LoadWorkouts();
        } catch (const ERvError &E) {
            // The message is kept, not rethrown, so that SetUp can fail each test with the reason
            // for the failed load.
            FLoadError = E.Message();
        }
    }
    static void TearDownTestSuite()
    {
        // The data module goes first, because its db.dat lies in the directory that the next line
        // removes.
        FDm.reset();
        FUserDir.reset();
    }
    // A fatal failure here keeps the test body from running, so the bodies can use FDm without
    // checking that the load succeeded.
    void SetUp() override { ASSERT_TRUE(FLoadError.isEmpty()) << FLoadError.toStdString(); }

    // Exercises with a primary target link on the muscle or below it.
    static int PrimaryCount(TMuscle *Muscle)
    {
        QList<TMuscle *> Subtree;
        Muscle->CollectSubtree(Subtree);
        // A set makes the lookup cheap: it is consulted for the primary target links of every
        // exercise in the catalogue.
        const QSet<TMuscle *> Set(Subtree.begin(), Subtree.end());
        int Count = 0;
        for (const TExercise *E : FDm->Exercises)
            for (const TExMs *L : E->MuscleLinks)
                if (L->Role == 0 && (L->Flags & 1) && Set.contains(L->Muscle)) {
                    ++Count;
                    // Leaves the link loop, so an exercise counts once however many parts it
                    // targets: primary links on two parts of the same muscle add 1, not 2.
                    break;
                }
        return Count;
    }

    static inline std::unique_ptr<TDmMain> FDm;
    static inline std::unique_ptr<QTemporaryDir> FUserDir;
    // Empty means that the load succeeded.
    static inline QString FLoadError;
};

// Splitting an empty string would give one empty line; returning an empty list makes a missing
// text count as 0 lines. A trailing line break still yields an empty last line, which the
// blank-line check in EveryExerciseIsComplete refuses.
QStringList Lines(const QString &Text)
{
    return Text.isEmpty() ? QStringList() : Text.split(QLatin1Char('\n'));
}

TEST_F(ShippedCatalogue, EveryBodyMapMuscleExists)
{
    for (int Id : BodyMapIds)
        EXPECT_TRUE(FDm->FindMuscle(Id)) << "body-map muscle " << Id;
}

// Muscles off the body map that exercises of every author may link.
TEST_F(ShippedCatalogue, MusclesOffTheBodyMapExist)
{
    // A parent of 0 means a muscle at the top of the tree; 122 must sit directly under 34.
    const QList<QPair<int, int>> IdAndParent = {{40, 0}, {41, 0}, {42, 0}, {43, 0}, {44, 0}, {122, 34}};
    for (const auto &[Id, Parent] : IdAndParent) {
        const TMuscle *M = FDm->FindMuscle(Id);
        // Fatal, because the checks below read through the pointer.
        ASSERT_TRUE(M) << "muscle " << Id;
        EXPECT_EQ(M->Parent ? M->Parent->Id : 0, Parent) << "muscle " << Id;
        EXPECT_TRUE(M->OwnDescription && !M->Description.isEmpty()) << "muscle " << Id;
    }
    EXPECT_EQ(FDm->FindMuscle(40)->AltName, QStringLiteral("Hip Flexors"));
    EXPECT_EQ(FDm->FindMuscle(41)->AltName, QStringLiteral("Rotator Cuff"));
    EXPECT_EQ(FDm->FindMuscle(108)->AltName, QStringLiteral("Triceps Long Head"));
    EXPECT_EQ(FDm->FindMuscle(101)->AltName, QStringLiteral("Mid/Lower Traps"));
    EXPECT_EQ(FDm->FindMuscle(111)->Name, QStringLiteral("Transversus Abdominis"));
}

TEST_F(ShippedCatalogue, EveryReferenceResolves)
{
    // With no exercises the loops below would pass without having checked anything.
    ASSERT_FALSE(FDm->Exercises.isEmpty());
    for (const TExercise *E : FDm->Exercises)
        for (const TExMs *L : E->MuscleLinks)
            EXPECT_TRUE(L->Muscle) << "exercise " << E->Id << " links a missing muscle";
    for (const TWorkout *W : FDm->Workouts) {
        // The split is the number of training days: a workout of split 3 must carry exactly three.
        EXPECT_EQ(W->Days.size(), W->Split) << "workout " << W->Id;
        for (const TCDay *D : W->Days) {
            EXPECT_FALSE(D->Moves.isEmpty()) << "workout " << W->Id << " day " << D->Name.toStdString();
            for (const TMove *M : D->Moves)
                EXPECT_TRUE(M->Exercise) << "workout " << W->Id << " day " << D->Name.toStdString();
        }
    }
}

TEST_F(ShippedCatalogue, EveryExerciseIsComplete)
{
    // Markup the lines may carry; anything else with < or & is a slip.
    static const QRegularExpression Markup(QStringLiteral("</?[bi]>"));
    // Holds case-folded names, so two names that differ only in upper and lower case clash.
    QSet<QString> Names;
    for (const TExercise *E : FDm->Exercises) {
        const std::string Who = "exercise " + std::to_string(E->Id) + " " + E->Name.toStdString();
        EXPECT_TRUE(QList<int>({1, 2, 4, 6}).contains(E->Equipment)) << Who;
        EXPECT_TRUE(E->ExType == 0 || E->ExType == 1) << Who;
        EXPECT_TRUE(E->Difficulty >= 1 && E->Difficulty <= 4) << Who;
        EXPECT_FALSE(Names.contains(E->Name.toCaseFolded())) << Who << ": name used twice";
        Names.insert(E->Name.toCaseFolded());
        // Fatal, because the next check reads the first link.
        ASSERT_FALSE(E->MuscleLinks.isEmpty()) << Who;
        // The first link itself must be the primary target; a primary link further down the list
        // does not satisfy this.
        EXPECT_TRUE(E->MuscleLinks[0]->Role == 0 && (E->MuscleLinks[0]->Flags & 1))
            << Who << ": no primary target";

        const QStringList Instructions = Lines(FDm->GetInstructions(E->Id));
        const QStringList Tips = Lines(FDm->GetTips(E->Id));
        EXPECT_TRUE(Instructions.size() >= 4 && Instructions.size() <= 8)
            << Who << ": " << Instructions.size() << " instruction lines";
        EXPECT_TRUE(Tips.size() >= 2 && Tips.size() <= 4) << Who << ": " << Tips.size() << " tips";
        for (const QString &Line : Instructions + Tips) {
            EXPECT_FALSE(Line.trimmed().isEmpty()) << Who;
            // Works on a copy, since remove() edits in place. The permitted tags go first, then
            // any bracket or ampersand left is an error: "<b>Brace</b> & lift" becomes "Brace &
            // lift" and fails on the ampersand.
            EXPECT_FALSE(QString(Line).remove(Markup).contains(QRegularExpression(QStringLiteral("[<>&]"))))
                << Who << ": stray markup in \"" << Line.toStdString() << "\"";
        }

        const auto Front = FDm->GetPicture1(E->Id);
        const auto Back = FDm->GetPicture2(E->Id);
        // Both pictures are read through below, so a missing one ends the whole test at this
        // exercise.
        ASSERT_TRUE(Front && Back) << Who << ": picture missing";
        EXPECT_EQ(Front->size(), QSize(200, 200)) << Who;
        EXPECT_EQ(Back->size(), QSize(200, 200)) << Who;
    }
}

// Whatever muscle the user picks on the body map, the list offers a real
// choice of exercises chosen for it.
TEST_F(ShippedCatalogue, EveryBodyMapMuscleHasEightPrimaryExercises)
{
    for (int Id : BodyMapIds) {
        TMuscle *M = FDm->FindMuscle(Id);
        ASSERT_TRUE(M) << Id;
        // Counts the parts as well: an exercise aimed at one head of a muscle also counts for the
        // muscle above it.
        EXPECT_GE(PrimaryCount(M), 8) << "muscle " << Id << " " << M->Name.toStdString();
    }
}

// Muscle 41 is not among BodyMapIds, so the rule of eight does not reach it; it has this lower bar
// of its own.
TEST_F(ShippedCatalogue, RotatorCuffHasFourPrimaryExercises)
{
    TMuscle *Cuff = FDm->FindMuscle(41);
    ASSERT_TRUE(Cuff);
    EXPECT_GE(PrimaryCount(Cuff), 4);
}

// Exercises taken out of the catalogue (data/README.md lists them): their ids
// stay unused, and a user's favourite of one outlives a save and a reload.
TEST_F(ShippedCatalogue, RetiredExercisesStayGoneButTheirFavouritesStay)
{
    const QList<int> Retired = {373, 375, 378};
    for (int Id : Retired)
        EXPECT_FALSE(FDm->FindExercise(Id)) << "retired exercise id " << Id << " is in use again";

    // Separate from the fixture's directory, so the saves below leave the shared db.dat alone.
    QTemporaryDir UserDir;
    const QString Db = UserDir.filePath(QStringLiteral("db.dat"));
    // A live exercise between two retired ones, so that a reload that dropped or reordered entries
    // would show.
    const QList<int> Favourites = {375, 1, 378};
    // Round 0 starts without a db.dat, adds the favourites and saves. Round 1 reads that file
    // through a new TDmMain, so nothing can survive in memory, then removes one favourite and
    // saves again.
    for (int Round = 0; Round < 2; ++Round) {
        TDmMain Dm;
        Dm.OpenDataFiles(BinDir + QStringLiteral("dic.dat"), BinDir + QStringLiteral("txt.dat"),
                         BinDir + QStringLiteral("pic.dat"), Db);
        Dm.LoadMuscles();
        Dm.LoadExercises();
        Dm.LoadUserData();
        if (Round == 0) {
            for (int Id : Favourites)
                Dm.FavExercises.Add(Id);
        } else {
            // Comparing lists checks the order too, not just which ids are present.
            EXPECT_EQ(Dm.FavExercises.Values(), Favourites);
            // Takes out the live exercise 1, the middle entry, so the next save writes a list made
            // up of retired ids alone.
            Dm.FavExercises.Delete(1);
        }
        // An empty result means that the save succeeded.
        EXPECT_TRUE(Dm.SaveUserData().isEmpty());
    }
    // Reads the second save back with neither muscles nor exercises loaded: the favourites must
    // come from db.dat without the help of the catalogue.
    TDmMain Dm;
    Dm.OpenDataFiles(BinDir + QStringLiteral("dic.dat"), BinDir + QStringLiteral("txt.dat"),
                     BinDir + QStringLiteral("pic.dat"), Db);
    Dm.LoadUserData();
    EXPECT_EQ(Dm.FavExercises.Values(), (QList<int>{375, 378}));
}

// Kettlebell work is told by the kettlebell drawn in the exercise's picture;
// every such source must also have reached the shipped archives.
TEST_F(ShippedCatalogue, TenKettlebellExercisesShip)
{
    int Kettlebell = 0;
    int Sources = 0;
    QDirIterator It(ExerciseDir, {QStringLiteral("*.json")}, QDir::Files);
    while (It.hasNext()) {
        QFile File(It.next());
        ASSERT_TRUE(File.open(QIODevice::ReadOnly)) << File.fileName().toStdString();
        const QJsonObject Ex = QJsonDocument::fromJson(File.readAll()).object();
        ++Sources;
        // A source without a pose or without props gives an empty array here and is passed over as
        // not being kettlebell work.
        const QJsonArray Props = Ex.value(QStringLiteral("pose")).toObject().value(QStringLiteral("props")).toArray();
        if (!Props.contains(QStringLiteral("kettlebell")))
            continue;
        const int Id = Ex.value(QStringLiteral("id")).toInt();
        EXPECT_TRUE(FDm->FindExercise(Id)) << "kettlebell exercise " << Id << " is not in the archives";
        ++Kettlebell;
    }
    // Tells a wrong or empty source folder apart from a catalogue that is short of kettlebell
    // exercises.
    ASSERT_GT(Sources, 0) << "no exercise sources in " << ExerciseDir.toStdString();
    EXPECT_GE(Kettlebell, 10);
}

// ---- Muscle maps (the second picture of every exercise)

constexpr QRgb Strong = 0xC62828;    // a primary muscle

// The map's layout: front on the left, back on the right, each view's axis
// (design x 100) at x 63 and 137, design units at half size.
QRgb MapColour(const QImage &Map, bool Back, double X, double Y)
{
    // 1 for the 200-pixel map and 2 for the 400-pixel one; the layout below is worked out in
    // 200-pixel units and then multiplied.
    const int Scale = Map.width() / 200;
    // For the back view, design point (137, 82) gives 137 + 18.5 = 155.5 and -0.5 + 41 = 40.5,
    // which is pixel (155, 40) at scale 1 and (311, 81) at scale 2.
    const double Px = (Back ? 137 : 63) + (X - 100) * 0.5, Py = -0.5 + Y * 0.5;
    return Map.pixel(qFloor(Px * Scale), qFloor(Py * Scale)) & 0xFFFFFF;
}

// The primary muscles of an exercise with all their parts: what its map must show.
QSet<int> PrimaryWithParts(const TExercise *E)
{
    // A set, so two exercises compare equal whatever the order of their links and however often
    // their subtrees overlap.
    QSet<int> Ids;
    for (const TExMs *L : E->MuscleLinks)
        if (L->Role == 0 && (L->Flags & 1) && L->Muscle) {
            QList<TMuscle *> Subtree;
            L->Muscle->CollectSubtree(Subtree);
            for (const TMuscle *M : Subtree)
                Ids.insert(M->Id);
        }
    return Ids;
}

TEST_F(ShippedCatalogue, MuscleMapsAreSharpAndTellDifferentTargetsApart)
{
    for (int Scale : {1, 2}) {
        SCOPED_TRACE(Scale);
        // Starts afresh for each scale, so pictures are compared only with others of the same
        // size.
        QHash<QByteArray, const TExercise *> ByPicture;
        for (const TExercise *E : FDm->Exercises) {
            const auto Map = FDm->GetPicture2(E->Id, Scale);
            ASSERT_TRUE(Map) << "exercise " << E->Id;
            ASSERT_EQ(Map->size(), QSize(200 * Scale, 200 * Scale)) << "exercise " << E->Id;
            // One fixed format with four bytes a pixel and no padding at the row ends, so the hash
            // below depends on the pixels alone.
            const QImage Img = Map->convertToFormat(QImage::Format_RGB32);
            int Lit = 0;
            for (int Y = 0; Y < Img.height(); ++Y)
                for (int X = 0; X < Img.width(); ++X)
                    Lit += (Img.pixel(X, Y) & 0xFFFFFF) == Strong;
            // The same area at both scales: 4 pixels at 1x, 16 at 2x. Only the exact colour
            // counts, so blended edge pixels do not help.
            EXPECT_GE(Lit, 4 * Scale * Scale) << "exercise " << E->Id << " lights nothing";
            const QByteArray Key = QCryptographicHash::hash(
                QByteArrayView(Img.constBits(), Img.sizeInBytes()), QCryptographicHash::Sha1);
            // A picture not seen before gives a null pointer, which skips the comparison.
            if (const TExercise *Twin = ByPicture.value(Key)) {
                // Equal maps are allowed only when the primary muscles, parts included, are the
                // same; a difference in the other links alone does not call for a different map.
                EXPECT_EQ(PrimaryWithParts(E), PrimaryWithParts(Twin))
                    << "exercises " << Twin->Id << " and " << E->Id << " share a muscle map";
            }
            ByPicture.insert(Key, E);
        }
    }
}

TEST_F(ShippedCatalogue, MuscleMapsShowTheWorkOfLookalikeExercises)
{
    // Pairs that train different parts of the same muscle.
    const struct { int A, B; const char *What; } Pairs[] = {
        {1, 2, "flat and incline bench press"},
        {89, 90, "wrist curl and reverse wrist curl"},
        {79, 81, "skull crusher and pushdown"},
        {45, 48, "Y raise and high pull"},
        {189, 185, "seated and standing calf raise"},
    };
    for (const auto &P : Pairs)
        for (int Scale : {1, 2}) {
            const auto A = FDm->GetPicture2(P.A, Scale), B = FDm->GetPicture2(P.B, Scale);
            ASSERT_TRUE(A && B) << P.What;
            // Compares the images themselves, not the pointers to them.
            EXPECT_NE(*A, *B) << P.What << " at " << Scale << "x";
        }

    // Face pull and reverse pec deck: no front deltoid (design points of the
    // front view's front and side deltoid).
    for (int Id : {35, 36})
        for (int Scale : {1, 2}) {
            const auto Map = FDm->GetPicture2(Id, Scale);
            ASSERT_TRUE(Map) << Id;
            // No red anywhere over the front of the shoulder.
            for (double Y = 62; Y <= 100; Y += 1)
                for (double X = 122; X <= 147; X += 1) {
                    const QRgb C = MapColour(*Map, false, X, Y);
                    // Red minus blue is 0 for any grey and 0xC6 - 0x28 = 158 for Strong, so a
                    // limit of 30 also catches tints much paler than a primary muscle.
                    ASSERT_LT(qRed(C) - qBlue(C), 30) << Id << " at " << X << "," << Y;
                }
            // The map must still light the back of the shoulder; without this, a map with no red
            // at all would pass the loop above.
            EXPECT_EQ(MapColour(*Map, true, 137, 82), Strong) << Id << ": rear deltoid";
        }

    // Neck extension: the back of the neck (back view, on the axis under the skull).
    for (int Scale : {1, 2}) {
        const auto Map = FDm->GetPicture2(95, Scale);
        ASSERT_TRUE(Map);
        EXPECT_EQ(MapColour(*Map, true, 100, 52), Strong);
        EXPECT_EQ(MapColour(*Map, true, 100, 55), Strong);
    }
}

TEST_F(ShippedCatalogue, EveryPrimaryMuscleHasARegionOfItsOwn)
{
    const TRvFigurePtr Figure = RvLoadFigure(QDir(QStringLiteral(RV_TEST_ART_DIR "/..")).absolutePath());
    // Ids of the muscles for which the figure has a region.
    const QSet<int> Drawn = RvRegionMuscles(*Figure);
    // Each muscle is examined once, so a failure names only the first exercise that targets it.
    QSet<int> Checked;
    for (const TExercise *E : FDm->Exercises)
        for (const TExMs *L : E->MuscleLinks) {
            if (L->Role != 0 || !(L->Flags & 1) || !L->Muscle || Checked.contains(L->Muscle->Id))
                continue;
            Checked.insert(L->Muscle->Id);
            QList<TMuscle *> Subtree;
            L->Muscle->CollectSubtree(Subtree);
            bool Found = false;
            // A region on any part is enough: a muscle that is not drawn itself passes when one of
            // the muscles below it is.
            for (const TMuscle *M : Subtree)
                Found = Found || Drawn.contains(M->Id);
            EXPECT_TRUE(Found) << "muscle " << L->Muscle->Id << " " << L->Muscle->Name.toStdString()
                               << " (a primary target of exercise " << E->Id << ") has no region";
        }
}

TEST_F(ShippedCatalogue, ExercisesCoverEveryKindAndLevel)
{
    EXPECT_GE(FDm->Exercises.size(), 330);
    // A code that never occurs reads as 0 through value(), so it fails its minimum below.
    QMap<int, int> ByEquipment, ByType, ByLevel;
    for (const TExercise *E : FDm->Exercises) {
        ++ByEquipment[E->Equipment];
        ++ByType[E->ExType];
        ++ByLevel[E->Difficulty];
    }
    for (int Code : {1, 2, 4, 6})
        EXPECT_GE(ByEquipment.value(Code), 20) << "equipment " << Code;
    for (int Code : {0, 1})
        EXPECT_GE(ByType.value(Code), 40) << "type " << Code;
    for (int Level : {1, 2, 3, 4})
        EXPECT_GE(ByLevel.value(Level), 10) << "difficulty " << Level;
}

TEST_F(ShippedCatalogue, WorkoutsCoverEverySplitLevelAndEquipment)
{
    // The cells checked at the end ask for one workout in each of 4 x 3 x 4 = 48 combinations and
    // two more in each of two of them, 52 in all; this total is a stricter demand.
    EXPECT_GE(FDm->Workouts.size(), 60);
    QSet<int> Splits, Levels, Equipment, Ids;
    QMap<std::tuple<int, int, int>, int> Cells;   // (split, equipment, level) -> workouts
    for (const TWorkout *W : FDm->Workouts) {
        EXPECT_FALSE(Ids.contains(W->Id)) << "workout " << W->Id;
        Ids.insert(W->Id);
        Splits.insert(W->Split);
        Levels.insert(W->Difficulty);
        Equipment.insert(W->Equipment);
        ++Cells[{W->Split, W->Equipment, W->Difficulty}];
        // A free-weights workout needs nothing but free weights and the body;
        // "FW, Pulleys" adds the cable station.
        QSet<int> Allowed{1, 2};
        // Workout and exercise codes are separate scales: a workout of equipment 2 may use
        // exercises of code 1, 2 or 6.
        if (W->Equipment == 2)
            Allowed.insert(6);
        // Equipment 0 puts no limit on the exercises, and a move whose exercise did not resolve is
        // left to EveryReferenceResolves.
        for (const TCDay *D : W->Days)
            for (const TMove *M : D->Moves)
                if (M->Exercise && W->Equipment != 0)
                    EXPECT_TRUE(Allowed.contains(M->Exercise->Equipment))
                        << "workout " << W->Id << " uses " << M->Exercise->Name.toStdString();
    }
    // Set equality works both ways: a missing value fails, and so does one outside the range.
    EXPECT_EQ(Splits, QSet<int>({1, 2, 3, 4}));
    EXPECT_EQ(Levels, QSet<int>({1, 2, 3, 4}));
    EXPECT_EQ(Equipment, QSet<int>({0, 1, 2}));
    // Whatever the user picks in the browser's three lists finds a workout,
    // and a beginner after a whole-body workout has a choice.
    for (int Split = 1; Split <= 4; ++Split)
        for (int Eq = 0; Eq <= 2; ++Eq)
            for (int Level = 1; Level <= 4; ++Level)
                EXPECT_GE(Cells.value({Split, Eq, Level}), 1)
                    << "no workout of split " << Split << ", equipment " << Eq << ", level " << Level;
    // The key reads split 1, equipment 0, level 1.
    EXPECT_GE(Cells.value({1, 0, 1}), 3) << "whole-body beginner workouts, any equipment";
    EXPECT_GE(Cells.value({1, 1, 1}), 3) << "whole-body beginner workouts, free weights";
}

TEST_F(ShippedCatalogue, GlossaryHasAHundredAndTenTerms)
{
    // A term is an opening dt tag. The character after the name must be a bracket or white space,
    // so tags with attributes count while longer tag names do not.
    const QString Html = FDm->ReadText(QStringLiteral("glossary.html"));
    static const QRegularExpression Term(QStringLiteral("<dt[\\s>]"),
                                         QRegularExpression::CaseInsensitiveOption);
    int Terms = 0;
    for (auto It = Term.globalMatch(Html); It.hasNext(); It.next())
        ++Terms;
    EXPECT_GE(Terms, 110);
}

}   // namespace
