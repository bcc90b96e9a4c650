// The exercise list's search: SearchExercises over the synthetic
// 20,000-exercise catalogue, by name and by a muscle group, with the filters
// the page passes (all equipment, both types); the records are freed each
// round, as the page does.
#include "rvDmMain.h"
#include "rvSynthCatalog.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

TDmMain *SynthDm()
{
    static QTemporaryDir Dir;
    static std::unique_ptr<TDmMain> Dm = RvSyntheticCatalogue().Open(Dir.path());
    return Dm.get();
}

void FreeHdrs(TExHdrList &List)
{
    qDeleteAll(List);
    List.clear();
}

void RunSearch(benchmark::State &State, TMuscle *Muscle, const QString &Text)
{
    TDmMain *Dm = SynthDm();
    TExHdrList Primary, Secondary;
    qsizetype Found = 0;
    for (auto _ : State) {
        Dm->SearchExercises(Muscle, Text, 0x56u, 0x3u, 4, &Primary, &Secondary, nullptr);
        Found = Primary.size() + Secondary.size();
        FreeHdrs(Primary);
        FreeHdrs(Secondary);
    }
    State.counters["rows"] = double(Found);
}

void BM_SearchByName(benchmark::State &State)
{
    RunSearch(State, nullptr, QStringLiteral("  Barbell   PRESS "));
}
BENCHMARK(BM_SearchByName)->Unit(benchmark::kMillisecond);

void BM_SearchAllByName(benchmark::State &State)
{
    // The search page's first view: an empty text lists everything.
    RunSearch(State, nullptr, QString());
}
BENCHMARK(BM_SearchAllByName)->Unit(benchmark::kMillisecond);

void BM_SearchByMuscleGroup(benchmark::State &State)
{
    RunSearch(State, SynthDm()->FindMuscle(17), QStringLiteral("*"));
}
BENCHMARK(BM_SearchByMuscleGroup)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
