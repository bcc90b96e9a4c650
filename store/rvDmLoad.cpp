// Catalogue loaders and look-ups.
//
// Every loader parses into objects of its own first and hands them to the
// module only when the whole table was read: a damaged table raises and
// leaves Muscles, Exercises and Workouts (and their look-ups) exactly as they
// were, so no array ever holds an empty or half-read slot.
#include "rvCodecs.h"
#include "rvDmMain.h"
#include "rvErrors.h"
#include "rvMuscleTree.h"

#include <algorithm>

namespace {

// A catalogue table may unpack to this much at most (the largest table of
// the 200,000-exercise benchmark catalogue takes about 9 MB).
constexpr qint64 MaxTableSize = qint64(16) << 20;

// What the objects of the catalogue may take in memory, every table and
// every load of one data module together. Zlib packs a table up to about a
// thousand to one and a record can be a few bytes, so the table's size alone
// does not bound its objects: each loader charges its records and texts
// (with the look-up tables and the loading's own lists) before it makes
// them, and a table beyond the bound is refused like a damaged one. The
// 200,000-exercise benchmark catalogue is charged about 150 MB; a hostile
// table charged up to the bound peaks at about 30 MB above it.
constexpr qint64 MaxCatalogueBytes = qint64(170) << 20;

// Estimated cost of a text of Bytes UTF-8 bytes kept as a QString.
constexpr qint64 TextCost(qint64 Bytes)
{
    return Bytes == 0 ? 0 : 32 + 2 * Bytes;
}

class TBudget {
public:
    TBudget(qint64 &Used, const char *Table) : FUsed(Used), FTable(Table) {}
    void Charge(qint64 Bytes)
    {
        FLocal += Bytes;
        if (FLocal > MaxCatalogueBytes - FUsed)
            throw ERvError(QStringLiteral("The table %1 in the catalogue is too large to load")
                               .arg(QLatin1String(FTable)));
    }
    // Count records of Each bytes, refused before anything is made.
    void Records(qint64 Count, qint64 Each)
    {
        if (Count > (MaxCatalogueBytes - FUsed - FLocal) / Each)
            Charge(MaxCatalogueBytes);   // raises
        Charge(Count * Each);
    }
    void Text(qsizetype Bytes) { Charge(TextCost(Bytes)); }
    // The load went through: its objects stay.
    void Commit() { FUsed += FLocal; }

private:
    qint64 &FUsed;
    qint64 FLocal = 0;
    const char *FTable;
};

// Per record: the object, its slot in the arrays and lists that hold it, the
// look-up index and the loaders' working lists.
constexpr qint64 MuscleCost = qint64(sizeof(TMuscle)) + 192;
constexpr qint64 ExerciseCost = qint64(sizeof(TExercise)) + 96;
constexpr qint64 LinkCost = qint64(sizeof(TExMs)) + 16 + 8 + 40;
constexpr qint64 WorkoutCost = qint64(sizeof(TWorkout)) + 64;
constexpr qint64 DayCost = qint64(sizeof(TCDay)) + 8;
constexpr qint64 MoveCost = qint64(sizeof(TMove)) + 8;

// dic.dat read whole into memory with a reader over it; released when the
// loader returns or raises. Tables the start-up check kept (Checked) are
// taken from there; the file is read only for a table they do not hold.
class TDicImage {
public:
    explicit TDicImage(const QString &Path, QHash<QByteArray, QByteArray> *Checked = nullptr)
        : FPath(Path), FChecked(Checked && !Checked->isEmpty() ? Checked : nullptr)
    {
        if (!FChecked)
            Open();
    }

    TZLibReadArchive &Archive()
    {
        Open();
        return *FArchive;
    }

    // The unpacked table, or false when dic.dat has no entry of that name.
    bool Extract(const QString &Name, QByteArray &Out)
    {
        if (FChecked) {
            const auto It = FChecked->constFind(Name.toUtf8());
            if (It != FChecked->cend()) {
                Out = *It;
                FChecked->erase(It);
                return true;
            }
        }
        Open();
        TDmMain::ResetBuffer(&FEntry);
        if (!TDmMain::ExtractByName(FArchive.get(), Name, &FEntry))
            return false;
        Out = FEntry.data();
        TDmMain::ResetBuffer(&FEntry);
        return true;
    }

private:
    void Open()
    {
        if (FArchive)
            return;
        QFile File(FPath);
        if (!File.open(QIODevice::ReadOnly))
            throw ERvError(QStringLiteral("Cannot open file \"%1\": %2").arg(FPath, File.errorString()));
        FImage = File.readAll();
        FSource.setBuffer(&FImage);
        FSource.open(QIODevice::ReadOnly);
        FArchive = std::make_unique<TZLibReadArchive>(&FSource);
        FArchive->SetEntryLimit(MaxTableSize);
        FEntry.open(QIODevice::ReadWrite);
    }

    QString FPath;
    QHash<QByteArray, QByteArray> *FChecked;
    QByteArray FImage;
    QBuffer FSource;
    std::unique_ptr<TZLibReadArchive> FArchive;
    QBuffer FEntry;
};

// The start-up check keeps the tables it unpacked while they come to no more
// than this; a larger catalogue is checked without keeping any.
constexpr qint64 MaxCheckedTables = qint64(1) << 20;

// A count of records that each take at least FullBytes, except the last one,
// which may end early (numbers missing at the end of a table read as 0) and
// takes at least LastBytes: a count the rest of the table cannot hold is a
// damaged table, not a reason to allocate.
qint64 ReadCount(TRvByteReader &R, int FullBytes, int LastBytes, const char *Table)
{
    const qint64 N = R.ReadVarInt();
    const qint64 Left = R.Remaining();
    if (N > 0 && (Left < LastBytes || N - 1 > (Left - LastBytes) / FullBytes))
        throw ERvError(QStringLiteral("The table %1 in the catalogue is damaged: %2 records promised, "
                                      "but only %3 bytes follow")
                           .arg(QLatin1String(Table))
                           .arg(N)
                           .arg(Left));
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
    explicit TTextPool(TBudget &Budget) : FBudget(Budget) {}
    QString Read(TRvByteReader &R)
    {
        const QByteArrayView Text = R.ReadShortView();
        if (Text.isEmpty())
            return {};
        if (Text.size() > 32) {
            FBudget.Text(Text.size());
            return QString::fromUtf8(Text);
        }
        auto It = FTexts.constFind(Text);
        if (It != FTexts.cend())
            return *It;
        FBudget.Text(Text.size() + 32);   // and its place in the pool
        const QString S = QString::fromUtf8(Text);
        FTexts.insert(Text, S);
        return S;
    }

private:
    TBudget &FBudget;
    QHash<QByteArrayView, QString> FTexts;   // views into the table being read
};

} // namespace

namespace {
// Why dic.dat at Path cannot be used, or an empty text. With Keep, the
// tables it unpacks stay there (the first of each name) while they are
// small; otherwise Keep ends empty.
QString CheckDic(const QString &Path, QHash<QByteArray, QByteArray> *Keep)
{
    {
        QFile File(Path);   // the reason alone: the caller names the file
        if (!File.open(QIODevice::ReadOnly))
            return File.errorString();
    }
    try {
        TDicImage Dic(Path);
        TZLibReadArchive &Archive = Dic.Archive();
        qint64 Kept = 0;
        for (int I = 0; I < Archive.Count(); ++I) {
            if (!Keep) {
                Archive.VerifyEntry(I);
                continue;
            }
            const QByteArray Table = Archive.ExtractBytes(I);
            Kept += Table.size();
            if (Kept > MaxCheckedTables) {
                Keep->clear();
                Keep = nullptr;
            } else {
                const QByteArray Name = Archive.GetEntry(I).RawName;
                if (!Keep->contains(Name))   // a look-up finds the first
                    Keep->insert(Name, Table);
            }
        }
    } catch (const ERvError &E) {
        return E.Message();
    } catch (const std::exception &E) {
        return QString::fromUtf8(E.what());
    }
    return {};
}
} // namespace

QString TDmMain::DicFileProblem(const QString &Path)
{
    return CheckDic(Path, nullptr);
}

QString TDmMain::CheckDicFile(const QString &Path)
{
    FCheckedTables.clear();
    const bool Ours = Path == FDicPath;
    const QString Problem = CheckDic(Path, Ours ? &FCheckedTables : nullptr);
    if (!Problem.isEmpty())
        FCheckedTables.clear();
    return Problem;
}

void TDmMain::LoadMuscles()
{
    std::unique_ptr<TMuscle[]> Local;
    int Count = 0;
    TBudget Budget(FCatalogueBytes, "muscle.dat");
    {
        QByteArray Table;
        TDicImage Dic(FDicPath, &FCheckedTables);
        if (!Dic.Extract(QStringLiteral("muscle.dat"), Table))
            return;
        TRvByteReader R(Table);
        Count = int(ReadCount(R, 7, 7, "muscle.dat"));
        Budget.Records(Count, MuscleCost);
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
            Budget.Text(M.Name.size() + M.AltName.size() + M.Description.size());
        }
    }

    // Link the tree: each muscle under the first muscle with its parent
    // identifier that a search of the top-level muscles meets at that moment.
    std::vector<std::pair<int, int>> Records;
    Records.reserve(size_t(Count));
    for (int I = 0; I < Count; ++I)
        Records.emplace_back(Local[I].Id, Local[I].ParentId);
    const std::vector<int> ParentOf = RvLinkMuscleTree(Records);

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
    Budget.Commit();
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
    TBudget Budget(FCatalogueBytes, "exercise.dat");
    TRvIdIndex<TExercise> FirstById;
    {
        TDicImage Dic(FDicPath, &FCheckedTables);
        QByteArray Table;
        if (!Dic.Extract(QStringLiteral("exercise.dat"), Table))
            return;
        TRvByteReader R(Table);
        Count = qsizetype(ReadCount(R, 7, 7, "exercise.dat"));
        Budget.Records(Count, ExerciseCost);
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
            Budget.Text(2 * E.Name.size());   // and its copy for the name search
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
            const qint64 M = ReadCount(L, 4, 1, "exms.dat");
            Budget.Records(M, LinkCost);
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
                // Stable, and O(n log n) whatever the order of the file.
                std::stable_sort(Target.begin(), Target.end(),
                                 [](const TExMs *A, const TExMs *B) { return CompareLinks(A, B) < 0; });
            }
        }
    }

    Exercises.clear();
    Exercises.reserve(Count);
    for (qsizetype I = 0; I < Count; ++I)
        Exercises.append(&Local[I]);
    FExercisePool.push_back(std::move(Local));
    FExerciseIndex = std::move(FirstById);
    Budget.Commit();
}

void TDmMain::LoadWorkouts()
{
    std::unique_ptr<TWorkout[]> Local;
    qsizetype Count = 0;
    TBudget Budget(FCatalogueBytes, "workouts.dat");
    std::vector<std::unique_ptr<TCDay[]>> Days;
    std::vector<std::unique_ptr<TMove[]>> Moves;
    {
        TDicImage Dic(FDicPath, &FCheckedTables);
        QByteArray Table;
        if (!Dic.Extract(QStringLiteral("workouts.dat"), Table))
            return;
        TRvByteReader R(Table);
        TTextPool Texts(Budget);
        Count = qsizetype(ReadCount(R, 7, 2, "workouts.dat"));
        Budget.Records(Count, WorkoutCost);
        Local.reset(new TWorkout[size_t(Count)]);
        for (qsizetype I = 0; I < Count; ++I) {
            TWorkout &W = Local[I];
            W.Id = Low32(R.ReadVarInt());
            W.Name = R.ReadShortStr();
            Budget.Text(W.Name.size());
            W.Split = Low32(R.ReadVarInt());
            W.Attr = Low32(R.ReadVarInt());
            W.Equipment = Low32(R.ReadVarInt());
            W.Difficulty = Low32(R.ReadVarInt() + 1);
            const qsizetype D = qsizetype(ReadCount(R, 2, 1, "workouts.dat"));
            Budget.Records(D, DayCost);
            if (D > 0) {
                Days.emplace_back(new TCDay[size_t(D)]);
                TCDay *DayBlock = Days.back().get();
                W.Days.reserve(D);
                for (qsizetype J = 0; J < D; ++J) {
                    TCDay &Day = DayBlock[J];
                    Day.Workout = &W;
                    Day.Name = Texts.Read(R);
                    const qsizetype K = qsizetype(ReadCount(R, 4, 4, "workouts.dat"));
                    Budget.Records(K, MoveCost);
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
    Budget.Commit();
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
