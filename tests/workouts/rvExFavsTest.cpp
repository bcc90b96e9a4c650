// Favourite exercises: the star on the exercise page and the favourites page.
#include "rvWkFixture.h"

#include <QTest>

namespace {
const QColor White(0xFF, 0xFF, 0xFF);
const QColor PaleYellow(0xFF, 0xFF, 0xCC);

const QString NoFavExercises = QStringLiteral(
    "There are no favorite exercises.\r\n\r\nYou can add exercises to favorites\r\nwhen you browse the exercise database.");

QColor TextColour(const QWidget *W) { return W->palette().color(QPalette::WindowText); }
} // namespace

class ExFavsTest : public WorkoutsTest {
protected:
    // The id goes into FCurExId first, since neither call below takes it as an argument. The first
    // use in a test reaches page 7 through SetMode; later uses, already on that page, refill it
    // directly.
    void ShowExercise(int Id)
    {
        Frm->FCurExId = Id;
        if (Frm->FCurMode == 7)
            Frm->ShowExercise();
        else
            Frm->SetMode(7, true);
    }
    QList<int> Favs() const { return Dm->FavExercises.Values(); }
};

TEST_F(ExFavsTest, StarShowsTheFavouriteState)
{
    Start();
    ShowExercise(6);
    // The two pictures must differ, or the GlyphIs checks below could not tell one star state from
    // the other.
    ASSERT_NE(Frm->imgFav->pixmap().toImage(), Frm->imgFavAdd->pixmap().toImage());
    EXPECT_TRUE(GlyphIs(Frm->btnExFav, Frm->imgFavAdd->pixmap()));
    EXPECT_EQ(Frm->btnExFav->toolTip(), QStringLiteral("Add to favorites"));
    EXPECT_EQ(TextColour(Frm->lblExName), White);

    Frm->btnExFav->click();
    EXPECT_EQ(Favs(), QList<int>{6});
    EXPECT_TRUE(GlyphIs(Frm->btnExFav, Frm->imgFav->pixmap()));
    EXPECT_EQ(Frm->btnExFav->toolTip(), QStringLiteral("Remove from favorites"));
    EXPECT_EQ(TextColour(Frm->lblExName), PaleYellow);

    Frm->btnExFav->click();
    EXPECT_TRUE(Favs().isEmpty());
    EXPECT_TRUE(GlyphIs(Frm->btnExFav, Frm->imgFavAdd->pixmap()));
    EXPECT_EQ(TextColour(Frm->lblExName), White);

    Frm->FCurExId = 0;   // no exercise shown yet: the star changes nothing
    // Calling the handler directly reaches it even if the button is disabled, when click() would
    // do nothing.
    Frm->btnExFavClick(Frm->btnExFav);
    EXPECT_TRUE(Favs().isEmpty());
}

TEST_F(ExFavsTest, AddingSortsByNameIgnoringCase)
{
    Start();
    for (int Id : {3, 6, int(ExBentRow), 10}) {   // Push-Up, Barbell Squat, bent-over Row, Barbell Curl
        ShowExercise(Id);
        Frm->btnExFav->click();
    }
    // The ids were added as 3, 6, ExBentRow, 10 but are kept by name. A case-sensitive comparison
    // would put "bent-over Row" last, since lower-case b comes after capital P; ignoring case, it
    // falls between "Barbell Squat" and "Push-Up".
    EXPECT_EQ(Favs(), (QList<int>{10, 6, ExBentRow, 3}));
    // Two different ids can compare as 0, so a zero result does not mean the same exercise.
    EXPECT_EQ(Frm->CompareExFavs(3, ExPushUpLower), 0);
    EXPECT_LT(Frm->CompareExFavs(6, ExBentRow), 0);
    EXPECT_EQ(Frm->CompareExFavs(3, 4242), 0);   // unknown ids compare as equal

    Frm->SetMode(3, true);
    EXPECT_EQ(GridTexts(Frm->grdExFavsList),
              (QStringList{"Barbell Curl", "Barbell Squat", "bent-over Row", "Push-Up"}));
    EXPECT_TRUE(Frm->btnExFavsRemove->isEnabled());
}

TEST_F(ExFavsTest, DuplicateInTheLoadedFileLeavesOneOccurrenceAfterTheStar)
{
    // The favourites are written before Start so that they are there to be loaded. Loading keeps
    // the order, the repeated 6 and the unknown 4242.
    WriteFavourites({6, 6, 4242}, {});
    Start();
    ASSERT_EQ(Favs(), (QList<int>{6, 6, 4242}));
    ShowExercise(6);
    Frm->btnExFav->click();
    // One click takes out a single occurrence, so {6, 6, 4242} becomes {6, 4242}. Exercise 6 is
    // still a favourite, and the star must go on offering removal.
    EXPECT_EQ(Favs(), (QList<int>{6, 4242}));
    EXPECT_TRUE(GlyphIs(Frm->btnExFav, Frm->imgFav->pixmap()));
    EXPECT_EQ(Frm->btnExFav->toolTip(), QStringLiteral("Remove from favorites"));

    // The unknown id gives an empty row that neither selects nor opens.
    Frm->SetMode(3, true);
    ASSERT_EQ(GridTexts(Frm->grdExFavsList), (QStringList{"Barbell Squat", ""}));
    EXPECT_EQ(Frm->FCurExId, 6);
    Frm->grdExFavsList->SetRow(1);
    EXPECT_EQ(Frm->FCurExId, 6);
    PressEnter(Frm->grdExFavsList);
    EXPECT_EQ(Frm->FCurMode, 3);
}

TEST_F(ExFavsTest, PageSelectsAndOpensTheCurrentRow)
{
    WriteFavourites({10, 6, 3}, {});
    Start();
    Frm->SetMode(3, true);
    EXPECT_EQ(Frm->FCurExId, 10);                 // the current row's exercise
    EXPECT_TRUE(Frm->grdExFavsList->Table()->hasFocus() || Frm->grdExFavsList->hasFocus());
    QTest::keyClick(Frm->grdExFavsList->Table(), Qt::Key_Down);
    EXPECT_EQ(Frm->FCurExId, 6);                  // follows the highlight at once
    PressEnter(Frm->grdExFavsList);
    EXPECT_EQ(Frm->FCurMode, 7);
    EXPECT_EQ(Frm->lblExName->text(), QStringLiteral("Barbell Squat"));
    Frm->GoBack();
    EXPECT_EQ(Frm->FCurMode, 3);
    // The last two arguments are column and row: row 2 of {10, 6, 3} is exercise 3, and the click
    // opens it without Enter.
    ClickCell(Frm->grdExFavsList, 0, 2);
    EXPECT_EQ(Frm->FCurMode, 7);
    EXPECT_EQ(Frm->FCurExId, 3);
}

TEST_F(ExFavsTest, RemovalAsksAboutTheExerciseAndHonoursTheAnswer)
{
    WriteFavourites({10, 6}, {});
    Start();
    Frm->SetMode(3, true);
    Frm->grdExFavsList->SetRow(1);

    // Answer supplies the reply to the question and stays in force until replaced, while Dialogs
    // keeps growing. The replies here are No, Yes and Yes, hence three entries at the end and
    // index 2 for the last.
    Answer = [](const TMsgDlgRequest &) { return int(mrNo); };
    QTest::mouseClick(Frm->btnExFavsRemove, Qt::LeftButton);
    ASSERT_EQ(Dialogs.size(), 1);
    EXPECT_EQ(Dialogs[0].Text, QStringLiteral("Do you want to remove\r\n\"Barbell Squat\"\r\nexercise from favorites?"));
    EXPECT_EQ(Dialogs[0].Type, TMsgDlgType::Confirmation);
    EXPECT_EQ(Dialogs[0].Buttons, TMsgDlgButtons(mbYes | mbNo));
    EXPECT_EQ(Favs(), (QList<int>{10, 6}));

    Answer = [](const TMsgDlgRequest &) { return int(mrYes); };
    QTest::mouseClick(Frm->btnExFavsRemove, Qt::LeftButton);
    EXPECT_EQ(Favs(), QList<int>{10});
    EXPECT_EQ(GridTexts(Frm->grdExFavsList), QStringList{"Barbell Curl"});
    EXPECT_EQ(Frm->FCurExId, 10);   // the row now current

    // The last one gone: the page stays, empty, without a message.
    QTest::mouseClick(Frm->btnExFavsRemove, Qt::LeftButton);
    ASSERT_EQ(Dialogs.size(), 3);
    EXPECT_EQ(Dialogs[2].Text, QStringLiteral("Do you want to remove\r\n\"Barbell Curl\"\r\nexercise from favorites?"));
    EXPECT_EQ(Frm->FCurMode, 3);
    EXPECT_EQ(Frm->grdExFavsList->RowCount(), 0);
    EXPECT_FALSE(Frm->btnExFavsRemove->isEnabled());
    // The removed exercise's id stays in FCurExId, so a non-zero value there does not prove that a
    // row is selected.
    EXPECT_EQ(Frm->FCurExId, 10);
}

TEST_F(ExFavsTest, EmptyListWarnsAndReturnsToThePreviousPage)
{
    Start();
    Frm->SetMode(3, true);
    ASSERT_EQ(Dialogs.size(), 1);
    EXPECT_EQ(Dialogs[0].Text, NoFavExercises);
    EXPECT_EQ(Dialogs[0].Type, TMsgDlgType::Warning);
    EXPECT_EQ(Dialogs[0].Buttons, TMsgDlgButtons(mbClose));
    EXPECT_EQ(Frm->FCurMode, 1);
    // The abandoned visit leaves no history entry, so Back has nowhere to go and is disabled.
    EXPECT_TRUE(Frm->FHistory.isEmpty());
    EXPECT_FALSE(Frm->btnBack->isEnabled());
    EXPECT_FALSE(Frm->btnExFavsRemove->isEnabled());
}

TEST_F(ExFavsTest, RemovingTheFavouriteOnTheDetailsPageThenBackShowsTheMessageAndStays)
{
    WriteFavourites({6}, {});
    Start();
    Frm->SetMode(3, true);
    PressEnter(Frm->grdExFavsList);
    ASSERT_EQ(Frm->FCurMode, 7);
    Frm->btnExFav->click();
    // Going back to an emptied list gives the warning but does not leave the page, unlike SetMode
    // from page 1 in the test above. Back stays enabled, so the user still has a way out.
    Frm->GoBack();
    ASSERT_EQ(Dialogs.size(), 1);
    EXPECT_EQ(Dialogs[0].Text, NoFavExercises);
    EXPECT_EQ(Frm->FCurMode, 3);
    EXPECT_TRUE(Frm->btnBack->isEnabled());
}
