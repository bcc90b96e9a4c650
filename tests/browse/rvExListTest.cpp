// The exercise list page: the search box, the filters, the result order and
// opening a row.
#include "rvBrowseFixture.h"

#include <QHelpEvent>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <algorithm>

namespace {

// A click on a check box's indicator (the box may be wider than its caption).
void ClickBox(QCheckBox *B)
{
    QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(8, B->height() / 2));
}

QStringList Sorted(QStringList L)
{
    std::sort(L.begin(), L.end());
    return L;
}

// Everything the default filters admit (levels up to 3, all four kinds of
// equipment, both types).
const QStringList DefaultAll = {
    "Barbell Bench Press", "Incline Dumbbell Press", "Push-Up", "Cable Crossover", "Chest Press Machine",
    "Close-Grip Bench Press", "Dips", "Pec Deck", "Élan Squat"};

} // namespace

TEST_F(BrowseTest, SearchTextIsNormalisedAndEveryWordMustOccur)
{
    Start();
    const struct {
        const char *Typed;
        QStringList Expected;
    } Cases[] = {
        {"", DefaultAll},
        {"    ", DefaultAll},
        {"*", DefaultAll},
        {"  *  ", DefaultAll},
        {"bench press", {"Barbell Bench Press", "Close-Grip Bench Press"}},
        {"PRESS   Bench", {"Barbell Bench Press", "Close-Grip Bench Press"}},
        {"  bEnCh  ", {"Barbell Bench Press", "Close-Grip Bench Press"}},
        {"bench squat", {}},
        {"ush", {"Push-Up"}},
        {"-grip", {"Close-Grip Bench Press"}},
        {"*bench", {}},
        // Only A-Z are folded: an upper-case accented letter is not its lower-case form.
        {"élan", {}},
        {"Élan", {"Élan Squat"}},
        {"ÉLAN", {"Élan Squat"}},
    };
    for (const auto &C : Cases) {
        Search(QString::fromUtf8(C.Typed));
        EXPECT_EQ(Sorted(ListedNames()), Sorted(C.Expected)) << "typed: \"" << C.Typed << '"';
        for (int R = 0; R < Frm->grdExFltrHdrs->RowCount(); ++R)
            EXPECT_TRUE(RowIsBold(R)) << "typed: \"" << C.Typed << "\" row " << R;
    }
    // The search box keeps its text between visits.
    Frm->GoBack();
    Frm->SetMode(6, true);
    EXPECT_EQ(Frm->edtExFltr_Name->text(), QStringLiteral("ÉLAN"));
    EXPECT_EQ(Frm->pnlExFltr_Name->parentWidget(), Frm->pnlExFltrTop);
    EXPECT_EQ(Frm->pnlExFltr_Ms->parentWidget(), Frm->pgX);
}

TEST_F(BrowseTest, EquipmentTypeAndLevelFilters)
{
    Start();
    Search(QString());
    const struct {
        const char *What;
        std::function<void(TFrmMain *)> Set;
        QStringList Expected;
    } Cases[] = {
        {"no body-weight box", [](TFrmMain *F) { F->cbxExFltr_EqZ->setChecked(false); },
         {"Barbell Bench Press", "Incline Dumbbell Press", "Cable Crossover", "Chest Press Machine",
          "Close-Grip Bench Press", "Pec Deck"}},
        {"pulleys only",
         [](TFrmMain *F) {
             F->cbxExFltr_EqZ->setChecked(false);
             F->cbxExFltr_EqW->setChecked(false);
             F->cbxExFltr_EqM->setChecked(false);
         },
         {"Cable Crossover"}},
        {"only compound", [](TFrmMain *F) { F->cmbExFltr_IsoType->setCurrentIndex(1); },
         {"Barbell Bench Press", "Incline Dumbbell Press", "Push-Up", "Chest Press Machine",
          "Close-Grip Bench Press", "Dips"}},
        {"only isolation", [](TFrmMain *F) { F->cmbExFltr_IsoType->setCurrentIndex(2); },
         {"Cable Crossover", "Pec Deck", "Élan Squat"}},
        {"beginner", [](TFrmMain *F) { F->cmbExFltr_Dif->setCurrentIndex(0); },
         {"Push-Up", "Chest Press Machine", "Pec Deck", "Élan Squat"}},
        {"up to intermediate", [](TFrmMain *F) { F->cmbExFltr_Dif->setCurrentIndex(1); },
         {"Barbell Bench Press", "Incline Dumbbell Press", "Push-Up", "Cable Crossover",
          "Chest Press Machine", "Pec Deck", "Élan Squat"}},
        {"up to expert", [](TFrmMain *F) { F->cmbExFltr_Dif->setCurrentIndex(3); },
         DefaultAll + QStringList{"Pullover", "Expert Snatch"}},
        {"isolation up to expert, free weights",
         [](TFrmMain *F) {
             F->cmbExFltr_Dif->setCurrentIndex(3);
             F->cmbExFltr_IsoType->setCurrentIndex(2);
             F->cbxExFltr_EqZ->setChecked(false);
             F->cbxExFltr_EqM->setChecked(false);
             F->cbxExFltr_EqP->setChecked(false);
         },
         {"Pullover"}},
    };
    for (const auto &C : Cases) {
        C.Set(Frm.get());
        EXPECT_EQ(Sorted(ListedNames()), Sorted(C.Expected)) << C.What;
        // Back to the defaults.
        for (QCheckBox *B : {Frm->cbxExFltr_EqZ, Frm->cbxExFltr_EqM, Frm->cbxExFltr_EqW, Frm->cbxExFltr_EqP})
            B->setChecked(true);
        Frm->cmbExFltr_IsoType->setCurrentIndex(0);
        Frm->cmbExFltr_Dif->setCurrentIndex(2);
        EXPECT_EQ(Sorted(ListedNames()), Sorted(DefaultAll)) << C.What;
    }
    // Equipment and type codes without a filter entry are never listed.
    EXPECT_FALSE(ListedNames().contains("Odd Gear Row"));
    EXPECT_FALSE(ListedNames().contains("Odd Type Curl"));
}

TEST_F(BrowseTest, BrowseModeListsMarkedTargetsBoldFirstThenTheOthers)
{
    Start();
    Frm->EnsureBrowseControls();   // the list page is built on its first entry
    Frm->cmbExFltr_Dif->setCurrentIndex(3);   // every level, so the role-1 link is the only obstacle
    Frm->FCurMuscle = Dm->FindMuscle(17);
    Frm->SetMode(5, true);
    const QStringList Expected = {
        // marked target links naming the chest or a muscle below it, by name
        "Barbell Bench Press", "Cable Crossover", "Chest Press Machine", "Expert Snatch",
        "Incline Dumbbell Press", "Pec Deck", "Push-Up",
        // other target links
        "Close-Grip Bench Press", "Dips"};
    ASSERT_EQ(ListedNames(), Expected);   // Pullover: linked to the chest by another role only
    for (int R = 0; R < Expected.size(); ++R)
        EXPECT_EQ(RowIsBold(R), R < 7) << Expected[R].toStdString();
    EXPECT_EQ(Frm->pnlExFltr_Ms->parentWidget(), Frm->pnlExFltrTop);
    EXPECT_EQ(Frm->pnlExFltr_Name->parentWidget(), Frm->pgX);

    // A sub-muscle collects itself and its own descendants only.
    Frm->GoBack();
    Frm->FCurMuscle = Dm->FindMuscle(101);
    Frm->SetMode(5, true);
    EXPECT_EQ(ListedNames(), (QStringList{"Incline Dumbbell Press", "Pec Deck"}));
    EXPECT_TRUE(RowIsBold(0));
    EXPECT_TRUE(RowIsBold(1));

    // The same page in Search mode lists every match in the first group.
    Search(QStringLiteral("bench"));
    EXPECT_EQ(ListedNames(), (QStringList{"Barbell Bench Press", "Close-Grip Bench Press"}));
    EXPECT_TRUE(RowIsBold(1));
}

TEST_F(BrowseTest, ClearingTheLastEquipmentBoxChecksItAgainAndRebuildsOnce)
{
    Start();
    Search(QString());
    EXPECT_FALSE(Frm->pnlExFltr_Eq2->isVisible());
    QTest::mouseClick(Frm->lblExFltr_Eq, Qt::LeftButton);   // a click on the header's label opens the body
    ASSERT_TRUE(Frm->pnlExFltr_Eq2->isVisible());
    EXPECT_EQ(Frm->arwEq->ArrowDirection(), TRvArrow::Up);
    EXPECT_TRUE(Frm->lblExFltr_EqAll->isVisible());

    QCheckBox *Boxes[] = {Frm->cbxExFltr_EqZ, Frm->cbxExFltr_EqM, Frm->cbxExFltr_EqW};
    for (QCheckBox *B : Boxes) {
        const int Fills = Frm->FExListFills;
        ClickBox(B);
        EXPECT_FALSE(B->isChecked());
        EXPECT_EQ(Frm->FExListFills, Fills + 1);
        EXPECT_FALSE(Frm->lblExFltr_EqAll->isVisible());   // "Any" only while all four are checked
    }
    EXPECT_EQ(ListedNames(), QStringList{"Cable Crossover"});

    // The last checked box cannot be cleared; the list is rebuilt once.
    const int Fills = Frm->FExListFills;
    ClickBox(Frm->cbxExFltr_EqP);
    EXPECT_TRUE(Frm->cbxExFltr_EqP->isChecked());
    EXPECT_EQ(Frm->FExListFills, Fills + 1);
    EXPECT_EQ(ListedNames(), QStringList{"Cable Crossover"});

    // Also when the change does not come with the focus (keyboard elsewhere).
    Frm->grdExFltrHdrs->setFocus();
    Frm->cbxExFltr_EqP->setChecked(false);
    EXPECT_TRUE(Frm->cbxExFltr_EqP->isChecked());

    for (QCheckBox *B : Boxes)
        ClickBox(B);
    EXPECT_TRUE(Frm->lblExFltr_EqAll->isVisible());
    EXPECT_EQ(Sorted(ListedNames()), Sorted(DefaultAll));

    QTest::mouseClick(Frm->arwEq, Qt::LeftButton);   // the arrow closes it again
    EXPECT_FALSE(Frm->pnlExFltr_Eq2->isVisible());
    EXPECT_EQ(Frm->arwEq->ArrowDirection(), TRvArrow::Down);
}

TEST_F(BrowseTest, EnterOrAClickOnARowOpensItsExerciseAndBackRebuildsTheList)
{
    Start();
    Search(QStringLiteral("press"));
    TRvStringGrid *G = Frm->grdExFltrHdrs;
    ASSERT_EQ(ListedNames(), (QStringList{"Barbell Bench Press", "Chest Press Machine",
                                          "Close-Grip Bench Press", "Incline Dumbbell Press"}));
    G->SetRow(2);
    QTest::keyClick(G->Viewport(), Qt::Key_Return);
    EXPECT_EQ(Frm->FCurMode, 7);
    EXPECT_EQ(Frm->FCurExId, 6);
    EXPECT_EQ(Frm->lblExName->text(), QStringLiteral("Close-Grip Bench Press"));

    Frm->GoBack();
    EXPECT_EQ(Frm->FCurMode, 6);
    EXPECT_EQ(G->Row(), 2);
    EXPECT_EQ(G->RowCount(), 4);

    // One click on a row: the press makes it current, the release opens it.
    QTest::mouseClick(G->Viewport(), Qt::LeftButton, {}, CellCentre(G, 0, 1));
    EXPECT_EQ(Frm->FCurMode, 7);
    EXPECT_EQ(Frm->FCurExId, 5);

    // No rows: Enter and clicks do nothing.
    Frm->GoBack();
    QTest::keyClicks(Frm->edtExFltr_Name, QStringLiteral("zzz"));
    EXPECT_EQ(G->RowCount(), 0);
    QTest::keyClick(G->Viewport(), Qt::Key_Return);
    QTest::mouseClick(G->Viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(Frm->FCurMode, 6);
}

TEST_F(BrowseTest, DropDownHeadersHoverOnlyForTheIdleTimer)
{
    Start();
    Frm->FCurMuscle = Dm->FindMuscle(17);
    Frm->SetMode(5, true);
    const auto Blue = QColor(0, 0, 255);
    const auto Colour = [](QLabel *L) { return L->palette().color(QPalette::WindowText); };

    // A real focus event changes nothing.
    Frm->pnlExFltr_Eq1->OnEnter(Frm->pnlExFltr_Eq1);
    Frm->pnlExFltr_MsName->OnEnter(Frm->pnlExFltr_MsName);
    EXPECT_EQ(Frm->pnlExFltr_Eq1->BevelOuter(), TBevel::None);
    EXPECT_NE(Colour(Frm->lblExFltr_Eq), Blue);
    EXPECT_NE(Colour(Frm->lblExFltr_Ms), Blue);

    Frm->pnlExFltr_Eq1->OnEnter(Frm->timGUI);
    Frm->pnlExFltr_MsName->OnEnter(Frm->timGUI);
    EXPECT_EQ(Frm->pnlExFltr_Eq1->BevelOuter(), TBevel::Raised);
    EXPECT_EQ(Frm->pnlExFltr_MsName->BevelOuter(), TBevel::Raised);
    EXPECT_EQ(Colour(Frm->lblExFltr_Eq), Blue);
    EXPECT_EQ(Colour(Frm->lblExFltr_EqAll), Blue);
    EXPECT_EQ(Colour(Frm->lblExFltr_Ms), Blue);

    Frm->pnlExFltr_Eq1->OnExit(Frm->pnlExFltr_Eq1);
    EXPECT_EQ(Frm->pnlExFltr_Eq1->BevelOuter(), TBevel::Raised);
    Frm->pnlExFltr_Eq1->OnExit(Frm->timGUI);
    Frm->pnlExFltr_MsName->OnExit(Frm->timGUI);
    EXPECT_EQ(Frm->pnlExFltr_Eq1->BevelOuter(), TBevel::None);
    EXPECT_EQ(Frm->pnlExFltr_MsName->BevelOuter(), TBevel::None);
    EXPECT_EQ(Colour(Frm->lblExFltr_Eq), QColor(Qt::black));
    EXPECT_EQ(Colour(Frm->lblExFltr_EqAll), QColor(Qt::black));
    EXPECT_EQ(Colour(Frm->lblExFltr_Ms), QColor(Qt::black));

    // The idle timer finds the header under the pointer, also over its label.
    QCursor::setPos(Frm->lblExFltr_Eq->mapToGlobal(Frm->lblExFltr_Eq->rect().center()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Frm->pnlExFltr_Eq1->BevelOuter() == TBevel::Raised; }, 1000));
    QCursor::setPos(Frm->mapToGlobal(QPoint(400, 300)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Frm->pnlExFltr_Eq1->BevelOuter() == TBevel::None; }, 1000));
}

// A name cut by its cell shows in full as a hint; a name that fits shows none.
TEST_F(BrowseTest, CutNamesShowTheirFullTextAsAHint)
{
    const QString Long = QStringLiteral("Single-Arm Half-Kneeling Landmine Press With A Pause At The Top Of Each Rep");
    TRvTestCatalog C = BrowseCatalogue();
    C.Exercise(40, Long).Link(17);
    Start(C);
    Frm->resize(510, 441);
    Search(QString());
    QApplication::processEvents();
    TRvStringGrid *G = Frm->grdExFltrHdrs;
    const QStringList Names = ListedNames();
    const int LongRow = int(Names.indexOf(Long));
    const int ShortRow = int(Names.indexOf(QStringLiteral("Dips")));
    ASSERT_GE(LongRow, 0);
    ASSERT_GE(ShortRow, 0);
    const auto HintAt = [&](int Row) {
        G->Table()->scrollTo(G->Table()->model()->index(Row, 0));
        QApplication::processEvents();
        const QPoint At = CellCentre(G, 0, Row);
        QCursor::setPos(G->Viewport()->mapToGlobal(At));
        QHelpEvent Help(QEvent::ToolTip, At, G->Viewport()->mapToGlobal(At));
        QApplication::sendEvent(G->Viewport(), &Help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(HintAt(ShortRow), QString());
    EXPECT_EQ(HintAt(LongRow), Long);
    // Back on a name that fits, the hint goes away.
    HintAt(ShortRow);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}
