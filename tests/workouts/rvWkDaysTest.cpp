// The day view: the day strip of the shown workout and the exercises of the
// selected day, which open their exercise's page.
#include "rvWkFixture.h"

#include <QTest>

namespace {
const QColor Blue(0x00, 0x00, 0xFF);
const QColor Black(0x00, 0x00, 0x00);

// "A" .. "G" of the buttons shown, and the letter of each pressed one.
QString ShownDays(const TFrmMain &F)
{
    QString S;
    for (TRvSpeedButton *B : F.FDayButtons)
        if (B->isVisibleTo(F.pnlWkLslHdrDays))
            S += B->text();
    return S;
}
} // namespace

TEST_F(WorkoutsTest, DayButtonsFollowTheSplit)
{
    const struct {
        int Workout;
        const char *Days;
    } Cases[] = {{101, "A"}, {201, "AB"}, {301, "ABC"}, {402, "ABCD"}};
    Start();
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Workout);
        BrowseTo(C.Workout);
        EXPECT_EQ(ShownDays(*Frm), QString::fromLatin1(C.Days));
        // The strip sizes itself to the buttons shown.
        EXPECT_EQ(Frm->pnlWkLslHdrDays->width(), 23 * int(strlen(C.Days)));
    }
}

TEST_F(WorkoutsTest, PressedDayIsBlueAndOpaqueAndListsItsExercisesInOrder)
{
    Start();
    BrowseTo(301);
    TRvSpeedButton *A = Frm->btnWkLstDay1, *B = Frm->btnWkLstDay2, *C = Frm->btnWkLstDay3;
    EXPECT_TRUE(A->Down());
    EXPECT_EQ(A->FontColor(), Blue);
    EXPECT_FALSE(A->Transparent());
    for (TRvSpeedButton *Other : {B, C}) {
        EXPECT_FALSE(Other->Down());
        EXPECT_EQ(Other->FontColor(), Black);
        EXPECT_TRUE(Other->Transparent());
    }
    EXPECT_EQ(GridTexts(Frm->grdWkLstExs), (QStringList{"Barbell Bench Press", "Incline Dumbbell Press"}));

    QTest::mouseClick(B, Qt::LeftButton);
    EXPECT_TRUE(B->Down());
    EXPECT_FALSE(A->Down());
    EXPECT_EQ(B->FontColor(), Blue);
    EXPECT_FALSE(B->Transparent());
    EXPECT_EQ(A->FontColor(), Black);
    EXPECT_TRUE(A->Transparent());
    // Not sorted; the same exercise twice gives two rows; a move without an
    // exercise gives an empty row without an object.
    EXPECT_EQ(GridTexts(Frm->grdWkLstExs), (QStringList{"Barbell Squat", "Barbell Squat", ""}));
    EXPECT_EQ(Frm->grdWkLstExs->ObjectAs<TExercise>(0, 0), Dm->FindExercise(6));
    EXPECT_EQ(Frm->grdWkLstExs->ObjectAs<TExercise>(0, 2), nullptr);

    QTest::mouseClick(C, Qt::LeftButton);   // a day without moves
    EXPECT_EQ(Frm->grdWkLstExs->RowCount(), 0);
    PressEnter(Frm->grdWkLstExs);
    EXPECT_EQ(Frm->FCurMode, 10);
}

TEST_F(WorkoutsTest, PressedDayBeyondTheWorkoutsDaysGivesAnEmptyGrid)
{
    Start();
    BrowseTo(401);   // four-day split holding two days
    ASSERT_EQ(ShownDays(*Frm), QStringLiteral("ABCD"));
    QTest::mouseClick(Frm->btnWkLstDay2, Qt::LeftButton);
    EXPECT_EQ(GridTexts(Frm->grdWkLstExs), QStringList{"Barbell Curl"});
    QTest::mouseClick(Frm->btnWkLstDay4, Qt::LeftButton);
    EXPECT_EQ(Frm->grdWkLstExs->RowCount(), 0);
    EXPECT_EQ(Frm->btnWkLstDay4->FontColor(), Blue);
}

TEST_F(WorkoutsTest, EnterOrClickOpensTheExerciseAndBackReturnsToDayA)
{
    Start();
    BrowseTo(301);
    QTest::mouseClick(Frm->btnWkLstDay2, Qt::LeftButton);

    Frm->grdWkLstExs->SetRow(2);   // the move without an exercise opens nothing
    PressEnter(Frm->grdWkLstExs);
    EXPECT_EQ(Frm->FCurMode, 10);
    ClickCell(Frm->grdWkLstExs, 0, 2);
    EXPECT_EQ(Frm->FCurMode, 10);

    Frm->grdWkLstExs->SetRow(1);
    PressEnter(Frm->grdWkLstExs);
    EXPECT_EQ(Frm->FCurMode, 7);
    EXPECT_EQ(Frm->FCurExId, 6);
    EXPECT_EQ(Frm->lblExName->text(), QStringLiteral("Barbell Squat"));

    Frm->GoBack();
    ASSERT_EQ(Frm->FCurMode, 10);
    EXPECT_TRUE(Frm->btnWkLstDay1->Down());
    EXPECT_EQ(Frm->btnWkLstDay1->FontColor(), Blue);

    BrowseTo(201);
    ClickCell(Frm->grdWkLstExs, 0, 1);   // a single click opens the row
    EXPECT_EQ(Frm->FCurMode, 7);
    EXPECT_EQ(Frm->FCurExId, 17);
}
