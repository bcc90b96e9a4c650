// Store benchmarks.
//  - Unpacking and verifying every entry of a ~20 MB archive of mixed entries
//    through TZLibReadArchive, against a bare zlib inflate + MD5 loop over the
//    same packed bytes; BM_ArchiveVsBare reports the ratio (bare / archive).
//  - Loading the synthetic catalogue (20,000 exercises, 60,000 links, 2,000
//    workouts of 4 days x 8 moves) and ten times that.
//  - Opening an archive with the table of contents of the shipped pic.dat
//    (1,604 pictures), the table as the writer keeps it (stored) and the same
//    table deflated (BM_OpenPictureTable/0 and /1).
//  - Loading 200,000 links of one exercise in the worst order against the
//    same links already sorted (BM_LinksWorstVsSorted reports the ratio).
#include "rvArchive.h"
#include "rvDmMain.h"
#include "rvSynthCatalog.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <zlib.h>

namespace {

struct TMixedArchive {
    QByteArray Bytes;
    QList<QByteArray> Packed;   // each entry's packed bytes, as stored
    QList<qint64> Sizes;        // unpacked sizes
    qint64 Unpacked = 0;
};

// Words from a small list repeat often, so these entries compress well.
QByteArray TextEntry(std::mt19937 &Rng, int Size)
{
    static const char *const Words[] = {"press", "bench", "squat", "keep", "your", "back", "straight", "breathe",
                                        "out", "lower", "the", "bar", "slowly", "<b>", "</b>", "elbows", "in"};
    QByteArray T;
    // The loop can pass Size by at most nine bytes, the longest word (8) and a line break (2)
    // added at Size - 1, so the text never outgrows this reserve.
    T.reserve(Size + 16);
    while (T.size() < Size) {
        T += Words[Rng() % 17];
        T += (Rng() % 12 == 0) ? "\r\n" : " ";
    }
    T.truncate(Size);
    return T;
}

// Keeps the low byte of each random number; such data hardly compresses, the opposite case to the
// text. Every byte is written, so the array may start uninitialized.
QByteArray RandomEntry(std::mt19937 &Rng, int Size)
{
    QByteArray R(Size, Qt::Uninitialized);
    for (int I = 0; I < Size; ++I)
        R[I] = char(Rng());
    return R;
}

QByteArray PictureEntry(std::mt19937 &Rng, int Side)
{
    QImage Img(Side, Side, QImage::Format_RGB32);
    QPainter P(&Img);
    Img.fill(QColor::fromRgb(Rng()));
    for (int K = 0; K < 40; ++K) {
        P.setBrush(QColor::fromRgb(Rng()));
        P.drawEllipse(int(Rng() % Side), int(Rng() % Side), int(Rng() % 120), int(Rng() % 120));
    }
    // The painter must let go of the image before its pixels are changed directly and it is saved.
    P.end();
    // A side of 200 gives 800 noisy pixels out of 40,000, at most 2 percent.
    for (int I = 0; I < Side * 4; ++I)   // some noise, as photos have
        Img.setPixel(int(Rng() % Side), int(Rng() % Side), Rng());
    QByteArray Png;
    QBuffer B(&Png);
    B.open(QIODevice::WriteOnly);
    Img.save(&B, "PNG");
    return Png;
}

// Built on the first call and kept for the whole process, so all the archive benchmarks share one
// data set. The fixed seed repeats the same sequence of random numbers in every run.
const TMixedArchive &MixedArchive()
{
    static const TMixedArchive A = [] {
        TMixedArchive R;
        std::mt19937 Rng(7);
        TZLibWriteArchive W;
        qint64 Total = 0;
        int N = 0;
        // Counts packed bytes, not unpacked ones, so the loop ends with the first entry that
        // brings the packed total to 20,000,000 or more.
        while (Total < 20'000'000) {
            QByteArray Data;
            // The three kinds take turns by N, which also numbers the names: entry0 is text,
            // entry1 random, entry2 a picture, entry3 text again.
            switch (N % 3) {
            case 0: Data = TextEntry(Rng, 20'000 + int(Rng() % 400'000)); break;
            case 1: Data = RandomEntry(Rng, 10'000 + int(Rng() % 300'000)); break;
            default: Data = PictureEntry(Rng, 200 + int(Rng() % 300)); break;
            }
            // Packed separately from the archive, so that the bare loop needs no archive code to
            // find its input.
            const QByteArray Packed = RvZip::Deflate(Data);
            W.Add(QStringLiteral("entry%1").arg(N++), Data);
            R.Packed.append(Packed);
            R.Sizes.append(Data.size());
            R.Unpacked += Data.size();
            Total += Packed.size();
        }
        R.Bytes = W.Build();
        return R;
    }();
    return A;
}

// Opens the archive anew on each call, so reading its directory is part of the measured time. One
// destination buffer serves all entries, and its size after each extraction is added to the total.
qint64 ExtractAllThroughArchive(const TMixedArchive &A)
{
    QByteArray Bytes = A.Bytes;   // shared, no copy
    QBuffer Source(&Bytes);
    Source.open(QIODevice::ReadOnly);
    TZLibReadArchive Ar(&Source);
    QBuffer Dest;
    Dest.open(QIODevice::ReadWrite);
    QBuffer *P = &Dest;
    qint64 Total = 0;
    for (int I = 0; I < Ar.Count(); ++I) {
        Ar.ExtractEntry(I, P);
        Total += Dest.size();
    }
    return Total;
}

qint64 BareInflateAndMd5(const TMixedArchive &A)
{
    // Static, so later rounds can reuse the memory instead of measuring its allocation.
    static QByteArray Out;
    qint64 Total = 0;
    for (int I = 0; I < A.Packed.size(); ++I) {
        const QByteArray &In = A.Packed[I];
        Out.resize(A.Sizes[I]);
        // Len goes in as the room available and comes back as the number of bytes written, which
        // is what gets hashed and counted.
        uLongf Len = uLongf(Out.size());
        uncompress(reinterpret_cast<Bytef *>(Out.data()), &Len, reinterpret_cast<const Bytef *>(In.constData()),
                   uLong(In.size()));
        const QByteArray Digest = QCryptographicHash::hash(QByteArrayView(Out.constData(), qsizetype(Len)),
                                                           QCryptographicHash::Md5);
        // Keeps the compiler from dropping a digest nobody reads.
        benchmark::DoNotOptimize(Digest.constData());
        Total += qint64(Len);
    }
    return Total;
}

void BM_ArchiveExtractAll(benchmark::State &State)
{
    // Fetched before the loop, because the first call builds the whole archive.
    const TMixedArchive &A = MixedArchive();
    for (auto _ : State)
        benchmark::DoNotOptimize(ExtractAllThroughArchive(A));
    // The rate is in unpacked bytes; the bare benchmark uses the same figure, so the two rates can
    // be compared directly.
    State.SetBytesProcessed(State.iterations() * A.Unpacked);
    State.counters["packedMB"] = double(A.Bytes.size()) / 1e6;
    State.counters["entries"] = double(A.Packed.size());
}
BENCHMARK(BM_ArchiveExtractAll)->Unit(benchmark::kMillisecond);

void BM_BareInflateMd5(benchmark::State &State)
{
    const TMixedArchive &A = MixedArchive();
    for (auto _ : State)
        benchmark::DoNotOptimize(BareInflateAndMd5(A));
    State.SetBytesProcessed(State.iterations() * A.Unpacked);
}
BENCHMARK(BM_BareInflateMd5)->Unit(benchmark::kMillisecond);

// Both loops alternate inside one iteration; the time reported is the
// archive's, "ratio" is bare time / archive time (1.0 = no overhead).
void BM_ArchiveVsBare(benchmark::State &State)
{
    using Clock = std::chrono::steady_clock;
    const TMixedArchive &A = MixedArchive();
    double ArchiveSec = 0, BareSec = 0;
    for (auto _ : State) {
        const auto T0 = Clock::now();
        benchmark::DoNotOptimize(BareInflateAndMd5(A));
        const auto T1 = Clock::now();
        benchmark::DoNotOptimize(ExtractAllThroughArchive(A));
        const auto T2 = Clock::now();
        const double Bare = std::chrono::duration<double>(T1 - T0).count();
        const double Arch = std::chrono::duration<double>(T2 - T1).count();
        BareSec += Bare;
        ArchiveSec += Arch;
        // Manual time leaves the bare loop's share out of the reported figure, though both ran in
        // this iteration.
        State.SetIterationTime(Arch);
    }
    // Summed over all iterations: 2.0 s bare against 2.5 s through the archive gives 0.8.
    State.counters["ratio"] = ArchiveSec > 0 ? BareSec / ArchiveSec : 0;
}
BENCHMARK(BM_ArchiveVsBare)->UseManualTime()->Unit(benchmark::kMillisecond);

// An archive named like pic.dat (four pictures for each of 401 exercises, tiny
// entries), with its table of contents as written (stored) or, when Deflated,
// deflated at the default level, the header made to match.
QByteArray PictureTableArchive(bool Deflated)
{
    TZLibWriteArchive W;
    for (int Id = 1; Id <= 401; ++Id)
        for (const char *Kind : {"_1.png", "_2.png", "_1@2x.png", "_2@2x.png"})
            W.Add(QStringLiteral("ex%1%2").arg(Id).arg(QLatin1String(Kind)), QByteArray::number(Id) + Kind);
    QByteArray A = W.Build();
    if (!Deflated)
        return A;
    const qint64 TocPacked = qFromLittleEndian<qint64>(A.constData() + 16);
    const QByteArray Repacked = RvZip::Deflate(RvZip::Inflate(A.mid(40, TocPacked)));
    char Size[8];
    qToLittleEndian<qint64>(Repacked.size(), Size);
    return A.left(16) + QByteArray(Size, 8) + A.mid(24, 16) + Repacked + A.mid(40 + TocPacked);
}

void BM_OpenPictureTable(benchmark::State &State)
{
    QByteArray Bytes = PictureTableArchive(State.range(0) != 0);
    QBuffer Source(&Bytes);
    Source.open(QIODevice::ReadOnly);
    for (auto _ : State) {
        TZLibReadArchive Archive(&Source);
        if (Archive.Count() != 1604)
            State.SkipWithError("wrong entry count");
        benchmark::DoNotOptimize(Archive.Count());
    }
    State.counters["tocPackedKB"] = double(qFromLittleEndian<qint64>(Bytes.constData() + 16)) / 1024.0;
}
BENCHMARK(BM_OpenPictureTable)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// dic.dat of the synthetic catalogue at 1x and 10x, written once.
const QString &SynthDic(int Factor)
{
    // The folder lives until the process ends, so the paths kept in the hash stay valid between
    // benchmarks.
    static QTemporaryDir Dir;
    static QHash<int, QString> Paths;
    if (!Paths.contains(Factor)) {
        const QString Path = Dir.filePath(QStringLiteral("dic%1.dat").arg(Factor));
        RvWriteFile(Path, RvSyntheticCatalogue(TRvSynthSize().Times(Factor)).DicArchive());
        Paths.insert(Factor, Path);
    }
    return Paths[Factor];
}

// Times the three loading steps in their order, muscles, exercises, workouts, on a file written
// beforehand. The total includes the muscles, but the two per-step counters do not, so they add up
// to less than the reported time.
void BM_LoadCatalogue(benchmark::State &State)
{
    using Clock = std::chrono::steady_clock;
    const int Factor = int(State.range(0));
    const QString Path = SynthDic(Factor);
    qint64 Moves = 0;
    double ExSec = 0, WkSec = 0;
    for (auto _ : State) {
        // A new data module each round, so every load starts from empty lists. Creating it falls
        // outside the clock readings.
        auto Dm = std::make_unique<TDmMain>();
        Dm->SetDataPaths(Path);
        const auto T0 = Clock::now();
        Dm->LoadMuscles();
        const auto Ta = Clock::now();
        Dm->LoadExercises();
        const auto Tb = Clock::now();
        Dm->LoadWorkouts();
        const auto T1 = Clock::now();
        ExSec += std::chrono::duration<double>(Tb - Ta).count();
        WkSec += std::chrono::duration<double>(T1 - Tb).count();
        State.SetIterationTime(std::chrono::duration<double>(T1 - T0).count());
        // Reset each round, so the counter gives the moves of one catalogue and not a sum over the
        // iterations. The counting comes after the last clock reading and is not timed.
        Moves = 0;
        for (const TWorkout *W : Dm->Workouts)
            for (const TCDay *D : W->Days)
                Moves += D->Moves.size();
        // Guards against timing a load that stopped early: factor 10 must give 200,000 exercises.
        if (Dm->Exercises.size() != 20000 * Factor)
            State.SkipWithError("wrong exercise count");
    }
    // The sums cover all iterations, so dividing by their number gives the average in
    // milliseconds.
    State.counters["exercisesMs"] = 1000 * ExSec / double(State.iterations());
    State.counters["workoutsMs"] = 1000 * WkSec / double(State.iterations());
    State.counters["exercises"] = 20000.0 * Factor;
    State.counters["moves"] = double(Moves);
}
BENCHMARK(BM_LoadCatalogue)->Arg(1)->Arg(10)->MinWarmUpTime(0.5)->UseManualTime()->Unit(benchmark::kMillisecond);

// One exercise with 200,000 links to one muscle, roles 1..200,000: in the
// order a sort likes least (descending) or already sorted (ascending).
const QString &LinksDic(bool Worst)
{
    static QTemporaryDir Dir;
    static QHash<bool, QString> Paths;
    if (!Paths.contains(Worst)) {
        constexpr int Links = 200'000;
        TRvTestCatalog C;
        C.Muscle(1, QStringLiteral("Muscle")).Exercise(1, QStringLiteral("Exercise"));
        // Worst runs from role 200,000 down to 1, the other from 1 up to 200,000; the set of links
        // is the same.
        for (int I = 0; I < Links; ++I)
            C.LinkOf(1, 1, Worst ? Links - I : I + 1, 0);
        const QString Path = Dir.filePath(Worst ? QStringLiteral("worst.dat") : QStringLiteral("sorted.dat"));
        RvWriteFile(Path, C.DicArchive());
        Paths.insert(Worst, Path);
    }
    return Paths[Worst];
}

// Returns the seconds spent in LoadExercises alone, or -1 when the result is wrong. Muscles are
// loaded before the clock starts.
double LoadLinksSeconds(const QString &Path)
{
    using Clock = std::chrono::steady_clock;
    TDmMain Dm;
    Dm.SetDataPaths(Path);
    Dm.LoadMuscles();
    const auto T0 = Clock::now();
    Dm.LoadExercises();
    const auto T1 = Clock::now();
    // In the descending file role 1 comes last, so finding it first shows that the links were put
    // in order.
    if (Dm.Exercises.size() != 1 || Dm.Exercises[0]->MuscleLinks.size() != 200'000
        || Dm.Exercises[0]->MuscleLinks[0]->Role != 1)
        return -1;
    return std::chrono::duration<double>(T1 - T0).count();
}

// Both orders alternate inside one iteration; the time reported is the worst
// order's, "ratio" is its time over the sorted order's (at most about 2).
void BM_LinksWorstVsSorted(benchmark::State &State)
{
    double WorstSec = 0, SortedSec = 0;
    for (auto _ : State) {
        // The first call for each order also writes its file, which happens before
        // LoadLinksSeconds starts its clock.
        const double Sorted = LoadLinksSeconds(LinksDic(false));
        const double Worst = LoadLinksSeconds(LinksDic(true));
        if (Sorted < 0 || Worst < 0) {
            State.SkipWithError("links not loaded in order");
            // Returning here leaves the counters unset, so no ratio is reported from an incomplete
            // run.
            return;
        }
        SortedSec += Sorted;
        WorstSec += Worst;
        State.SetIterationTime(Worst);
    }
    State.counters["sortedMs"] = 1000 * SortedSec / double(State.iterations());
    // 0.3 s for the worst order against 0.2 s for the sorted one gives 1.5.
    State.counters["ratio"] = SortedSec > 0 ? WorstSec / SortedSec : 0;
}
BENCHMARK(BM_LinksWorstVsSorted)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform when constructed; no
    // display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);   // pictures for the mixed archive
    // RV_WRITE_SYNTH_DIC=path writes the dic.dat of the 200,000-exercise
    // catalogue there and ends (to measure the program's memory with it).
    const QString SynthOut = qEnvironmentVariable("RV_WRITE_SYNTH_DIC");
    // Handled before the benchmark library sees the arguments, so nothing is measured in this
    // mode.
    if (!SynthOut.isEmpty()) {
        RvWriteFile(SynthOut, RvSyntheticCatalogue(TRvSynthSize().Times(10)).DicArchive());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    // A mistyped option ends the run with 1 instead of being silently ignored.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
