// The catalogue build on small source folders: what a sound folder turns
// into, and how each kind of broken source is reported.
#include "rvArt.h"
#include "rvBuild.h"
#include "rvPose.h"
#include "rvDmMain.h"
#include "rvSafetyStops.h"
#include "rvErrors.h"
#include "rvSourceFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Muscles 1, 2 and 3 form one chain, Alpha over Beta over Gamma, and Delta stands beside it as a
// second root. Only Gamma has "attr" and only Alpha has an alternative name and no description of
// its own, so the load test can tell set fields from unset ones. The broken cases search this text
// for exact pieces such as "id": 4, so a change of spacing here makes those cases fail to apply.
const char *const MusclesJson = R"({"muscles": [
  {"id": 1, "parent": 0, "name": "Alpha", "alt": "A", "own_description": false, "description": "Top muscle."},
  {"id": 2, "parent": 1, "name": "Beta", "alt": "", "own_description": true, "description": "Child of alpha."},
  {"id": 3, "parent": 2, "name": "Gamma", "alt": "", "own_description": true, "description": "Grandchild.", "attr": 7},
  {"id": 4, "parent": 0, "name": "Delta", "alt": "", "own_description": true, "description": "Second top."}
]}
)";

const char *const Exercise1Json = R"({
  "id": 1,
  "pose": {"pattern": "row", "props": ["cable"]},
  "name": "Ache Row",
  "equipment": "pulleys",
  "type": "compound",
  "difficulty": 3,
  "targets": [{"muscle": 4}, {"muscle": 2, "primary": true}],
  "others": [{"muscle": 1, "role": "stabiliser"}],
  "instructions": ["Step one.", "Step <b>two</b>.", "Stand on one foot, then put both feet down.", "Lower it 30 cm and carry it 20 m."],
  "tips": ["A \u201ctypographic\u201d tip, ça va.", "A second tip, after a dog\u2019s life."]
}
)";

// Four instructions and two tips are the fewest the style rules accept, so taking one away is
// enough for the ThreeInstructionLines and OneTip cases. It has no "others", which shows that the
// field may be left out. The DuplicateExerciseId case writes the same text again under a second
// file name.
const char *const Exercise2Json = R"({
  "id": 2, "name": "Bee Press", "equipment": "none", "type": "isolation", "difficulty": 1,
  "pose": {"pattern": "bench-press", "props": ["barbell", "bench"], "bench": 30},
  "targets": [{"muscle": 3, "primary": true}],
  "instructions": ["Only step.", "Then this.", "And this.", "Last step."],
  "tips": ["First tip.", "Second tip."]
}
)";

// The split of 2 agrees with the two days, a match the build insists on. Day B names exercise 2
// before exercise 1, so the load test can see that moves keep their written order and are not
// sorted by id.
const char *const WorkoutJson = R"({
  "id": 1, "name": "Two Days", "split": 2, "equipment": "fw, pulleys", "difficulty": 3,
  "days": [
    {"name": "A", "moves": [{"exercise": 1, "text": "3 x 8"}]},
    {"name": "B", "moves": [{"exercise": 2, "text": "1 x 30 s"}, {"exercise": 1, "text": "2 x 12"}]}
  ]
}
)";

// Read back byte for byte by the load test, closing newline included. The glossary cases append a
// second list after this one: "Rep" after "Set" breaks the alphabetical order, and "set" counts as
// the same term again despite its small letter.
const char *const GlossaryHtml = "<html><body><dl><dt><b>Set</b></dt><dd>A group of repetitions.</dd></dl></body></html>\n";

// A source folder: the sound files above, changed by a test.
class TSourceFolder : public TSourceFiles {
public:
    // Keys are paths relative to the source folder; Write() creates the subfolders. The figure and
    // the poses are not set here, since Write() copies them from the shipped art.
    TSourceFolder()
    {
        Set(QStringLiteral("muscles.json"), MusclesJson);
        Set(QStringLiteral("exercises/1-ache-row.json"), Exercise1Json);
        Set(QStringLiteral("exercises/2-bee-press.json"), Exercise2Json);
        Set(QStringLiteral("workouts/1-two-days.json"), WorkoutJson);
        Set(QStringLiteral("glossary.html"), GlossaryHtml);
        // Write() leaves out the shipped checks.json, so the fixture supplies its own, with a
        // format and no exceptions. Tests that need exceptions replace the whole file.
        Set(QStringLiteral("art/checks.json"), R"({"format": 1})");
    }
};

// The same path Write() uses for the shipped pose library. Files held in memory are written first
// and QFile::copy does not overwrite an existing file, so a library set under this name wins over
// the shipped one.
const char *const Poses = "art/poses.json";
// A small pose library in place of the shipped one: one pattern, one prop.
const char *const SmallPoses = R"({"format": 1,
 "skeleton": {"torso": 138, "head": 62, "arm": 72, "forearm": 68, "hand": 24, "thigh": 86, "shin": 90, "foot": 44, "shoulders": 30, "hips": 15},
 "outline": {
  "side": {"torso": [[0, 20, 20], [1, 20, 20]], "head": [[0, 9, 9], [1, 9, 9]], "arm": [[0, 9, 9], [1, 8, 8]], "forearm": [[0, 7, 7], [1, 5, 5]],
           "hand": [[0, 4, 4], [1, 3, 3]], "thigh": [[0, 15, 15], [1, 9, 9]], "shin": [[0, 9, 9], [1, 5, 5]], "foot": [[0, 6, 12], [1, 2, 8]]},
  "front": {"torso": [[0, 25], [1, 28]], "head": [[0, 10], [1, 10]], "arm": [[0, 10], [1, 8]], "forearm": [[0, 8], [1, 5]],
            "hand": [[0, 5], [1, 3]], "thigh": [[0, 15], [1, 9]], "shin": [[0, 9], [1, 5]], "foot": [[0, 6], [0.4, 4]]}},
 "muscles": {"side": [{"muscle": 2, "on": "arm", "t": [0.2, 0.8], "u": [0, 1]}]},
 "props": {"barbell": {"about": "a bar"}, "bench": {"about": "a bench"}, "cable": {"about": "a cable"}},
 "patterns": {
  "row": {"view": "side", "side": {"start": {"arm": 0}, "end": {"arm": -70}}},
  "bench-press": {"view": "side", "side": {"start": {"torso": -90, "arm": 180}, "end": {"torso": -90, "arm": 60}}}}}
)";

// The build's error message, or nothing when it succeeded.
std::optional<QString> BuildError(const QString &Source, const QString &Out)
{
    // Only ERvError counts as a reported fault. Any other exception leaves this function and fails
    // the running test, so a crash of another kind cannot pass for a proper message.
    try {
        RvBuildCatalogue(Source, Out);
    } catch (const ERvError &E) {
        return E.Message();
    }
    // No value means success, which keeps it apart from an error whose message happens to be
    // empty.
    return std::nullopt;
}

// A file that cannot be opened gives an empty array, the same as an empty file. Two missing files
// would therefore compare equal, so a caller comparing files has to check for emptiness first.
QByteArray FileBytes(const QString &Path)
{
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

TEST(BuildCatalogue, SoundSourcesLoadBackAsWritten)
{
    TSourceFolder Src;
    // The folder belongs to Src and is deleted with it, so Src has to live as long as SourceDir is
    // read; the figure and poses are loaded from it again further down.
    const QString SourceDir = Src.Write();
    QTemporaryDir Out;
    // The "bin" folder does not exist at this point, so the build has to create its output folder
    // itself.
    const auto Err = BuildError(SourceDir, Out.path() + QStringLiteral("/bin"));
    // The streamed message is evaluated only when the assertion fails, so Err is not dereferenced
    // while it is empty.
    ASSERT_FALSE(Err) << Err->toStdString();

    const QString Bin = Out.path() + QStringLiteral("/bin/");
    TDmMain Dm;
    Dm.OpenDataFiles(Bin + QStringLiteral("dic.dat"), Bin + QStringLiteral("txt.dat"),
                     Bin + QStringLiteral("pic.dat"), Out.path() + QStringLiteral("/db.dat"));
    // Loaded in the order of their references: exercise links point at muscle objects and workout
    // moves point at exercise objects, as the pointer comparisons below show.
    Dm.LoadMuscles();
    Dm.LoadExercises();
    Dm.LoadWorkouts();

    // Muscle tree with every field.
    ASSERT_EQ(Dm.Muscles.size(), 2);
    // The list size of 2 counts the top muscles, 1 and 4, although the file holds four. FindMuscle
    // also reaches the nested ones: Gamma sits two levels down.
    TMuscle *Gamma = Dm.FindMuscle(3);
    ASSERT_TRUE(Gamma);
    ASSERT_TRUE(Gamma->Parent);
    EXPECT_EQ(Gamma->Parent->Id, 2);
    // Compares pointers, not ids: a parent must be the very object FindMuscle returns, not a
    // second copy with the same number.
    EXPECT_EQ(Gamma->Parent->Parent, Dm.FindMuscle(1));
    EXPECT_EQ(Gamma->Attr, 7);
    EXPECT_EQ(Dm.FindMuscle(1)->AltName, QStringLiteral("A"));
    EXPECT_FALSE(Dm.FindMuscle(1)->OwnDescription);
    EXPECT_TRUE(Dm.FindMuscle(4)->OwnDescription);
    EXPECT_EQ(Dm.FindMuscle(4)->Description, QStringLiteral("Second top."));

    // Exercises with codes and links; the primary target comes first.
    ASSERT_EQ(Dm.Exercises.size(), 2);
    const TExercise *Row = Dm.FindExercise(1);
    ASSERT_TRUE(Row);
    EXPECT_EQ(Row->Name, QStringLiteral("Ache Row"));
    // Words travel as numeric codes, and exercises and workouts number their equipment
    // differently: "pulleys" is 6 here, while "fw, pulleys" of the workout is 2 below. For the
    // type, "compound" is 1 and "isolation" is 0.
    EXPECT_EQ(Row->Equipment, 6);
    EXPECT_EQ(Row->ExType, 1);
    EXPECT_EQ(Row->Difficulty, 3);
    ASSERT_EQ(Row->MuscleLinks.size(), 3);
    // The source order is target 4, target 2 (primary), other 1; the loaded order is 2, 4, 1.
    // Flags is 1 on the primary target and 0 on the second one, and Role is 0 for a target and 2
    // for the stabiliser.
    EXPECT_EQ(Row->MuscleLinks[0]->Muscle, Dm.FindMuscle(2));
    EXPECT_EQ(Row->MuscleLinks[0]->Role, 0);
    EXPECT_EQ(Row->MuscleLinks[0]->Flags, 1);
    EXPECT_EQ(Row->MuscleLinks[1]->Muscle, Dm.FindMuscle(4));
    EXPECT_EQ(Row->MuscleLinks[1]->Flags, 0);
    EXPECT_EQ(Row->MuscleLinks[2]->Muscle, Dm.FindMuscle(1));
    EXPECT_EQ(Row->MuscleLinks[2]->Role, 2);
    const TExercise *Press = Dm.FindExercise(2);
    ASSERT_TRUE(Press);
    EXPECT_EQ(Press->Equipment, 1);
    EXPECT_EQ(Press->ExType, 0);

    // Workout: difficulty 3 travels as 2 and comes back as 3; moves resolve.
    ASSERT_EQ(Dm.Workouts.size(), 1);
    const TWorkout *Wk = Dm.Workouts[0];
    EXPECT_EQ(Wk->Split, 2);
    EXPECT_EQ(Wk->Equipment, 2);
    EXPECT_EQ(Wk->Difficulty, 3);
    ASSERT_EQ(Wk->Days.size(), 2);
    EXPECT_EQ(Wk->Days[1]->Name, QStringLiteral("B"));
    ASSERT_EQ(Wk->Days[1]->Moves.size(), 2);
    // Moves are resolved to the loaded exercise objects, so the pointers must match Press and Row.
    // Day B lists exercise 2 first, and that order has to survive.
    EXPECT_EQ(Wk->Days[1]->Moves[0]->Exercise, Press);
    EXPECT_EQ(Wk->Days[1]->Moves[1]->Exercise, Row);
    EXPECT_EQ(Wk->Days[1]->Moves[1]->Text, QStringLiteral("2 x 12"));

    // Texts: one item per line, UTF-8 kept.
    EXPECT_EQ(Dm.GetInstructions(1), QStringLiteral("Step one.\nStep <b>two</b>.\n"
                                                    "Stand on one foot, then put both feet down.\n"
                                                    "Lower it 30 cm and carry it 20 m."));
    // The quotation marks were JSON escapes in the source and the ç was plain UTF-8; both must
    // come back as the same characters, with the two tips joined by one newline and none at the
    // end.
    EXPECT_EQ(Dm.GetTips(1), QString::fromUtf8("A \u201ctypographic\u201d tip, \u00e7a va.\n"
                                               "A second tip, after a dog\u2019s life."));
    EXPECT_EQ(Dm.GetInstructions(2), QStringLiteral("Only step.\nThen this.\nAnd this.\nLast step."));
    EXPECT_EQ(Dm.GetTips(2), QStringLiteral("First tip.\nSecond tip."));
    // The glossary is stored unchanged, so the comparison is on raw bytes and not on decoded text.
    EXPECT_EQ(Dm.ReadBytes(QStringLiteral("glossary.html")), QByteArray(GlossaryHtml));

    // Pictures: the movement of the exercise's pose with its targets, and the
    // muscle map of the links as written (it lights their parts), at 1x and 2x.
    const TRvFigurePtr Figure = RvLoadFigure(SourceDir);
    const TRvPoseLibraryPtr Poses = RvLoadPoses(SourceDir);
    // Picture 1 is the movement and picture 2 the muscle map. Both are checked for presence before
    // they are dereferenced.
    const auto Front = Dm.GetPicture1(1), Back = Dm.GetPicture2(1);
    ASSERT_TRUE(Front && Back);
    EXPECT_EQ(Front->size(), QSize(200, 200));
    // Rebuilds by hand what the build should have drawn for exercise 1: the same pose object,
    // primary target 2 and secondary target 4. Muscle 1 is only a stabiliser and is in neither
    // list. ParentOf maps each muscle to its parent, with 0 for a top muscle. A change to the pose
    // or targets in Exercise1Json has to be repeated here.
    TRvMovement Move;
    Move.Pose = QJsonDocument::fromJson(R"({"pattern": "row", "props": ["cable"]})").object();
    Move.Primary = {2};
    Move.Secondary = {4};
    Move.ParentOf = {{1, 0}, {2, 1}, {3, 2}, {4, 0}};
    // Both sides are converted to one format because QImage's comparison also looks at the format.
    // A stored picture may load in another format than the freshly drawn one and still hold the
    // same pixels.
    EXPECT_EQ(Front->convertToFormat(QImage::Format_ARGB32),
              RvDrawMovement(*Poses, *Figure, Move, 1).convertToFormat(QImage::Format_ARGB32));
    const QHash<int, int> ParentOf{{1, 0}, {2, 1}, {3, 2}, {4, 0}};
    // The second argument asks for the 2x picture. It is compared with a map rendered at scale 2,
    // so an enlarged 1x picture would not pass.
    const auto Sharp = Dm.GetPicture2(1, 2);
    ASSERT_TRUE(Sharp);
    EXPECT_EQ(Back->convertToFormat(QImage::Format_ARGB32),
              RvRenderMuscleMap(*Figure, {2}, {4}, ParentOf, 1).convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(Sharp->convertToFormat(QImage::Format_ARGB32),
              RvRenderMuscleMap(*Figure, {2}, {4}, ParentOf, 2).convertToFormat(QImage::Format_ARGB32));
}

TEST(BuildCatalogue, SameSourcesGiveSameBytes)
{
    TSourceFolder Src;
    const QString SourceDir = Src.Write();
    // Two output folders from one source folder, so the second build can neither reuse nor
    // overwrite what the first one wrote.
    QTemporaryDir Out1, Out2;
    ASSERT_FALSE(BuildError(SourceDir, Out1.path()));
    ASSERT_FALSE(BuildError(SourceDir, Out2.path()));
    for (const char *Name : {"dic.dat", "txt.dat", "pic.dat"}) {
        const QByteArray A = FileBytes(Out1.filePath(QLatin1String(Name)));
        // Has to be checked besides the comparison: FileBytes gives an empty array for a missing
        // file, and two of those would be equal.
        EXPECT_FALSE(A.isEmpty()) << Name;
        EXPECT_EQ(A, FileBytes(Out2.filePath(QLatin1String(Name)))) << Name;
    }
}

TEST(BuildCatalogue, SmallPoseLibraryBuilds)
{
    // The base of the broken poses cases below is itself sound.
    TSourceFolder Src;
    // The empty search text makes Change() take SmallPoses as the whole file. If this library did
    // not build, the Poses cases could be stopped by some other fault than the one they put in.
    ASSERT_TRUE(Src.Change(QString::fromUtf8(Poses), {}, SmallPoses));
    const QString SourceDir = Src.Write();
    QTemporaryDir Out;
    const auto Err = BuildError(SourceDir, Out.path());
    EXPECT_FALSE(Err) << Err->toStdString();
}

TEST(BuildCatalogue, WorkoutsAndGlossaryAreOptional)
{
    TSourceFolder Src;
    // A null replacement removes the file. Change() returns true only when there was one to
    // remove, so a renamed fixture file fails here instead of leaving the test without effect.
    ASSERT_TRUE(Src.Change(QStringLiteral("workouts/1-two-days.json"), {}, nullptr));
    ASSERT_TRUE(Src.Change(QStringLiteral("glossary.html"), {}, nullptr));
    const QString SourceDir = Src.Write();
    QTemporaryDir Out;
    const auto Err = BuildError(SourceDir, Out.path());
    EXPECT_FALSE(Err) << Err->toStdString();
}

TEST(BuildCatalogue, PicturesAreSharedAndFaultsKnownOnlyAsTheRulesSay)
{
    // Exercise 2 drawn exactly as exercise 1.
    TSourceFolder Src;
    // Pose and targets both have to match, because the movement picture shows the two together.
    // With the pose alone changed, exercise 2 would still mark muscle 3 where exercise 1 marks 2
    // and 4.
    ASSERT_TRUE(Src.Change(QStringLiteral("exercises/2-bee-press.json"),
                           R"("pose": {"pattern": "bench-press", "props": ["barbell", "bench"], "bench": 30},)",
                           R"("pose": {"pattern": "row", "props": ["cable"]},)"));
    ASSERT_TRUE(Src.Change(QStringLiteral("exercises/2-bee-press.json"), R"("targets": [{"muscle": 3, "primary": true}],)",
                           R"("targets": [{"muscle": 4}, {"muscle": 2, "primary": true}],)"));
    // Each row is a complete checks.json and the start of the message it should lead to. Without
    // exceptions the shared picture is refused; either a samePicture entry or a knownFaults entry
    // for "same-picture" lets it through. The other rows show that the lists may not go stale: an
    // entry for a check that passes, or for an exercise that does not exist, stops the build as
    // well.
    const struct {
        const char *Rules;
        const char *Error;   // null: builds
    } Cases[] = {
        {R"({"format": 1})", "exercises/2-bee-press.json: exercise 2, picture 1: the same picture as exercise 1"},
        {R"({"format": 1, "samePicture": [{"ids": [1, 2], "why": "grip alone"}]})", nullptr},
        {R"({"format": 1, "knownFaults": [{"id": 2, "checks": ["same-picture"], "why": "to be drawn apart"}]})", nullptr},
        {R"({"format": 1, "samePicture": [{"ids": [1, 2], "why": "grip alone"}],
             "knownFaults": [{"id": 1, "checks": ["arrow"], "why": "x"}, {"id": 9, "checks": ["floor"], "why": "retired"}]})",
         "art/checks.json: knownFaults: exercise 1 passes the check \"arrow\" now; take it off the list"},
        // Entries of an exercise that is no longer in the catalogue go with it.
        {R"({"format": 1, "samePicture": [{"ids": [1, 2], "why": "grip alone"}],
             "knownFaults": [{"id": 9, "checks": ["floor"], "why": "retired"}]})",
         "art/checks.json: knownFaults: there is no exercise 9; take it off the list"},
        {R"({"format": 1, "samePicture": [{"ids": [1, 2, 9], "why": "grip alone"}]})",
         "art/checks.json: samePicture: there is no exercise 9; take it off the list"},
    };
    // One source folder serves all rows. The rules are replaced as a whole each time, and Write()
    // opens its files with WriteOnly, which cuts off the old content, so nothing of one row
    // remains for the next.
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Rules);
        ASSERT_TRUE(Src.Change(QStringLiteral("art/checks.json"), {}, C.Rules));
        // A new output folder for each row, so no archives of an earlier successful build are
        // lying there.
        QTemporaryDir Out;
        const auto Err = BuildError(Src.Write(), Out.path());
        // Only the start of the message is compared, so the build may add detail after it. The
        // value_or gives the failure text something to print when the build succeeded and there is
        // no message.
        if (!C.Error)
            EXPECT_FALSE(Err) << Err->toStdString();
        else
            EXPECT_TRUE(Err && Err->startsWith(QLatin1String(C.Error))) << Err.value_or(QStringLiteral("built")).toStdString();
    }
}

// One broken source folder: a change to the sound files and the pieces the
// message must hold (the file, the item, the fault).
struct TBrokenCase {
    // More than a label: it becomes part of the test's name, and the test body reads it. An ending
    // of "TooLong" puts in the long text, and a start of "Poses" with a null To fetches the
    // library from BrokenPoses(). A new case must not take such a name by accident.
    const char *Name;
    // Path inside the source folder. It may name a file the fixture does not have, as
    // "exercises/3-copy.json" does; with an empty From the file is then created.
    const char *File;
    const char *From;   // "" = replace the whole file; To null = remove it
    // An empty string and null differ: "" cuts the found text out, as in MissingField, while null
    // removes the file unless the name asks for a generated text.
    const char *To;
    // Every piece must occur somewhere in the message; their order and the words between them are
    // left open.
    std::vector<const char *> Expect;
};

// GoogleTest finds this by overload lookup and uses it to print the parameter. Without it a
// failing case would be shown as the raw bytes of the struct.
void PrintTo(const TBrokenCase &Case, std::ostream *Os) { *Os << Case.Name; }

// These paths serve twice, as the file to change and as a piece the message must contain.
const char *const Ex1 = "exercises/1-ache-row.json";
const char *const Ex2 = "exercises/2-bee-press.json";
const char *const Wk1 = "workouts/1-two-days.json";
const char *const Ms = "muscles.json";

// Shows that text limits count UTF-8 bytes and not letters: the expected messages say 260, where a
// count of letters would say 130.
const QString LongUtf8 = QString(130, QChar(0x00E9));   // 130 letters, 260 bytes


// Each row makes one change, and From must match the fixture text exactly. Positions in messages
// count from 1 and follow the source: the target naming muscle 99 is "target 1", although the
// primary one comes first once loaded. ParentCycle gives muscle 1 the parent 3, whose parent is 2,
// whose parent is 1, hence "1 -> 3 -> 2 -> 1". DuplicateExerciseName uses "ACHE ROW" to show that
// case does not make a name different.
const std::vector<TBrokenCase> BrokenCases = {
    {"MalformedJson", Ex1, "\"type\": \"compound\",", "\"type\": \"compound\"",
     {"exercises/1-ache-row.json", "malformed JSON", "line 7"}},
    {"NotAnObject", Ex2, "", "[1, 2]", {Ex2, "one JSON object"}},
    {"MissingField", Ex1, "\"type\": \"compound\",", "", {Ex1, "exercise 1", "missing field \"type\""}},
    {"MissingId", Ex2, "\"id\": 2,", "", {Ex2, "exercise (no id)", "missing field \"id\""}},
    {"WrongValueType", Ex1, "\"difficulty\": 3", "\"difficulty\": \"3\"", {Ex1, "exercise 1", "\"difficulty\"", "whole number"}},
    {"UnknownField", Ex2, "\"instructions\"", "\"instruction\"", {Ex2, "exercise 2", "unknown field \"instruction\""}},
    {"DuplicateExerciseId", "exercises/3-copy.json", "", Exercise2Json, {"exercises/3-copy.json", "exercise 2", "duplicate id", Ex2}},
    {"DuplicateExerciseName", Ex2, "Bee Press", "ACHE ROW", {Ex2, "exercise 2", "duplicate name"}},
    {"DuplicateMuscleId", Ms, "\"id\": 4,", "\"id\": 2,", {Ms, "muscle 2", "duplicate id"}},
    {"DuplicateWorkoutId", "workouts/2-again.json", "", WorkoutJson, {"workouts/2-again.json", "workout 1", "duplicate id"}},
    {"IdAboveRange", Ex1, "\"id\": 1,", "\"id\": 65536,", {Ex1, "exercise 65536", "outside 1..65535"}},
    {"IdZero", Ms, "\"id\": 4,", "\"id\": 0,", {Ms, "muscle 0", "outside 1..65535"}},
    {"TargetNamesNoMuscle", Ex1, "{\"muscle\": 4}", "{\"muscle\": 99}", {Ex1, "exercise 1, target 1", "muscle 99 does not exist"}},
    {"OtherNamesNoMuscle", Ex1, "{\"muscle\": 1, \"role\"", "{\"muscle\": 98, \"role\"", {Ex1, "exercise 1, other 1", "muscle 98 does not exist"}},
    {"MuscleLinkedTwice", Ex1, "{\"muscle\": 1, \"role\"", "{\"muscle\": 4, \"role\"", {Ex1, "exercise 1, other 1", "muscle 4 is linked twice"}},
    {"MoveNamesNoExercise", Wk1, "{\"exercise\": 2,", "{\"exercise\": 42,", {Wk1, "workout 1, day 2, move 1", "exercise 42 does not exist"}},
    {"ParentMissing", Ms, "\"id\": 3, \"parent\": 2", "\"id\": 3, \"parent\": 77", {Ms, "muscle 3", "parent 77 does not exist"}},
    {"ParentCycle", Ms, "\"id\": 1, \"parent\": 0", "\"id\": 1, \"parent\": 3", {Ms, "muscle 1", "cycle", "1 -> 3 -> 2 -> 1"}},
    {"OwnParent", Ms, "\"id\": 4, \"parent\": 0", "\"id\": 4, \"parent\": 4", {Ms, "muscle 4", "cycle"}},
    {"UnknownEquipment", Ex1, "\"pulleys\"", "\"cables\"", {Ex1, "exercise 1", "unknown equipment \"cables\""}},
    {"UnknownType", Ex2, "\"isolation\"", "\"single\"", {Ex2, "exercise 2", "unknown type \"single\""}},
    {"UnknownRole", Ex1, "\"stabiliser\"", "\"stabilizer\"", {Ex1, "exercise 1, other 1", "unknown role \"stabilizer\""}},
    {"PrimaryOnOther", Ex1, "\"role\": \"stabiliser\"", "\"role\": \"stabiliser\", \"primary\": true", {Ex1, "exercise 1, other 1", "unknown field \"primary\""}},
    {"ExerciseDifficultyAbove", Ex1, "\"difficulty\": 3", "\"difficulty\": 5", {Ex1, "exercise 1", "\"difficulty\" is 5, outside 1..4"}},
    {"WorkoutDifficultyZero", Wk1, "\"difficulty\": 3", "\"difficulty\": 0", {Wk1, "workout 1", "\"difficulty\" is 0, outside 1..4"}},
    {"SplitAbove", Wk1, "\"split\": 2", "\"split\": 5", {Wk1, "workout 1", "\"split\" is 5, outside 1..4"}},
    {"UnknownWorkoutEquipment", Wk1, "\"fw, pulleys\"", "\"machines\"", {Wk1, "workout 1", "unknown equipment \"machines\""}},
    {"DaysDifferFromSplit", Wk1, "\"split\": 2", "\"split\": 3", {Wk1, "workout 1", "has 2 days but split 3"}},
    {"DayWithoutMoves", Wk1, "[{\"exercise\": 1, \"text\": \"3 x 8\"}]", "[]", {Wk1, "workout 1, day 1", "has no moves"}},
    {"NameTooLong", Ex2, "Bee Press", nullptr, {Ex2, "exercise 2", "\"name\" is 260 bytes"}},   // To set below
    {"DescriptionTooLong", Ms, "Second top.", nullptr, {Ms, "muscle 4", "\"description\" is 260 bytes"}},
    {"MoveTextTooLong", Wk1, "3 x 8", nullptr, {Wk1, "workout 1, day 1, move 1", "\"text\" is 260 bytes"}},
    {"GlossaryTermWithoutText", "glossary.html", "<dd>A group of repetitions.</dd>", "", {"glossary.html", "term \"Set\"", "no explanation"}},
    {"GlossaryTermTwice", "glossary.html", "</dl></body>", "</dl><dl><dt><b>set</b></dt><dd>Again.</dd></dl></body>", {"glossary.html", "term \"set\"", "twice"}},
    {"GlossaryOutOfOrder", "glossary.html", "</dl></body>", "</dl><dl><dt><b>Rep</b></dt><dd>One movement.</dd></dl></body>", {"glossary.html", "term \"Rep\"", "after \"Set\"", "alphabetical"}},
    {"GlossaryStraightApostrophe", "glossary.html", "A group of repetitions.", "A group of repetitions done without a rest's break.", {"glossary.html", "term \"Set\"", "straight apostrophe"}},
    {"GlossaryWithoutTerms", "glossary.html", "", "<html><body><p>Nothing yet.</p></body></html>", {"glossary.html", "holds no term"}},
    {"NoInstructions", Ex2, "[\"Only step.\", \"Then this.\", \"And this.\", \"Last step.\"]", "[]", {Ex2, "exercise 2", "has no instructions"}},
    {"InstructionsMissing", Ex2, ",\n  \"instructions\": [\"Only step.\", \"Then this.\", \"And this.\", \"Last step.\"]", "", {Ex2, "exercise 2", "missing field \"instructions\""}},
    {"EmptyInstructionLine", Ex1, "\"Step one.\"", "\"  \"", {Ex1, "exercise 1, instructions line 1", "is empty"}},
    {"LineBreakInTip", Ex1, "tip, ", "tip,\\n", {Ex1, "exercise 1, tips line 1", "line break"}},
    {"NoTargets", Ex2, "[{\"muscle\": 3, \"primary\": true}]", "[]", {Ex2, "exercise 2", "has no targets"}},
    {"NoMuscleTree", Ms, "", nullptr, {"muscles.json", "missing"}},
    {"PoseMissing", Ex1, "\"pose\": {\"pattern\": \"row\", \"props\": [\"cable\"]},", "", {Ex1, "exercise 1", "missing field \"pose\""}},
    {"PoseWithoutPattern", Ex1, "\"pattern\": \"row\", ", "", {Ex1, "exercise 1, pose", "missing field \"pattern\""}},
    {"UnknownPattern", Ex1, "\"pattern\": \"row\"", "\"pattern\": \"rowing\"", {Ex1, "exercise 1, pose", "unknown pattern \"rowing\"", "art/poses.json"}},
    {"UnknownProp", Ex2, "\"barbell\"", "\"kettle\"", {Ex2, "exercise 2, pose", "unknown prop \"kettle\""}},
    {"BenchAngleTooSteep", Ex2, "\"bench\": 30", "\"bench\": 120", {Ex2, "exercise 2, pose", "\"bench\" is 120, outside -45..90"}},
    {"UnknownGrip", Ex1, "[\"cable\"]", "[\"cable\"], \"grip\": \"loose\"", {Ex1, "exercise 1, pose", "unknown grip \"loose\""}},
    {"ViewWithoutFrames", Ex1, "[\"cable\"]", "[\"cable\"], \"view\": \"front\"", {Ex1, "exercise 1, pose", "pattern \"row\" has no front view"}},
    {"UnknownPoseField", Ex1, "[\"cable\"]", "[\"cable\"], \"angle\": 3", {Ex1, "exercise 1, pose", "unknown field \"angle\""}},
    {"PosesMalformed", Poses, "", "{\"format\": 1,", {Poses}},
    {"PosesUnknownSegment", Poses, "", nullptr, {Poses, "patterns/row/side/end", "unknown segment \"elbow\""}},   // To set below
    {"PosesOneKeyFrame", Poses, "", nullptr, {Poses, "patterns/row/side", "two key frames"}},
    {"PosesUnknownPlaceProp", Poses, "", nullptr, {Poses, "patterns/row/side/place/sled", "not a prop"}},
    {"PosesBadVariation", Poses, "", nullptr, {Poses, "patterns/row/side/vary/grip:loose", "a variation is named"}},
    {"PosesPostsOutOfOrder", Poses, "", nullptr, {Poses, "patterns/row/side/place/bench/posts", "the post behind the hands first"}},
    {"PosesRegionOnNoPart", Poses, "", nullptr, {Poses, "muscles/side #1", "must name a body part"}},
    {"PosesMissingOutline", Poses, "", nullptr, {Poses, "outline/side/foot", "missing"}},
};

// The small pose library with one change, for the poses cases above.
QByteArray BrokenPoses(const QString &Name)
{
    // Works on a copy, so each case starts again from the sound library.
    QByteArray P = SmallPoses;
    // Replaces every occurrence, so the search texts have to be unique: the end frame with "arm"
    // alone is in "row", since the one of "bench-press" begins with "torso". A text that is not
    // found changes nothing and gives no sign here; the case then fails because the sound library
    // builds.
    const auto Swap = [&P](const char *From, const char *To) { P.replace(From, To); };
    // The names must equal those in BrokenCases. A name without a branch gets the library
    // unchanged, which shows up as a build that was wrongly accepted.
    if (Name == QLatin1String("PosesUnknownSegment"))
        Swap("\"end\": {\"arm\": -70}", "\"end\": {\"elbow\": -70}");
    else if (Name == QLatin1String("PosesOneKeyFrame"))
        Swap("\"start\": {\"arm\": 0}, ", "");
    else if (Name == QLatin1String("PosesUnknownPlaceProp"))
        Swap("\"end\": {\"arm\": -70}", "\"end\": {\"arm\": -70}, \"place\": {\"sled\": {}}");
    else if (Name == QLatin1String("PosesPostsOutOfOrder"))
        Swap("\"end\": {\"arm\": -70}", "\"end\": {\"arm\": -70}, \"place\": {\"bench\": {\"posts\": [30, -40]}}");
    else if (Name == QLatin1String("PosesBadVariation"))
        Swap("\"end\": {\"arm\": -70}", "\"end\": {\"arm\": -70}, \"vary\": {\"grip:loose\": {}}");
    else if (Name == QLatin1String("PosesRegionOnNoPart"))
        Swap("\"on\": \"arm\"", "\"on\": \"wing\"");
    else if (Name == QLatin1String("PosesMissingOutline"))
        Swap(", \"foot\": [[0, 6, 12], [1, 2, 8]]", "");
    return P;
}

// A text larger than the program reads would be left out of its page: the
// build refuses it, naming the file.
TEST(BuildCatalogue, TextLargerThanTheProgramReadsStopsTheBuild)
{
    TSourceFolder Src;
    // The sentence has 23 characters, so the replacement is 70023 bytes long and the file exceeds
    // the limit of 65536 whatever the markup around it adds. The sentence itself is kept, so the
    // entry is still a normal one apart from its length.
    const QByteArray Long = "A group of repetitions." + QByteArray(70000, 'x');
    ASSERT_TRUE(Src.Change(QStringLiteral("glossary.html"), "A group of repetitions.", Long.constData()));
    QTemporaryDir Out;
    const auto Err = BuildError(Src.Write(), Out.path());
    ASSERT_TRUE(Err) << "the build accepted a glossary of 70 KB";
    EXPECT_TRUE(Err->startsWith(QStringLiteral("glossary.html: "))) << Err->toStdString();
    EXPECT_TRUE(Err->contains(QStringLiteral("over the 65536 bytes the program reads"))) << Err->toStdString();
}

// Carries no state of its own; it only ties the case type to the test body, which the Table and
// Style lists below both run through.
class BrokenSources : public ::testing::TestWithParam<TBrokenCase> {};

TEST_P(BrokenSources, StopTheBuildNamingFileAndItem)
{
    const TBrokenCase &Case = GetParam();
    TSourceFolder Src;
    const QString Name = QString::fromUtf8(Case.Name);
    // Holds the replacement, which the two special kinds of case overwrite below. A null To leaves
    // it empty for now.
    QByteArray To = Case.To ? QByteArray(Case.To) : QByteArray();
    const bool Lengthen = Name.endsWith(QStringLiteral("TooLong"));
    if (Lengthen)
        To = LongUtf8.toUtf8();
    // PosesMalformed also starts with "Poses" but brings its own text, so the test for a null To
    // keeps that text from being replaced.
    const bool PosesCase = Name.startsWith(QStringLiteral("Poses")) && !Case.To;
    if (PosesCase)
        To = BrokenPoses(Name);
    // What is left with a null To means removal, as in NoMuscleTree. The decision has to be made
    // before the call, because constData() of an empty array is a valid pointer to "" and not
    // null: Change() would cut out text or empty the file and not remove it.
    const bool Remove = !Case.To && !Lengthen && !PosesCase;
    // Change() returns false when From is not in the file. Stopping here tells a case that no
    // longer fits the fixture from a build that missed a fault.
    ASSERT_TRUE(Src.Change(QString::fromUtf8(Case.File), Case.From, Remove ? nullptr : To.constData()))
        << "the case's change does not apply";
    const QString SourceDir = Src.Write();
    QTemporaryDir Out;

    const auto Err = BuildError(SourceDir, Out.path());
    ASSERT_TRUE(Err) << "the build accepted the broken sources";
    for (const char *Piece : Case.Expect)
        EXPECT_TRUE(Err->contains(QString::fromUtf8(Piece))) << "\"" << Piece << "\" not in: " << Err->toStdString();
    // The output folder is new and empty, so any file in it comes from this build. A refused
    // source may leave no archive behind, not even one finished before the fault was found.
    EXPECT_TRUE(QDir(Out.path()).entryList(QDir::Files).isEmpty()) << "archives written despite the error";
}

// The last argument names each test after its case, in place of a bare index. GoogleTest accepts
// only letters, digits and underscores there and wants no name twice within one list.
INSTANTIATE_TEST_SUITE_P(Table, BrokenSources, ::testing::ValuesIn(BrokenCases),
                         [](const ::testing::TestParamInfo<TBrokenCase> &Info) { return std::string(Info.param.Name); });

// The house style of the exercise texts: each slip stops the build and names
// the file and the line. (The sound fixture shows what passes: "one foot",
// "both feet", "30 cm", "20 m", the typographic apostrophe.)
const char *const Tip2 = "\"A second tip, after a dog\\u2019s life.\"";

// The counts follow from exercise 2. NineInstructionLines puts six lines in place of the last of
// four, so 3 + 6 = 9; FiveTips puts four in place of the second of two, so 1 + 4 = 5. Dropping
// "tips" altogether is reported as "0 tips", whereas dropping "instructions" in the table above is
// a missing field. "Inches" and "Torso" have capitals to show that the words are found in either
// case, and the message quotes them as written.
const std::vector<TBrokenCase> StyleCases = {
    {"NoPrimaryTarget", Ex2, "{\"muscle\": 3, \"primary\": true}", "{\"muscle\": 3}", {Ex2, "exercise 2", "no primary target"}},
    {"ThreeInstructionLines", Ex2, "\"Then this.\", ", "", {Ex2, "exercise 2", "has 3 instruction lines", "4 to 8"}},
    {"NineInstructionLines", Ex2, "\"Last step.\"", "\"5.\", \"6.\", \"7.\", \"8.\", \"9.\", \"Last step.\"", {Ex2, "exercise 2", "has 9 instruction lines"}},
    {"OneTip", Ex2, "\"First tip.\", ", "", {Ex2, "exercise 2", "has 1 tip ", "2 to 4"}},
    {"NoTips", Ex2, ",\n  \"tips\": [\"First tip.\", \"Second tip.\"]", "", {Ex2, "exercise 2", "has 0 tips"}},
    {"FiveTips", Ex2, "\"Second tip.\"", "\"2.\", \"3.\", \"4.\", \"5.\"", {Ex2, "exercise 2", "has 5 tips"}},
    {"Inches", Ex1, Tip2, "\"Keep it two Inches away.\"", {Ex1, "exercise 1, tips line 2", "imperial unit \"Inches\""}},
    {"Pounds", Ex2, "\"Then this.\"", "\"Load 20 lb on the bar.\"", {Ex2, "exercise 2, instructions line 2", "imperial unit \"lb\""}},
    {"FeetAfterNumber", Ex2, "\"And this.\"", "\"Stand 3 feet back.\"", {Ex2, "exercise 2, instructions line 3", "imperial unit \"3 feet\""}},
    {"AFootAway", Ex1, "\"Step one.\"", "\"Stand a foot away from the box.\"", {Ex1, "exercise 1, instructions line 1", "imperial unit \"a foot away\""}},
    {"Yards", Ex2, "\"First tip.\"", "\"Walk 20 yards.\"", {Ex2, "exercise 2, tips line 1", "imperial"}},
    {"InchMark", Ex2, "\"Last step.\"", "\"Step up 6\\u2033.\"", {Ex2, "exercise 2, instructions line 4", "inch mark"}},
    {"UnitWordAfterNumber", Ex2, "\"Last step.\"", "\"Lower it 8 centimetres.\"", {Ex2, "exercise 2, instructions line 4", "\"8 centimetres\"", "symbol"}},
    {"UnitGlued", Ex2, "\"Last step.\"", "\"Lower it 8cm.\"", {Ex2, "exercise 2, instructions line 4", "\"8cm\"", "blank"}},
    {"StraightApostrophe", Ex1, Tip2, "\"Don't bounce.\"", {Ex1, "exercise 1, tips line 2", "straight apostrophe"}},
    {"StraightQuote", Ex2, "\"Second tip.\"", "\"Think \\\"tall\\\".\"", {Ex2, "exercise 2, tips line 2", "straight double quote"}},
    {"NoFullStop", Ex2, "\"And this.\"", "\"And this\"", {Ex2, "exercise 2, instructions line 3", "full stop"}},
    {"DoubleBlank", Ex2, "\"And this.\"", "\"And  this.\"", {Ex2, "exercise 2, instructions line 3", "two blanks"}},
    {"Torso", Ex2, "\"And this.\"", "\"Keep your Torso still.\"", {Ex2, "exercise 2, instructions line 3", "\"Torso\"", "\"trunk\""}},
    {"Tower", Ex2, "\"First tip.\"", "\"Stand close to the tower.\"", {Ex2, "exercise 2, tips line 1", "\"cable station\""}},
    {"SafetyStopsAbove", Ex2, "\"And this.\"", "\"Set the safety stops just above the bottom of the press.\"",
     {Ex2, "exercise 2, instructions line 3", "above", "just below the lowest point the bar reaches"}},
    {"SafetyBarsByKnee", Ex1, Tip2, "\"Take the bar onto your back; set the safety bars at about knee height.\"",
     {Ex1, "exercise 1, tips line 2", "knee"}},
};

// Runs the same test body over the second list. The prefix Style keeps these names apart from
// those of Table, so a name has to be unique only within its own list.
INSTANTIATE_TEST_SUITE_P(Style, BrokenSources, ::testing::ValuesIn(StyleCases),
                         [](const ::testing::TestParamInfo<TBrokenCase> &Info) { return std::string(Info.param.Name); });

// Safety stops go just below the lowest point the bar reaches, and a line that
// sets them says so, even when it gives no height at all; other safety parts,
// and clauses that only use the stops, are free.
TEST(BuildCatalogue, SafetyStopsSitJustBelowTheBar)
{
    // Lines that must pass. The first two set the stops with the full wording; the third only
    // lowers the bar to them, the fourth is about handles, and "pins and needles" shows that
    // "pins" alone does not make a line one about safety stops.
    const char *const Sound[] = {
        "Set the safety stops just below the lowest point the bar reaches.",
        "Lie on the bench with the bar over your chest; set the safety bars just below the lowest point the bar reaches.",
        "Lower the bar under control to the safety bars by pushing your hips back.",
        "Release the safety handles and lower the platform to knee height.",
        "Stop if you feel pain, pins and needles or dizziness.",
    };
    // Calls the rule directly, without a build. An empty answer means the line is accepted.
    for (const char *Line : Sound)
        EXPECT_TRUE(RvSafetyStopProblem(QString::fromUtf8(Line)).isEmpty()) << Line;

    // Lines that must be refused. Being below is not enough: "a little below the bar" and "just
    // below your lowest point" fail because they do not name the lowest point the bar reaches. In
    // the fourth line the fault is in the second half, after a height for the bar itself. The last
    // two give no height and are refused for that.
    const char *const Refused[] = {
        "Set the safety stops just above your chest so a missed repetition cannot pin you.",
        "Set the safety stops at about chin height.",
        "Set the rack\u2019s safety bars at shoulder height when you press heavy.",
        "Set the bar at mid-thigh height and the safety stops at mid-shin.",
        "Set the safety pins a little below the bar.",
        "Set the safety stops just below your lowest point.",
        "Squat inside the rack with the safety bars set.",
        "The fixed path makes it a good press to train alone, as long as the safety stops are set.",
    };
    // Asks only that there is a complaint. What it says is checked through the build by the two
    // safety cases in StyleCases.
    for (const char *Line : Refused)
        EXPECT_FALSE(RvSafetyStopProblem(QString::fromUtf8(Line)).isEmpty()) << Line;
}

}   // namespace
