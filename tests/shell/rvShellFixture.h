#pragma once
// A real main window over a small catalogue written into a temporary
// folder, with every message dialog answered by a hook that records it.
#include "rvTestWindow.h"
#include "rvTestCatalog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the catalogue (the sample one unless changed) and points the
    // program folder at it.
    void WriteCatalogue(const TRvTestCatalog &Cat = TRvTestCatalog::Sample());
    // Creates the data module and the window, shows it and waits for the
    // one-shot loading to end.
    void Start();
    QString UserDataPath() const;

    // What the dialog hook answers (default: the first button offered).
    std::function<int(const TMsgDlgRequest &)> Answer;
    QList<TMsgDlgRequest> Dialogs;

    QTemporaryDir Dir;
    TRvCatalogFiles Files;
    std::unique_ptr<TDmMain> Dm;
    std::unique_ptr<TFrmMain> Frm;
};

// The centre of a cell of a grid, in the coordinates of its viewport.
QPoint CellCentre(TRvStringGrid *Grid, int Col, int Row);
