// Navigation modes, the Back history and page messages.
#include "rvShellFixture.h"

#include <QTest>

namespace {
QList<int> History(const TFrmMain &F)
{
    QList<int> L;
    for (const TRvMode *M : F.FHistory)
        L << M->Num;
    return L;
}
} // namespace

TEST_F(ShellTest, ModeTableHasItsThirteenModes)
{
    Start();
    const struct { int Num; const char *Title; QWidget *TFrmMain::*Page; } Rows[] = {
        {1, "Welcome", &TFrmMain::pgWelcome},  {3, "Favorites", &TFrmMain::pgExFav},
        {4, "Body Map", &TFrmMain::pgMsMap},   {5, "Browse", &TFrmMain::pgExLst},
        {6, "Search", &TFrmMain::pgExLst},     {7, "Exercise Details", &TFrmMain::pgEx},
        {9, "Favorites", &TFrmMain::pgWkLst},  {10, "Browse", &TFrmMain::pgWkLst},
        {11, "Repvane Online", &TFrmMain::pgRvCom},
    };
    // The exercise list and details pages, and the workout and favourite
    // pages, are built on their first entry; any mode of a group builds the
    // whole group.
    EXPECT_FALSE(Frm->BrowseControlsCreated());
    EXPECT_FALSE(Frm->WorkoutControlsCreated());
    for (int Num : {3, 4, 5, 6, 7, 9, 10})
        EXPECT_EQ(Frm->FModes[Num]->Panel, nullptr);
    EXPECT_TRUE(Frm->imgFav->pixmap().isNull());   // parked pictures wait for their pages
    Frm->SetMode(10, true);
    EXPECT_TRUE(Frm->WorkoutControlsCreated());
    EXPECT_FALSE(Frm->BrowseControlsCreated());
    EXPECT_EQ(Frm->pnlWkLstPage->parentWidget(), Frm->FHost);
    EXPECT_EQ(Frm->pnlExFavPage->parentWidget(), Frm->pgExFav);
    EXPECT_FALSE(Frm->imgFav->pixmap().isNull());
    Frm->SetMode(6, true);
    EXPECT_TRUE(Frm->BrowseControlsCreated());
    EXPECT_EQ(Frm->pnlExLstPage->parentWidget(), Frm->FHost);
    EXPECT_EQ(Frm->pnlExPage->parentWidget(), Frm->pgEx);
    // Built while hidden, the filters start as on a fresh window.
    EXPECT_EQ(Frm->cmbExFltr_IsoType->currentIndex(), 0);
    EXPECT_EQ(Frm->cmbExFltr_Dif->currentData().toInt(), 3);
    Frm->SetMode(4, true);
    EXPECT_TRUE(Frm->BodyMapControlsCreated());
    EXPECT_EQ(Frm->pnlMsMapPage->parentWidget(), Frm->FHost);
    Frm->GoBack();
    Frm->GoBack();
    Frm->GoBack();
    for (const auto &R : Rows) {
        ASSERT_NE(Frm->FModes[R.Num], nullptr);
        EXPECT_EQ(Frm->FModes[R.Num]->Num, R.Num);
        EXPECT_EQ(Frm->FModes[R.Num]->Title, QLatin1String(R.Title));
        EXPECT_EQ(Frm->FModes[R.Num]->Page, Frm.get()->*R.Page);
        EXPECT_NE(Frm->FModes[R.Num]->Panel, nullptr);
    }
    for (int Num : {0, 2, 8, 12})
        EXPECT_EQ(Frm->FModes[Num]->Panel, nullptr);
    EXPECT_EQ(Frm->FModes[11]->Title, QString::fromUtf8(OnlineServiceName));
    EXPECT_EQ(Frm->FModes[12]->Title, QStringLiteral("Log Results"));
}

TEST_F(ShellTest, SetModeMovesPanelsAndRecordsHistory)
{
    Start();
    Frm->SetMode(4, true);
    EXPECT_EQ(Frm->FCurMode, 4);
    EXPECT_EQ(Frm->pnlMsMapPage->parentWidget(), Frm->FHost);
    EXPECT_TRUE(Frm->pnlMsMapPage->isVisible());
    EXPECT_EQ(Frm->pnlWelcomePage->parentWidget(), Frm->pgWelcome);
    EXPECT_EQ(History(*Frm), QList<int>{1});
    EXPECT_TRUE(Frm->btnBack->isEnabled());

    // The same mode again changes nothing and records nothing.
    Frm->SetMode(4, true);
    EXPECT_EQ(History(*Frm), QList<int>{1});

    Frm->SetMode(6, true);
    EXPECT_EQ(Frm->pnlExLstPage->parentWidget(), Frm->FHost);
    EXPECT_EQ(Frm->pnlMsMapPage->parentWidget(), Frm->pgMsMap);
    EXPECT_EQ((History(*Frm)), (QList<int>{1, 4}));
    // The panel fills the client area below the toolbar.
    EXPECT_EQ(Frm->pnlExLstPage->width(), Frm->width());
    EXPECT_EQ(Frm->pnlExLstPage->mapTo(Frm.get(), QPoint(0, 0)).y(), Frm->tbrMain->height());

    // Without recording, the history stays.
    Frm->SetMode(11, false);
    EXPECT_EQ((History(*Frm)), (QList<int>{1, 4}));
    EXPECT_EQ(Frm->pnlRvCom->parentWidget(), Frm->FHost);

    // Back walks the history in reverse and ends with Back disabled.
    QTest::mouseClick(Frm->btnBack, Qt::LeftButton);
    EXPECT_EQ(Frm->FCurMode, 4);
    EXPECT_EQ(History(*Frm), QList<int>{1});
    Frm->GoBack();
    EXPECT_EQ(Frm->FCurMode, 1);
    EXPECT_TRUE(Frm->FHistory.isEmpty());
    EXPECT_FALSE(Frm->btnBack->isEnabled());
    EXPECT_TRUE(Frm->grdMainMenu->hasFocus());
    Frm->GoBack();   // nothing left
    EXPECT_EQ(Frm->FCurMode, 1);
    EXPECT_EQ(Frm->windowTitle(), QStringLiteral("Repvane Lite"));
}

TEST_F(ShellTest, EmptyFavouritesShowTheMessageThenGoBack)
{
    Start();
    Frm->move(140, 90);
    Frm->SetMode(3, true);
    ASSERT_EQ(Dialogs.size(), 1);
    const TMsgDlgRequest &D = Dialogs[0];
    EXPECT_TRUE(D.Text.startsWith(QStringLiteral("There are no favorite exercises.")));
    EXPECT_EQ(D.Type, TMsgDlgType::Warning);
    EXPECT_EQ(D.Buttons, TMsgDlgButtons(mbClose));
    EXPECT_TRUE(D.Positioned);
    const QRect Outer = Frm->frameGeometry();
    EXPECT_EQ(D.TopLeft, QPoint(Outer.left() + Outer.width() / 3, Outer.top() + Outer.height() / 3));
    // Back where the user came from, with nothing recorded.
    EXPECT_EQ(Frm->FCurMode, 1);
    EXPECT_TRUE(Frm->FHistory.isEmpty());
    EXPECT_FALSE(Frm->btnBack->isEnabled());
}

TEST_F(ShellTest, EmptyPageReachedThroughBackShowsTheMessageAndStays)
{
    Start();
    // The favourites page with one favourite, then away, then the list emptied.
    Dm->FavExercises.Add(Dm->Exercises[0]->Id);
    Frm->SetMode(3, true);
    ASSERT_TRUE(Dialogs.isEmpty());
    Frm->SetMode(4, true);
    Dm->FavExercises.Clear();
    Frm->GoBack();
    ASSERT_EQ(Dialogs.size(), 1);
    EXPECT_EQ(Frm->FCurMode, 3);
    EXPECT_EQ(Frm->pnlExFavPage->parentWidget(), Frm->FHost);
    EXPECT_EQ((History(*Frm)), QList<int>{1});
    EXPECT_TRUE(Frm->btnBack->isEnabled());
}
