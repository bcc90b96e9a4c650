// Catalogue loaders and look-ups.
//
// Every loader parses into objects of its own first and hands them to the
// module only when the whole table was read: a damaged table raises and
// leaves Muscles, Exercises and Workouts (and their look-ups) exactly as they
// were, so no array ever holds an empty or half-read slot.
#include "rvCodecs.h"
#include "rvDmMain.h"
#include "rvErrors.h"

#include <algorithm>

namespace {

// dic.dat read whole into memory with a reader over it; released when the
// loader returns or raises.
class TDicImage {
public:
    explicit TDicImage(const QString &Path)
    {
        QFile File(Path);
        if (!File.open(QIODevice::ReadOnly))
            throw ERvError(QStringLiteral("Cannot open file \"%1\": %2").arg(Path, File.errorString()));
        FImage = File.readAll();
        FSource.setBuffer(&FImage);
        FSource.open(QIODevice::ReadOnly);
        FArchive = std::make_unique<TZLibReadArchive>(&FSource);
        FEntry.open(QIODevice::ReadWrite);
    }

    // The unpacked table, or false when dic.dat has no entry of that name.
    bool Extract(const QString &Name, QByteArray &Out)
    {
        TDmMain::ResetBuffer(&FEntry);
        if (!TDmMain::ExtractByName(FArchive.get(), Name, &FEntry))
            return false;
        Out = FEntry.data();
        TDmMain::ResetBuffer(&FEntry);
        return true;
    }

private:
    QByteArray FImage;
    QBuffer FSource;
    std::unique_ptr<TZLibReadArchive> FArchive;
    QBuffer FEntry;
};

// A count of records that each take at least MinBytes: a count the rest of
// the table cannot hold is a damaged table, not a reason to allocate.
qint64 ReadCount(TRvByteReader &R, int MinBytes, const char *Table)
{
    const qint64 N = R.ReadVarInt();
    if (N > R.Remaining() / MinBytes)
        throw ERvError(QStringLiteral("The table %1 in the catalogue is damaged: %2 records promised, "
                                      "but only %3 bytes follow")
                           .arg(QLatin1String(Table))
                           .arg(N)
                           .arg(R.Remaining()));
    return N;
}

int Low32(qint64 Value)
{
    return int(quint32(quint64(Value)));
}

} // namespace

void TDmMain::LoadMuscles()
{
    std::vector<std::unique_ptr<TMuscle>> Local;
    {
        QByteArray Table;
        TDicImage Dic(FDicPath);
        if (!Dic.Extract(QStringLiteral("muscle.dat"), Table))
            return;
        TRvByteReader R(Table);
        const qint64 N = ReadCount(R, 7, "muscle.dat");
        Local.reserve(size_t(N));
        for (qint64 I = 0; I < N; ++I) {
            auto M = std::make_unique<TMuscle>();
            M->Id = Low32(R.ReadVarInt());
            M->ParentId = Low32(R.ReadVarInt());
            M->OwnDescription = R.ReadVarInt() != 0;
            M->Attr = Low32(R.ReadVarInt());
            M->Name = R.ReadShortStr();
            M->AltName = R.ReadShortStr();
            M->Description = R.ReadShortStr();
            Local.push_back(std::move(M));
        }
    }

    // Link the tree. A muscle hangs under the first muscle of the file with
    // its parent identifier; children keep file order, so parents may come
    // before or after them. A muscle that is its own parent, whose parent is
    // missing, or that sits in a parent cycle stays top-level.
    const int Count = int(Local.size());
    QHash<int, int> FirstById;
    FirstById.reserve(Count);
    for (int I = 0; I < Count; ++I)
        if (!FirstById.contains(Local[I]->Id))
            FirstById.insert(Local[I]->Id, I);
    std::vector<int> ParentOf(Count, -1);
    for (int I = 0; I < Count; ++I) {
        if (Local[I]->ParentId == 0)
            continue;
        const int P = FirstById.value(Local[I]->ParentId, -1);
        if (P != I)
            ParentOf[I] = P;
    }
    // Break cycles: walk up from each muscle; meeting the walk itself again
    // means every muscle from that point on is in a cycle.
    std::vector<char> State(Count, 0);   // 0 new, 1 on the current walk, 2 done
    std::vector<int> Walk;
    for (int I = 0; I < Count; ++I) {
        Walk.clear();
        int J = I;
        while (J != -1 && State[J] == 0) {
            State[J] = 1;
            Walk.push_back(J);
            J = ParentOf[J];
        }
        if (J != -1 && State[J] == 1) {
            auto It = std::find(Walk.begin(), Walk.end(), J);
            for (; It != Walk.end(); ++It)
                ParentOf[*It] = -1;
        }
        for (int K : Walk)
            State[K] = 2;
    }

    TMsArray Roots;
    for (int I = 0; I < Count; ++I) {
        TMuscle *M = Local[I].get();
        if (ParentOf[I] < 0) {
            Roots.append(M);
        } else {
            TMuscle *P = Local[ParentOf[I]].get();
            M->Parent = P;
            P->Children.append(M);
        }
    }

    Muscles = Roots;
    for (auto &M : Local)
        FMusclePool.push_back(std::move(M));
    IndexMuscles();
}

void TDmMain::IndexMuscles()
{
    // First match in tree pre-order, as a walk of the tree would find it.
    FMuscleIndex.clear();
    QList<TMuscle *> Order;
    for (TMuscle *Root : std::as_const(Muscles))
        Root->CollectSubtree(Order);
    FMuscleIndex.reserve(Order.size());
    for (TMuscle *M : std::as_const(Order))
        if (!FMuscleIndex.contains(M->Id))
            FMuscleIndex.insert(M->Id, M);
}

void TDmMain::LoadExercises()
{
    std::vector<std::unique_ptr<TExercise>> Local;
    QHash<int, TExercise *> FirstById;
    {
        TDicImage Dic(FDicPath);
        QByteArray Table;
        if (!Dic.Extract(QStringLiteral("exercise.dat"), Table))
            return;
        TRvByteReader R(Table);
        const qint64 N = ReadCount(R, 7, "exercise.dat");
        Local.reserve(size_t(N));
        FirstById.reserve(N);
        for (qint64 I = 0; I < N; ++I) {
            auto E = std::make_unique<TExercise>();
            E->Id = Low32(R.ReadVarInt());
            E->Attr1 = Low32(R.ReadVarInt());
            E->Equipment = Low32(R.ReadVarInt());
            E->Attr2 = Low32(R.ReadVarInt());
            E->ExType = Low32(R.ReadVarInt());
            E->Difficulty = Low32(R.ReadVarInt());
            E->Name = R.ReadShortStr();
            if (!FirstById.contains(E->Id))
                FirstById.insert(E->Id, E.get());
            Local.push_back(std::move(E));
        }

        QByteArray Links;
        if (Dic.Extract(QStringLiteral("exms.dat"), Links)) {
            // Links are gathered per exercise in the order the exercises first
            // appear; links naming an unknown exercise or muscle are dropped,
            // so every link that is kept points at a muscle of the tree.
            struct TGroup {
                TExercise *Exercise;
                std::vector<std::unique_ptr<TExMs>> Links;
            };
            std::vector<TGroup> Groups;
            QHash<TExercise *, int> GroupOf;
            TRvByteReader L(Links);
            const qint64 M = ReadCount(L, 4, "exms.dat");
            for (qint64 I = 0; I < M; ++I) {
                const int ExId = Low32(L.ReadVarInt());
                const int MsId = Low32(L.ReadVarInt());
                const int Role = Low32(L.ReadVarInt());
                const int Flags = Low32(L.ReadVarInt());
                TMuscle *Muscle = FindMuscle(MsId);
                TExercise *Ex = FirstById.value(ExId, nullptr);
                if (!Muscle || !Ex)
                    continue;
                auto It = GroupOf.constFind(Ex);
                int G;
                if (It == GroupOf.cend()) {
                    G = int(Groups.size());
                    Groups.push_back(TGroup{Ex, {}});
                    GroupOf.insert(Ex, G);
                } else {
                    G = *It;
                }
                Groups[G].Links.push_back(std::make_unique<TExMs>(Muscle, Role, Flags));
            }
            for (TGroup &G : Groups) {
                std::stable_sort(G.Links.begin(), G.Links.end(), [](const auto &A, const auto &B) {
                    return CompareLinks(A.get(), B.get()) < 0;
                });
                G.Exercise->MuscleLinks.reserve(qsizetype(G.Links.size()));
                for (auto &Link : G.Links)
                    G.Exercise->MuscleLinks.append(Link.release());
            }
        }
    }

    Exercises.clear();
    Exercises.reserve(qsizetype(Local.size()));
    FSearchNames.clear();
    FSearchNames.reserve(qsizetype(Local.size()));
    for (auto &E : Local) {
        Exercises.append(E.get());
        FSearchNames.insert(E.get(), RvLowerAscii(E->Name));
        FExercisePool.push_back(std::move(E));
    }
    FExerciseIndex = FirstById;
}

void TDmMain::LoadWorkouts()
{
    std::vector<std::unique_ptr<TWorkout>> Local;
    std::vector<std::unique_ptr<TCDay>> Days;
    std::vector<std::unique_ptr<TMove>> Moves;
    QHash<int, TWorkout *> FirstById;
    {
        TDicImage Dic(FDicPath);
        QByteArray Table;
        if (!Dic.Extract(QStringLiteral("workouts.dat"), Table))
            return;
        TRvByteReader R(Table);
        const qint64 N = ReadCount(R, 7, "workouts.dat");
        Local.reserve(size_t(N));
        for (qint64 I = 0; I < N; ++I) {
            auto W = std::make_unique<TWorkout>();
            W->Id = Low32(R.ReadVarInt());
            W->Name = R.ReadShortStr();
            W->Split = Low32(R.ReadVarInt());
            W->Attr = Low32(R.ReadVarInt());
            W->Equipment = Low32(R.ReadVarInt());
            W->Difficulty = Low32(R.ReadVarInt() + 1);
            const qint64 D = ReadCount(R, 2, "workouts.dat");
            W->Days.reserve(D);
            for (qint64 J = 0; J < D; ++J) {
                auto Day = std::make_unique<TCDay>();
                Day->Workout = W.get();
                Day->Name = R.ReadShortStr();
                const qint64 K = ReadCount(R, 4, "workouts.dat");
                Day->Moves.reserve(K);
                for (qint64 L = 0; L < K; ++L) {
                    auto Move = std::make_unique<TMove>();
                    Move->Day = Day.get();
                    Move->Exercise = FindExercise(Low32(R.ReadVarInt()));
                    Move->Attr1 = Low32(R.ReadVarInt());
                    Move->Attr2 = Low32(R.ReadVarInt());
                    Move->Text = R.ReadShortStr();
                    Day->Moves.append(Move.get());
                    Moves.push_back(std::move(Move));
                }
                W->Days.append(Day.get());
                Days.push_back(std::move(Day));
            }
            if (!FirstById.contains(W->Id))
                FirstById.insert(W->Id, W.get());
            Local.push_back(std::move(W));
        }
    }

    Workouts.clear();
    Workouts.reserve(qsizetype(Local.size()));
    for (auto &W : Local) {
        Workouts.append(W.get());
        FWorkoutPool.push_back(std::move(W));
    }
    for (auto &D : Days)
        FDayPool.push_back(std::move(D));
    for (auto &M : Moves)
        FMovePool.push_back(std::move(M));
    FWorkoutIndex = FirstById;
}

TMuscle *TDmMain::FindMuscle(int Id) const
{
    return FMuscleIndex.value(Id, nullptr);
}

TExercise *TDmMain::FindExercise(int Id) const
{
    return FExerciseIndex.value(Id, nullptr);
}

TWorkout *TDmMain::FindWorkout(int Id) const
{
    return FWorkoutIndex.value(Id, nullptr);
}
