// The pages over the shipped catalogue (built beside the program by the
// catalogue target): every body-map cell names a muscle, every muscle's list
// has rows, and its first and last exercise show their page with both
// pictures and at least one target muscle.
// With RV_SHOT_DIR set, the pages are also saved there as PNG pictures.
#include "rvTestWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

class ShippedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString Dir = QStringLiteral(RV_RUNTIME_DIR);
        if (!QFile::exists(Dir + QStringLiteral("/dic.dat")))
            GTEST_SKIP() << "shipped catalogue not built";
        RvSetProgramFolder(Dir);
        ASSERT_TRUE(RvStartMainWindow(Dm, Frm, 10000));
    }
    void TearDown() override
    {
        Frm.reset();
        Dm.reset();
        RvSetProgramFolder({});
    }
    void Shot(const QString &Name)
    {
        const QString Dir = qEnvironmentVariable("RV_SHOT_DIR");
        if (Dir.isEmpty())
            return;
        QDir().mkpath(Dir);
        QApplication::processEvents();
        Frm->grab().save(Dir + QLatin1Char('/') + Name + QStringLiteral(".png"));
    }

    std::unique_ptr<TDmMain> Dm;
    std::unique_ptr<TFrmMain> Frm;
};

} // namespace

TEST_F(ShippedTest, EveryMuscleOfTheMapListsExercisesThatShowTheirPage)
{
    Frm->SetMode(4, true);
    Shot(QStringLiteral("bodymap"));
    TRvStringGrid *G = Frm->grdBdyMap;
    int Opened = 0;
    for (int Col = 0; Col < 2; ++Col)
        for (int Row = 0; Row < 11; ++Row) {
            if (Col == 0 && Row == 10)
                continue;
            ASSERT_NE(G->ObjectAs<TMuscle>(Col, Row), nullptr) << Col << ',' << Row;
            EXPECT_FALSE(G->Cells(Col, Row).isEmpty());
            G->SetCol(Col);
            G->SetRow(Row);
            Frm->OpenBdyMapMuscle();
            ASSERT_EQ(Frm->FCurMode, 5);
            EXPECT_GT(Frm->grdExFltrHdrs->RowCount(), 0) << G->Cells(Col, Row).toStdString();
            if (Col == 0 && Row == 2) {
                Frm->ExFltrMsNameClick(nullptr);
                Frm->ExFltrEqClick(nullptr);
                Shot(QStringLiteral("browse"));
                Frm->ExFltrMsNameClick(nullptr);
                Frm->ExFltrEqClick(nullptr);
            }
            for (int R : {0, Frm->grdExFltrHdrs->RowCount() - 1}) {
                Frm->grdExFltrHdrs->SetRow(R);
                Frm->OpenExLstExercise();
                ASSERT_EQ(Frm->FCurMode, 7);
                EXPECT_NE(Frm->lblExName->text(), QStringLiteral("Not found"));
                EXPECT_TRUE(Frm->pnlExPics->isVisible()) << Frm->lblExName->text().toStdString();
                EXPECT_FALSE(Frm->imgExPic1->pixmap().isNull()) << Frm->lblExName->text().toStdString();
                EXPECT_FALSE(Frm->imgExPic2->pixmap().isNull()) << Frm->lblExName->text().toStdString();
                EXPECT_FALSE(Frm->lblExMssTarget->text().trimmed().isEmpty()) << Frm->lblExName->text().toStdString();
                if (Opened++ == 0)
                    Shot(QStringLiteral("details"));
                Frm->GoBack();
            }
            Frm->GoBack();
        }
    Frm->SetMode(6, true);
    Shot(QStringLiteral("search"));
    EXPECT_GT(Opened, 0);

    // The exercise with the most target muscles: the row wraps.
    const TExercise *Most = nullptr;
    const auto Targets = [](const TExercise *E) {
        return std::count_if(E->MuscleLinks.begin(), E->MuscleLinks.end(), [](const TExMs *L) { return L->Role == 0; });
    };
    for (const TExercise *E : Dm->Exercises)
        if (!Most || Targets(E) > Targets(Most))
            Most = E;
    ASSERT_NE(Most, nullptr);
    Frm->FCurExId = Most->Id;
    Frm->SetMode(7, true);
    Shot(QStringLiteral("details-targets"));
}

// The grey row of target muscles is as many 17-pixel lines high as its shown
// names need; the collapsed labels after the last name take no room, also
// when the names fill the first line to its end.
TEST_F(ShippedTest, TargetRowHasNoEmptyLine)
{
    const char *const Names[] = {"Dumbbell Fly", "Pec Deck Fly", "Cable Crossover",
                                 "Rope Triceps Pushdown", "Towel Pull-Up", "Cossack Squat"};
    for (int Width = 500; Width <= 760; Width += 10) {
        Frm->resize(Width, 446);
        for (const char *Name : Names) {
            SCOPED_TRACE(std::string(Name) + " at " + std::to_string(Width));
            const TExercise *Ex = nullptr;
            for (const TExercise *E : Dm->Exercises)
                if (E->Name == QLatin1String(Name))
                    Ex = E;
            ASSERT_NE(Ex, nullptr);
            Frm->FCurExId = Ex->Id;
            Frm->SetMode(1, false);
            Frm->SetMode(7, false);
            // The row's height follows its width: the layout settles in two passes.
            QApplication::processEvents();
            QApplication::processEvents();
            int Lines = 0;
            for (QLabel *L : Frm->FMsLabels)
                if (L->text() != QLatin1String(" "))
                    Lines = std::max(Lines, L->y() / 17 + 1);
            ASSERT_GE(Lines, 1);
            EXPECT_EQ(Frm->pnlExMss->height(), 17 * Lines);
            // Names that fit side by side take one line.
            int Room = 0;
            for (QLabel *L : Frm->FMsLabels)
                if (L->text() != QLatin1String(" "))
                    Room += L->sizeHint().width();
            if (Room <= Frm->pnlExMss->width())
                EXPECT_EQ(Frm->pnlExMss->height(), 17);
        }
    }
}

namespace {
// What is wrong with a page as laid out: named controls that stick out of
// their parent, overlap a named sibling, or show a text cut short.
QStringList LayoutFaults(QWidget *Root)
{
    QStringList Faults;
    const auto Shown = [](const QWidget *W) {
        // Collapsed labels (one pixel wide, a blank) take no room by design.
        return W->isVisible() && !W->objectName().isEmpty() && !W->objectName().startsWith(QLatin1String("qt_")) &&
               W->maximumWidth() > 1;
    };
    for (QWidget *W : Root->findChildren<QWidget *>()) {
        QWidget *P = W->parentWidget();
        if (!Shown(W) || !P)
            continue;
        const QString Name = W->objectName();
        if (!P->rect().contains(W->geometry()))
            Faults << Name + QStringLiteral(" sticks out of ") + P->objectName();
        if (auto *L = qobject_cast<QLabel *>(W); L && !L->text().isEmpty() && L->width() < L->sizeHint().width())
            Faults << Name + QStringLiteral(" is cut: ") + L->text();
        for (QWidget *S : P->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (S != W && Shown(S) && Name < S->objectName() && S->geometry().intersects(W->geometry()))
                Faults << Name + QStringLiteral(" overlaps ") + S->objectName();
    }
    return Faults;
}
} // namespace

// The window does not go below its minimum size, and there every page is
// whole: nothing sticks out, overlaps or is cut, and the body map's names
// keep within their column.
TEST_F(ShippedTest, AtTheMinimumSizeEveryPageIsWhole)
{
    Frm->resize(200, 150);
    QApplication::processEvents();
    ASSERT_EQ(Frm->size(), QSize(510, 441));
    Dm->FavExercises.Add(Dm->Exercises[0]->Id);
    Dm->FavWorkouts.Add(Dm->Workouts[0]->Id);
    Frm->FCurExId = Dm->Exercises[0]->Id;
    Frm->FCurMuscle = Dm->FindMuscle(TFrmMain::BackMuscleIds[2]);
    for (int Mode : {1, 4, 5, 6, 7, 3, 10, 9}) {
        SCOPED_TRACE(Mode);
        Frm->SetMode(Mode, true);
        QApplication::processEvents();
        EXPECT_EQ(Frm->size(), QSize(510, 441));
        EXPECT_EQ(LayoutFaults(Frm.get()), QStringList());
    }

    Frm->SetMode(4, true);
    QApplication::processEvents();
    TRvStringGrid *Map = Frm->grdBdyMap;
    const QFontMetrics Fm(Map->Table()->font());
    for (int Col = 0; Col < 2; ++Col)
        for (int Row = 0; Row < Map->RowCount(); ++Row)
            EXPECT_LE(Fm.horizontalAdvance(Map->Cells(Col, Row)) + 6, Map->CellRect(Col, Row).width())
                << Map->Cells(Col, Row).toStdString();

    // Every exercise's and workout's name fits its header.
    for (const TExercise *E : Dm->Exercises) {
        Frm->FCurExId = E->Id;
        Frm->SetMode(1, false);
        Frm->SetMode(7, false);
        QApplication::processEvents();
        EXPECT_GE(Frm->lblExName->width(), Frm->lblExName->sizeHint().width()) << E->Name.toStdString();
    }
    Dm->FavWorkouts.Clear();
    for (const TWorkout *W : Dm->Workouts)
        Dm->FavWorkouts.Add(W->Id);
    Frm->SetMode(9, true);
    for (int Row = 0; Row < Frm->grdWkFavsList->RowCount(); ++Row) {
        Frm->grdWkFavsList->SetRow(Row);
        QApplication::processEvents();
        EXPECT_GE(Frm->lblWkLstName->width(), Frm->lblWkLstName->sizeHint().width())
            << Frm->lblWkLstName->text().toStdString();
    }
}
