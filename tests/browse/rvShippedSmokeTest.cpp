// The pages over the shipped catalogue (built beside the program by the
// catalogue target): every body-map cell names a muscle, every muscle's list
// has rows, and its first and last exercise show their page with both
// pictures and at least one target muscle.
// With RV_SHOT_DIR set, the pages are also saved there as PNG pictures.
#include "rvTestWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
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
            QApplication::processEvents();
            int Lines = 0;
            for (QLabel *L : Frm->FMsLabels)
                if (L->text() != QLatin1String(" "))
                    Lines = std::max(Lines, L->y() / 17 + 1);
            ASSERT_GE(Lines, 1);
            EXPECT_EQ(Frm->pnlExMss->height(), 17 * Lines);
            if (Width == 520)
                EXPECT_EQ(Frm->pnlExMss->height(), 17);   // one line at the window's first size
        }
    }
}
