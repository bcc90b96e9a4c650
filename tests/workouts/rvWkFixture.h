#pragma once
// A real main window over a small catalogue written into a temporary folder,
// with every message dialog answered by a hook that records it. The per-user
// folder lives under a temporary home of its own, so parallel test processes
// never share a favourites file.
#include "rvTestWindow.h"
#include "rvTestCatalog.h"

#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

class WorkoutsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The sample muscles and exercises, a few exercises more and the
    // workouts of these tests (in a file order that is not the split order).
    static TRvTestCatalog Catalogue();
    void WriteCatalogue(const TRvTestCatalog &Cat);
    // Creates the data module and the window, shows it and waits for the
    // one-shot loading to end.
    void Start();
    // Closes (saving the user data) and destroys the window, then the module.
    void Stop();
    QString UserDataPath() const;
    // Writes a favourites file as the program would.
    void WriteFavourites(const QList<int> &Exercises, const QList<int> &Workouts);

    // Browse page helpers.
    QStringList Items(const QComboBox *Box) const;
    QStringList WorkoutNames() const;
    QStringList GridTexts(TRvStringGrid *Grid) const;
    // The workout ids of the favourites grid, row by row.
    QList<int> FavWorkoutRows() const;
    // Shows workout Id on the browse page by choosing its split, equipment,
    // difficulty and list entry as a user would.
    void BrowseTo(int WorkoutId);
    // True when the button shows exactly this picture as its glyph.
    static bool GlyphIs(TRvSpeedButton *Button, const QPixmap &Picture);
    static void ClickCell(TRvStringGrid *Grid, int Col, int Row);
    static void PressEnter(TRvStringGrid *Grid);

    std::function<int(const TMsgDlgRequest &)> Answer;
    QList<TMsgDlgRequest> Dialogs;

    QTemporaryDir Dir;
    QTemporaryDir Home;
    QByteArray OldHome;
    TRvCatalogFiles Files;
    std::unique_ptr<TDmMain> Dm;
    std::unique_ptr<TFrmMain> Frm;
};

// Exercise identifiers added to the sample catalogue.
enum : int { ExBentRow = 901, ExPushUpLower = 902, ExZottman = 903 };
