// The Delete key on the favourites pages: the remove button's question, and
// nothing elsewhere.
#include "rvWkFixture.h"

#include <QTest>

// Delete asks the same question as the remove button, and the list changes on Yes but not on No.
// The key works both from the grid's inner table and from the form itself.
TEST_F(WorkoutsTest, DeleteKeyRemovesTheCurrentFavouriteExerciseAfterTheQuestion)
{
    WriteFavourites({10, 6}, {});   // Barbell Curl, Barbell Squat
    Start();
    Frm->SetMode(3, true);
    ASSERT_EQ(Frm->focusWidget(), static_cast<QWidget *>(Frm->grdExFavsList->Table()));
    Frm->grdExFavsList->SetRow(1);

    Answer = [](const TMsgDlgRequest &) { return int(mrNo); };
    QTest::keyClick(Frm->grdExFavsList->Table(), Qt::Key_Delete);
    ASSERT_EQ(Dialogs.size(), 1);
    EXPECT_EQ(Dialogs[0].Text, QStringLiteral("Do you want to remove\r\n\"Barbell Squat\"\r\nexercise from favorites?"));
    EXPECT_EQ(Dialogs[0].Type, TMsgDlgType::Confirmation);
    EXPECT_EQ(Dialogs[0].Buttons, TMsgDlgButtons(mbYes | mbNo));
    EXPECT_EQ(Dm->FavExercises.Values(), (QList<int>{10, 6}));

    Answer = [](const TMsgDlgRequest &) { return int(mrYes); };
    QTest::keyClick(Frm->grdExFavsList->Table(), Qt::Key_Delete);
    EXPECT_EQ(Dm->FavExercises.Values(), QList<int>{10});
    // The earlier Yes still answers here, so the last favourite goes. With No, Yes and Yes, three
    // questions have been asked by now.
    QTest::keyClick(Frm.get(), Qt::Key_Delete);   // anywhere on the page
    EXPECT_TRUE(Dm->FavExercises.Values().isEmpty());
    EXPECT_EQ(Dialogs.size(), 3);
    EXPECT_EQ(Frm->FCurMode, 3);

    QTest::keyClick(Frm.get(), Qt::Key_Delete);   // an empty list: the button is off, nothing asked
    EXPECT_EQ(Dialogs.size(), 3);
    EXPECT_EQ(Frm->btnExFavsRemove->toolTip(), QStringLiteral("Remove from favorites (Del)"));
}

TEST_F(WorkoutsTest, DeleteKeyRemovesTheCurrentFavouriteWorkoutOnlyOnItsPage)
{
    // Both lists have entries, so a Delete that acted on the wrong page would have something to
    // ask about and remove.
    WriteFavourites({6}, {401, 202});
    Start();
    // Elsewhere Delete asks nothing: the workout browser, the details page, Welcome.
    Frm->SetMode(10, true);
    QTest::keyClick(Frm.get(), Qt::Key_Delete);
    // Exercise 6 is a favourite, so the details page shows one that could be removed, yet Delete
    // there must leave it alone.
    Frm->FCurExId = 6;
    Frm->SetMode(7, true);
    QTest::keyClick(Frm.get(), Qt::Key_Delete);
    Frm->SetMode(1, true);
    QTest::keyClick(Frm.get(), Qt::Key_Delete);
    EXPECT_TRUE(Dialogs.isEmpty());
    EXPECT_EQ(Dm->FavExercises.Values(), QList<int>{6});

    Frm->SetMode(9, true);
    // Workout 401 is first in the written list and current on entry, so the key must ask about it
    // and leave {202}.
    ASSERT_EQ(Frm->FCurWkId, 401);
    Answer = [](const TMsgDlgRequest &) { return int(mrYes); };
    QTest::keyClick(Frm->grdWkFavsList->Table(), Qt::Key_Delete);
    ASSERT_EQ(Dialogs.size(), 1);
    // The quoted name is followed by the workout's equipment and difficulty, which the exercise
    // question does not have.
    EXPECT_EQ(Dialogs[0].Text, QStringLiteral("Do you want to remove\r\n\"Four Day Any\r\n(Any Equipment, Up to Expert)\"\r\n"
                                              "workout from favorites?"));
    EXPECT_EQ(Dm->FavWorkouts.Values(), QList<int>{202});
    EXPECT_EQ(Frm->FCurMode, 9);
    EXPECT_EQ(Frm->btnWkFavsRemove->toolTip(), QStringLiteral("Remove from favorites (Del)"));
}
