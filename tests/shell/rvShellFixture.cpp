/*
 * Gives each shell test a clean start: old user data is removed, dialogs are recorded and
 * answered, and a catalogue is written before Start opens the window.
 */
#include "rvShellFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

void ShellTest::SetUp()
{
    ASSERT_TRUE(Dir.isValid());
    QFile::remove(UserDataPath());
    Dialogs.clear();
    RvSetMessageDlgHook([this](const TMsgDlgRequest &R) {
        Dialogs.append(R);
        if (Answer)
            return Answer(R);
        // Yes wins over OK and Close, so a box with mbYes | mbNo answers mrYes.
        if (R.Buttons & mbYes) return int(mrYes);
        if (R.Buttons & mbOK) return int(mrOk);
        if (R.Buttons & mbClose) return int(mrClose);
        return int(mrCancel);
    });
    WriteCatalogue();
}

void ShellTest::TearDown()
{
    // The window goes before its data module, and the hook last, so dialogs raised meanwhile are
    // still recorded.
    Frm.reset();
    Dm.reset();
    RvSetMessageDlgHook({});
    RvSetShellOpener({});
    RvSetProgramFolder({});
    QFile::remove(UserDataPath());
}

void ShellTest::WriteCatalogue(const TRvTestCatalog &Cat)
{
    Files = Cat.WriteTo(Dir.path());
    RvSetProgramFolder(Dir.path());
}

void ShellTest::Start()
{
    ASSERT_TRUE(RvStartMainWindow(Dm, Frm));
}

QString ShellTest::UserDataPath() const { return RvPerUserFolder() + QStringLiteral("/db.dat"); }

QPoint CellCentre(TRvStringGrid *Grid, int Col, int Row)
{
    const QRect R = Grid->CellRect(Col, Row);
    return Grid->Viewport()->mapFrom(Grid, R.center());
}
