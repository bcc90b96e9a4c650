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

// A catalogue table may unpack to this much at most (a real one is a few
// megabytes); the objects built from it stay within a few times that.
constexpr qint64 MaxTableSize = qint64(64) << 20;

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
        FArchive->SetEntryLimit(MaxTableSize);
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

// Short texts repeat a lot (day names, move texts): equal texts share one
// string instead of each decoding and allocating its own.
class TTextPool {
public:
    QString Read(TRvByteReader &R)
    {
        const QByteArrayView Text = R.ReadShortView();
        if (Text.isEmpty())
            return {};
        if (Text.size() > 32)
            return QString::fromUtf8(Text);
        auto It = FTexts.constFind(Text);
        if (It != FTexts.cend())
            return *It;
        const QString S = QString::fromUtf8(Text);
        FTexts.insert(Text, S);
        return S;
    }

private:
    QHash<QByteArrayView, QString> FTexts;   // views into the table being read
};

// Stable insertion sort of one exercise's links (a handful each).
void SortLinks(TExMs **First, TExMs **Last)
{
    for (TExMs **I = First + 1; I < Last; ++I) {
        TExMs *Item = *I;
        TExMs **J = I;
        for (; J > First && CompareLinks(Item, *(J - 1)) < 0; --J)
            *J = *(J - 1);
        *J = Item;
    }
}

} // namespace

void TDmMain::LoadMuscles()
{
    std::unique_ptr<TMuscle[]> Local;
    int Count = 0;
    {
        QByteArray Table;
        TDicImage Dic(FDicPath);
        if (!Dic.Extract(QStringLiteral("muscle.dat"), Table))
            return;
        TRvByteReader R(Table);
        Count = int(ReadCount(R, 7, "muscle.dat"));
        Local.reset(new TMuscle[size_t(Count)]);
        for (int I = 0; I < Count; ++I) {
            TMuscle &M = Local[I];
            M.Id = Low32(R.ReadVarInt());
            M.ParentId = Low32(R.ReadVarInt());
            M.OwnDescription = R.ReadVarInt() != 0;
            M.Attr = Low32(R.ReadVarInt());
            M.Name = R.ReadShortStr();
            M.AltName = R.ReadShortStr();
            M.Description = R.ReadShortStr();
        }
    }

    // Link the tree. A muscle hangs under the first muscle of the file with
    // its parent identifier; children keep file order, so parents may come
    // before or after them. A muscle that is its own parent, whose parent is
    // missing, or that sits in a parent cycle stays top-level.
    QHash<int, int> FirstById;
    FirstById.reserve(Count);
    for (int I = 0; I < Count; ++I)
        if (!FirstById.contains(Local[I].Id))
            FirstById.insert(Local[I].Id, I);
    std::vector<int> ParentOf(size_t(Count), -1);
    for (int I = 0; I < Count; ++I) {
        if (Local[I].ParentId == 0)
            continue;
        const int P = FirstById.value(Local[I].ParentId, -1);
        if (P != I)
            ParentOf[I] = P;
    }
    // Break cycles: walk up from each muscle; meeting the walk itself again
    // means every muscle from that point on is in a cycle.
    std::vector<char> State(size_t(Count), 0);   // 0 new, 1 on the current walk, 2 done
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
        TMuscle *M = &Local[I];
        if (ParentOf[I] < 0) {
            Roots.append(M);
        } else {
            TMuscle *P = &Local[ParentOf[I]];
            M->Parent = P;
            P->Children.append(M);
        }
    }

    Muscles = Roots;
    FMusclePool.push_back(std::move(Local));
    IndexMuscles();
}

void TDmMain::IndexMuscles()
{
    // First match in tree pre-order, as a walk of the tree would find it.
    QList<TMuscle *> Order;
    for (TMuscle *Root : std::as_const(Muscles))
        Root->CollectSubtree(Order);
    std::vector<std::pair<int, TMuscle *>> Items;
    Items.reserve(size_t(Order.size()));
    for (TMuscle *M : std::as_const(Order))
        Items.emplace_back(M->Id, M);
    FMuscleIndex.Build(Items);
}

void TDmMain::LoadExercises()
{
    std::unique_ptr<TExercise[]> Local;
    qsizetype Count = 0;
    TRvIdIndex<TExercise> FirstById;
    {
        TDicImage Dic(FDicPath);
        QByteArray Table;
        if (!Dic.Extract(QStringLiteral("exercise.dat"), Table))
            return;
        TRvByteReader R(Table);
        Count = qsizetype(ReadCount(R, 7, "exercise.dat"));
        Local.reset(new TExercise[size_t(Count)]);
        std::vector<std::pair<int, TExercise *>> Ids;
        Ids.reserve(size_t(Count));
        for (qsizetype I = 0; I < Count; ++I) {
            TExercise &E = Local[I];
            E.Id = Low32(R.ReadVarInt());
            E.Attr1 = Low32(R.ReadVarInt());
            E.Equipment = Low32(R.ReadVarInt());
            E.Attr2 = Low32(R.ReadVarInt());
            E.ExType = Low32(R.ReadVarInt());
            E.Difficulty = Low32(R.ReadVarInt());
            E.Name = R.ReadShortStr();
            Ids.emplace_back(E.Id, &E);
        }
        FirstById.Build(Ids);

        QByteArray Links;
        if (Dic.Extract(QStringLiteral("exms.dat"), Links)) {
            // Each link goes to the first exercise with its identifier; links
            // naming an unknown exercise or muscle are dropped, so every link
            // kept points at a muscle of the tree.
            struct TRaw {
                qsizetype Ex;
                TMuscle *Muscle;
                int Role, Flags;
            };
            std::vector<TRaw> Raw;
            TRvByteReader L(Links);
            const qint64 M = ReadCount(L, 4, "exms.dat");
            Raw.reserve(size_t(M));
            for (qint64 I = 0; I < M; ++I) {
                const int ExId = Low32(L.ReadVarInt());
                const int MsId = Low32(L.ReadVarInt());
                const int Role = Low32(L.ReadVarInt());
                const int Flags = Low32(L.ReadVarInt());
                TMuscle *Muscle = FindMuscle(MsId);
                TExercise *Ex = FirstById.Find(ExId);
                if (Muscle && Ex)
                    Raw.push_back(TRaw{Ex - Local.get(), Muscle, Role, Flags});
            }
            // Gather per exercise keeping file order (a counting sort), then
            // order each exercise's links.
            std::vector<qsizetype> Start(size_t(Count) + 1, 0);
            for (const TRaw &X : Raw)
                ++Start[size_t(X.Ex) + 1];
            for (qsizetype I = 0; I < Count; ++I)
                Start[size_t(I) + 1] += Start[size_t(I)];
            std::vector<const TRaw *> Sorted(Raw.size());
            std::vector<qsizetype> Next(Start.begin(), Start.end() - 1);
            for (const TRaw &X : Raw)
                Sorted[size_t(Next[size_t(X.Ex)]++)] = &X;
            for (qsizetype I = 0; I < Count; ++I) {
                const qsizetype From = Start[size_t(I)], To = Start[size_t(I) + 1];
                if (From == To)
                    continue;
                TExMsArray &Target = Local[I].MuscleLinks;
                Target.reserve(To - From);
                for (qsizetype K = From; K < To; ++K) {
                    const TRaw &X = *Sorted[size_t(K)];
                    Target.append(new TExMs(X.Muscle, X.Role, X.Flags));
                }
                SortLinks(Target.data(), Target.data() + Target.size());
            }
        }
    }

    Exercises.clear();
    Exercises.reserve(Count);
    for (qsizetype I = 0; I < Count; ++I)
        Exercises.append(&Local[I]);
    FExercisePool.push_back(std::move(Local));
    FExerciseIndex = std::move(FirstById);
}

void TDmMain::LoadWorkouts()
{
    std::unique_ptr<TWorkout[]> Local;
    qsizetype Count = 0;
    std::vector<std::unique_ptr<TCDay[]>> Days;
    std::vector<std::unique_ptr<TMove[]>> Moves;
    {
        TDicImage Dic(FDicPath);
        QByteArray Table;
        if (!Dic.Extract(QStringLiteral("workouts.dat"), Table))
            return;
        TRvByteReader R(Table);
        TTextPool Texts;
        Count = qsizetype(ReadCount(R, 7, "workouts.dat"));
        Local.reset(new TWorkout[size_t(Count)]);
        for (qsizetype I = 0; I < Count; ++I) {
            TWorkout &W = Local[I];
            W.Id = Low32(R.ReadVarInt());
            W.Name = R.ReadShortStr();
            W.Split = Low32(R.ReadVarInt());
            W.Attr = Low32(R.ReadVarInt());
            W.Equipment = Low32(R.ReadVarInt());
            W.Difficulty = Low32(R.ReadVarInt() + 1);
            const qsizetype D = qsizetype(ReadCount(R, 2, "workouts.dat"));
            if (D > 0) {
                Days.emplace_back(new TCDay[size_t(D)]);
                TCDay *DayBlock = Days.back().get();
                W.Days.reserve(D);
                for (qsizetype J = 0; J < D; ++J) {
                    TCDay &Day = DayBlock[J];
                    Day.Workout = &W;
                    Day.Name = Texts.Read(R);
                    const qsizetype K = qsizetype(ReadCount(R, 4, "workouts.dat"));
                    if (K > 0) {
                        Moves.emplace_back(new TMove[size_t(K)]);
                        TMove *MoveBlock = Moves.back().get();
                        Day.Moves.reserve(K);
                        for (qsizetype L = 0; L < K; ++L) {
                            TMove &Move = MoveBlock[L];
                            Move.Day = &Day;
                            Move.Exercise = FindExercise(Low32(R.ReadVarInt()));
                            Move.Attr1 = Low32(R.ReadVarInt());
                            Move.Attr2 = Low32(R.ReadVarInt());
                            Move.Text = Texts.Read(R);
                            Day.Moves.append(&Move);
                        }
                    }
                    W.Days.append(&Day);
                }
            }
        }
    }

    std::vector<std::pair<int, TWorkout *>> Ids;
    Ids.reserve(size_t(Count));
    for (qsizetype I = 0; I < Count; ++I)
        Ids.emplace_back(Local[I].Id, &Local[I]);
    TRvIdIndex<TWorkout> FirstById;
    FirstById.Build(Ids);

    Workouts.clear();
    Workouts.reserve(Count);
    for (qsizetype I = 0; I < Count; ++I)
        Workouts.append(&Local[I]);
    FWorkoutPool.push_back(std::move(Local));
    for (auto &D : Days)
        FDayPool.push_back(std::move(D));
    for (auto &M : Moves)
        FMovePool.push_back(std::move(M));
    FWorkoutIndex = std::move(FirstById);
}

TMuscle *TDmMain::FindMuscle(int Id) const
{
    return FMuscleIndex.Find(Id);
}

TExercise *TDmMain::FindExercise(int Id) const
{
    return FExerciseIndex.Find(Id);
}

TWorkout *TDmMain::FindWorkout(int Id) const
{
    return FWorkoutIndex.Find(Id);
}
