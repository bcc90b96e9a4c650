// Entering the workout page and changing its split, on the catalogue that
// ships beside the program (dic.dat, txt.dat and pic.dat in the folder of
// this executable). Each figure is the time of the step alone.
#include "rvFrmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

TDmMain *Dm = nullptr;
TFrmMain *Frm = nullptr;

void EnterWorkoutPage(benchmark::State &State)
{
    for (auto _ : State) {
        Frm->SetMode(1, false);
        QElapsedTimer T;
        T.start();
        Frm->SetMode(10, false);
        State.SetIterationTime(double(T.nsecsElapsed()) / 1e9);
    }
    State.counters["workouts"] = double(Dm->Workouts.size());
}
BENCHMARK(EnterWorkoutPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

void ChangeSplit(benchmark::State &State)
{
    Frm->SetMode(10, false);
    QComboBox *Split = Frm->cmbWkLstFltr_Split;
    if (Split->count() < 2) {
        State.SkipWithError("the catalogue has fewer than two splits");
        return;
    }
    int Next = 1;
    for (auto _ : State) {
        QElapsedTimer T;
        T.start();
        Split->setCurrentIndex(Next);   // runs the whole cascade down to the day view
        State.SetIterationTime(double(T.nsecsElapsed()) / 1e9);
        Next = (Next + 1) % Split->count();
    }
}
BENCHMARK(ChangeSplit)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Repvane Lite"));
    benchmark::Initialize(&argc, argv);

    auto DmOwner = std::make_unique<TDmMain>();
    Dm = DmOwner.get();
    auto FrmOwner = std::make_unique<TFrmMain>(Dm);
    Frm = FrmOwner.get();
    // Showing the window arms its one-shot loading of the catalogue.
    Frm->show();
    QElapsedTimer Wait;
    Wait.start();
    while (Dm->Workouts.isEmpty() && Wait.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (Dm->Workouts.isEmpty()) {
        fprintf(stderr, "no workouts in the catalogue beside the program\n");
        return 1;
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
