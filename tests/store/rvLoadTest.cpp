#include "rvErrors.h"
#include "rvTestCatalog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Load, SampleCatalogueLoadsWhole)
{
    QTemporaryDir Dir;
    auto Dm = TRvTestCatalog::Sample().Open(Dir.path());
    EXPECT_EQ(Dm->Muscles.size(), 19);
    EXPECT_EQ(Dm->Exercises.size(), 25);
    EXPECT_EQ(Dm->Workouts.size(), 3);
    TMuscle *Chest = Dm->FindMuscle(17);
    ASSERT_TRUE(Chest);
    EXPECT_EQ(Chest->Children.size(), 2);
    EXPECT_EQ(Dm->FindMuscle(101)->Parent, Chest);
    TExercise *Bench = Dm->FindExercise(1);
    ASSERT_TRUE(Bench);
    ASSERT_EQ(Bench->MuscleLinks.size(), 3);
    EXPECT_EQ(Bench->MuscleLinks[0]->Muscle, Chest);
    TWorkout *Ppl = Dm->FindWorkout(3);
    ASSERT_TRUE(Ppl);
    ASSERT_EQ(Ppl->Days.size(), 3);
    EXPECT_EQ(Ppl->Days[2]->Moves.last()->Exercise, nullptr);
    EXPECT_EQ(Ppl->Difficulty, 3);
    EXPECT_FALSE(Dm->GetInstructions(1).isEmpty());
    EXPECT_TRUE(Dm->GetPicture1(1));
}
