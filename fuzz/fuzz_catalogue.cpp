// The catalogue loaders over an arbitrary dic.dat (see rvFuzzSupport.h for
// the two input forms), then every look-up and a few searches over what was
// loaded. The loaders run in the program's order; a failing one is reported
// to the user and the next still runs, so each is tried here.
#include "rvDmMain.h"
#include "rvErrors.h"
#include "rvFuzzSupport.h"

#include <QSet>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

static void Check(bool Ok, const char *What)
{
    if (!Ok) {
        std::fprintf(stderr, "fuzz_catalogue: %s\n", What);
        std::abort();
    }
}

static QByteArray DicFromInput(const QByteArray &Input)
{
    if (RvFuzz::IsRawArchive(Input))
        return Input;
    return RvFuzz::PackTablesStored(RvFuzz::SplitTables(Input));
}

// Walks the tree from the top-level muscles; a muscle met twice means the
// tree has a cycle or a shared node.
static void WalkMuscles(const TMsArray &List, const TMuscle *Parent, QSet<const TMuscle *> &Seen)
{
    for (const TMuscle *M : List) {
        Check(M != nullptr, "empty muscle slot");
        Check(!Seen.contains(M), "muscle reached twice");
        Seen.insert(M);
        Check(M->Parent == Parent, "muscle parent does not match the tree");
        (void)M->DisplayName();
        (void)M->FullName();
        WalkMuscles(M->Children, M, Seen);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QString &Dir = RvFuzz::FixtureFolder();
    const QByteArray Input(reinterpret_cast<const char *>(Data), qsizetype(Size));
    RvFuzz::WriteFileOrDie(Dir + QStringLiteral("dic.dat"), DicFromInput(Input));

    TDmMain Dm;
    Dm.OpenDataFiles(Dir + QStringLiteral("dic.dat"), Dir + QStringLiteral("txt.dat"),
                     Dir + QStringLiteral("pic.dat"), Dir + QStringLiteral("db.dat"));
    try { Dm.LoadMuscles(); } catch (const ERvError &) {}
    try { Dm.LoadExercises(); } catch (const ERvError &) {}
    try { Dm.LoadWorkouts(); } catch (const ERvError &) {}

    QSet<const TMuscle *> Seen;
    WalkMuscles(Dm.Muscles, nullptr, Seen);
    for (const TMuscle *M : std::as_const(Seen)) {
        TMuscle *Found = Dm.FindMuscle(M->Id);
        Check(Found && Found->Id == M->Id, "FindMuscle misses a loaded muscle");
    }
    for (const TExercise *E : std::as_const(Dm.Exercises)) {
        Check(E != nullptr, "empty exercise slot");
        TExercise *Found = Dm.FindExercise(E->Id);
        Check(Found && Found->Id == E->Id, "FindExercise misses a loaded exercise");
        for (const TExMs *L : E->MuscleLinks) {
            Check(L != nullptr, "empty link slot");
            if (L->Muscle)
                (void)L->Muscle->DisplayName();
        }
    }
    for (const TWorkout *W : std::as_const(Dm.Workouts)) {
        Check(W != nullptr, "empty workout slot");
        TWorkout *Found = Dm.FindWorkout(W->Id);
        Check(Found && Found->Id == W->Id, "FindWorkout misses a loaded workout");
        for (const TCDay *D : W->Days) {
            Check(D && D->Workout == W, "day does not point back to its workout");
            for (const TMove *Mv : D->Moves) {
                Check(Mv && Mv->Day == D, "move does not point back to its day");
                if (Mv->Exercise)
                    (void)Mv->Exercise->Name.size();
            }
        }
    }
    (void)Dm.FindMuscle(0);
    (void)Dm.FindExercise(-1);
    (void)Dm.FindWorkout(0x7fffffff);

    // Searches: by every top-level muscle and by a name fragment, with the
    // filter sets taken from the input so the fuzzer steers them.
    const quint32 Eq = Size > 0 ? Data[Size - 1] | (Data[0] << 8) : ~0u;
    const quint32 Types = Size > 1 ? Data[Size - 2] : 3;
    const int MaxDif = Size > 2 ? Data[Size - 3] % 6 : 4;
    TExHdrList P, S, O;
    auto Free = [&] {
        for (TExHdrList *L : {&P, &S, &O}) {
            qDeleteAll(*L);
            L->clear();
        }
    };
    for (TMuscle *M : std::as_const(Dm.Muscles)) {
        Dm.SearchExercises(M, QString(), Eq, Types, MaxDif, &P, &S, &O);
        Free();
    }
    const QString Fragment = Dm.Exercises.isEmpty() ? QStringLiteral("a")
                                                    : Dm.Exercises.first()->Name.left(3);
    Dm.SearchExercises(nullptr, Fragment, ~0u, ~0u, 4, &P, nullptr, &O);
    Free();
    Dm.SearchExercises(nullptr, QString(), Eq, Types, MaxDif, nullptr, &S, nullptr);
    Free();
    return 0;
}
