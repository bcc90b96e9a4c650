// The details page: ShowExercise on the shipped catalogue, document and
// pictures included, cycling through every exercise.
#include "rvDmMain.h"
#include "rvFrmMain.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

// ---------------------------------------------------------------- details page

QString ShippedFolder()
{
    return QStringLiteral(RV_RUNTIME_DIR);
}

void BM_ShowExercise(benchmark::State &State)
{
    const QString Dir = ShippedFolder();
    // Checked before any window exists, so a missing catalogue skips the benchmark instead of
    // timing an empty page.
    if (!QFile::exists(Dir + QStringLiteral("/dic.dat"))) {
        State.SkipWithError("shipped catalogue not built (target rvcatalogue)");
        return;
    }
    TDmMain Dm;
    FrmMain = nullptr;
    TFrmMain Frm(&Dm);
    Frm.resize(520, 446);
    Frm.show();
    // Load the catalogue the way the start-up timer does.
    Frm.timInitTimer(Frm.timInit);
    QList<int> Ids;
    for (const TExercise *E : Dm.Exercises)
        Ids.append(E->Id);
    // The loop below takes a remainder by Ids.size(), which must not be zero.
    if (Ids.isEmpty()) {
        State.SkipWithError("empty catalogue");
        return;
    }
    // Entering mode 7 creates the page's controls and shows it once, so that first cost stays
    // outside the timed loop.
    Frm.SetMode(7, false);
    qsizetype I = 0;
    for (auto _ : State) {
        // With three exercises the index runs 0, 1, 2, 0, so neighbouring rounds show different
        // ones.
        Frm.FCurExId = Ids[I++ % Ids.size()];
        Frm.ShowExercise();
    }
    State.counters["exercises"] = double(Ids.size());
}
BENCHMARK(BM_ShowExercise)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The platform is chosen when QApplication is constructed, so the variable must be set before
    // that; a value already given is kept.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Repvane Lite"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
