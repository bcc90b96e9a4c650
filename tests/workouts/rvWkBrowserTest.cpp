// The workout browser: the cascade of split, equipment and difficulty, the
// workout list and the header of the shown workout.
#include "rvWkFixture.h"

#include <QTest>

namespace {
const QString Any = QStringLiteral("Any Equipment");
const QString Free = QStringLiteral("Free Weights");
const QString Pulleys = QStringLiteral("FW, Pulleys");
const QString Beg = QStringLiteral("Beginner");
const QString UpInt = QStringLiteral("Up to Intermediate");
const QString UpAdv = QStringLiteral("Up to Advanced");
const QString UpExp = QStringLiteral("Up to Expert");
} // namespace

// The lists feed one another from the top: the split decides the equipment categories, the
// category the levels, the level the workouts, and the first workout is shown. On entry each list
// stands at position 0, which leads here to workout 101.
TEST_F(WorkoutsTest, EnteringListsSplitsInAscendingOrderAndRunsTheCascade)
{
    Start();
    Frm->SetMode(10, true);
    EXPECT_EQ(Items(Frm->cmbWkLstFltr_Split),
              (QStringList{"Whole-body", "Two-day split", "Three-day split", "Four-day split"}));
    EXPECT_EQ(Frm->cmbWkLstFltr_Split->currentIndex(), 0);
    // The categories depend on the split: Whole-body has no Free Weights here, though the two-day
    // split does.
    EXPECT_EQ(Items(Frm->cmbWkLstFltr_Eq), (QStringList{Any, Pulleys}));
    EXPECT_EQ(Items(Frm->cmbWkLstFltr_Dif), (QStringList{Beg, UpAdv}));
    EXPECT_EQ(WorkoutNames(), QStringList{"Whole Body Basics"});
    EXPECT_EQ(Frm->lsbWkLstFltr_Wk->currentRow(), 0);
    EXPECT_EQ(Frm->FCurWkId, 101);
    EXPECT_EQ(Frm->lblWkLstName->text(), QStringLiteral("Whole Body Basics"));
    EXPECT_TRUE(Frm->btnWkFav->isEnabled());
    EXPECT_TRUE(Dialogs.isEmpty());
}

// Each step changes one list as the user would; the lists below it are
// rebuilt and re-selected by position, not by value.
TEST_F(WorkoutsTest, CascadeReselectsByPosition)
{
    struct TStep {
        const char *What;
        QComboBox *TFrmMain::*Box;
        int Index;
        QStringList Eq;
        int EqIndex;
        QStringList Dif;
        int DifIndex;
        QStringList Workouts;
        int Shown;
    };
    // The steps run on one form and each starts from the selection left by the one before, so
    // their order matters. A position that the rebuilt list still has is kept, otherwise it
    // becomes 0. In the second step equipment position 1 turns from FW, Pulleys into Free Weights;
    // in the fifth, position 2 does not exist in {Any, Free} and falls back to 0.
    const TStep Steps[] = {
        {"equipment FW, Pulleys", &TFrmMain::cmbWkLstFltr_Eq, 1, {Any, Pulleys}, 1, {UpInt}, 0,
         {"Cable Circuit", "Cable Circuit"}, 103},
        {"two-day split keeps position 1", &TFrmMain::cmbWkLstFltr_Split, 1, {Any, Free, Pulleys}, 1,
         {Beg, UpExp}, 0, {"push Pull FW"}, 202},
        {"level up to expert", &TFrmMain::cmbWkLstFltr_Dif, 1, {Any, Free, Pulleys}, 1, {Beg, UpExp}, 1,
         {"Push Pull FW Pro"}, 203},
        {"equipment position 2 keeps level position 1", &TFrmMain::cmbWkLstFltr_Eq, 2, {Any, Free, Pulleys}, 2,
         {UpAdv, UpExp}, 1, {"Pulley Split Max"}, 205},
        {"four-day split has two categories: back to 0", &TFrmMain::cmbWkLstFltr_Split, 3, {Any, Free}, 0,
         {UpExp}, 0, {"Four Day Any"}, 401},
        {"four-day free weights", &TFrmMain::cmbWkLstFltr_Eq, 1, {Any, Free}, 1, {UpInt}, 0,
         {"Four Day Free"}, 402},
        {"whole-body: position 1 is now FW, Pulleys", &TFrmMain::cmbWkLstFltr_Split, 0, {Any, Pulleys}, 1,
         {UpInt}, 0, {"Cable Circuit", "Cable Circuit"}, 103},
        {"three-day split has one category", &TFrmMain::cmbWkLstFltr_Split, 2, {Free}, 0, {UpAdv}, 0,
         {"PPL Free"}, 301},
    };
    Start();
    Frm->SetMode(10, true);
    for (const TStep &S : Steps) {
        // Qt signals a change only when the index really differs, so each step has to pick a
        // position other than the current one, or nothing would be rebuilt.
        SCOPED_TRACE(S.What);
        (Frm.get()->*S.Box)->setCurrentIndex(S.Index);
        EXPECT_EQ(Items(Frm->cmbWkLstFltr_Eq), S.Eq);
        EXPECT_EQ(Frm->cmbWkLstFltr_Eq->currentIndex(), S.EqIndex);
        EXPECT_EQ(Items(Frm->cmbWkLstFltr_Dif), S.Dif);
        EXPECT_EQ(Frm->cmbWkLstFltr_Dif->currentIndex(), S.DifIndex);
        EXPECT_EQ(WorkoutNames(), S.Workouts);
        EXPECT_EQ(Frm->lsbWkLstFltr_Wk->currentRow(), 0);
        EXPECT_EQ(Frm->FCurWkId, S.Shown);
    }
}

TEST_F(WorkoutsTest, LevelsMatchExactly)
{
    // These are the data values stored with the list items, not positions: split 1 is Whole-body,
    // equipment 0, 1 and 2 are Any Equipment, Free Weights and FW, Pulleys, and level 3 is Up to
    // Advanced.
    struct TCase {
        int Split, Eq, Level;
        QStringList Workouts;
    };
    const TCase Cases[] = {
        {1, 0, 1, {"Whole Body Basics"}},
        {1, 0, 3, {"Whole Body Plus"}},   // not the level-1 workout
        {2, 1, 1, {"push Pull FW"}},
        {2, 1, 4, {"Push Pull FW Pro"}},  // not the level-1 workout
        {2, 2, 3, {"Pulley Split"}},
        {2, 2, 4, {"Pulley Split Max"}},  // not the level-3 workout
    };
    Start();
    Frm->SetMode(10, true);
    for (const TCase &C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Split << "/" << C.Eq << "/" << C.Level);
        // The split must be set first, then the equipment, then the level: each change rebuilds
        // the lists below it, and findData has to search the rebuilt list.
        Frm->cmbWkLstFltr_Split->setCurrentIndex(Frm->cmbWkLstFltr_Split->findData(C.Split));
        Frm->cmbWkLstFltr_Eq->setCurrentIndex(Frm->cmbWkLstFltr_Eq->findData(C.Eq));
        const int I = Frm->cmbWkLstFltr_Dif->findData(C.Level);
        // findData returns -1 for a level that is not offered, and setCurrentIndex(-1) would clear
        // the selection instead of choosing one.
        ASSERT_GE(I, 0);
        Frm->cmbWkLstFltr_Dif->setCurrentIndex(I);
        EXPECT_EQ(WorkoutNames(), C.Workouts);
    }
}

TEST_F(WorkoutsTest, HeaderShowsEquipmentWithCommaAndDifficulty)
{
    Start();
    BrowseTo(301);
    EXPECT_EQ(Frm->lblWkLstName->text(), QStringLiteral("PPL Free"));
    // The comma belongs to this label's text, since the difficulty follows in a label of its own.
    EXPECT_EQ(Frm->lblWkLstHdr_Eq->text(), QStringLiteral("Free Weights,"));
    EXPECT_EQ(Frm->lblWkLstHdr_Dif->text(), UpAdv);
    // The two labels read as one line, 5 pixels apart.
    EXPECT_EQ(Frm->lblWkLstHdr_Dif->geometry().top(), Frm->lblWkLstHdr_Eq->geometry().top());
    BrowseTo(101);
    EXPECT_EQ(Frm->lblWkLstHdr_Eq->text(), QStringLiteral("Any Equipment,"));
    EXPECT_EQ(Frm->lblWkLstHdr_Dif->text(), Beg);
}

TEST_F(WorkoutsTest, EqualNamesEachShowTheirOwnWorkout)
{
    Start();
    BrowseTo(103);
    ASSERT_EQ(WorkoutNames(), (QStringList{"Cable Circuit", "Cable Circuit"}));
    QListWidget *List = Frm->lsbWkLstFltr_Wk;
    const QRect Second = List->visualItemRect(List->item(1));
    // visualItemRect gives viewport coordinates, so the click goes to the viewport. The names are
    // the same, so only the row can tell 103 from 104.
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, Second.center());
    EXPECT_EQ(Frm->FCurWkId, 104);
    EXPECT_EQ(GridTexts(Frm->grdWkLstExs), QStringList{"Triceps Pushdown"});
    QTest::keyClick(List, Qt::Key_Up);
    EXPECT_EQ(Frm->FCurWkId, 103);
    EXPECT_EQ(GridTexts(Frm->grdWkLstExs), QStringList{"Cable Crossover"});
}

TEST_F(WorkoutsTest, BackFromAnExerciseRestartsAtTheFirstSplit)
{
    Start();
    Frm->SetMode(10, true);
    Frm->cmbWkLstFltr_Split->setCurrentIndex(1);   // two-day split
    Frm->cmbWkLstFltr_Eq->setCurrentIndex(1);      // free weights
    Frm->cmbWkLstFltr_Dif->setCurrentIndex(1);     // up to expert
    ASSERT_EQ(Frm->FCurWkId, 203);
    // Leaving from day 2 makes the return to day 1 at the end a visible reset.
    Frm->btnWkLstDay2->click();
    Frm->grdWkLstExs->SetRow(0);
    Frm->OpenWkLstExercise();
    ASSERT_EQ(Frm->FCurMode, 7);
    Frm->GoBack();
    EXPECT_EQ(Frm->FCurMode, 10);
    EXPECT_EQ(Frm->cmbWkLstFltr_Split->currentIndex(), 0);
    // Whole-body offers two categories: position 1 is kept, now FW, Pulleys.
    EXPECT_EQ(Frm->cmbWkLstFltr_Eq->currentText(), Pulleys);
    // Level position 1 does not exist under Whole-body with FW, Pulleys, which offers only Up to
    // Intermediate, so the level falls back to 0 and the first workout, 103, is shown.
    EXPECT_EQ(Frm->cmbWkLstFltr_Dif->currentIndex(), 0);
    EXPECT_EQ(Frm->FCurWkId, 103);
    EXPECT_TRUE(Frm->btnWkLstDay1->Down());
}

TEST_F(WorkoutsTest, CatalogueWithoutWorkoutsShowsAnEmptyPage)
{
    TRvTestCatalog C = Catalogue();
    C.Workouts.clear();
    WriteCatalogue(C);
    Start();
    Frm->SetMode(10, true);
    EXPECT_EQ(Frm->FCurMode, 10);
    EXPECT_EQ(Frm->cmbWkLstFltr_Split->count(), 0);
    EXPECT_EQ(Frm->lsbWkLstFltr_Wk->count(), 0);
    // An id of 0 stands for no current workout, and the favourite button below must not add it to
    // the list.
    EXPECT_EQ(Frm->FCurWkId, 0);
    EXPECT_TRUE(Frm->lblWkLstName->text().isEmpty());
    // isVisibleTo asks whether the button would show if the panel did, so a hidden panel cannot
    // make this check pass by itself.
    for (TRvSpeedButton *B : Frm->FDayButtons)
        EXPECT_FALSE(B->isVisibleTo(Frm->pnlWkLslHdrDays));
    EXPECT_EQ(Frm->grdWkLstExs->RowCount(), 0);
    Frm->btnWkFav->click();   // nothing to add
    EXPECT_EQ(Dm->FavWorkouts.Count(), 0);
}
