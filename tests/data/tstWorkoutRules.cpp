// The coaching rules the build holds every workout to: sets readable from
// the move text, push and pull in balance, a hinge and a squat wherever legs
// are trained, one heavy two-legged lift a day, power work first, equipment
// and level within the workout's own, and whole-body rotations named as
// such. Each refusal names file and item.
#include "rvBuild.h"
#include "rvErrors.h"
#include "rvSourceFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Real ids where the rules look at the muscle tree: the sternal head sits
// under the chest, the gluteus maximus under the glutes.
const char *const MusclesJson = R"({"muscles": [
  {"id": 17, "parent": 0, "name": "Chest", "alt": "", "own_description": false, "description": ""},
  {"id": 105, "parent": 17, "name": "Sternal Head", "alt": "", "own_description": true, "description": "Lower chest."},
  {"id": 11, "parent": 0, "name": "Lats", "alt": "", "own_description": true, "description": "Back."},
  {"id": 36, "parent": 0, "name": "Quads", "alt": "", "own_description": true, "description": "Front thigh."},
  {"id": 22, "parent": 0, "name": "Hamstrings", "alt": "", "own_description": true, "description": "Back thigh."},
  {"id": 24, "parent": 0, "name": "Glutes", "alt": "", "own_description": false, "description": ""},
  {"id": 114, "parent": 24, "name": "Gluteus Maximus", "alt": "", "own_description": true, "description": "Hip."}
]}
)";

QByteArray ExerciseJson(int Id, const char *Name, const char *Equipment, int Muscle, const char *Pattern)
{
    return QStringLiteral(
               R"({"id": %1, "pose": {"pattern": "%4"}, "name": "%2", "equipment": "%3", "type": "compound", "difficulty": 1,
  "targets": [{"muscle": %5, "primary": true}], "instructions": ["Set up.", "Brace.", "Do it.", "Return."], "tips": ["Well.", "Slowly."]}
)")
        .arg(Id).arg(QLatin1String(Name), QLatin1String(Equipment), QLatin1String(Pattern)).arg(Muscle)
        .toUtf8();
}

const char *const Wk = "workouts/1-sound.json";
const char *const WorkoutJson = R"({
  "id": 1, "name": "Sound Upper/Lower", "split": 2, "equipment": "free weights", "difficulty": 1,
  "days": [
    {"name": "Upper", "moves": [{"exercise": 1, "text": "3 x 8, rest 2 min"}, {"exercise": 2, "text": "3 x 10"}]},
    {"name": "Lower", "moves": [{"exercise": 5, "text": "3 x 5"}, {"exercise": 3, "text": "3 x 6"}, {"exercise": 4, "text": "2 x 8"}]}
  ]
}
)";

// Both days press, row and squat: a whole-body rotation.
const char *const RotationJson = R"({
  "id": 1, "name": "Two-Day Rotation", "split": 2, "equipment": "free weights", "difficulty": 1,
  "days": [
    {"name": "A", "moves": [{"exercise": 3, "text": "3 x 6"}, {"exercise": 1, "text": "3 x 8"}, {"exercise": 2, "text": "3 x 8"}]},
    {"name": "B", "moves": [{"exercise": 4, "text": "3 x 6"}, {"exercise": 1, "text": "2 x 8"}, {"exercise": 2, "text": "2 x 8"}, {"exercise": 3, "text": "2 x 8"}]}
  ]
}
)";

// One session for the whole body, its hinge done heavy.
const char *const WholeBodyJson = R"({
  "id": 1, "name": "Whole Body", "split": 1, "equipment": "free weights", "difficulty": 1,
  "days": [
    {"name": "A", "moves": [{"exercise": 3, "text": "3 x 8"}, {"exercise": 1, "text": "3 x 8"}, {"exercise": 2, "text": "3 x 8"}, {"exercise": 4, "text": "3 x 5"}]}
  ]
}
)";

class TRuleSources : public TSourceFiles {
public:
    TRuleSources()
    {
        Set(QStringLiteral("muscles.json"), MusclesJson);
        Set(QStringLiteral("exercises/1-press.json"), ExerciseJson(1, "Press", "free weights", 105, "bench-press"));
        Set(QStringLiteral("exercises/2-row.json"), ExerciseJson(2, "Row", "free weights", 11, "row"));
        Set(QStringLiteral("exercises/3-squat.json"), ExerciseJson(3, "Squat", "free weights", 36, "squat"));
        Set(QStringLiteral("exercises/4-hinge.json"), ExerciseJson(4, "Hinge", "free weights", 114, "hinge"));
        Set(QStringLiteral("exercises/5-jump.json"), ExerciseJson(5, "Jump", "none", 36, "jump"));
        Set(QStringLiteral("exercises/6-thrust.json"), ExerciseJson(6, "Hip Thrust", "free weights", 114, "bridge"));
        Set(QString::fromLatin1(Wk), WorkoutJson);
    }
};

std::optional<QString> BuildError(TRuleSources &Src)
{
    const QString SourceDir = Src.Write();
    QTemporaryDir Out;
    try {
        RvBuildCatalogue(SourceDir, Out.path());
    } catch (const ERvError &E) {
        return E.Message();
    }
    return std::nullopt;
}

// One change to a source file: the first From becomes To; From empty: the
// whole file becomes To.
struct TChange {
    const char *File;
    const char *From;
    const char *To;
};

struct TRuleCase {
    const char *Name;
    std::vector<TChange> Changes;
    std::vector<const char *> Expect;   // empty: the build must accept the changes
};

void PrintTo(const TRuleCase &Case, std::ostream *Os) { *Os << Case.Name; }

const char *const Squat = "exercises/3-squat.json";
const char *const Hinge = "exercises/4-hinge.json";

const std::vector<TRuleCase> RuleCases = {
    // Sets are read from the move text's start.
    {"EmptyMoveText", {{Wk, "3 x 10", ""}}, {Wk, "workout 1, day 1, move 2", "move text \"\"", "must start with the number of sets"}},
    {"MoveTextInWords", {{Wk, "3 x 8, rest 2 min", "three sets of 8"}}, {Wk, "workout 1, day 1, move 1", "\"three sets of 8\""}},
    {"MoveTextWithoutSpaces", {{Wk, "3 x 6", "3x6"}}, {Wk, "workout 1, day 2, move 2", "\"3x6\""}},
    {"MoveTextWithTooManySets", {{Wk, "3 x 10", "12 x 10"}}, {Wk, "workout 1, day 1, move 2", "(1 to 10)"}},
    {"MoveTextWithZeroSets", {{Wk, "3 x 10", "0 x 10"}}, {Wk, "workout 1, day 1, move 2", "\"0 x 10\""}},
    {"MoveTextWithDetails", {{Wk, "3 x 10", "3 x 30 s each side, rest 45 s"}}, {}},
    // Push and pull within 1.5 either way, summed over the days.
    {"PushOverOneAndAHalf", {{Wk, "3 x 8, rest 2 min", "5 x 8"}}, {Wk, "workout 1:", "pushes 5 sets and pulls 3"}},
    {"PullOverOneAndAHalf", {{Wk, "3 x 10", "5 x 10"}}, {Wk, "workout 1:", "pushes 3 sets and pulls 5"}},
    {"PushExactlyOneAndAHalf", {{Wk, "3 x 10", "2 x 10"}}, {}},
    {"PullWithoutPush", {{Wk, "{\"exercise\": 1, \"text\": \"3 x 8, rest 2 min\"}, ", ""}}, {Wk, "workout 1:", "pushes 0 sets and pulls 3"}},
    // Legs need a hinge: a hinge pattern or a hamstring as primary target.
    {"LegsWithoutHinge", {{Wk, "{\"exercise\": 4,", "{\"exercise\": 3,"}}, {Wk, "workout 1:", "trains the legs but has no hinge or hamstring exercise"}},
    {"GlutesAloneAreNoHinge", {{Hinge, "\"hinge\"", "\"squat\""}}, {Wk, "workout 1:", "no hinge or hamstring exercise"}},
    // Drawn as a lunge (a picture apart from the squat's), led by the hamstrings.
    {"HamstringTargetCountsAsHinge", {{Hinge, "\"hinge\"", "\"lunge\""}, {Hinge, "\"muscle\": 114", "\"muscle\": 22"}}, {}},
    // A hip thrust works the glutes from bent knees: it stands in for no hinge.
    {"HipThrustIsNoHinge", {{Wk, "{\"exercise\": 4,", "{\"exercise\": 6,"}},
     {Wk, "workout 1:", "no hinge or hamstring exercise", "exercise 6 \"Hip Thrust\" is a bridge"}},
    // The reverse Nordic shares the Nordic's picture but straightens the knee.
    {"ThighFrontNordicIsNoHinge", {{Hinge, "\"hinge\"", "\"nordic\""}, {Hinge, "\"muscle\": 114", "\"muscle\": 36"}},
     {Wk, "workout 1:", "no hinge or hamstring exercise"}},
    // One heavy two-legged lift a day (sets of 6 or fewer); a hamstring-led
    // hinge is the lighter one. A whole-body session is never a heavy deadlift.
    {"TwoHeavyLiftsInADay", {{Wk, "2 x 8", "2 x 4-6"}},
     {Wk, "workout 1, day 2, move 3", "exercise 4 \"Hinge\" is a second heavy two-legged lift after exercise 3 \"Squat\""}},
    {"RomanianDeadliftIsTheLighterHinge", {{Wk, "2 x 8", "2 x 4-6"}, {Hinge, "\"muscle\": 114", "\"muscle\": 22"}}, {}},
    {"HeavyDeadliftInAWholeBodyWorkout", {{Wk, "", WholeBodyJson}},
     {Wk, "workout 1, day 1, move 4", "exercise 4 \"Hinge\" is a heavy deadlift in a whole-body workout"}},
    {"HeavySquatInAWholeBodyWorkout", {{Wk, "", WholeBodyJson}, {Wk, "3 x 5", "3 x 8"}, {Wk, "3 x 8", "3 x 5"}}, {}},
    // Legs that are trained get a squat, not only lunges and hinges.
    {"QuadsWithoutASquat", {{Squat, "\"squat\"", "\"lunge\""}}, {Wk, "workout 1:", "trains the quadriceps but never squats"}},
    // Power work first in a day.
    {"PowerAfterStrength",
     {{Wk, "{\"exercise\": 5, \"text\": \"3 x 5\"}, {\"exercise\": 3, \"text\": \"3 x 6\"}",
       "{\"exercise\": 3, \"text\": \"3 x 6\"}, {\"exercise\": 5, \"text\": \"3 x 5\"}"}},
     {Wk, "workout 1, day 2, move 2", "exercise 5 \"Jump\" is power work but comes after exercise 3 \"Squat\""}},
    // The exercises fit the workout's equipment and level.
    {"MachineInFreeWeights", {{Squat, "\"free weights\"", "\"machine\""}}, {Wk, "workout 1, day 2, move 2", "needs a machine", "\"free weights\""}},
    {"CableInFreeWeights", {{Squat, "\"free weights\"", "\"pulleys\""}}, {Wk, "workout 1, day 2, move 2", "needs a cable station"}},
    {"CableInFwPulleys", {{Squat, "\"free weights\"", "\"pulleys\""}, {Wk, "\"free weights\"", "\"fw, pulleys\""}}, {}},
    {"ExerciseAboveLevel", {{Squat, "\"difficulty\": 1", "\"difficulty\": 3"}}, {Wk, "workout 1, day 2, move 2", "exercise 3 \"Squat\" is of level 3, above the workout's level 1"}},
    // A split whose every day trains push, pull and legs says so in its name.
    {"RotationUnnamed", {{Wk, "", RotationJson}}, {Wk, "workout 1:", "the name \"Two-Day Rotation\" must say \"Full-Body\" or \"Whole-Body\""}},
    {"RotationNamed", {{Wk, "", RotationJson}, {Wk, "Two-Day Rotation", "Two-Day Full-Body Rotation"}}, {}},
};

class WorkoutRules : public ::testing::TestWithParam<TRuleCase> {};

TEST_P(WorkoutRules, RefuseNamingFileAndItemOrAccept)
{
    const TRuleCase &Case = GetParam();
    TRuleSources Src;
    for (const TChange &C : Case.Changes)
        ASSERT_TRUE(Src.Change(QString::fromLatin1(C.File), C.From, C.To)) << "a change does not apply: " << C.From;

    const auto Err = BuildError(Src);
    if (Case.Expect.empty()) {
        EXPECT_FALSE(Err) << Err->toStdString();
        return;
    }
    ASSERT_TRUE(Err) << "the build accepted the workout";
    for (const char *Piece : Case.Expect)
        EXPECT_TRUE(Err->contains(QString::fromUtf8(Piece))) << "\"" << Piece << "\" not in: " << Err->toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, WorkoutRules, ::testing::ValuesIn(RuleCases),
                         [](const ::testing::TestParamInfo<TRuleCase> &Info) { return std::string(Info.param.Name); });

TEST(WorkoutRulesSound, TheSoundWorkoutBuilds)
{
    TRuleSources Src;
    const auto Err = BuildError(Src);
    EXPECT_FALSE(Err) << Err->toStdString();
}

}   // namespace
