/*
 * Gives the workout tests a real main window over a known catalogue, with files, home folder and
 * dialogs kept apart from the user's own. SetUp prepares the folders and the dialog hook and
 * writes the catalogue; a test then calls WriteFavourites if it needs any, and after that Start.
 * The remaining helpers drive the window as a user would or read its lists into plain values for
 * comparison. Frm works on the data of Dm, so the window is destroyed before the module wherever
 * both go.
 */
#include "rvWkFixture.h"

#include <QApplication>
#include <QFile>
#include <QTest>

void WorkoutsTest::SetUp()
{
    ASSERT_TRUE(Dir.isValid());
    ASSERT_TRUE(Home.isValid());
    OldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(Home.path()));
    // Stops the test before anything is written if the per-user folder does not follow HOME, since
    // the user's real favourites would then be at stake.
    ASSERT_TRUE(RvPerUserFolder().startsWith(Home.path()));
    Dialogs.clear();
    // Dialogs are recorded before they are answered. Without an Answer set by the test, a dialog
    // with a Close button is closed and others get No, so nothing is confirmed by accident.
    RvSetMessageDlgHook([this](const TMsgDlgRequest &R) {
        Dialogs.append(R);
        if (Answer)
            return Answer(R);
        if (R.Buttons & mbClose)
            return int(mrClose);
        return int(mrNo);
    });
    WriteCatalogue(Catalogue());
}

// The window and the module go first, while the hook and the program folder they may use are still
// in place. The global hooks are then cleared, because the dialog hook holds a pointer to this
// fixture.
void WorkoutsTest::TearDown()
{
    Frm.reset();
    Dm.reset();
    RvSetMessageDlgHook({});
    RvSetShellOpener({});
    RvSetProgramFolder({});
    qputenv("HOME", OldHome);
}

TRvTestCatalog WorkoutsTest::Catalogue()
{
    TRvTestCatalog C = TRvTestCatalog::Sample();
    C.Workouts.clear();
    // The lower-case names stand beside capitalised ones so that a sort that minds case would
    // show.
    C.Exercise(ExBentRow, QStringLiteral("bent-over Row"), 2, 1, 2)
        .Exercise(ExPushUpLower, QStringLiteral("push-up"), 1, 1, 1)
        .Exercise(ExZottman, QStringLiteral("Zottman Curl"), 2, 0, 2);
    // Workout(id, name, split, equipment, level); listed here out of split order.
    C.Workout(301, QStringLiteral("PPL Free"), 3, 1, 3)
        .Day(QStringLiteral("Push")).Move(1).Move(2)
        .Day(QStringLiteral("Legs")).Move(6).Move(6).Move(999)
        .Day(QStringLiteral("Rest"))
        .Workout(401, QStringLiteral("Four Day Any"), 4, 0, 4)   // two days for four buttons
        .Day(QStringLiteral("A")).Move(9)
        .Day(QStringLiteral("B")).Move(10)
        .Workout(201, QStringLiteral("Upper Lower"), 2, 0, 2)
        .Day(QStringLiteral("Upper")).Move(1).Move(17)
        .Day(QStringLiteral("Lower")).Move(6).Move(8)
        .Workout(202, QStringLiteral("push Pull FW"), 2, 1, 1).Day(QStringLiteral("A")).Move(3).Day(QStringLiteral("B")).Move(9)
        .Workout(203, QStringLiteral("Push Pull FW Pro"), 2, 1, 4).Day(QStringLiteral("A")).Move(1).Day(QStringLiteral("B")).Move(8)
        .Workout(204, QStringLiteral("Pulley Split"), 2, 2, 3).Day(QStringLiteral("A")).Move(4).Day(QStringLiteral("B")).Move(11)
        .Workout(205, QStringLiteral("Pulley Split Max"), 2, 2, 4).Day(QStringLiteral("A")).Move(17).Day(QStringLiteral("B")).Move(11)
        .Workout(101, QStringLiteral("Whole Body Basics"), 1, 0, 1).Day(QStringLiteral("A")).Move(3).Move(7)
        .Workout(102, QStringLiteral("Whole Body Plus"), 1, 0, 3).Day(QStringLiteral("A")).Move(6)
        .Workout(103, QStringLiteral("Cable Circuit"), 1, 2, 2).Day(QStringLiteral("A")).Move(4)
        .Workout(104, QStringLiteral("Cable Circuit"), 1, 2, 2).Day(QStringLiteral("A")).Move(11)
        .Workout(402, QStringLiteral("Four Day Free"), 4, 1, 2)
        .Day(QStringLiteral("A")).Move(1).Day(QStringLiteral("B")).Move(6)
        .Day(QStringLiteral("C")).Move(9).Day(QStringLiteral("D")).Move(10);
    C.Glossary(QStringLiteral("<html><body><p><b>Set</b> A group of repetitions.</p></body></html>"));
    return C;
}

void WorkoutsTest::WriteCatalogue(const TRvTestCatalog &Cat)
{
    // The paths are kept because WriteFavourites opens the same files again with a module of its
    // own.
    Files = Cat.WriteTo(Dir.path());
    RvSetProgramFolder(Dir.path());
}

void WorkoutsTest::Start()
{
    ASSERT_TRUE(RvStartMainWindow(Dm, Frm));
}

void WorkoutsTest::Stop()
{
    // Closing saves the user data; destroying the window alone is not relied on for that.
    Frm->close();
    Frm.reset();
    Dm.reset();
}

QString WorkoutsTest::UserDataPath() const { return RvPerUserFolder() + QStringLiteral("/db.dat"); }

void WorkoutsTest::WriteFavourites(const QList<int> &Exercises, const QList<int> &Workouts)
{
    // A separate module writes the file and is gone when this returns. It must run before Start,
    // or the running window would not see the new lists.
    TDmMain Writer;
    Writer.OpenDataFiles(Files.Dic, Files.Txt, Files.Pic, UserDataPath());
    for (int Id : Exercises)
        Writer.FavExercises.Add(Id);
    for (int Id : Workouts)
        Writer.FavWorkouts.Add(Id);
    Writer.SaveUserData();
}

QStringList WorkoutsTest::Items(const QComboBox *Box) const
{
    QStringList L;
    for (int I = 0; I < Box->count(); ++I)
        L << Box->itemText(I);
    return L;
}

QStringList WorkoutsTest::WorkoutNames() const
{
    QStringList L;
    for (int I = 0; I < Frm->lsbWkLstFltr_Wk->count(); ++I)
        L << Frm->lsbWkLstFltr_Wk->item(I)->text();
    return L;
}

// Reads column 0 only; an empty cell gives an empty string, so the list has one entry per row.
QStringList WorkoutsTest::GridTexts(TRvStringGrid *Grid) const
{
    QStringList L;
    for (int R = 0; R < Grid->RowCount(); ++R)
        L << Grid->Cells(0, R);
    return L;
}

QList<int> WorkoutsTest::FavWorkoutRows() const
{
    QList<int> L;
    for (int R = 0; R < Frm->grdWkFavsList->RowCount(); ++R)
        L << Frm->grdWkFavsList->Objects(0, R).toInt();
    return L;
}

// Returns void, as the ASSERT macros require. The three filters are set to the workout's own
// values, so that its entry can be in the list when the search below starts.
void WorkoutsTest::BrowseTo(int WorkoutId)
{
    const TWorkout *W = Dm->FindWorkout(WorkoutId);
    ASSERT_NE(W, nullptr);
    if (Frm->FCurMode != 10)
        Frm->SetMode(10, true);
    // Looks the entry up by its data, not by its text or position. A failed ASSERT_GE leaves only
    // the lambda; the check of FCurWkId at the end still judges the result.
    auto Choose = [](QComboBox *Box, int Value) {
        const int I = Box->findData(Value);
        ASSERT_GE(I, 0) << Box->objectName().toStdString() << " has no entry for " << Value;
        Box->setCurrentIndex(I);
    };
    Choose(Frm->cmbWkLstFltr_Split, W->Split);
    Choose(Frm->cmbWkLstFltr_Eq, W->Equipment);
    Choose(Frm->cmbWkLstFltr_Dif, W->Difficulty);
    for (int I = 0; I < Frm->lsbWkLstFltr_Wk->count(); ++I) {
        const QVariant V = Frm->lsbWkLstFltr_Wk->item(I)->data(Qt::UserRole);
        // Compares the pointer and not the name, which tells workouts 103 and 104 apart although
        // both are called "Cable Circuit".
        if (V.value<TWorkout *>() == W) {
            Frm->lsbWkLstFltr_Wk->setCurrentRow(I);
            break;
        }
    }
    ASSERT_EQ(Frm->FCurWkId, WorkoutId);
}

// Compares two grabs of the same button, before and after setting the glyph, so frame, size and
// state cancel out. The button keeps Picture afterwards, whatever the result.
bool WorkoutsTest::GlyphIs(TRvSpeedButton *Button, const QPixmap &Picture)
{
    const QImage Now = Button->grab().toImage();
    Button->SetGlyph(Picture);
    return Button->grab().toImage() == Now;
}

void WorkoutsTest::ClickCell(TRvStringGrid *Grid, int Col, int Row)
{
    // CellRect is in the grid's coordinates while the click goes to the viewport, so the centre of
    // the cell is mapped from one to the other.
    const QPoint P = Grid->Viewport()->mapFrom(Grid, Grid->CellRect(Col, Row).center());
    QTest::mouseClick(Grid->Viewport(), Qt::LeftButton, {}, P);
}

void WorkoutsTest::PressEnter(TRvStringGrid *Grid)
{
    // The inner table takes the key press, so the focus is put there and not on the grid around
    // it.
    Grid->Table()->setFocus();
    QTest::keyClick(Grid->Table(), Qt::Key_Return);
}
