// The program as assistive technology reads it: every page of the real
// window over the shipped catalogue is walked over the accessibility bus by
// a separate client (rv_atspi_walk), which sends the standard Properties
// GetAll query to every object it visits. The program must answer them all
// and every control a screen reader meets must have a name.
// Runs under rvAtSpiSession.sh (private X server and D-Bus session).
#include "rvAtSpiGuard.h"
#include "rvApplication.h"
#include "rvTestWindow.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// AtspiStateType bits.
constexpr int StateFocusable = 11;
constexpr int StateShowing = 25;

struct TSpiObject {
    QString Path, Role, Name, Description;
    quint64 States = 0;
    bool Has(int State) const { return States & (quint64(1) << State); }
};

// Roles of the controls a screen reader announces, focusable or not (the
// toolbar's buttons and the pictures take no focus). Cells and list items
// count where they can be selected: an empty filler cell is no control.
bool IsControlRole(const QString &Role)
{
    static const QStringList Roles = {
        QStringLiteral("push button"), QStringLiteral("toggle button"), QStringLiteral("check box"),
        QStringLiteral("radio button"), QStringLiteral("combo box"), QStringLiteral("graphic"),
        QStringLiteral("image"), QStringLiteral("menu item"), QStringLiteral("link")};
    return Roles.contains(Role);
}

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")
            || qEnvironmentVariableIsEmpty("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            GTEST_SKIP() << "needs the accessibility bus: run under rvAtSpiSession.sh";
        const QString Dir = QStringLiteral(RV_RUNTIME_DIR);
        ASSERT_TRUE(QFile::exists(Dir + QStringLiteral("/dic.dat"))) << "shipped catalogue not built";
        RvPrepareApplication();   // as the program starts, with the guard
        RvSetProgramFolder(Dir);
        ASSERT_TRUE(RvStartMainWindow(Dm, Frm, 10000));
        Frm->resize(800, 600);
        // The bridge comes up once the accessibility bus answers.
        const bool Up = QTest::qWaitFor(
            [] {
                const QDBusConnection C(QStringLiteral("a11y"));
                return QAccessible::isActive() && C.isConnected() && C.objectRegisteredAt(RvAtSpiObjectPath());
            },
            15000);
        ASSERT_TRUE(Up) << "the accessibility bridge did not come up";
        Service = QDBusConnection(QStringLiteral("a11y")).baseService();
    }

    void TearDown() override
    {
        Frm.reset();
        Dm.reset();
        RvSetProgramFolder({});
    }

    // Walks the whole tree from the application object; fails the test
    // when the client does not finish or an object does not answer.
    QList<TSpiObject> Walk(const QString &Page)
    {
        QApplication::processEvents();
        QProcess P;
        P.start(QStringLiteral(RV_ATSPI_WALK), {Service});
        const bool Done = P.waitForStarted(5000)
                       && QTest::qWaitFor([&P] { return P.state() == QProcess::NotRunning; }, 90000);
        if (!Done) {
            P.kill();
            P.waitForFinished(2000);
            ADD_FAILURE() << Page.toStdString() << ": the walk did not finish";
            return {};
        }
        const QString Err = QString::fromLocal8Bit(P.readAllStandardError());
        EXPECT_EQ(P.exitStatus(), QProcess::NormalExit) << Page.toStdString();
        EXPECT_EQ(P.exitCode(), 0) << Page.toStdString() << ": " << Err.toStdString();
        const QByteArray Text = P.readAllStandardOutput();
        // With RV_A11Y_DUMP set, each walk is kept there as a text file.
        const QString Dump = qEnvironmentVariable("RV_A11Y_DUMP");
        if (!Dump.isEmpty()) {
            QFile F(Dump + QLatin1Char('/') + Page + QStringLiteral(".txt"));
            if (F.open(QIODevice::WriteOnly))
                F.write(Text);
        }
        QList<TSpiObject> Objects;
        const QStringList Lines = QString::fromUtf8(Text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &Line : Lines) {
            const QStringList F = Line.split(QLatin1Char('\t'));
            if (F.size() != 6)
                continue;
            Objects.append({F[0], F[1], F[4], F[5], F[2].toULongLong(nullptr, 16)});
        }
        return Objects;
    }

    // Walks a page and checks that every control showing on it has a name.
    QList<TSpiObject> CheckPage(const QString &Page)
    {
        const QList<TSpiObject> Objects = Walk(Page);
        EXPECT_GT(Objects.size(), 10) << Page.toStdString() << ": the walk saw almost nothing";
        QStringList Unnamed;
        for (const TSpiObject &O : Objects) {
            if (!O.Has(StateShowing) || !O.Name.trimmed().isEmpty())
                continue;
            if (O.Has(StateFocusable) || IsControlRole(O.Role))
                Unnamed << O.Role + QLatin1Char(' ') + O.Path;
        }
        EXPECT_TRUE(Unnamed.isEmpty()) << Page.toStdString() << ": controls without a name:\n  "
                                       << Unnamed.join(QStringLiteral("\n  ")).toStdString();
        return Objects;
    }

    // The object of a role and name showing on the page, or none.
    static const TSpiObject *Find(const QList<TSpiObject> &Objects, const QString &Role, const QString &Name)
    {
        for (const TSpiObject &O : Objects)
            if (O.Role == Role && O.Name == Name && O.Has(StateShowing))
                return &O;
        return nullptr;
    }
    static bool Shows(const QList<TSpiObject> &Objects, const QString &Role, const QString &Name)
    {
        return Find(Objects, Role, Name) != nullptr;
    }

    // Runs Fn while a modal window that Open starts is up, then closes it.
    void WhileModal(const std::function<void()> &Open, const std::function<void(QWidget *)> &Fn)
    {
        bool Ran = false;
        QTimer::singleShot(0, [&] {
            QWidget *Modal = nullptr;
            const bool Up = QTest::qWaitFor(
                [&Modal] { return (Modal = QApplication::activeModalWidget()) != nullptr; }, 5000);
            if (Up && QTest::qWaitForWindowExposed(Modal)) {
                Fn(Modal);
            }
            if (Modal)
                Modal->close();
            Ran = true;
        });
        Open();
        EXPECT_TRUE(Ran) << "the window did not open";
    }

    QString Service;
    std::unique_ptr<TDmMain> Dm;
    std::unique_ptr<TFrmMain> Frm;
};

} // namespace

TEST_F(AccessibilityTest, EveryPageAnswersTheQueriesAndNamesItsControls)
{
    const QList<TSpiObject> Welcome = CheckPage(QStringLiteral("Welcome"));
    EXPECT_TRUE(Shows(Welcome, QStringLiteral("cell"), QStringLiteral("Body Map")));
    EXPECT_TRUE(Shows(Welcome, QStringLiteral("check box"), QStringLiteral("File")));

    Frm->SetMode(4, true);
    const QList<TSpiObject> Map = CheckPage(QStringLiteral("Body Map"));
    const QString FirstMuscle = Frm->grdBdyMap->Cells(0, 0);
    ASSERT_FALSE(FirstMuscle.isEmpty());
    EXPECT_TRUE(Shows(Map, QStringLiteral("cell"), FirstMuscle));
    EXPECT_TRUE(Shows(Map, QStringLiteral("push button"), QStringLiteral("Back")));
    EXPECT_TRUE(Shows(Map, QStringLiteral("graphic"), QStringLiteral("Body map: front")));
    EXPECT_TRUE(Shows(Map, QStringLiteral("graphic"), QStringLiteral("Body map: back")));

    // The muscle's exercise list, with both drop-downs of its filter column open.
    Frm->grdBdyMap->SetCol(0);
    Frm->grdBdyMap->SetRow(0);
    Frm->OpenBdyMapMuscle();
    ASSERT_EQ(Frm->FCurMode, 5);
    Frm->ExFltrEqClick(Frm->pnlExFltr_Eq1);
    Frm->ExFltrMsNameClick(Frm->pnlExFltr_MsName);
    const QList<TSpiObject> List = CheckPage(QStringLiteral("Browse"));
    ASSERT_GT(Frm->grdExFltrHdrs->RowCount(), 0);
    EXPECT_TRUE(Shows(List, QStringLiteral("cell"), Frm->grdExFltrHdrs->Cells(0, 0)));

    Frm->SetMode(6, true);
    CheckPage(QStringLiteral("Search"));

    Frm->FCurExId = 1;
    Frm->SetMode(7, true);
    const QList<TSpiObject> Ex = CheckPage(QStringLiteral("Exercise"));
    EXPECT_TRUE(Shows(Ex, QStringLiteral("graphic"), QStringLiteral("Barbell Bench Press: start and end position")));
    EXPECT_TRUE(Shows(Ex, QStringLiteral("graphic"), QStringLiteral("Barbell Bench Press: muscles worked")));
    // The badge explains itself in its hint, which screen readers read as its description.
    const TSpiObject *Badge = Find(Ex, QStringLiteral("graphic"), QStringLiteral("Difficulty: Intermediate, 2 of 4"));
    ASSERT_NE(Badge, nullptr);
    EXPECT_EQ(Badge->Description, QStringLiteral("Difficulty: Intermediate, 2 of 4"));
    EXPECT_EQ(Frm->imgExDif->toolTip(), QStringLiteral("Difficulty: Intermediate, 2 of 4"));
    EXPECT_TRUE(Shows(Ex, QStringLiteral("push button"), QStringLiteral("Add to favorites")));
    Frm->btnExFavClick(Frm->btnExFav);
    EXPECT_TRUE(Shows(Walk(QStringLiteral("Exercise, favourite")), QStringLiteral("push button"),
                      QStringLiteral("Remove from favorites")));

    Frm->SetMode(3, true);
    ASSERT_EQ(Frm->FCurMode, 3);
    EXPECT_TRUE(Shows(CheckPage(QStringLiteral("Favorite Exercises")), QStringLiteral("cell"),
                      QStringLiteral("Barbell Bench Press")));

    Frm->SetMode(10, true);
    const QList<TSpiObject> Wk = CheckPage(QStringLiteral("Browse Workouts"));
    EXPECT_TRUE(Shows(Wk, QStringLiteral("check box"), QStringLiteral("Day A")));
    ASSERT_NE(Frm->lsbWkLstFltr_Wk->currentItem(), nullptr);
    EXPECT_TRUE(Shows(Wk, QStringLiteral("list item"), Frm->lsbWkLstFltr_Wk->currentItem()->text()));

    // The abbreviated equipment ("FW, Pulleys", code 2) explains itself in
    // its hints: the drop-down's entry and the drop-down, the workout header.
    const QString FwHint = QStringLiteral("FW, Pulleys: free weights and pulleys");
    const int Fw = Frm->cmbWkLstFltr_Eq->findData(2);
    ASSERT_GE(Fw, 0) << "the first split has no workout for free weights and pulleys";
    EXPECT_EQ(Frm->cmbWkLstFltr_Eq->itemData(Fw, Qt::ToolTipRole).toString(), FwHint);
    Frm->cmbWkLstFltr_Eq->setCurrentIndex(Fw);
    EXPECT_EQ(Frm->cmbWkLstFltr_Eq->toolTip(), FwHint);
    EXPECT_EQ(Frm->lblWkLstHdr_Eq->text(), QStringLiteral("FW, Pulleys,"));
    EXPECT_EQ(Frm->lblWkLstHdr_Eq->toolTip(), FwHint);
    ASSERT_NE(Frm->lsbWkLstFltr_Wk->currentItem(), nullptr);
    const QString Workout = Frm->lsbWkLstFltr_Wk->currentItem()->text();
    Frm->btnWkFavClick(Frm->btnWkFav);

    Frm->SetMode(9, true);
    ASSERT_EQ(Frm->FCurMode, 9);
    // The favourite's cell is drawn; it still reads as the workout.
    const QList<TSpiObject> WkFavs = CheckPage(QStringLiteral("Favorite Workouts"));
    EXPECT_TRUE(std::any_of(WkFavs.begin(), WkFavs.end(), [&Workout](const TSpiObject &O) {
        return O.Role == QLatin1String("cell") && O.Name.startsWith(Workout + QLatin1Char(','));
    }));
    ASSERT_EQ(Frm->grdWkFavsList->RowCount(), 1);
    EXPECT_EQ(Frm->grdWkFavsList->Table()->item(0, 0)->toolTip(), FwHint);

    Frm->SetMode(1, true);
    WhileModal([this] { Frm->mniHelpGlossaryClick(nullptr); },
               [this](QWidget *) { CheckPage(QStringLiteral("Glossary")); });
    WhileModal([this] { Frm->mniHelpAboutClick(nullptr); },
               [this](QWidget *) { CheckPage(QStringLiteral("About")); });
}
