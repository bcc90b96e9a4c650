/*
 * Provides the data and the driving helpers for tests that run against a real main window. SetUp
 * hooks message dialogs so that none waits for a user, Start writes a catalogue to the temporary
 * folder and opens the window on it, and TearDown takes all of this down again. The helpers work
 * through Frm, so Start has to come first. They type, switch pages and read the grids the way the
 * window itself does, and two free functions do the same for a single widget or grid.
 */
#include "rvBrowseFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

TRvTestCatalog BrowseCatalogue()
{
    TRvTestCatalog C;
    // The arguments are identifier, name, parent (0 for a top muscle) and short name. Parents
    // chain: 103 lies below 101, which lies below 17.
    C.Muscle(30, QStringLiteral("Neck")).Description(QStringLiteral("Neck muscles."))
        .Muscle(12, QStringLiteral("Trapezius")).Description(QStringLiteral("Upper back."))
        .Muscle(15, QStringLiteral("Deltoids"), 0, QStringLiteral("Shoulders")).Description(QString(), false)
        .Muscle(32, QStringLiteral("Rear Deltoid"), 15).Description(QStringLiteral("Back of the shoulder."))
        .Muscle(17, QStringLiteral("Pectoralis"), 0, QStringLiteral("Chest")).Description(QString(), false)
        .Muscle(31, QStringLiteral("Rhomboids")).Description(QStringLiteral("Middle back."))
        .Muscle(34, QStringLiteral("Biceps")).Description(QStringLiteral("Front of the upper arm."))
        .Muscle(8, QStringLiteral("Triceps")).Description(QStringLiteral("Back of the upper arm."))
        .Muscle(9, QStringLiteral("Abdominals"), 0, QStringLiteral("Abs")).Description(QStringLiteral("The belly."))
        .Muscle(11, QStringLiteral("Latissimus Dorsi"), 0, QStringLiteral("Lats")).Description(QStringLiteral("Broad back."))
        .Muscle(3, QStringLiteral("Obliques")).Description(QStringLiteral("Sides of the waist."))
        .Muscle(13, QStringLiteral("Erector Spinae"), 0, QStringLiteral("Lower Back")).Description(QStringLiteral("Spine."))
        .Muscle(2, QStringLiteral("Forearms")).Description(QString(), false)
        .Muscle(24, QStringLiteral("Gluteus"), 0, QStringLiteral("Glutes")).Description(QString(), false)
        .Muscle(20, QStringLiteral("Hip Adductors")).Description(QStringLiteral("Inner thigh."))
        .Muscle(21, QStringLiteral("Hip Abductors")).Description(QStringLiteral("Outer hip."))
        .Muscle(36, QStringLiteral("Quadriceps"), 0, QStringLiteral("Quads")).Description(QString(), false)
        .Muscle(22, QStringLiteral("Hamstrings")).Description(QString(), false)
        .Muscle(28, QStringLiteral("Tibialis Anterior"), 0, QStringLiteral("Shins")).Description(QStringLiteral("Shin."))
        .Muscle(19, QStringLiteral("Calves")).Description(QString(), false)
        .Muscle(26, QStringLiteral("Soleus"), 19).Description(QStringLiteral("Deep calf."))
        // Chest parts; the clavicular fibres sit below the upper chest and
        // come before their parent in the file.
        .Muscle(103, QStringLiteral("Clavicular Fibres"), 101).Description(QStringLiteral("Top of the chest."))
        .Muscle(101, QStringLiteral("Upper Chest"), 17, QStringLiteral("Incline"))
        .Description(QStringLiteral("The <i>clavicular</i> head."))
        .Muscle(102, QStringLiteral("Lower Chest"), 17).Description(QStringLiteral("The sternal head."));

    // Link takes muscle, role and mark, and belongs to the exercise added last; Link(17) alone is
    // a marked link of role 0.
    C.Exercise(1, QStringLiteral("Barbell Bench Press"), 2, 1, 2).Link(17).Link(8, 0, 0).Link(15, 1, 0)
        .Exercise(2, QStringLiteral("Incline Dumbbell Press"), 2, 1, 2).Link(101)
        .Exercise(3, QStringLiteral("Push-Up"), 1, 1, 1).Link(17)
        .Exercise(4, QStringLiteral("Cable Crossover"), 6, 0, 2).Link(102)
        .Exercise(5, QStringLiteral("Chest Press Machine"), 4, 1, 1).Link(17)
        .Exercise(6, QStringLiteral("Close-Grip Bench Press"), 2, 1, 3).Link(8).Link(17, 0, 0)
        .Exercise(7, QStringLiteral("Dips"), 1, 1, 3).Link(8).Link(102, 0, 0)
        .Exercise(8, QStringLiteral("Pullover"), 2, 0, 4).Link(11).Link(17, 1, 0)
        .Exercise(9, QStringLiteral("Pec Deck"), 4, 0, 1).Link(103)
        .Exercise(10, QStringLiteral("Élan Squat"), 1, 0, 1).Link(36)
        .Exercise(11, QStringLiteral("Odd Gear Row"), 3, 1, 1).Link(17)
        .Exercise(12, QStringLiteral("Odd Type Curl"), 2, 2, 1).Link(17)
        .Exercise(13, QStringLiteral("Expert Snatch"), 2, 1, 4).Link(17);
    return C;
}

void BrowseTest::SetUp()
{
    // A failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(Dir.isValid());
    Dialogs.clear();
    // Each request is recorded before it is answered, so a test can inspect Dialogs afterwards.
    // The first button offered in the order Yes, OK, Close wins: a Yes/No/Cancel box returns
    // mrYes.
    RvSetMessageDlgHook([this](const TMsgDlgRequest &R) {
        Dialogs.append(R);
        if (R.Buttons & mbYes) return int(mrYes);
        if (R.Buttons & mbOK) return int(mrOk);
        if (R.Buttons & mbClose) return int(mrClose);
        return int(mrCancel);
    });
}

void BrowseTest::TearDown()
{
    // The window goes before the data module it was started with, and both go while the hook can
    // still answer a dialog.
    Frm.reset();
    Dm.reset();
    // The hook holds this fixture's address, and the next test gets a new fixture object.
    RvSetMessageDlgHook({});
    RvSetProgramFolder({});
}

void BrowseTest::Start(const TRvTestCatalog &Cat)
{
    // The files and the folder must be in place before the window starts, because starting it
    // loads them.
    Cat.WriteTo(Dir.path());
    RvSetProgramFolder(Dir.path());
    ASSERT_TRUE(RvStartMainWindow(Dm, Frm));
}

void BrowseTest::Search(const QString &Text)
{
    Frm->SetMode(6, true);
    // Without this, a second search would append to the first text.
    Frm->edtExFltr_Name->clear();
    TypeInto(Frm->edtExFltr_Name, Text);
}

void TypeInto(QWidget *W, const QString &Text)
{
    for (const QChar C : Text) {
        // Printable ASCII, 32 to 126, goes through keyClick; "É" (201) takes the other branch.
        if (C.unicode() >= 32 && C.unicode() < 127) {
            QTest::keyClick(W, char(C.unicode()));
        } else {
            // A key of a keyboard layout that has it: the key event carries the text.
            QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(C));
            QKeyEvent Release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(C));
            // sendEvent delivers before it returns, so events on the stack are enough.
            QApplication::sendEvent(W, &Press);
            QApplication::sendEvent(W, &Release);
        }
    }
}

QStringList BrowseTest::ListedNames() const
{
    QStringList Names;
    // Row 0 is already a result, not a heading; an empty grid gives an empty list.
    for (int R = 0; R < Frm->grdExFltrHdrs->RowCount(); ++R)
        Names.append(Frm->grdExFltrHdrs->Cells(0, R));
    return Names;
}

bool BrowseTest::RowIsBold(int Row) const
{
    TRvStringGrid *G = Frm->grdExFltrHdrs;
    TGridCanvas Canvas;
    Canvas.Font = G->font();
    // Runs the grid's own paint preparation on a scratch canvas, so no pixels have to be examined.
    G->OnPrepareCanvas(0, Row, G->CellState(0, Row), Canvas);
    return Canvas.Font.bold();
}

void BrowseTest::ShowExercise(int Id)
{
    // The identifier comes first because both ways of showing the page below depend on it.
    Frm->FCurExId = Id;
    if (Frm->FCurMode == 7)
        Frm->ShowExercise();
    else
        Frm->SetMode(7, true);
}

QPoint CellCentre(TRvStringGrid *Grid, int Col, int Row)
{
    const QRect R = Grid->CellRect(Col, Row);
    // CellRect is relative to the grid, while mouse events go to its viewport.
    return Grid->Viewport()->mapFrom(Grid, R.center());
}
