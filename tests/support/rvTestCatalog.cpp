/*
 * Keeps a test catalogue in memory as plain record lists and raw named entries, and turns it into
 * archive bytes only when an output method is called. The adding methods return the builder
 * itself, so calls can be chained. Description(), Link(), Day() and Move() act on the record added
 * last, so the order of calls decides what they belong to. On output the records become binary
 * tables, the tables and entries go into three archives, and WriteTo() puts those on disk for
 * Open() to load. Ids are hardly checked, so a test can also build a catalogue whose references
 * lead nowhere.
 */
#include "rvTestCatalog.h"

#include "rvArchive.h"
#include "rvCodecs.h"
#include "rvErrors.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <stdexcept>

QImage RvTestPicture(const QColor &Colour, int Width, int Height)
{
    QImage Image(Width, Height, QImage::Format_RGB32);
    // A new QImage of a given size holds uninitialised pixels, so the fill is what makes the
    // picture the same on every run.
    Image.fill(Colour);
    return Image;
}

QByteArray RvPngBytes(const QImage &Image)
{
    QByteArray Bytes;
    // The buffer writes straight into Bytes through the pointer, so Bytes must be declared first
    // and outlive it.
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return Bytes;
}

void RvWriteFile(const QString &Path, const QByteArray &Data)
{
    // QSaveFile does not create folders, so the whole parent path is made before the file is
    // opened.
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QSaveFile File(Path);
    // The data goes to a temporary file that replaces Path only at commit(), so a failed write
    // leaves an earlier file as it was. The conditions stop at the first step that fails, and
    // errorString() then tells about that step. A short write counts as a failure too.
    if (!File.open(QIODevice::WriteOnly) || File.write(Data) != Data.size() || !File.commit())
        throw ERvError(QStringLiteral("Cannot write file \"%1\": %2").arg(Path, File.errorString()));
}

// ---------------------------------------------------------------- building

TRvTestCatalog &TRvTestCatalog::Muscle(int Id, const QString &Name, int ParentId,
                                       const QString &AltName)
{
    // Attr stays 0 and OwnDescription stays false here; a test that needs another Attr passes a
    // whole record instead.
    TMuscleRec R;
    R.Id = Id;
    R.Name = Name;
    R.ParentId = ParentId;
    R.AltName = AltName;
    return Muscle(R);
}

TRvTestCatalog &TRvTestCatalog::Muscle(const TMuscleRec &Rec)
{
    // Neither duplicate ids nor unknown parents are refused, and a child may be added before its
    // parent. The list order becomes the order in the table.
    Muscles.append(Rec);
    return *this;
}

TRvTestCatalog &TRvTestCatalog::Description(const QString &Text, bool OwnDescription)
{
    // A wrong order of calls is a mistake in the test itself, hence a logic_error and not the
    // ERvError used for files. The check must come before last(), which may not be called on an
    // empty list.
    if (Muscles.isEmpty())
        throw std::logic_error("Description() needs a muscle first");
    // A second call for the same muscle replaces both the text and the flag.
    Muscles.last().Description = Text;
    Muscles.last().OwnDescription = OwnDescription;
    return *this;
}

TRvTestCatalog &TRvTestCatalog::Exercise(int Id, const QString &Name, int Equipment, int ExType,
                                         int Difficulty)
{
    // Attr1 and Attr2 keep their default 0; they can be set through the record overload.
    TExerciseRec R;
    R.Id = Id;
    R.Name = Name;
    R.Equipment = Equipment;
    R.ExType = ExType;
    R.Difficulty = Difficulty;
    return Exercise(R);
}

TRvTestCatalog &TRvTestCatalog::Exercise(const TExerciseRec &Rec)
{
    Exercises.append(Rec);
    return *this;
}

TRvTestCatalog &TRvTestCatalog::Link(int MuscleId, int Role, int Flags)
{
    // The exercise is needed for its id, which is all that the link stores.
    if (Exercises.isEmpty())
        throw std::logic_error("Link() needs an exercise first");
    // The link is tied to the exercise by id, not by position: if two exercises share an id, their
    // links cannot be told apart.
    return LinkOf(Exercises.last().Id, MuscleId, Role, Flags);
}

TRvTestCatalog &TRvTestCatalog::LinkOf(int ExId, int MuscleId, int Role, int Flags)
{
    // Links of all exercises share one flat list, as they share one table. Neither id is looked
    // up, so a link may name an exercise or a muscle that does not exist.
    Links.append(TLinkRec{ExId, MuscleId, Role, Flags});
    return *this;
}

TRvTestCatalog &TRvTestCatalog::Workout(int Id, const QString &Name, int Split, int Equipment,
                                        int Difficulty)
{
    // Attr keeps its default 0 and the workout starts without days; Day() and Move() fill it
    // afterwards.
    TWorkoutRec R;
    R.Id = Id;
    R.Name = Name;
    R.Split = Split;
    R.Equipment = Equipment;
    R.Difficulty = Difficulty;
    return Workout(R);
}

TRvTestCatalog &TRvTestCatalog::Workout(const TWorkoutRec &Rec)
{
    // A record passed in may already hold days. A following Day() then adds after them, and a
    // following Move() goes to the last of them.
    Workouts.append(Rec);
    return *this;
}

TRvTestCatalog &TRvTestCatalog::Day(const QString &Name)
{
    if (Workouts.isEmpty())
        throw std::logic_error("Day() needs a workout first");
    // The day starts with no moves, and later Move() calls go to it until another day or workout
    // is added.
    Workouts.last().Days.append(TDayRec{Name, {}});
    return *this;
}

TRvTestCatalog &TRvTestCatalog::Move(int ExId, const QString &Text, int Attr1, int Attr2)
{
    // The workouts are tested first, so that last() is not reached on an empty list. A new workout
    // has no day yet, so Move() right after Workout() throws even when earlier workouts have days.
    if (Workouts.isEmpty() || Workouts.last().Days.isEmpty())
        throw std::logic_error("Move() needs a workout with a day first");
    // The record takes the text last, while the parameters have it before the two attributes, so
    // the arguments are reordered here. The exercise id is not checked.
    Workouts.last().Days.last().Moves.append(TMoveRec{ExId, Attr1, Attr2, Text});
    return *this;
}

// Keeps names unique within one list. A known name gets the new bytes but keeps its place, so the
// order of entries is that of their first adding. Names are compared exactly, including upper and
// lower case.
void TRvTestCatalog::Put(QList<TEntry> &List, const QString &Name, const QByteArray &Bytes)
{
    // The loop variable is a reference because the entry is changed in place; a copy would lose
    // the new bytes.
    for (TEntry &E : List)
        if (E.Name == Name) {
            E.Bytes = Bytes;
            return;
        }
    List.append(TEntry{Name, Bytes});
}

TRvTestCatalog &TRvTestCatalog::Instructions(int ExId, const QString &Text)
{
    // The exercise id is part of the entry name: id 7 gives "ex7_i.txt". A second call for the
    // same id replaces the text, since the entry goes through Put().
    return TextEntry(QStringLiteral("ex%1_i.txt").arg(ExId), Text.toUtf8());
}

TRvTestCatalog &TRvTestCatalog::Tips(int ExId, const QString &Text)
{
    return TextEntry(QStringLiteral("ex%1_t.txt").arg(ExId), Text.toUtf8());
}

TRvTestCatalog &TRvTestCatalog::Picture1(int ExId, const QImage &Image)
{
    return PictureEntry(QStringLiteral("ex%1_1.png").arg(ExId), RvPngBytes(Image));
}

TRvTestCatalog &TRvTestCatalog::Picture2(int ExId, const QImage &Image)
{
    return PictureEntry(QStringLiteral("ex%1_2.png").arg(ExId), RvPngBytes(Image));
}

TRvTestCatalog &TRvTestCatalog::Glossary(const QString &Html)
{
    return TextEntry(QStringLiteral("glossary.html"), Html.toUtf8());
}

TRvTestCatalog &TRvTestCatalog::TextEntry(const QString &Name, const QByteArray &Bytes)
{
    // The bytes are stored as given, with no conversion, so a test can also supply text that is
    // not valid UTF-8.
    Put(FTexts, Name, Bytes);
    return *this;
}

TRvTestCatalog &TRvTestCatalog::PictureEntry(const QString &Name, const QByteArray &Bytes)
{
    Put(FPictures, Name, Bytes);
    return *this;
}

TRvTestCatalog &TRvTestCatalog::DicEntry(const QString &Name, const QByteArray &Bytes)
{
    // Overrides are kept apart from the records and take effect in DicArchive() only.
    // MuscleTable() and its siblings still encode the records.
    Put(FDicOverrides, Name, Bytes);
    return *this;
}

TRvTestCatalog &TRvTestCatalog::Omit(const QString &Name)
{
    // Only DicArchive() looks at these names; entries of the text and picture archives cannot be
    // left out this way. Naming a table twice does no harm.
    FOmitted.append(Name);
    return *this;
}

// ---------------------------------------------------------------- encoding

namespace {

// For example, -1 is written as 4294967295 (0xFFFFFFFF). A direct cast to quint64 would extend the
// sign to 64 bits and give a far larger number.
void V(QByteArray &Out, qint64 Value)
{
    // Negative numbers go out as their low 32 bits, as the loader keeps them.
    TRvCodecs::WriteVarInt(Out, Value < 0 ? quint64(quint32(Value)) : quint64(Value));
}

void S(QByteArray &Out, const QString &Text)
{
    TRvCodecs::WriteShortStr(Out, Text);
}

} // namespace

// The table is a count followed by the records, with no separators or field names. The order of
// the writes is therefore the format itself and differs from the order of the struct members:
// moving one line shifts the meaning of everything after it.
QByteArray TRvTestCatalog::MuscleTable() const
{
    QByteArray Out;
    V(Out, Muscles.size());
    for (const TMuscleRec &M : Muscles) {
        V(Out, M.Id);
        V(Out, M.ParentId);
        V(Out, M.OwnDescription ? 1 : 0);
        V(Out, M.Attr);
        S(Out, M.Name);
        S(Out, M.AltName);
        S(Out, M.Description);
    }
    return Out;
}

QByteArray TRvTestCatalog::ExerciseTable() const
{
    QByteArray Out;
    // An empty list still gives a valid table that holds just the count 0.
    V(Out, Exercises.size());
    for (const TExerciseRec &E : Exercises) {
        V(Out, E.Id);
        // Attr1 and Attr2 are not neighbours in the table: the equipment stands between them.
        V(Out, E.Attr1);
        V(Out, E.Equipment);
        V(Out, E.Attr2);
        V(Out, E.ExType);
        V(Out, E.Difficulty);
        S(Out, E.Name);
    }
    return Out;
}

QByteArray TRvTestCatalog::LinkTable() const
{
    QByteArray Out;
    // Links follow in the order of adding, across all exercises, and each one carries its exercise
    // id because the table has no grouping.
    V(Out, Links.size());
    for (const TLinkRec &L : Links) {
        V(Out, L.ExId);
        V(Out, L.MuscleId);
        V(Out, L.Role);
        V(Out, L.Flags);
    }
    return Out;
}

// A nested table: each workout is followed by its number of days, each day by its number of moves.
// These counts are the only sign of where a list ends, so each must be written right before its
// items.
QByteArray TRvTestCatalog::WorkoutTable() const
{
    QByteArray Out;
    V(Out, Workouts.size());
    for (const TWorkoutRec &W : Workouts) {
        V(Out, W.Id);
        S(Out, W.Name);
        V(Out, W.Split);
        V(Out, W.Attr);
        V(Out, W.Equipment);
        // The difficulty is 1..4 in the record but 0..3 in the table. A record with 0 would be
        // written as -1, which V() turns into 4294967295.
        V(Out, W.Difficulty - 1);
        V(Out, W.Days.size());
        for (const TDayRec &D : W.Days) {
            S(Out, D.Name);
            V(Out, D.Moves.size());
            for (const TMoveRec &M : D.Moves) {
                V(Out, M.ExId);
                V(Out, M.Attr1);
                V(Out, M.Attr2);
                S(Out, M.Text);
            }
        }
    }
    return Out;
}

QByteArray TRvTestCatalog::DicArchive() const
{
    // The tables are encoded from the records even if an override replaces them below. This list
    // also fixes the order of the four tables in the archive.
    QList<TEntry> Tables{{QStringLiteral("muscle.dat"), MuscleTable()},
                         {QStringLiteral("exercise.dat"), ExerciseTable()},
                         {QStringLiteral("exms.dat"), LinkTable()},
                         {QStringLiteral("workouts.dat"), WorkoutTable()}};
    // An override for one of the four tables takes its place in the list, while one with another
    // name is appended as an additional entry.
    for (const TEntry &O : FDicOverrides)
        Put(Tables, O.Name, O.Bytes);
    TZLibWriteArchive W;
    // Names are filtered last, so Omit() wins over DicEntry() for the same name, whichever was
    // called first.
    for (const TEntry &T : std::as_const(Tables))
        if (!FOmitted.contains(T.Name))
            W.Add(T.Name, T.Bytes);
    return W.Build();
}

QByteArray TRvTestCatalog::TxtArchive() const
{
    TZLibWriteArchive W;
    // Entries are written in the order in which their names were first added.
    for (const TEntry &T : FTexts)
        W.Add(T.Name, T.Bytes);
    return W.Build();
}

QByteArray TRvTestCatalog::PicArchive() const
{
    TZLibWriteArchive W;
    for (const TEntry &T : FPictures)
        W.Add(T.Name, T.Bytes);
    return W.Build();
}

TRvCatalogFiles TRvTestCatalog::WriteTo(const QString &Dir) const
{
    // UserData is only a path for the caller: no file is made there, so in a fresh folder a test
    // starts without user data.
    TRvCatalogFiles F;
    F.Dir = Dir;
    F.Dic = Dir + QStringLiteral("/dic.dat");
    F.Txt = Dir + QStringLiteral("/txt.dat");
    F.Pic = Dir + QStringLiteral("/pic.dat");
    F.UserData = Dir + QStringLiteral("/user/db.dat");
    // The target folder is created by RvWriteFile(). If a write raises an error, the archives
    // written before it stay on disk.
    RvWriteFile(F.Dic, DicArchive());
    RvWriteFile(F.Txt, TxtArchive());
    RvWriteFile(F.Pic, PicArchive());
    return F;
}

std::unique_ptr<TDmMain> TRvTestCatalog::Open(const QString &Dir) const
{
    const TRvCatalogFiles F = WriteTo(Dir);
    auto Dm = std::make_unique<TDmMain>();
    // The files must be open before anything is loaded. Loading then follows the references:
    // exercise links name muscles, and workout moves name exercises.
    Dm->OpenDataFiles(F.Dic, F.Txt, F.Pic, F.UserData);
    Dm->LoadMuscles();
    Dm->LoadExercises();
    Dm->LoadWorkouts();
    return Dm;
}

// ---------------------------------------------------------------- sample

TRvTestCatalog TRvTestCatalog::Sample()
{
    // The data covers several special cases. Muscles 15, 17, 19 and 36, which have sub-muscles,
    // have an empty description and a false OwnDescription. The last move of workout 3 names
    // exercise 999, which does not exist, as the exercise ids run from 1 to 25.
    TRvTestCatalog C;
    // The 21 muscles of the body map, then sub-muscles (ids from 100).
    C.Muscle(30, QStringLiteral("Neck")).Description(QStringLiteral("The muscles of the neck."))
        .Muscle(12, QStringLiteral("Trapezius")).Description(QStringLiteral("Upper back and neck."))
        .Muscle(15, QStringLiteral("Deltoids"), 0, QStringLiteral("Shoulders"))
        .Description(QString(), false)
        .Muscle(17, QStringLiteral("Pectoralis"), 0, QStringLiteral("Chest"))
        .Description(QString(), false)
        .Muscle(34, QStringLiteral("Biceps")).Description(QStringLiteral("Front of the upper arm."))
        .Muscle(8, QStringLiteral("Triceps")).Description(QStringLiteral("Back of the upper arm."))
        .Muscle(9, QStringLiteral("Abdominals"), 0, QStringLiteral("Abs"))
        .Description(QStringLiteral("The belly muscles."))
        .Muscle(3, QStringLiteral("Obliques")).Description(QStringLiteral("Sides of the waist."))
        .Muscle(2, QStringLiteral("Forearms")).Description(QStringLiteral("Grip and wrist."))
        .Muscle(20, QStringLiteral("Hip Adductors")).Description(QStringLiteral("Inner thigh."))
        .Muscle(36, QStringLiteral("Quadriceps"), 0, QStringLiteral("Quads"))
        .Description(QString(), false)
        .Muscle(28, QStringLiteral("Tibialis Anterior"), 0, QStringLiteral("Shins"))
        .Description(QStringLiteral("Front of the shin."))
        .Muscle(31, QStringLiteral("Rhomboids")).Description(QStringLiteral("Middle back."))
        .Muscle(11, QStringLiteral("Latissimus Dorsi"), 0, QStringLiteral("Lats"))
        .Description(QStringLiteral("The broad back muscle."))
        .Muscle(13, QStringLiteral("Erector Spinae"), 0, QStringLiteral("Lower Back"))
        .Description(QStringLiteral("Along the spine."))
        .Muscle(24, QStringLiteral("Gluteus"), 0, QStringLiteral("Glutes"))
        .Description(QStringLiteral("The seat muscles."))
        .Muscle(21, QStringLiteral("Hip Abductors")).Description(QStringLiteral("Outer hip."))
        .Muscle(22, QStringLiteral("Hamstrings")).Description(QStringLiteral("Back of the thigh."))
        .Muscle(19, QStringLiteral("Calves")).Description(QString(), false)
        // Children, some before and some after their parents in the file.
        .Muscle(32, QStringLiteral("Rear Deltoid"), 15).Description(QStringLiteral("Back of the shoulder."))
        .Muscle(26, QStringLiteral("Soleus"), 19).Description(QStringLiteral("Deep calf muscle."))
        .Muscle(101, QStringLiteral("Upper Chest"), 17).Description(QStringLiteral("Clavicular head."))
        .Muscle(102, QStringLiteral("Lower Chest"), 17).Description(QStringLiteral("Sternal head."))
        .Muscle(103, QStringLiteral("Front Deltoid"), 15).Description(QStringLiteral("Front of the shoulder."))
        .Muscle(104, QStringLiteral("Side Deltoid"), 15).Description(QStringLiteral("Side of the shoulder."))
        .Muscle(105, QStringLiteral("Gastrocnemius"), 19).Description(QStringLiteral("The calf's outer muscle."))
        .Muscle(106, QStringLiteral("Rectus Femoris"), 36).Description(QStringLiteral("Middle of the thigh."))
        .Muscle(107, QStringLiteral("Vastus Lateralis"), 36).Description(QStringLiteral("Outside of the thigh."));

    // Exercises: equipment 1 none, 2 free weights, 4 machine, 6 pulleys;
    // type 0 isolation, 1 compound; difficulty 1..4.
    C.Exercise(1, QStringLiteral("Barbell Bench Press"), 2, 1, 2).Link(17, 0, 1).Link(103, 0, 0).Link(8, 0, 0)
        .Exercise(2, QStringLiteral("Incline Dumbbell Press"), 2, 1, 2).Link(101, 0, 1).Link(103, 0, 0)
        .Exercise(3, QStringLiteral("Push-Up"), 1, 1, 1).Link(17, 0, 1).Link(8, 0, 0)
        .Exercise(4, QStringLiteral("Cable Crossover"), 6, 0, 2).Link(102, 0, 1)
        .Exercise(5, QStringLiteral("Machine Chest Press"), 4, 1, 1).Link(17, 0, 1).Link(8, 0, 0)
        .Exercise(6, QStringLiteral("Barbell Squat"), 2, 1, 3).Link(36, 0, 1).Link(24, 0, 0).Link(22, 0, 0).Link(13, 1, 0)
        .Exercise(7, QStringLiteral("Leg Extension"), 4, 0, 1).Link(36, 0, 1)
        .Exercise(8, QStringLiteral("Romanian Deadlift"), 2, 1, 3).Link(22, 0, 1).Link(24, 0, 0).Link(13, 0, 0)
        .Exercise(9, QStringLiteral("Pull-Up"), 1, 1, 3).Link(11, 0, 1).Link(34, 0, 0)
        .Exercise(10, QStringLiteral("Barbell Curl"), 2, 0, 1).Link(34, 0, 1).Link(2, 0, 0)
        .Exercise(11, QStringLiteral("Triceps Pushdown"), 6, 0, 1).Link(8, 0, 1)
        .Exercise(12, QStringLiteral("Standing Calf Raise"), 4, 0, 1).Link(105, 0, 1).Link(26, 0, 0)
        .Exercise(13, QStringLiteral("Crunch"), 1, 0, 1).Link(9, 0, 1).Link(3, 0, 0)
        .Exercise(14, QStringLiteral("Lateral Raise"), 2, 0, 2).Link(104, 0, 1).Link(12, 0, 0)
        .Exercise(15, QStringLiteral("Barbell Shrug"), 2, 0, 1).Link(12, 0, 1)
        .Exercise(16, QStringLiteral("Back Extension"), 1, 0, 2).Link(13, 0, 1).Link(24, 0, 0)
        .Exercise(17, QStringLiteral("Seated Cable Row"), 6, 1, 2).Link(31, 0, 1).Link(11, 0, 0).Link(32, 0, 0)
        .Exercise(18, QStringLiteral("Hip Adduction Machine"), 4, 0, 1).Link(20, 0, 1)
        .Exercise(19, QStringLiteral("Hip Abduction Machine"), 4, 0, 1).Link(21, 0, 1)
        .Exercise(20, QStringLiteral("Toe Raise"), 1, 0, 4).Link(28, 0, 1)
        .Exercise(21, QStringLiteral("Neck Flexion"), 1, 0, 4).Link(30, 0, 1)
        .Exercise(22, QStringLiteral("Wrist Curl"), 2, 0, 1).Link(2, 0, 1)
        .Exercise(23, QStringLiteral("Oblique Crunch"), 1, 0, 2).Link(3, 0, 1).Link(9, 0, 0)
        .Exercise(24, QStringLiteral("Glute Bridge"), 1, 0, 1).Link(24, 0, 1).Link(22, 0, 0)
        .Exercise(25, QStringLiteral("Reverse Fly"), 2, 0, 2).Link(32, 0, 1).Link(31, 0, 0);

    // Workouts: split, workout equipment (0 any, 1 free weights, 2 FW+pulleys), difficulty 1..4.
    C.Workout(1, QStringLiteral("Full Body Starter"), 1, 0, 1)
        .Day(QStringLiteral("A")).Move(3, QStringLiteral("3 x 10")).Move(24, QStringLiteral("3 x 12"))
        .Move(9, QStringLiteral("3 x 5")).Move(13, QStringLiteral("2 x 20"))
        .Workout(2, QStringLiteral("Upper Lower"), 2, 1, 2)
        .Day(QStringLiteral("A")).Move(1, QStringLiteral("4 x 8")).Move(9).Move(14).Move(10)
        .Day(QStringLiteral("B")).Move(6, QStringLiteral("5 x 5")).Move(8).Move(12)
        .Workout(3, QStringLiteral("Push Pull Legs"), 3, 2, 3)
        .Day(QStringLiteral("A")).Move(1).Move(2).Move(4).Move(11)
        .Day(QStringLiteral("B")).Move(9).Move(17).Move(10).Move(25)
        .Day(QStringLiteral("C")).Move(6).Move(7).Move(8).Move(12).Move(999, QStringLiteral("missing"));

    // The index below is taken modulo 5, the number of colours here; both must change together.
    static const QColor Colours[] = {Qt::red, Qt::darkGreen, Qt::blue, Qt::darkYellow, Qt::darkCyan};
    // The loop adds only texts and pictures, so the exercise list it walks does not change. The
    // const view keeps the loop from detaching the shared list.
    for (const TExerciseRec &E : std::as_const(C.Exercises)) {
        // The text has Windows line breaks and HTML-like tags in it. The two pictures take
        // neighbouring colours, so they differ for every exercise: id 4 gets index 4 and, by
        // wrapping round, index 0.
        C.Instructions(E.Id, QStringLiteral("Set up for the %1.\r\nMove with <b>control</b>.\r\nBreathe out on the effort.").arg(E.Name))
            .Tips(E.Id, QStringLiteral("Keep your back straight.\r\nDo not bounce."))
            .Picture1(E.Id, RvTestPicture(Colours[E.Id % 5]))
            .Picture2(E.Id, RvTestPicture(Colours[(E.Id + 1) % 5]));
    }
    C.Glossary(QStringLiteral("<html><body><h1>Glossary</h1><p><b>Compound</b>: an exercise that works "
                              "several joints.</p><p><b>Isolation</b>: one joint.</p></body></html>"));
    // The caller gets a builder of its own and can go on adding, replacing or omitting before
    // writing it out.
    return C;
}
