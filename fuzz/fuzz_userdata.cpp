// LoadUserData over an arbitrary db.dat. A file that loads must save and
// load back to the same lists; a file that does not load must fail with our
// own error and leave the lists as the loader documents.
#include "rvDmMain.h"
#include "rvErrors.h"
#include "rvFuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

static void Check(bool Ok, const char *What)
{
    if (!Ok) {
        std::fprintf(stderr, "fuzz_userdata: %s\n", What);
        std::abort();
    }
}

static void CheckRange(const TIntList &L)
{
    Check(L.Count() <= 65535, "list longer than the file can hold");
    for (int V : L.Values())
        Check(V >= 0 && V <= 65535, "identifier out of the file's range");
}

// QList<int>::operator== in Qt 6.4 hands memcmp a null pointer for an empty
// list without storage, which UBSan reports; compare by hand.
static bool Same(const TIntList &A, const TIntList &B)
{
    return A.Count() == B.Count()
           && std::equal(A.Values().cbegin(), A.Values().cend(), B.Values().cbegin());
}

static void Open(TDmMain &Dm, const QString &UserData)
{
    Dm.SetDataPaths(QString(), QString(), QString(), UserData);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QString Path = RvFuzz::FixtureFolder() + QStringLiteral("db.dat");
    RvFuzz::WriteFileOrDie(Path, QByteArray(reinterpret_cast<const char *>(Data), qsizetype(Size)));

    TDmMain Dm;
    Open(Dm, Path);
    // Something to be replaced (or kept, for a list the loader never reached).
    Dm.FavExercises.Add(7);
    Dm.FavWorkouts.Add(9);
    try {
        Dm.LoadUserData();
    } catch (const ERvError &) {
        CheckRange(Dm.FavExercises);
        CheckRange(Dm.FavWorkouts);
        return 0;
    }
    CheckRange(Dm.FavExercises);
    CheckRange(Dm.FavWorkouts);

    Dm.SaveUserData();
    TDmMain Back;
    Open(Back, Path);
    Back.LoadUserData();
    Check(Same(Back.FavExercises, Dm.FavExercises), "exercises differ after a save");
    Check(Same(Back.FavWorkouts, Dm.FavWorkouts), "workouts differ after a save");
    return 0;
}
