#pragma once
// A real main window over a small browse catalogue written into a temporary
// folder with our archive writer; message dialogs are answered by a hook.
#include "rvTestWindow.h"
#include "rvTestCatalog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString &S, std::ostream *Os) { *Os << '"' << S.toStdString() << '"'; }

// Muscles: the 21 of the body map (names as on the map) plus sub-muscles of
// the chest: 101 Upper Chest (with 103 below it) and 102 Lower Chest.
// Exercises (id, name, equipment, type, level):
//   1 Barbell Bench Press   2 C 2   chest marked, triceps, deltoids role 1
//   2 Incline Dumbbell Press 2 C 2  upper chest marked
//   3 Push-Up               1 C 1   chest marked
//   4 Cable Crossover       6 I 2   lower chest marked
//   5 Chest Press Machine   4 C 1   chest marked
//   6 Close-Grip Bench Press 2 C 3  triceps marked, chest unmarked
//   7 Dips                  1 C 3   triceps marked, lower chest unmarked
//   8 Pullover              2 I 4   lats marked, chest role 1
//   9 Pec Deck               4 I 1  clavicular fibres (103) marked
//  10 Élan Squat            1 I 1   quadriceps marked
//  11 Odd Gear Row          3 C 1   (equipment without a box)
//  12 Odd Type Curl         2 type 2, level 1
//  13 Expert Snatch         2 C 4
TRvTestCatalog BrowseCatalogue();

class BrowseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the catalogue and points the program folder at it; then creates
    // the data module and the window, shows it and waits for the loading.
    void Start(const TRvTestCatalog &Cat = BrowseCatalogue());

    // Mode 6 with the given text typed into the search box (after clearing it).
    void Search(const QString &Text);
    // The names of the result grid, top to bottom.
    QStringList ListedNames() const;
    // Whether a result row is drawn bold.
    bool RowIsBold(int Row) const;
    // Shows the details page for an exercise identifier.
    void ShowExercise(int Id);

    QList<TMsgDlgRequest> Dialogs;
    QTemporaryDir Dir;
    std::unique_ptr<TDmMain> Dm;
    std::unique_ptr<TFrmMain> Frm;
};

// Types Text into a widget key by key (keys beyond ASCII as key events carrying their text).
void TypeInto(QWidget *W, const QString &Text);
// The centre of a cell of a grid, in the coordinates of its viewport.
QPoint CellCentre(TRvStringGrid *Grid, int Col, int Row);
