/*
 * Loads muscles, exercises with their muscle links, and workouts from catalogue archives in a
 * temporary folder, and compares the resulting objects with the records written. Tables come from
 * the catalogue builder or, for damaged input, from hand-made bytes. Loading runs from muscles to
 * exercises to workouts, because links point to muscles and moves point to exercises. The tests
 * tell three outcomes apart: an absent table keeps what was loaded, a damaged one raises and also
 * keeps it, and a last record whose final numbers are missing loads with zeros. Others cover
 * repeated identifiers, parent cycles and the tables kept from the start-up check.
 */
#include "rvArchive.h"
#include "rvCodecs.h"
#include "rvErrors.h"
#include "rvTestCatalog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A data module over the dic.dat of a catalogue (only the tables are read).
struct TDic {
    // The file must be written before a load, not before the paths are set, so a test may replace
    // it later through Write and load again into the same data module.
    explicit TDic(const TRvTestCatalog &C) { Write(C); Dm.SetDataPaths(Path); }
    void Write(const TRvTestCatalog &C) { RvWriteFile(Path, C.DicArchive()); }
    // The order is required: links are resolved against the muscles already loaded, and moves
    // against the exercises.
    void LoadAll()
    {
        Dm.LoadMuscles();
        Dm.LoadExercises();
        Dm.LoadWorkouts();
    }
    // Path is computed from Dir, so Dir comes first. Members are destroyed in reverse, so the data
    // module goes before its folder is removed.
    QTemporaryDir Dir;
    QString Path = Dir.filePath(QStringLiteral("dic.dat"));
    TDmMain Dm;
};

// Identifiers in array order, without descending into children; it serves for the top level and
// for one muscle's children alike.
QList<int> Ids(const TMsArray &L)
{
    QList<int> R;
    for (const TMuscle *M : L)
        R.append(M->Id);
    return R;
}

// The numbers of a hand-made table in the codec's own format. Texts are added by the caller as a
// length byte and the characters, so "\x01x" is the text "x".
QByteArray VarInts(std::initializer_list<quint64> Values)
{
    QByteArray Out;
    for (quint64 V : Values)
        TRvCodecs::WriteVarInt(Out, V);
    return Out;
}

// Returns the raised message so that it can be compared as text; exceptions other than ERvError
// are left to fail the test.
std::string Message(const std::function<void()> &F)
{
    try {
        F();
    } catch (const ERvError &E) {
        return E.Message().toStdString();
    }
    return "(no error)";
}

} // namespace

TEST(Load, SampleCatalogueLoadsWhole)
{
    QTemporaryDir Dir;
    auto Dm = TRvTestCatalog::Sample().Open(Dir.path());
    EXPECT_EQ(Dm->Muscles.size(), 19);
    EXPECT_EQ(Dm->Exercises.size(), 25);
    EXPECT_EQ(Dm->Workouts.size(), 3);
    TExercise *Bench = Dm->FindExercise(1);
    ASSERT_TRUE(Bench);
    ASSERT_EQ(Bench->MuscleLinks.size(), 3);
    // The link holds the same muscle object that the lookup finds, not a copy of it.
    EXPECT_EQ(Bench->MuscleLinks[0]->Muscle, Dm->FindMuscle(17));
    EXPECT_FALSE(Dm->GetInstructions(1).isEmpty());
    EXPECT_TRUE(Dm->GetPicture1(1));
}

TEST(Load, MuscleTreeLinking)
{
    TRvTestCatalog C;
    C.Muscle(10, QStringLiteral("child first"), 1)   // parent comes later
        .Muscle(1, QStringLiteral("root"))
        .Muscle(11, QStringLiteral("grandchild"), 10)
        .Muscle(12, QStringLiteral("second child"), 1)
        .Muscle(20, QStringLiteral("orphan"), 99)      // parent missing: top level
        .Muscle(30, QStringLiteral("own parent"), 30)  // top level
        .Muscle(40, QStringLiteral("cycle a"), 41)
        .Muscle(41, QStringLiteral("cycle b"), 40)
        .Muscle(42, QStringLiteral("hangs on the cycle"), 41)
        .Muscle(50, QStringLiteral("three"), 51)
        .Muscle(51, QStringLiteral("long"), 52)
        .Muscle(52, QStringLiteral("cycle"), 50);
    // Index 0 is the record of muscle 10, which is written before its parent; its extra fields
    // must survive being moved under muscle 1.
    C.Muscles[0].AltName = QStringLiteral("alt");
    C.Muscles[0].Attr = 7;
    C.Muscles[0].OwnDescription = true;
    TDic D(C);
    D.Dm.LoadMuscles();
    const TDmMain &Dm = D.Dm;

    // A muscle that would hang inside its own subtree stays top-level: 30
    // (its own parent), 41 (40 already hangs under it) and 52 (51 and 50).
    EXPECT_EQ(Ids(Dm.Muscles), (QList<int>{1, 20, 30, 41, 52}));
    TMuscle *Root = Dm.FindMuscle(1);
    // Muscle 10 was linked before 12, so it comes first, although their parent's record stands
    // between them in the file.
    EXPECT_EQ(Ids(Root->Children), (QList<int>{10, 12}));   // file order
    TMuscle *Child = Dm.FindMuscle(10);
    EXPECT_EQ(Child->Parent, Root);
    EXPECT_EQ(Child->AltName, QStringLiteral("alt"));
    EXPECT_EQ(Child->Attr, 7);
    EXPECT_TRUE(Child->OwnDescription);
    EXPECT_EQ(Dm.FindMuscle(11)->Parent, Child);             // three levels deep
    EXPECT_EQ(Dm.FindMuscle(20)->Parent, nullptr);
    EXPECT_EQ(Dm.FindMuscle(30)->Parent, nullptr);
    EXPECT_TRUE(Dm.FindMuscle(30)->Children.isEmpty());
    // When 40 is linked, 41 is still top-level and takes it. Then 41 looks for 40, finds it in its
    // own subtree and stays where it is; 42 joins it afterwards.
    EXPECT_EQ(Ids(Dm.FindMuscle(41)->Children), (QList<int>{40, 42}));
    EXPECT_EQ(Ids(Dm.FindMuscle(52)->Children), QList<int>{51});
    EXPECT_EQ(Ids(Dm.FindMuscle(51)->Children), QList<int>{50});
    // No record here has the identifier 0, so the lookup finds nothing. Zero is not reserved: the
    // next test loads a muscle with that identifier.
    EXPECT_EQ(Dm.FindMuscle(0), nullptr);
    EXPECT_EQ(Dm.FindMuscle(99), nullptr);
    // Every muscle reachable from the roots has the right parent.
    for (TMuscle *R : Dm.Muscles) {
        QList<TMuscle *> All;
        // Collecting from the roots also shows that the cycles were broken, since a walk through a
        // remaining cycle would not end.
        R->CollectSubtree(All);
        for (TMuscle *M : All)
            for (TMuscle *K : M->Children)
                EXPECT_EQ(K->Parent, M);
    }
}

TEST(Load, LookUpsTakeTheFirstMatch)
{
    TRvTestCatalog C;
    // Muscle 5 appears under 9 (first in the file) and as a root before 9:
    // the tree's pre-order finds the root one.
    C.Muscle(5, QStringLiteral("under nine"), 9)
        .Muscle(5, QStringLiteral("root five"))
        .Muscle(9, QStringLiteral("nine"))
        .Muscle(0, QStringLiteral("zero"));
    C.Exercise(3, QStringLiteral("first three")).Exercise(3, QStringLiteral("second three"));
    C.Workout(4, QStringLiteral("first four")).Workout(4, QStringLiteral("second four"));
    // The link names exercise 3, which exists twice, and goes to the first of them alone.
    C.LinkOf(3, 5);
    TDic D(C);
    D.LoadAll();
    // The first record of 5 hangs under 9, and 9 follows the root five at the top level, so the
    // search meets the root before it gets to the child.
    EXPECT_EQ(D.Dm.FindMuscle(5)->Name, QStringLiteral("root five"));
    EXPECT_EQ(D.Dm.FindMuscle(0)->Name, QStringLiteral("zero"));
    EXPECT_EQ(D.Dm.FindExercise(3)->Name, QStringLiteral("first three"));
    EXPECT_EQ(D.Dm.FindExercise(3)->MuscleLinks.size(), 1);
    EXPECT_TRUE(D.Dm.Exercises[1]->MuscleLinks.isEmpty());
    EXPECT_EQ(D.Dm.FindWorkout(4)->Name, QStringLiteral("first four"));
    EXPECT_EQ(D.Dm.FindWorkout(5), nullptr);
}

TEST(Load, ExercisesAndTheirLinks)
{
    TRvTestCatalog C;
    C.Muscle(1, QStringLiteral("a")).Muscle(2, QStringLiteral("b")).Muscle(3, QStringLiteral("c"));
    // The fields get mostly different values, so that two of them read in the wrong order would
    // show up.
    TRvTestCatalog::TExerciseRec E;
    E.Id = 7;
    E.Name = QStringLiteral("Seven");
    E.Attr1 = 11;
    E.Equipment = 6;
    E.Attr2 = 12;
    E.ExType = 0;
    E.Difficulty = 4;
    C.Exercise(E).Exercise(8, QStringLiteral("Eight")).Exercise(9, QStringLiteral("No links"));
    C.LinkOf(7, 1, 1, 0)   // other role
        .LinkOf(8, 2, 0, 1)
        .LinkOf(7, 2, 0, 0) // target, unmarked
        .LinkOf(7, 3, 0, 1) // target, marked; links of 7 are not adjacent
        .LinkOf(99, 1, 0, 1) // unknown exercise: dropped
        .LinkOf(8, 77, 0, 0); // unknown muscle: dropped
    TDic D(C);
    D.LoadAll();
    const TExercise *Seven = D.Dm.Exercises[0];
    EXPECT_EQ(Seven->Id, 7);
    EXPECT_EQ(Seven->Attr1, 11);
    EXPECT_EQ(Seven->Equipment, 6);
    EXPECT_EQ(Seven->Attr2, 12);
    EXPECT_EQ(Seven->ExType, 0);
    EXPECT_EQ(Seven->Difficulty, 4);
    ASSERT_EQ(Seven->MuscleLinks.size(), 3);
    // Links are sorted, not kept in file order: role 0 comes before role 1, and within role 0 a
    // marked link comes before an unmarked one. The file has muscles 1, 2, 3 for exercise 7, and
    // the result is 3, 2, 1.
    EXPECT_EQ(Seven->MuscleLinks[0]->Muscle->Id, 3);
    EXPECT_EQ(Seven->MuscleLinks[1]->Muscle->Id, 2);
    EXPECT_EQ(Seven->MuscleLinks[2]->Muscle->Id, 1);
    EXPECT_EQ(Seven->MuscleLinks[2]->Role, 1);
    // Exercise 8 had two links in the file; the one to muscle 77 is gone and the exercise itself
    // stays.
    ASSERT_EQ(D.Dm.Exercises[1]->MuscleLinks.size(), 1);
    EXPECT_TRUE(D.Dm.Exercises[2]->MuscleLinks.isEmpty());

    // Without exms.dat every exercise has no links.
    D.Write(TRvTestCatalog(C).Omit(QStringLiteral("exms.dat")));
    // Loading the exercises reads the link table as well. Its absence is no error and does not
    // keep the old links, unlike an absent exercise table.
    D.Dm.LoadExercises();
    EXPECT_EQ(D.Dm.Exercises.size(), 3);
    for (const TExercise *X : D.Dm.Exercises)
        EXPECT_TRUE(X->MuscleLinks.isEmpty());
}

TEST(Load, Workouts)
{
    TRvTestCatalog C;
    C.Exercise(1, QStringLiteral("One"));
    TRvTestCatalog::TWorkoutRec W;
    W.Id = 5;
    W.Name = QStringLiteral("Split");
    W.Split = 2;
    W.Attr = 9;
    W.Equipment = 1;
    W.Difficulty = 1;   // stored as 0
    // A day goes to the latest workout and a move to the latest day, so both moves belong to A and
    // B stays empty.
    C.Workout(W).Day(QStringLiteral("A")).Move(1, QStringLiteral("3 x 8"), 4, 6).Move(42)
        .Day(QStringLiteral("B"));
    TDic D(C);
    D.LoadAll();
    ASSERT_EQ(D.Dm.Workouts.size(), 1);
    const TWorkout *Wk = D.Dm.Workouts[0];
    EXPECT_EQ(Wk->Id, 5);
    EXPECT_EQ(Wk->Split, 2);
    EXPECT_EQ(Wk->Attr, 9);
    EXPECT_EQ(Wk->Equipment, 1);
    // The file holds the difficulty one lower, and the loader adds the one back.
    EXPECT_EQ(Wk->Difficulty, 1);
    ASSERT_EQ(Wk->Days.size(), 2);
    const TCDay *A = Wk->Days[0];
    EXPECT_EQ(A->Name, QStringLiteral("A"));
    EXPECT_EQ(A->Workout, Wk);
    ASSERT_EQ(A->Moves.size(), 2);
    EXPECT_EQ(A->Moves[0]->Exercise, D.Dm.FindExercise(1));
    EXPECT_EQ(A->Moves[0]->Day, A);
    EXPECT_EQ(A->Moves[0]->Attr1, 4);
    EXPECT_EQ(A->Moves[0]->Attr2, 6);
    EXPECT_EQ(A->Moves[0]->Text, QStringLiteral("3 x 8"));
    // Users of a move have to expect a null exercise. Dropping the move instead would shift the
    // ones after it.
    EXPECT_EQ(A->Moves[1]->Exercise, nullptr);   // unknown exercise: the move stays
    EXPECT_TRUE(Wk->Days[1]->Moves.isEmpty());
}

TEST(Load, NumbersKeepTheirLow32Bits)
{
    TRvTestCatalog C;
    // After the count come the identifier, five more numbers and the name. The identifier is 2 to
    // the power of 32 plus 5, and its low 32 bits are 5.
    C.DicEntry(QStringLiteral("exercise.dat"),
               VarInts({1, (quint64(1) << 32) + 5, 0, 2, 0, 1, 1}) + QByteArray("\x01x", 2));
    TDic D(C);
    D.Dm.LoadExercises();
    EXPECT_EQ(D.Dm.Exercises[0]->Id, 5);
    EXPECT_EQ(D.Dm.FindExercise(5), D.Dm.Exercises[0]);
}

TEST(Load, MissingTablesLeaveTheArraysAsTheyWere)
{
    TRvTestCatalog C;
    C.Muscle(1, QStringLiteral("m")).Exercise(1, QStringLiteral("e")).Workout(1, QStringLiteral("w"));
    TDic D(C);
    D.LoadAll();
    D.Write(TRvTestCatalog(C)
                .Omit(QStringLiteral("muscle.dat"))
                .Omit(QStringLiteral("exercise.dat"))
                .Omit(QStringLiteral("workouts.dat")));
    // The archive itself is sound and just lacks the three tables, so nothing is raised and the
    // earlier objects stay.
    D.LoadAll();
    EXPECT_EQ(D.Dm.Muscles.size(), 1);
    EXPECT_EQ(D.Dm.Exercises.size(), 1);
    EXPECT_EQ(D.Dm.Workouts.size(), 1);

    TDmMain Fresh;
    Fresh.SetDataPaths(D.Dir.filePath(QStringLiteral("nothing.dat")));
    // An absent file, in contrast to an absent table, is an error.
    EXPECT_THROW(Fresh.LoadMuscles(), ERvError);
}

// A broken table raises and leaves the catalogue loaded before untouched.
TEST(Load, BrokenTablesRaiseAndChangeNothing)
{
    TRvTestCatalog Good;
    Good.Muscle(1, QStringLiteral("m")).Exercise(1, QStringLiteral("e")).Link(1).Workout(1, QStringLiteral("w"))
        .Day(QStringLiteral("A")).Move(1);
    // One exercise record without the count in front: identifier 1, five numbers and the name "e".
    // The case that uses it promises three records and supplies this one.
    const QByteArray Ex1 = VarInts({1, 0, 2, 0, 1, 1}) + QByteArray("\x01" "e", 2);
    // Two kinds of damage give two messages. A count is compared with the bytes left, as with 1000
    // muscles and 20 bytes, and names the table. A text longer than the rest, such as length 5
    // with two characters, ends in a read error. The count checks apply to days and moves inside a
    // workout too, such as 500000 days before 8 bytes.
    struct TCase {
        const char *What;
        const char *Table;
        QByteArray Bytes;
        const char *Message;   // start of the message
    } Cases[] = {
        {"muscle count beyond the bytes", "muscle.dat", VarInts({1000}) + QByteArray(20, '\0'),
         "The table muscle.dat in the catalogue is damaged: 1000 records promised"},
        {"huge muscle count", "muscle.dat", VarInts({(quint64(1) << 61) - 1}),
         "The table muscle.dat in the catalogue is damaged"},
        {"muscle text cut short", "muscle.dat", VarInts({1, 2, 0, 0, 0}) + "\x05" "ab", "Stream read error"},
        {"exercise count beyond the bytes", "exercise.dat", VarInts({3}) + Ex1,
         "The table exercise.dat in the catalogue is damaged"},
        {"exercise name cut short", "exercise.dat", VarInts({1, 1, 0, 2, 0, 1, 1}) + "\x05",
         "Stream read error"},
        {"link count beyond the bytes", "exms.dat", VarInts({2, 1, 1, 0, 0}),
         "The table exms.dat in the catalogue is damaged"},
        {"workout count beyond the bytes", "workouts.dat", VarInts({9}) + QByteArray(10, '\0'),
         "The table workouts.dat in the catalogue is damaged"},
        {"day count beyond the bytes", "workouts.dat",
         VarInts({1, 1}) + QByteArray("\x01w", 2) + VarInts({1, 0, 0, 0, 500000}) + QByteArray(8, '\0'),
         "The table workouts.dat in the catalogue is damaged"},
        {"move count beyond the bytes", "workouts.dat",
         VarInts({1, 1}) + QByteArray("\x01w", 2) + VarInts({1, 0, 0, 0, 1}) + QByteArray("\x01" "A", 2)
             + VarInts({100}) + QByteArray(8, '\0'),
         "The table workouts.dat in the catalogue is damaged"},
        {"move text missing", "workouts.dat",
         VarInts({1, 1}) + QByteArray("\x01w", 2) + VarInts({1, 0, 0, 0, 1}) + QByteArray("\x01" "A", 2)
             + VarInts({1, 1, 1, 0}) + "\x03",
         "Stream read error"},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.What);
        TDic D(Good);
        D.LoadAll();
        // These are copies of the arrays taken before the failing load. Comparing them later
        // compares the objects they point to by address, so a catalogue rebuilt with equal
        // contents would not pass.
        const TMsArray Muscles = D.Dm.Muscles;
        const TExArray Exercises = D.Dm.Exercises;
        const TWkArray Workouts = D.Dm.Workouts;
        const TExMsArray Links = Exercises[0]->MuscleLinks;

        D.Write(TRvTestCatalog(Good).DicEntry(QString::fromLatin1(C.Table), C.Bytes));
        const QString Table = QString::fromLatin1(C.Table);
        // The link table has no loader of its own: damage to exms.dat is met while the exercises
        // load.
        const std::string Msg = Message([&] {
            if (Table == QLatin1String("muscle.dat"))
                D.Dm.LoadMuscles();
            else if (Table == QLatin1String("workouts.dat"))
                D.Dm.LoadWorkouts();
            else
                D.Dm.LoadExercises();
        });
        // A search that may match at position 0 alone, so this asks whether the message starts
        // with the expected text.
        EXPECT_EQ(Msg.rfind(C.Message, 0), 0u) << Msg;
        EXPECT_EQ(D.Dm.Muscles, Muscles);
        EXPECT_EQ(D.Dm.Exercises, Exercises);
        EXPECT_EQ(D.Dm.Workouts, Workouts);
        EXPECT_EQ(D.Dm.Exercises[0]->MuscleLinks, Links);
        // The lookups must still lead to the old objects as well; an index rebuilt before the
        // failure would show here.
        EXPECT_EQ(D.Dm.FindExercise(1), Exercises[0]);
        EXPECT_EQ(D.Dm.FindMuscle(1), Muscles[0]);
    }
}

TEST(Load, DamagedDicEntryRaisesArchiveError)
{
    TRvTestCatalog C;
    C.Muscle(1, QStringLiteral("m"));
    TDic D(C);
    QFile F(D.Path);
    ASSERT_TRUE(F.open(QIODevice::ReadWrite));
    QByteArray Bytes = F.readAll();
    // The last four bytes are zlib's check value, whose damage alone goes unnoticed because the
    // MD5 decides. The sixth from the end lies before them, in the packed data.
    Bytes[Bytes.size() - 6] = char(Bytes[Bytes.size() - 6] ^ 0x40);   // inside the last entry
    // Reading moved the position to the end, so without this the changed bytes would be appended.
    F.seek(0);
    F.write(Bytes);
    F.close();
    try {
        D.LoadAll();
        FAIL() << "no error";
    } catch (const EArchiveError &E) {
        // Code 3 stands for an entry whose digest does not match; the archive's table of contents
        // is intact and opens.
        EXPECT_EQ(E.Code(), 3);
    }
}

// Random damage to any table never crashes, hangs or leaves a half record:
// either the load succeeds or it raises our error.
TEST(Load, MangledTablesNeverCrash)
{
    const TRvTestCatalog Sample = TRvTestCatalog::Sample();
    const QList<QPair<QString, QByteArray>> Tables{
        {QStringLiteral("muscle.dat"), Sample.MuscleTable()},
        {QStringLiteral("exercise.dat"), Sample.ExerciseTable()},
        {QStringLiteral("exms.dat"), Sample.LinkTable()},
        {QStringLiteral("workouts.dat"), Sample.WorkoutTable()}};
    TRvTestCatalog Base = Sample;
    TDic D(Base);
    // A fixed start value gives the same damage in every run, so a failing round can be repeated.
    quint32 Seed = 12345;
    // The product wraps at 32 bits by design. The lowest eight bits of such a generator repeat
    // quickly, so they are shifted out before a remainder is taken.
    auto Rand = [&Seed]() { return Seed = Seed * 1103515245u + 12345u, (Seed >> 8); };
    for (int Round = 0; Round < 200; ++Round) {
        // The four tables take turns, which gives 50 rounds each.
        const auto &[Name, Table] = Tables[Round % 4];
        QByteArray Bytes = Table;
        const int Edits = 1 + int(Rand() % 4);
        for (int K = 0; K < Edits; ++K) {
            // One edit overwrites a byte, cuts the table to a shorter length or inserts a byte.
            // The insert position may equal the size, which appends.
            switch (Rand() % 3) {
            case 0: Bytes[Rand() % Bytes.size()] = char(Rand()); break;
            case 1: Bytes.truncate(Rand() % Bytes.size()); break;
            default: Bytes.insert(Rand() % (Bytes.size() + 1), char(Rand())); break;
            }
            // A cut can leave nothing, and the next edit would then take a remainder by zero.
            if (Bytes.isEmpty())
                break;
        }
        // The damage goes into a copy of the sample, so it does not build up from round to round.
        D.Write(TRvTestCatalog(Base).DicEntry(Name, Bytes));
        try {
            D.LoadAll();
        } catch (const ERvError &) {
        }
        // The data module lives through all the rounds, so after a failed load this examines what
        // earlier loads left behind. Links need a muscle, since unresolved ones are dropped.
        for (const TExercise *E : D.Dm.Exercises) {
            ASSERT_TRUE(E);
            for (const TExMs *L : E->MuscleLinks)
                ASSERT_TRUE(L && L->Muscle);
        }
        // The exercise of a move is left out of the check because it may be null when the damage
        // changed its identifier.
        for (const TWorkout *W : D.Dm.Workouts)
            for (const TCDay *Day : W->Days)
                for (const TMove *M : Day->Moves)
                    ASSERT_TRUE(M && M->Day == Day);
    }
}

// The last record of a table may end early: the numbers missing at the end
// read as 0, as the codec reads past the end, so the table loads.
TEST(Load, LastRecordCutShortReadsTheMissingNumbersAsZero)
{
    TRvTestCatalog C;
    C.Muscle(1, QStringLiteral("m")).Exercise(7, QStringLiteral("e")).Link(1);
    // A whole workout record goes on with four numbers, the count of days and the days.
    const QByteArray W5 = VarInts({5}) + QByteArray("\x01w", 2);   // identifier and name only
    // The cuts fall between fields, after a complete text. In the day case four zeros and a day
    // count of 1 lead to the name "A", and the missing count of moves reads as 0. The link cases
    // name exercise 7 and muscle 1 and then stop before the flags, or before the role and the
    // flags.
    struct TCase {
        const char *What;
        const char *Table;
        QByteArray Bytes;
    } Cases[] = {
        {"workout ends after its name", "workouts.dat", VarInts({1}) + W5},
        {"second workout ends after its name", "workouts.dat",
         VarInts({2, 4}) + QByteArray("\x01v", 2) + VarInts({1, 0, 0, 0, 0}) + W5},
        {"day ends after its name", "workouts.dat",
         VarInts({1}) + W5 + VarInts({0, 0, 0, 0, 1}) + QByteArray("\x01" "A", 2)},
        {"link lacks its flags", "exms.dat", VarInts({1, 7, 1, 0})},
        {"link lacks role and flags", "exms.dat", VarInts({1, 7, 1})},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.What);
        TDic D(TRvTestCatalog(C).DicEntry(QString::fromLatin1(Case.Table), Case.Bytes));
        ASSERT_EQ(Message([&] { D.LoadAll(); }), "(no error)");
        if (QByteArray(Case.Table) == "exms.dat") {
            const TExercise *E = D.Dm.FindExercise(7);
            ASSERT_EQ(E->MuscleLinks.size(), 1);
            EXPECT_EQ(E->MuscleLinks[0]->Muscle, D.Dm.FindMuscle(1));
            EXPECT_EQ(E->MuscleLinks[0]->Role, 0);
            EXPECT_EQ(E->MuscleLinks[0]->Flags, 0);
            continue;
        }
        // The shortened record is the last one in the file; with two workouts the complete one,
        // number 4, comes before it.
        const TWorkout *W = D.Dm.Workouts.last();
        EXPECT_EQ(W->Id, 5);
        EXPECT_EQ(W->Name, QStringLiteral("w"));
        EXPECT_EQ(W->Split, 0);
        EXPECT_EQ(W->Equipment, 0);
        // The missing number reads as 0, and the difficulty is stored one lower, so the result is
        // 1 and not 0.
        EXPECT_EQ(W->Difficulty, 1);
        // The checks are chosen by the first word of the case's description, so renaming a case
        // can change what is tested.
        if (QByteArray(Case.What).startsWith("day")) {
            ASSERT_EQ(W->Days.size(), 1);
            EXPECT_EQ(W->Days[0]->Name, QStringLiteral("A"));
            EXPECT_TRUE(W->Days[0]->Moves.isEmpty());
        } else {
            EXPECT_TRUE(W->Days.isEmpty());
        }
    }
}

// Entry names are the stored bytes: a name that only decodes like
// "muscle.dat" (a byte-order mark in front) is another entry.
TEST(Load, TablesAreFoundByTheBytesOfTheirName)
{
    TRvTestCatalog Real;
    Real.Muscle(1, QStringLiteral("right"));
    TRvTestCatalog Decoy;
    Decoy.Muscle(2, QStringLiteral("wrong"));
    TZLibWriteArchive W;
    // The decoy goes in first: a search by decoded text that ignored the mark would stop at it and
    // load "wrong".
    W.Add(QStringLiteral("\uFEFFmuscle.dat"), Decoy.MuscleTable());
    W.Add(QStringLiteral("muscle.dat"), Real.MuscleTable());
    TDic D(TRvTestCatalog{});
    RvWriteFile(D.Path, W.Build());
    D.Dm.LoadMuscles();
    ASSERT_EQ(D.Dm.Muscles.size(), 1);
    EXPECT_EQ(D.Dm.Muscles[0]->Name, QStringLiteral("right"));
}

// A repeated muscle identifier: each muscle goes under the first muscle with
// its parent identifier found by searching the current top-level muscles in
// order, each one's subtree in pre-order (the muscle itself first), at the
// moment the muscle's record is linked.
TEST(Load, RepeatedMuscleIdentifiersFollowTheTreeSearchOrder)
{
    // No record has the identifier 0, so a parent of 0 is not found and leaves the muscle at the
    // top level.
    struct TRec {
        int Id, ParentId;
        const char *Name;
    };
    // In the first case P already holds D2 when N is linked, and P's subtree is searched before
    // D1, so N goes under D2. In the second D1 has moved under R, and D2 now stands before R at
    // the top level, so D2 gets N.
    struct TCase {
        const char *What;
        QList<TRec> Records;
        QString Tree;   // pre-order: name, then children in brackets
    } Cases[] = {
        {"found under the muscle already linked", {{1, 0, "P"}, {5, 0, "D1"}, {5, 1, "D2"}, {9, 5, "N"}},
         QStringLiteral("P[D2[N]] D1")},
        {"the first of the file already hangs under a later top-level muscle",
         {{5, 8, "D1"}, {5, 0, "D2"}, {8, 0, "R"}, {9, 5, "N"}}, QStringLiteral("D2[N] R[D1]")},
        {"a muscle that would hang in its own subtree stays top-level",
         {{7, 7, "self"}, {40, 41, "a"}, {41, 40, "b"}, {42, 41, "c"}}, QStringLiteral("self b[a c]")},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.What);
        TRvTestCatalog C;
        for (const TRec &R : Case.Records)
            C.Muscle(R.Id, QString::fromLatin1(R.Name), R.ParentId);
        TDic D(C);
        D.Dm.LoadMuscles();
        // A std::function, because the lambda calls itself for the children. It checks the parent
        // pointers on the way, so the printed tree and the upward links are tested together.
        std::function<QString(const TMuscle *)> Show = [&](const TMuscle *M) {
            QStringList Kids;
            for (const TMuscle *K : M->Children) {
                EXPECT_EQ(K->Parent, M);
                Kids << Show(K);
            }
            return M->Name + (Kids.isEmpty() ? QString() : QLatin1Char('[') + Kids.join(QLatin1Char(' ')) + QLatin1Char(']'));
        };
        QStringList Roots;
        for (const TMuscle *M : D.Dm.Muscles)
            Roots << Show(M);
        EXPECT_EQ(Roots.join(QLatin1Char(' ')), Case.Tree);
    }
}

// The start-up check unpacks every table; a small catalogue's tables (the
// first of each name) then go to the loaders once, without reading the file
// again. A large or damaged catalogue keeps nothing: the loaders read the file.
TEST(Load, TablesOfTheStartCheckAreLoadedOnce)
{
    TRvTestCatalog Real;
    Real.Muscle(1, QStringLiteral("right"));
    TRvTestCatalog Decoy;
    Decoy.Muscle(2, QStringLiteral("wrong"));
    // Both entries have the same name and differ in content, so the muscle loaded later tells
    // which one was kept.
    TZLibWriteArchive Small;
    Small.Add(QStringLiteral("muscle.dat"), Real.MuscleTable());
    Small.Add(QStringLiteral("muscle.dat"), Decoy.MuscleTable());
    // The copy is taken after both tables were added, so the two archives differ just in the 2 MiB
    // of padding.
    TZLibWriteArchive Large = Small;
    Large.Add(QStringLiteral("pad.bin"), QByteArray(2 << 20, 'p'));

    {
        TDic D(TRvTestCatalog{});
        RvWriteFile(D.Path, Small.Build());
        EXPECT_EQ(D.Dm.CheckDicFile(D.Path), QString());
        // With the file gone, a load that succeeds can have come from the kept tables alone.
        ASSERT_TRUE(QFile::remove(D.Path));
        D.Dm.LoadMuscles();
        ASSERT_EQ(D.Dm.Muscles.size(), 1);
        EXPECT_EQ(D.Dm.Muscles[0]->Name, QStringLiteral("right"));
        EXPECT_THROW(D.Dm.LoadMuscles(), ERvError);   // handed over once; the file is gone
    }
    {
        TDic D(TRvTestCatalog{});
        RvWriteFile(D.Path, Large.Build());
        // The check still reports no problem, since size is not an error; the difference shows in
        // the load, which needs the file.
        EXPECT_EQ(D.Dm.CheckDicFile(D.Path), QString());
        ASSERT_TRUE(QFile::remove(D.Path));
        EXPECT_THROW(D.Dm.LoadMuscles(), ERvError);
    }
    {
        TDic D(TRvTestCatalog{});
        QByteArray Bytes = Small.Build();
        Bytes[Bytes.size() - 6] = char(Bytes[Bytes.size() - 6] ^ 0x40);   // inside the last entry
        RvWriteFile(D.Path, Bytes);
        const QString Problem = D.Dm.CheckDicFile(D.Path);
        EXPECT_TRUE(Problem.contains(QStringLiteral("Saved="))) << Problem.toStdString();
        // The check on the data module and the static one must report the same text for the same
        // damaged file.
        EXPECT_EQ(Problem, TDmMain::DicFileProblem(D.Path));
        ASSERT_TRUE(QFile::remove(D.Path));
        EXPECT_THROW(D.Dm.LoadMuscles(), ERvError);   // nothing kept
    }
}
