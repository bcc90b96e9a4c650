// rvpack build: reads the editable catalogue sources (JSON files and the
// glossary), checks every reference and code, and writes the three archives
// the program reads. Nothing is written unless every source is sound.
#include "rvBuild.h"

#include "rvArchive.h"
#include "rvArt.h"
#include "rvCodecs.h"
#include "rvDmMain.h"
#include "rvPictureRules.h"
#include "rvPose.h"
#include "rvErrors.h"
#include "rvSafetyStops.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// ----------------------------------------------------------------- model

struct TSrcMuscle {
    QString File;
    int Id = 0;
    // Zero marks a muscle at the top of the tree. Any other value has to be the id of another
    // muscle in the list; CheckMuscles refuses unknown parents and loops, and the later walks up
    // the tree rely on that.
    int Parent = 0;
    bool OwnDescription = false;
    // Optional in the source and 0 when left out. MuscleTable writes it as read; no check here
    // looks at its value beyond its range.
    int Attr = 0;
    QString Name, AltName, Description;
};

// Ties an exercise to one muscle. Targets and the other muscles share this type, so Role tells
// them apart, and the primary bit is set by the reader for targets alone.
struct TSrcLink {
    int Muscle = 0;
    int Role = 0;     // 0 target, 1 synergist, 2 stabiliser
    int Flags = 0;    // bit 0: primary target
};

// One exercise file as read. Codes are already translated from the source's words, but references
// to muscles are bare ids until CheckExercises has looked them up.
struct TSrcExercise {
    QString File;
    int Id = 0;
    QString Name;
    int Equipment = 0;
    int Type = 0;
    int Difficulty = 0;
    QList<TSrcLink> Links;   // targets first, in source order, then the others
    QStringList Instructions;
    QStringList Tips;
    QJsonObject Pose;        // the movement picture's pattern, props and parameters
    // Separates a file without a pose from one whose pose is an empty object: CheckPoses reports
    // the first as a missing field and hands the second to RvPoseProblem.
    bool HasPose = false;
};

// A line of a workout day. Text may be empty when it is read; CheckWorkoutRules later insists that
// it starts with a number of sets, because the push and pull totals are added up from it.
struct TSrcMove {
    int Exercise = 0;
    QString Text;
};

struct TSrcDay {
    QString Name;
    QList<TSrcMove> Moves;
};

// One workout file as read. ReadWorkout guarantees that Days holds exactly Split entries and that
// no day is without moves, so the rule checks need no case for an empty day.
struct TSrcWorkout {
    QString File;
    int Id = 0;
    QString Name;
    int Split = 0;
    int Equipment = 0;
    int Difficulty = 0;   // 1..4 here; stored one lower
    QList<TSrcDay> Days;
};

// Owns everything read from the source folder. The id maps and the sorted lists made later hold
// pointers into these QLists, so the lists must not grow, shrink or be reordered once checking has
// begun.
struct TSources {
    QList<TSrcMuscle> Muscles;
    QList<TSrcExercise> Exercises;
    QList<TSrcWorkout> Workouts;
    QByteArray Glossary;
    // Needed because an empty glossary file and an absent one differ: the absent one is skipped,
    // while an empty one fails CheckGlossary for holding no term.
    bool HasGlossary = false;
};

// Word tables of the sources.
const QList<QPair<QString, int>> EquipmentWords = {
    {QStringLiteral("none"), 1}, {QStringLiteral("free weights"), 2},
    {QStringLiteral("machine"), 4}, {QStringLiteral("pulleys"), 6}};
const QList<QPair<QString, int>> TypeWords = {
    {QStringLiteral("isolation"), 0}, {QStringLiteral("compound"), 1}};
// There is no word for role 0. That role comes from standing in the "targets" list, so an entry
// under "others" cannot turn itself into a target.
const QList<QPair<QString, int>> RoleWords = {
    {QStringLiteral("synergist"), 1}, {QStringLiteral("stabiliser"), 2}};
// The position of each word must equal its code: CheckWorkoutRules finds the word for a message by
// using the code as an index into this list. A new entry therefore goes at the end with the next
// number.
const QList<QPair<QString, int>> WorkoutEquipmentWords = {
    {QStringLiteral("any"), 0}, {QStringLiteral("free weights"), 1},
    {QStringLiteral("fw, pulleys"), 2}};

// Counted in UTF-8 bytes, not in characters: a name of 130 two-byte letters takes 260 bytes and is
// refused although it looks short.
constexpr int MaxShortStr = 255;

// ----------------------------------------------------------------- errors

// Where a problem sits: the source file (relative to the source folder) and
// the item inside it, e.g. "exercise 12, target 2".
struct TWhere {
    QString File;
    QString Item;

    // Makes a deeper place and leaves this one unchanged, so one place can serve as the base for
    // many parts. "exercise 12" with "target 2" gives "exercise 12, target 2"; with no item yet,
    // the part stands alone.
    TWhere Sub(const QString &Part) const
    {
        return TWhere{File, Item.isEmpty() ? Part : Item + QStringLiteral(", ") + Part};
    }
    // Leaves by throwing ERvError, so the code after a call can take the tested condition as
    // settled. The attribute also lets TFields::Word end on this call without returning a value. A
    // full message reads "exercises/a.json: exercise 12, target 2: has no targets" in its three
    // parts: file, item, problem.
    [[noreturn]] void Fail(const QString &Problem) const
    {
        QString Msg = File;
        if (!Item.isEmpty())
            Msg += QStringLiteral(": ") + Item;
        throw ERvError(Msg + QStringLiteral(": ") + Problem);
    }
};

QString Quoted(const QString &S) { return QLatin1Char('"') + S + QLatin1Char('"'); }

QString WordList(const QList<QPair<QString, int>> &Table)
{
    QStringList Words;
    for (const auto &W : Table)
        Words << Quoted(W.first);
    return Words.join(QStringLiteral(", "));
}

// ----------------------------------------------------------------- JSON access

// Reads one JSON file into an object; malformed JSON names the line and column.
QJsonObject ReadJsonObject(const QString &Path, const QString &RelName)
{
    const TWhere Where{RelName, {}};
    QFile F(Path);
    if (!F.open(QIODevice::ReadOnly))
        Where.Fail(QStringLiteral("cannot be read (%1)").arg(F.errorString()));
    const QByteArray Bytes = F.readAll();
    QJsonParseError Err;
    const QJsonDocument Doc = QJsonDocument::fromJson(Bytes, &Err);
    if (Err.error != QJsonParseError::NoError) {
        // The parser's offset is forced into the range of the bytes read, so that the prefix taken
        // next covers real text even when the error lies at the very end.
        const int Offset = std::clamp(Err.offset, 0, int(Bytes.size()));
        const QByteArray Before = Bytes.left(Offset);
        const int Line = int(Before.count('\n')) + 1;
        const int Column = int(Offset - (Before.lastIndexOf('\n') + 1)) + 1;
        Where.Fail(QStringLiteral("malformed JSON at line %1, column %2 (offset %3): %4")
                       .arg(Line).arg(Column).arg(Offset).arg(Err.errorString()));
    }
    // A list at the top level is valid JSON and passes the parser, but the readers look fields up
    // by name and need an object.
    if (!Doc.isObject())
        Where.Fail(QStringLiteral("the file must hold one JSON object { ... }"));
    return Doc.object();
}

// Field access with the checks every source field needs.
class TFields {
public:
    // Checks the shape and the field names before any field is read. An unknown name is an error
    // rather than being ignored, because a misspelt optional field such as "tip" for "tips" would
    // otherwise vanish without a word. A new field must therefore be added to the Known list of
    // its reader as well.
    TFields(const QJsonValue &Value, const TWhere &Where, const QStringList &Known)
        : FWhere(Where)
    {
        if (!Value.isObject())
            FWhere.Fail(QStringLiteral("must be a JSON object { ... }"));
        FObj = Value.toObject();
        for (auto It = FObj.begin(); It != FObj.end(); ++It)
            if (!Known.contains(It.key()))
                FWhere.Fail(QStringLiteral("unknown field %1 (known fields: %2)")
                                .arg(Quoted(It.key()), Known.join(QStringLiteral(", "))));
    }

    bool Has(const QString &Key) const { return FObj.contains(Key); }
    const TWhere &Where() const { return FWhere; }

    // Tests presence alone. A field written as null counts as present and gets through here; the
    // type test of the calling method then refuses it.
    QJsonValue Need(const QString &Key) const
    {
        if (!FObj.contains(Key))
            FWhere.Fail(QStringLiteral("missing field %1").arg(Quoted(Key)));
        return FObj.value(Key);
    }

    int Int(const QString &Key, int Low, int High) const
    {
        return IntOf(Need(Key), Key, Low, High);
    }
    // The default is returned as given, without a range test. A field that is present must pass
    // the full check, so a bad value never falls back to the default.
    int IntOr(const QString &Key, int Default, int Low, int High) const
    {
        return Has(Key) ? Int(Key, Low, High) : Default;
    }
    bool Bool(const QString &Key) const
    {
        const QJsonValue V = Need(Key);
        if (!V.isBool())
            FWhere.Fail(QStringLiteral("field %1 must be true or false").arg(Quoted(Key)));
        return V.toBool();
    }
    bool BoolOr(const QString &Key, bool Default) const
    {
        return Has(Key) ? Bool(Key) : Default;
    }
    // A text that goes into a table of the catalogue: at most 255 UTF-8 bytes.
    QString Short(const QString &Key, bool AllowEmpty = false) const
    {
        // AllowEmpty lets the text be empty but the field must still be there. Blanks alone count
        // as empty, yet the text is returned untrimmed, just as the source has it.
        const QString S = Str(Key);
        if (!AllowEmpty && S.trimmed().isEmpty())
            FWhere.Fail(QStringLiteral("field %1 is empty").arg(Quoted(Key)));
        CheckShort(S, Key);
        return S;
    }
    QString Str(const QString &Key) const
    {
        const QJsonValue V = Need(Key);
        if (!V.isString())
            FWhere.Fail(QStringLiteral("field %1 must be a text in double quotes").arg(Quoted(Key)));
        return V.toString();
    }
    // Matches the whole word exactly, letter case included: "Machine" is refused while "machine"
    // gives 4. The message lists every accepted word, so the table is also the help text.
    int Word(const QString &Key, const QList<QPair<QString, int>> &Table) const
    {
        const QString S = Str(Key);
        for (const auto &W : Table)
            if (W.first == S)
                return W.second;
        FWhere.Fail(QStringLiteral("unknown %1 %2 (use one of %3)")
                        .arg(Key, Quoted(S), WordList(Table)));
    }
    QJsonArray Array(const QString &Key) const
    {
        const QJsonValue V = Need(Key);
        if (!V.isArray())
            FWhere.Fail(QStringLiteral("field %1 must be a list [ ... ]").arg(Quoted(Key)));
        return V.toArray();
    }
    // A list of text lines, each one bullet item of a text entry.
    QStringList Lines(const QString &Key) const
    {
        // Blank lines are refused instead of being dropped, so the line numbers in later messages,
        // such as those of CheckExerciseTexts, still agree with the positions in the source list.
        QStringList Out;
        const QJsonArray A = Array(Key);
        for (int I = 0; I < A.size(); ++I) {
            const TWhere W = FWhere.Sub(QStringLiteral("%1 line %2").arg(Key).arg(I + 1));
            if (!A[I].isString())
                W.Fail(QStringLiteral("must be a text in double quotes"));
            const QString Line = A[I].toString();
            if (Line.trimmed().isEmpty())
                W.Fail(QStringLiteral("is empty"));
            // RvBuildCatalogue joins the lines with a line feed to make one text entry, so a break
            // inside a line would turn one item into two.
            if (Line.contains(QLatin1Char('\n')) || Line.contains(QLatin1Char('\r')))
                W.Fail(QStringLiteral("holds a line break (write one item per line)"));
            Out << Line;
        }
        return Out;
    }

    void CheckShort(const QString &S, const QString &Key) const
    {
        const QByteArray Utf8 = S.toUtf8();
        if (Utf8.size() > MaxShortStr)
            FWhere.Fail(QStringLiteral("field %1 is %2 bytes long in UTF-8 (at most %3)")
                            .arg(Quoted(Key)).arg(Utf8.size()).arg(MaxShortStr));
        // Checked apart from the length, since a zero character is legal in a JSON string when
        // written as an escape and counts as just one byte.
        if (Utf8.contains('\0'))
            FWhere.Fail(QStringLiteral("field %1 holds a zero character").arg(Quoted(Key)));
    }

private:
    int IntOf(const QJsonValue &V, const QString &Key, int Low, int High) const
    {
        // JSON numbers arrive as doubles. Text, lists and the like give NaN here, but isDouble is
        // what decides; the floor comparison then refuses 2.5 and lets 3.0 through as 3.
        const double D = V.toDouble(std::nan(""));
        if (!V.isDouble() || std::floor(D) != D)
            FWhere.Fail(QStringLiteral("field %1 must be a whole number").arg(Quoted(Key)));
        // The range is tested on the double, before the conversion below. Turning a number such as
        // 1e12 into an int first would be undefined behaviour and could slip through as some value
        // within the range.
        if (D < Low || D > High)
            FWhere.Fail(QStringLiteral("field %1 is %2, outside %3..%4")
                            .arg(Quoted(Key)).arg(D, 0, 'f', 0).arg(Low).arg(High));
        return int(D);
    }

    QJsonObject FObj;
    TWhere FWhere;
};

// Ids start at 1 because 0 is taken: it means "no parent" for a muscle, and the walks up the tree
// end on it.
constexpr int MinId = 1;
constexpr int MaxId = 65535;

// Names an item by its id when it has a usable one, else by its position
// in the list (0: the item is the whole file).
QString IdItem(const char *Kind, const QJsonValue &Obj, int Position)
{
    const QString K = QLatin1String(Kind);
    // Runs before the item has been checked, so it must cope with anything. A value that is not an
    // object becomes an empty object here, has no id, and is named by its position.
    const QJsonValue Id = Obj.toObject().value(QStringLiteral("id"));
    // The id is shown as written even when it is out of range or not whole, so the message about a
    // bad id can still be matched with the source: 70000 appears as "muscle 70000" before the
    // range check fails it.
    if (Id.isDouble())
        return QStringLiteral("%1 %2").arg(K).arg(Id.toDouble(), 0, 'g', 17);
    if (Position > 0)
        return QStringLiteral("%1 #%2 (no id)").arg(K).arg(Position);
    return QStringLiteral("%1 (no id)").arg(K);
}

// ----------------------------------------------------------------- reading

void ReadMuscles(const QString &SourceDir, TSources &Src)
{
    const QString Rel = QStringLiteral("muscles.json");
    const QString Path = QDir(SourceDir).filePath(Rel);
    // The muscle file is required, whereas the folders of exercises and workouts may be absent and
    // then simply give empty tables.
    if (!QFile::exists(Path))
        TWhere{Rel, {}}.Fail(QStringLiteral("missing: the catalogue needs its muscle tree"));
    const QJsonObject Root = ReadJsonObject(Path, Rel);
    const TFields Top(Root, TWhere{Rel, {}}, {QStringLiteral("muscles")});
    const QJsonArray List = Top.Array(QStringLiteral("muscles"));
    for (int I = 0; I < List.size(); ++I) {
        // List positions in messages count from 1, hence I + 1: the first muscle without an id is
        // called "muscle #1 (no id)".
        const TWhere W{Rel, IdItem("muscle", List[I], I + 1)};
        const TFields F(List[I], W,
                        {QStringLiteral("id"), QStringLiteral("parent"), QStringLiteral("name"),
                         QStringLiteral("alt"), QStringLiteral("own_description"),
                         QStringLiteral("description"), QStringLiteral("attr")});
        TSrcMuscle M;
        M.File = Rel;
        M.Id = F.Int(QStringLiteral("id"), MinId, MaxId);
        M.Parent = F.Int(QStringLiteral("parent"), 0, MaxId);
        M.Name = F.Short(QStringLiteral("name"));
        // The alternative name must be present but may be empty. Asking for the field makes
        // leaving it out a visible choice in the source.
        M.AltName = F.Short(QStringLiteral("alt"), true);
        M.OwnDescription = F.Bool(QStringLiteral("own_description"));
        M.Description = F.Short(QStringLiteral("description"), true);
        M.Attr = F.IntOr(QStringLiteral("attr"), 0, 0, MaxId);
        Src.Muscles << M;
    }
}

// The JSON files of one sub-folder in name order; an absent folder gives none.
QStringList SourceFiles(const QString &SourceDir, const QString &Sub)
{
    QDir Dir(QDir(SourceDir).filePath(Sub));
    // Without this test an absent folder could not be told from one holding no JSON files; both
    // end up as an empty list for the caller, which is no error at this point.
    if (!Dir.exists())
        return {};
    QStringList Names = Dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    std::sort(Names.begin(), Names.end());   // byte order, whatever the locale
    QStringList Out;
    // Paths stay relative to the source folder with a forward slash. They serve twice: to open the
    // file and to name it in messages.
    for (const QString &N : Names)
        Out << Sub + QLatin1Char('/') + N;
    return Out;
}

// Reads and checks a single file without looking at any other. Whether its muscles exist, whether
// its name is free and whether its pose is valid is decided later, when everything is loaded.
// Targets are added to Links before the others, and that order also goes into the link table.
TSrcExercise ReadExercise(const QString &SourceDir, const QString &Rel)
{
    const QJsonObject Root = ReadJsonObject(QDir(SourceDir).filePath(Rel), Rel);
    const TWhere W{Rel, IdItem("exercise", Root, 0)};
    const TFields F(Root, W,
                    {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("equipment"),
                     QStringLiteral("type"), QStringLiteral("difficulty"), QStringLiteral("targets"),
                     QStringLiteral("others"), QStringLiteral("instructions"),
                     QStringLiteral("tips"), QStringLiteral("pose")});
    TSrcExercise E;
    E.File = Rel;
    E.Id = F.Int(QStringLiteral("id"), MinId, MaxId);
    E.Name = F.Short(QStringLiteral("name"));
    E.Equipment = F.Word(QStringLiteral("equipment"), EquipmentWords);
    E.Type = F.Word(QStringLiteral("type"), TypeWords);
    E.Difficulty = F.Int(QStringLiteral("difficulty"), 1, 4);

    const QJsonArray Targets = F.Array(QStringLiteral("targets"));
    if (Targets.isEmpty())
        W.Fail(QStringLiteral("has no targets"));
    for (int I = 0; I < Targets.size(); ++I) {
        const TFields L(Targets[I], W.Sub(QStringLiteral("target %1").arg(I + 1)),
                        {QStringLiteral("muscle"), QStringLiteral("primary")});
        TSrcLink Link;
        Link.Muscle = L.Int(QStringLiteral("muscle"), MinId, MaxId);
        // Role keeps its initial 0, which marks a target. Leaving "primary" out means false;
        // CheckExerciseStyle later demands at least one true among the targets.
        Link.Flags = L.BoolOr(QStringLiteral("primary"), false) ? 1 : 0;
        E.Links << Link;
    }
    if (F.Has(QStringLiteral("others"))) {
        const QJsonArray Others = F.Array(QStringLiteral("others"));
        for (int I = 0; I < Others.size(); ++I) {
            const TFields L(Others[I], W.Sub(QStringLiteral("other %1").arg(I + 1)),
                            {QStringLiteral("muscle"), QStringLiteral("role")});
            TSrcLink Link;
            Link.Muscle = L.Int(QStringLiteral("muscle"), MinId, MaxId);
            // RoleWords gives 1 or 2, never 0. CheckExercises depends on this when it counts
            // targets and others separately to name their positions.
            Link.Role = L.Word(QStringLiteral("role"), RoleWords);
            E.Links << Link;
        }
    }
    E.Instructions = F.Lines(QStringLiteral("instructions"));
    if (E.Instructions.isEmpty())
        W.Fail(QStringLiteral("has no instructions"));
    if (F.Has(QStringLiteral("tips")))
        E.Tips = F.Lines(QStringLiteral("tips"));
    if (F.Has(QStringLiteral("pose"))) {
        // The pose is taken over whole, without a list of known fields, because its contents
        // depend on the movement pattern. CheckPoses has them judged against the pose library.
        const QJsonValue P = F.Need(QStringLiteral("pose"));
        if (!P.isObject())
            W.Fail(QStringLiteral("field \"pose\" must be a JSON object { ... }"));
        E.Pose = P.toObject();
        E.HasPose = true;
    }
    return E;
}

// Reads one workout with its days and moves. Moves keep their source order, which matters later:
// the rule about power work coming first depends on the position in the day.
TSrcWorkout ReadWorkout(const QString &SourceDir, const QString &Rel)
{
    const QJsonObject Root = ReadJsonObject(QDir(SourceDir).filePath(Rel), Rel);
    const TWhere W{Rel, IdItem("workout", Root, 0)};
    const TFields F(Root, W,
                    {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("split"),
                     QStringLiteral("equipment"), QStringLiteral("difficulty"),
                     QStringLiteral("days")});
    TSrcWorkout Wk;
    Wk.File = Rel;
    Wk.Id = F.Int(QStringLiteral("id"), MinId, MaxId);
    Wk.Name = F.Short(QStringLiteral("name"));
    Wk.Split = F.Int(QStringLiteral("split"), 1, 4);
    Wk.Equipment = F.Word(QStringLiteral("equipment"), WorkoutEquipmentWords);
    Wk.Difficulty = F.Int(QStringLiteral("difficulty"), 1, 4);
    const QJsonArray Days = F.Array(QStringLiteral("days"));
    // The split is the number of different days, so the two must agree. A workout with split 3 and
    // two days is refused with "has 2 days but split 3 needs 3".
    if (Days.size() != Wk.Split)
        W.Fail(QStringLiteral("has %1 days but split %2 needs %2").arg(Days.size()).arg(Wk.Split));
    for (int D = 0; D < Days.size(); ++D) {
        // A place for each level is built from the one above, giving messages such as "workout 7,
        // day 2, move 3".
        const TFields DF(Days[D], W.Sub(QStringLiteral("day %1").arg(D + 1)),
                         {QStringLiteral("name"), QStringLiteral("moves")});
        TSrcDay Day;
        Day.Name = DF.Short(QStringLiteral("name"));
        const QJsonArray Moves = DF.Array(QStringLiteral("moves"));
        if (Moves.isEmpty())
            DF.Where().Fail(QStringLiteral("has no moves"));
        for (int M = 0; M < Moves.size(); ++M) {
            const TFields MF(Moves[M], DF.Where().Sub(QStringLiteral("move %1").arg(M + 1)),
                             {QStringLiteral("exercise"), QStringLiteral("text")});
            TSrcMove Move;
            Move.Exercise = MF.Int(QStringLiteral("exercise"), MinId, MaxId);
            // An empty text is let through at this stage. CheckWorkoutRules refuses it later with
            // a message that explains the expected form and gives an example.
            Move.Text = MF.Short(QStringLiteral("text"), true);
            Day.Moves << Move;
        }
        Wk.Days << Day;
    }
    return Wk;
}

// Loads everything before any cross-check is made, since references can point to files read later.
// Reading stops at the first problem, as each reader throws instead of collecting its errors.
TSources ReadSources(const QString &SourceDir)
{
    if (!QDir(SourceDir).exists())
        throw ERvError(QStringLiteral("%1: source folder not found").arg(SourceDir));
    TSources Src;
    ReadMuscles(SourceDir, Src);
    for (const QString &Rel : SourceFiles(SourceDir, QStringLiteral("exercises")))
        Src.Exercises << ReadExercise(SourceDir, Rel);
    for (const QString &Rel : SourceFiles(SourceDir, QStringLiteral("workouts")))
        Src.Workouts << ReadWorkout(SourceDir, Rel);
    QFile G(QDir(SourceDir).filePath(QStringLiteral("glossary.html")));
    if (G.exists()) {
        if (!G.open(QIODevice::ReadOnly))
            TWhere{QStringLiteral("glossary.html"), {}}.Fail(
                QStringLiteral("cannot be read (%1)").arg(G.errorString()));
        // The bytes are kept just as read and go into the archive unchanged. CheckGlossary decodes
        // a copy for its tests.
        Src.Glossary = G.readAll();
        Src.HasGlossary = true;
    }
    return Src;
}

// ----------------------------------------------------------------- checking

void CheckMuscles(const TSources &Src, QHash<int, const TSrcMuscle *> &ById)
{
    // Three passes, and their order matters. The first fills the map, so a parent may stand later
    // in the file than its child. The second proves that every parent exists. The third follows
    // parents through the map without testing for null, which is sound only after the second.
    for (const TSrcMuscle &M : Src.Muscles) {
        const TWhere W{M.File, QStringLiteral("muscle %1").arg(M.Id)};
        if (ById.contains(M.Id))
            W.Fail(QStringLiteral("duplicate id"));
        ById.insert(M.Id, &M);
    }
    for (const TSrcMuscle &M : Src.Muscles)
        if (M.Parent != 0 && !ById.contains(M.Parent))
            TWhere{M.File, QStringLiteral("muscle %1").arg(M.Id)}.Fail(
                QStringLiteral("parent %1 does not exist").arg(M.Parent));
    for (const TSrcMuscle &M : Src.Muscles) {
        const TWhere W{M.File, QStringLiteral("muscle %1").arg(M.Id)};
        // Walk up to the top; a chain longer than the number of muscles loops.
        QList<int> Chain{M.Id};
        // Fails when the walk returns to its start. With muscle 5 under 6 and 6 under 5, starting
        // at 5 gives the chain 5, 6, 5 and the message "5 -> 6 -> 5". A muscle that is its own
        // parent is caught on the first step.
        for (int P = M.Parent; P != 0; P = ById.value(P)->Parent) {
            Chain << P;
            if (P == M.Id) {
                QStringList Ids;
                for (int C : Chain)
                    Ids << QString::number(C);
                W.Fail(QStringLiteral("parent chain forms a cycle (%1)")
                           .arg(Ids.join(QStringLiteral(" -> "))));
            }
            // A start below a loop never meets itself again, so the length ends the walk. With
            // three muscles, 7 under 5, 5 under 6 and 6 under 5, starting at 7 gives 7, 5, 6, 5,
            // 6: five entries, more than 3 + 1. The loop is reported when 5 or 6 is the start.
            if (Chain.size() > Src.Muscles.size() + 1)
                break;   // a loop above this muscle: reported for a muscle inside it
        }
    }
}

// Besides checking, this fills ById, which CheckWorkouts and CheckWorkoutRules use to look
// exercises up. The stored pointers aim into Src.Exercises.
void CheckExercises(const TSources &Src, const QHash<int, const TSrcMuscle *> &Muscles,
                    QHash<int, const TSrcExercise *> &ById)
{
    QHash<QString, const TSrcExercise *> ByName;
    for (const TSrcExercise &E : Src.Exercises) {
        const TWhere W{E.File, QStringLiteral("exercise %1").arg(E.Id)};
        // value() gives a null pointer for an id not yet in the map, so one lookup answers both
        // whether the id is taken and by which file.
        if (const TSrcExercise *Other = ById.value(E.Id))
            W.Fail(QStringLiteral("duplicate id (also in %1)").arg(Other->File));
        ById.insert(E.Id, &E);
        // Names are compared without regard to letter case or outer blanks, so "Push-Up " and
        // "push-up" clash. The stored name itself is not changed.
        const QString Key = E.Name.trimmed().toCaseFolded();
        if (const TSrcExercise *Other = ByName.value(Key))
            W.Fail(QStringLiteral("duplicate name %1 (also exercise %2 in %3)")
                       .arg(Quoted(E.Name)).arg(Other->Id).arg(Other->File));
        ByName.insert(Key, &E);

        // One set for all roles: a muscle may not be listed twice as a target, nor be both a
        // target and a synergist of the same exercise.
        QSet<int> Linked;
        int Target = 0, Other = 0;
        for (const TSrcLink &L : E.Links) {
            // Links mixes two source lists, so each has its own counter. Just one branch of the
            // choice runs, and thus one counter moves: after two targets, the third link is "other
            // 1", its position in the source list "others".
            const TWhere LW = L.Role == 0 ? W.Sub(QStringLiteral("target %1").arg(++Target))
                                          : W.Sub(QStringLiteral("other %1").arg(++Other));
            if (!Muscles.contains(L.Muscle))
                LW.Fail(QStringLiteral("muscle %1 does not exist").arg(L.Muscle));
            if (Linked.contains(L.Muscle))
                LW.Fail(QStringLiteral("muscle %1 is linked twice").arg(L.Muscle));
            Linked.insert(L.Muscle);
        }
    }
}

// The house style of the exercise texts, as far as a program can judge it
// (data/README.md gives the whole list): a main muscle, the number of
// steps and tips, metric units, typographic apostrophes and quotes, the
// catalogue's own words, and whole sentences.
void CheckExerciseTexts(const TWhere &W, const QString &Field, const QStringList &Lines)
{
    // Units that are never anything else, in any letter case.
    static const QRegularExpression ImperialWord(
        QStringLiteral("\\b(inch|inches|ft|lbs?|pounds?|yards?|miles?)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // "Foot" and "feet" are body parts too: a unit only after a number, or
    // after a quantity and before a word of distance ("a foot away").
    static const QRegularExpression ImperialFoot(
        QStringLiteral("(\\d\\s*(foot|feet)\\b)|(\\b(a|half a|a few|few|several|two|three|four|five|"
                       "six|seven|eight|nine|ten|eleven|twelve)\\s+(foot|feet)\\s+(away|from|high|"
                       "higher|long|wide|deep|tall|apart|behind|in front|further|closer|lower|below|"
                       "above)\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    // A metric amount is a number, a blank and the unit's symbol: "30 cm".
    static const QRegularExpression UnitWord(
        QStringLiteral("\\d\\s*(millimetres?|centimetres?|metres?|kilograms?|kilos?|grams?)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Case matters here, unlike in the patterns above it. "30cm" is refused and "30 cm" passes;
    // the word boundary keeps "5kgs" or "3good" from matching.
    static const QRegularExpression UnitGlued(QStringLiteral("\\d(mm|cm|m|kg|g)\\b"));
    static const QRegularExpression TrailingMarkup(QStringLiteral("(</[bi]>)+$"));
    // One word for one thing across the catalogue.
    static const QList<QPair<QRegularExpression, QString>> Vocabulary = {
        {QRegularExpression(QStringLiteral("\\btorsos?\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("trunk")},
        {QRegularExpression(QStringLiteral("\\btowers?\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("cable station")},
        {QRegularExpression(QStringLiteral("\\bbelly\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("stomach")},
    };

    // The tests run in a fixed order and the first failure ends the build, so a line with several
    // faults shows them one at a time, from one run to the next.
    for (int I = 0; I < Lines.size(); ++I) {
        const TWhere LW = W.Sub(QStringLiteral("%1 line %2").arg(Field).arg(I + 1));
        const QString &Line = Lines[I];
        if (const auto M = ImperialWord.match(Line); M.hasMatch())
            LW.Fail(QStringLiteral("imperial unit %1 (use metric units: cm, m, kg)").arg(Quoted(M.captured())));
        if (const auto M = ImperialFoot.match(Line); M.hasMatch())
            LW.Fail(QStringLiteral("imperial unit %1 (use metric units: cm, m, kg)").arg(Quoted(M.captured())));
        // The prime and double prime signs are separate characters from the straight quotes tested
        // below, so they need a test of their own.
        if (Line.contains(QChar(0x2032)) || Line.contains(QChar(0x2033)))
            LW.Fail(QStringLiteral("imperial foot or inch mark (use metric units: cm, m, kg)"));
        if (const auto M = UnitWord.match(Line); M.hasMatch())
            LW.Fail(QStringLiteral("%1: after a number write the unit's symbol (cm, m, kg)").arg(Quoted(M.captured())));
        if (const auto M = UnitGlued.match(Line); M.hasMatch())
            LW.Fail(QStringLiteral("%1: put a blank between the number and the unit").arg(Quoted(M.captured())));
        if (Line.contains(QLatin1Char('\'')))
            LW.Fail(QStringLiteral("holds a straight apostrophe ' (write the typographic \u2019)"));
        if (Line.contains(QLatin1Char('"')))
            LW.Fail(QStringLiteral("holds a straight double quote (write \u201c and \u201d)"));
        if (Line != Line.trimmed() || Line.contains(QStringLiteral("  ")))
            LW.Fail(QStringLiteral("has a blank at either end or two blanks in a row"));
        // Closing bold and italic tags are removed from a copy before the last character is looked
        // at, so "Keep the back flat.</b>" passes while "Keep the back flat</b>" does not.
        if (!QString(Line).remove(TrailingMarkup).endsWith(QLatin1Char('.')))
            LW.Fail(QStringLiteral("does not end with a full stop"));
        for (const auto &[Word, Use] : Vocabulary)
            if (const auto M = Word.match(Line); M.hasMatch())
                LW.Fail(QStringLiteral("says %1 (the catalogue says %2)").arg(Quoted(M.captured()), Quoted(Use)));
        // An empty answer means that the line has no problem; any other answer is used as the
        // message as it stands.
        if (const QString Problem = RvSafetyStopProblem(Line); !Problem.isEmpty())
            LW.Fail(Problem);
    }
}

// Covers what the format allows but the catalogue does not want. The reader accepts an exercise
// without tips or without a primary target; both are refused here.
void CheckExerciseStyle(const TSources &Src)
{
    for (const TSrcExercise &E : Src.Exercises) {
        const TWhere W{E.File, QStringLiteral("exercise %1").arg(E.Id)};
        // The primary mark matters beyond style: the workout rules judge an exercise by its
        // primary targets alone, so without one it would count neither as push, pull nor legs.
        if (std::none_of(E.Links.begin(), E.Links.end(),
                         [](const TSrcLink &L) { return L.Role == 0 && (L.Flags & 1); }))
            W.Fail(QStringLiteral("has no primary target (mark the main muscle \"primary\": true)"));
        if (E.Instructions.size() < 4 || E.Instructions.size() > 8)
            W.Fail(QStringLiteral("has %1 instruction lines (4 to 8 needed)").arg(E.Instructions.size()));
        if (E.Tips.size() < 2 || E.Tips.size() > 4)
            W.Fail(QStringLiteral("has %1 %2 (2 to 4 needed)")
                       .arg(E.Tips.size())
                       .arg(E.Tips.size() == 1 ? QStringLiteral("tip") : QStringLiteral("tips")));
        CheckExerciseTexts(W, QStringLiteral("instructions"), E.Instructions);
        CheckExerciseTexts(W, QStringLiteral("tips"), E.Tips);
    }
}

// Every exercise's "pose" names a pattern and props of art/poses.json, with a
// few optional parameters the movement picture reads.
void CheckPoses(const TRvPoseLibrary &Poses, const TSources &Src)
{
    for (const TSrcExercise &E : Src.Exercises) {
        const TWhere W{E.File, QStringLiteral("exercise %1").arg(E.Id)};
        if (!E.HasPose)
            W.Fail(QStringLiteral("missing field \"pose\" (its movement pattern, see art/poses.json)"));
        // An empty string means the pose is sound. The check comes before any drawing, so a bad
        // pose is named by its exercise before picture work starts.
        const QString Problem = RvPoseProblem(Poses, E.Pose);
        if (!Problem.isEmpty())
            W.Sub(QStringLiteral("pose")).Fail(Problem);
    }
}

// Proves that every move points to a known exercise. CheckWorkoutRules looks the same ids up and
// uses the result without testing for null, so it must come after this check.
void CheckWorkouts(const TSources &Src, const QHash<int, const TSrcExercise *> &Exercises)
{
    QHash<int, const TSrcWorkout *> ById;
    for (const TSrcWorkout &Wk : Src.Workouts) {
        const TWhere W{Wk.File, QStringLiteral("workout %1").arg(Wk.Id)};
        if (const TSrcWorkout *Other = ById.value(Wk.Id))
            W.Fail(QStringLiteral("duplicate id (also in %1)").arg(Other->File));
        ById.insert(Wk.Id, &Wk);
        for (int D = 0; D < Wk.Days.size(); ++D)
            for (int M = 0; M < Wk.Days[D].Moves.size(); ++M) {
                const int Ex = Wk.Days[D].Moves[M].Exercise;
                if (!Exercises.contains(Ex))
                    W.Sub(QStringLiteral("day %1, move %2").arg(D + 1).arg(M + 1))
                        .Fail(QStringLiteral("exercise %1 does not exist").arg(Ex));
            }
    }
}

// The coaching rules every ready-made workout keeps (data/README.md, "Rules
// for workouts"). Sets are read from the start of each move text, "3 x ...";
// an exercise pushes, pulls or trains the legs by its primary targets, each
// target counting with every muscle above it in the tree.
const QSet<int> PushMuscles = {17, 8, 102};              // chest, triceps, front delt
const QSet<int> PullMuscles = {11, 31, 101, 32, 34};     // lats, rhomboids, mid/lower traps, rear delt, elbow flexors
const QSet<int> LegMuscles = {36, 24, 22, 20, 21};       // quads, glutes, hamstrings, adductors, abductors
// A single id, but kept as a set so that PrimaryIn can take it like the larger groups. It is also
// part of LegMuscles, so hamstring work sets the flag for legs as well.
const QSet<int> HamstringMuscles = {22};
const QSet<int> QuadMuscles = {36};
// A hip hinge by its movement picture. Bridges and hip thrusts are not
// hinges (the glutes do the work from a bent knee), and a Nordic-pattern
// exercise counts only by its hamstring target: the reverse Nordic is a
// thigh-front exercise. Leg curls are knee flexion, hamstring work whatever
// muscle they name first.
const QStringList HingePatterns = {QStringLiteral("hinge"), QStringLiteral("swing"),
                                   QStringLiteral("back-extension"), QStringLiteral("leg-curl")};
// Moves with these patterns must stand before all other work in a day. Several of them in a row
// are fine.
const QStringList PowerPatterns = {QStringLiteral("jump"), QStringLiteral("clean"),
                                   QStringLiteral("snatch"), QStringLiteral("high-pull")};
// Two-legged squats, leg presses and hinges load the whole body; done for
// sets of six or fewer they are a day's heavy lift. A hinge led by the
// hamstrings (a Romanian deadlift) counts as the lighter hinge.
const QStringList BigLegPatterns = {QStringLiteral("squat"), QStringLiteral("leg-press"),
                                    QStringLiteral("hinge"), QStringLiteral("hack-squat"),
                                    QStringLiteral("reverse-hack-squat"), QStringLiteral("pendulum-squat"),
                                    QStringLiteral("belt-squat")};
// Nearly the same list as the heavy leg patterns, with "thruster" in place of "hinge": a thruster
// satisfies the need for a squat but is not held to be the day's heavy lift.
const QStringList SquatPatterns = {QStringLiteral("squat"), QStringLiteral("leg-press"),
                                   QStringLiteral("thruster"), QStringLiteral("hack-squat"),
                                   QStringLiteral("reverse-hack-squat"), QStringLiteral("pendulum-squat"),
                                   QStringLiteral("belt-squat")};
// Compared with the upper end of a repetition range, so "4 x 3-5" and "3 x 6" are heavy while "3 x
// 5-8" is not.
constexpr int HeavyReps = 6;
constexpr int MaxSetsPerMove = 10;

// The number of sets a move text starts with, or 0 when it does not start
// with "<sets> x <something>".
int SetsOfMoveText(const QString &Text)
{
    // Wants a number without a leading zero, a blank, "x", a blank and something after it. "3 x
    // 10-12, rest 90 s" gives 3; "3x10" and "03 x 10" do not match.
    static const QRegularExpression Start(QStringLiteral("^([1-9][0-9]?) x \\S"));
    const QRegularExpressionMatch M = Start.match(Text);
    if (!M.hasMatch())
        return 0;
    const int Sets = M.captured(1).toInt();
    // The pattern lets two digits through, so the limit is applied here: "12 x 5" matches but 12
    // is above 10 and the answer is 0, which the caller treats as a malformed text.
    return Sets <= MaxSetsPerMove ? Sets : 0;
}

// The most repetitions a set of the move asks for ("4 x 3-5" gives 5), or 0
// when the move counts time or distance ("3 x 30 s", "3 x 20 m").
int RepsOfMoveText(const QString &Text)
{
    // The doubled plus signs forbid giving digits back. In "3 x 30 s" the number takes 30, the
    // look-ahead sees " s" and the match fails. Could it step back to the 3, the next character
    // would be "0" and the move would pass for 3 repetitions. The optional range is held fast in
    // the same way, so "3 x 20-30 s" cannot fall back to 20.
    static const QRegularExpression Reps(
        QStringLiteral("^\\d+ x (\\d++)(?:-(\\d++))?+(?! (?:s|m|min)\\b)"));
    const QRegularExpressionMatch M = Reps.match(Text);
    if (!M.hasMatch())
        return 0;
    // A range gives its upper end, a single number gives itself. Texts without a number after the
    // "x", such as "3 x max", have already returned 0.
    return (M.captured(2).isEmpty() ? M.captured(1) : M.captured(2)).toInt();
}

// Relies on the checks before it: parents exist and form no loop, linked muscles exist, moves name
// known exercises and every exercise has a pose. None of these is tested again, so calling this
// earlier could follow a null pointer or never end.
void CheckWorkoutRules(const TSources &Src, const QHash<int, const TSrcMuscle *> &Muscles,
                       const QHash<int, const TSrcExercise *> &Exercises)
{
    // Looks at targets with the primary bit and climbs from each to the top of the tree. A primary
    // target whose parent is 17 thus counts as chest work, while a synergist under 17 does not
    // count at all.
    const auto PrimaryIn = [&](const TSrcExercise &E, const QSet<int> &Set) {
        for (const TSrcLink &L : E.Links)
            if (L.Role == 0 && (L.Flags & 1))
                for (int M = L.Muscle; M != 0; M = Muscles.value(M)->Parent)
                    if (Set.contains(M))
                        return true;
        return false;
    };
    const auto Pattern = [](const TSrcExercise &E) {
        return E.Pose.value(QStringLiteral("pattern")).toString();
    };
    const auto Named = [](const TSrcExercise &E) {
        return QStringLiteral("exercise %1 %2").arg(E.Id).arg(Quoted(E.Name));
    };
    // Equipment codes of exercises each workout category may use.
    const QHash<int, QSet<int>> AllowedEquipment = {
        {0, {1, 2, 4, 6}}, {1, {1, 2}}, {2, {1, 2, 6}}};
    // Needs no entry for codes 1 and 2, as every category above allows them and the message using
    // these words cannot arise for them. A category that excludes one of them would need its word
    // here.
    const QHash<int, QString> EquipmentNeed = {
        {4, QStringLiteral("a machine")}, {6, QStringLiteral("a cable station")}};

    for (const TSrcWorkout &Wk : Src.Workouts) {
        const TWhere W{Wk.File, QStringLiteral("workout %1").arg(Wk.Id)};
        // Set totals over all days of the workout. They are compared in whole numbers at the end:
        // 12 against 8 gives 24 > 24, which is false and passes; 13 against 8 gives 26 > 24 and
        // fails. With both at zero neither side is larger, so the rule does not apply.
        int Push = 0, Pull = 0;
        // The last flag starts true and is cleared by the first day that lacks push, pull or leg
        // work; the others start false and are set by the first move that qualifies.
        bool Legs = false, Hinge = false, EveryDayWholeBody = true;
        const TSrcExercise *Bridge = nullptr;   // named when it is all the workout has
        bool Quads = false, Squat = false;
        for (int D = 0; D < Wk.Days.size(); ++D) {
            int DayPush = 0, DayPull = 0;
            bool DayLegs = false;
            // The first move of the day that is not power work. It is declared inside the day
            // loop, so each day starts afresh.
            const TSrcExercise *FirstOther = nullptr;
            const TSrcExercise *Heavy = nullptr;   // the day's heavy two-legged lift
            for (int M = 0; M < Wk.Days[D].Moves.size(); ++M) {
                const TSrcMove &Move = Wk.Days[D].Moves[M];
                const TWhere MW = W.Sub(QStringLiteral("day %1, move %2").arg(D + 1).arg(M + 1));
                const TSrcExercise &E = *Exercises.value(Move.Exercise);
                // Zero stands for a text that cannot be read. Failing at once keeps such a move
                // from silently adding nothing to the totals.
                const int Sets = SetsOfMoveText(Move.Text);
                if (Sets == 0)
                    MW.Fail(QStringLiteral("move text %1 must start with the number of sets "
                                           "(1 to %2), \" x \" and the repetitions or time, "
                                           "e.g. \"3 x 10-12, rest 90 s\"")
                                .arg(Quoted(Move.Text)).arg(MaxSetsPerMove));
                // A workout of category "free weights" has code 1 and allows exercise codes 1 and
                // 2, so an exercise with code 6 fails with "needs a cable station".
                if (!AllowedEquipment.value(Wk.Equipment).contains(E.Equipment))
                    MW.Fail(QStringLiteral("%1 needs %2, which the workout's equipment %3 "
                                           "does not include")
                                .arg(Named(E), EquipmentNeed.value(E.Equipment),
                                     Quoted(WorkoutEquipmentWords[Wk.Equipment].first)));
                // Both levels are still on the 1 to 4 scale here. The workout's level is lowered
                // by one only when the table is written, so comparing the stored values would be
                // off by one.
                if (E.Difficulty > Wk.Difficulty)
                    MW.Fail(QStringLiteral("%1 is of level %2, above the workout's level %3")
                                .arg(Named(E)).arg(E.Difficulty).arg(Wk.Difficulty));
                // In a day of jump, squat, clean, the squat becomes FirstOther and the clean is
                // refused as coming after it. With jump, clean, squat nothing has been noted yet
                // when the clean is reached, so it passes.
                if (PowerPatterns.contains(Pattern(E))) {
                    if (FirstOther)
                        MW.Fail(QStringLiteral("%1 is power work but comes after %2: jumps and "
                                               "explosive lifts go first in a day")
                                    .arg(Named(E), Named(*FirstOther)));
                } else if (!FirstOther) {
                    FirstOther = &E;
                }
                // Push and pull are tested independently. An exercise with primary targets in both
                // groups adds its full number of sets to both totals, not half to each.
                if (PrimaryIn(E, PushMuscles))
                    DayPush += Sets;
                if (PrimaryIn(E, PullMuscles))
                    DayPull += Sets;
                if (PrimaryIn(E, LegMuscles))
                    DayLegs = true;
                // A bridge with a primary hamstring target is accepted by the first branch through
                // its muscle. Bridge is thus set just for one that did not count, and serves
                // solely to make the later message clearer.
                if (HingePatterns.contains(Pattern(E)) || PrimaryIn(E, HamstringMuscles))
                    Hinge = true;
                else if (!Bridge && Pattern(E) == QLatin1String("bridge"))
                    Bridge = &E;
                // Collected over the whole workout and not per day, so the squat may stand on
                // another day than the other thigh work.
                Quads = Quads || PrimaryIn(E, QuadMuscles);
                Squat = Squat || SquatPatterns.contains(Pattern(E));
                const int Reps = RepsOfMoveText(Move.Text);
                // Four conditions make a heavy lift: a big leg pattern, not on one leg, not led by
                // the hamstrings, and 1 to 6 repetitions. A pose without "legs" gives 0 here and
                // so counts as two-legged. The lower limit of 1 leaves out moves counted by time
                // or distance, for which Reps is 0.
                if (BigLegPatterns.contains(Pattern(E)) && E.Pose.value(QStringLiteral("legs")).toInt() != 1
                    && !PrimaryIn(E, HamstringMuscles) && Reps >= 1 && Reps <= HeavyReps) {
                    // Tested before the pointer is set below, so the message can name both lifts.
                    // A day with "5 x 5" squats and "3 x 6" leg presses fails on the second; with
                    // "3 x 8-10" leg presses it passes.
                    if (Heavy)
                        MW.Fail(QStringLiteral("%1 is a second heavy two-legged lift after %2 (sets of %3 "
                                               "or fewer): keep one heavy lift a day and make the other "
                                               "lighter, a Romanian deadlift or a split squat")
                                    .arg(Named(E), Named(*Heavy)).arg(HeavyReps));
                    Heavy = &E;
                    // A single-day split repeats the same day each time, so its heavy hinge would
                    // come back at every session. With two or more days the same lift is allowed.
                    if (Wk.Split == 1 && Pattern(E) == QLatin1String("hinge"))
                        MW.Fail(QStringLiteral("%1 is a heavy deadlift in a whole-body workout done "
                                               "two or three times a week: use a lighter hinge, such as a "
                                               "Romanian deadlift, or a split that alternates it")
                                    .arg(Named(E)));
                }
            }
            Push += DayPush;
            Pull += DayPull;
            Legs = Legs || DayLegs;
            // The day's set counts are enough to tell whether it trained push and pull, because
            // every accepted move has at least one set.
            EveryDayWholeBody = EveryDayWholeBody && DayPush > 0 && DayPull > 0 && DayLegs;
        }
        // Within 1.5 either way; a program with neither is a leg or trunk program.
        if (2 * Push > 3 * Pull || 2 * Pull > 3 * Push)
            W.Fail(QStringLiteral("pushes %1 sets and pulls %2 over its days: the larger may be "
                                  "at most 1.5 times the smaller (push: chest, triceps, front "
                                  "delt; pull: lats, rhomboids, mid/lower traps, rear delt, "
                                  "elbow flexors)")
                       .arg(Push).arg(Pull));
        // Needs at least one leg exercise, so a workout for the upper body alone is not asked for
        // a hinge. When a bridge was seen, the message says why it did not help.
        if (Legs && !Hinge)
            W.Fail(QStringLiteral("trains the legs but has no hinge or hamstring exercise "
                                  "(a deadlift, good morning, back extension, swing or leg curl)%1")
                       .arg(Bridge ? QStringLiteral(": %1 is a bridge, and bridges and hip "
                                                    "thrusts do not count").arg(Named(*Bridge))
                                   : QString()));
        // Every muscle under 36 also counts as leg work, so a workout that gets this far with
        // Quads set has already shown a hinge or hamstring exercise.
        if (Quads && !Squat)
            W.Fail(QStringLiteral("trains the quadriceps but never squats: add a squat, a leg press "
                                  "or a hack squat"));
        static const QRegularExpression WholeBodyName(QStringLiteral("Full-Body|Whole-Body"));
        // A workout with one day is left out, since training everything in it is implied. The name
        // is searched with its capitals: "Full-Body" satisfies the rule, "full-body" does not.
        if (Wk.Split > 1 && EveryDayWholeBody && !Wk.Name.contains(WholeBodyName))
            W.Fail(QStringLiteral("every day trains push, pull and legs, so the name %1 must "
                                  "say \"Full-Body\" or \"Whole-Body\"")
                       .arg(Quoted(Wk.Name)));
    }
}

// The glossary's entries are <dt> terms each followed by a <dd> text, every
// term once and in alphabetical order (by its letters and digits), written
// with the typographic apostrophe.
void CheckGlossary(const TSources &Src)
{
    // The glossary is optional; when it is absent, neither this check nor the text archive deals
    // with it.
    if (!Src.HasGlossary)
        return;
    const QString Html = QString::fromUtf8(Src.Glossary);
    // The second group is optional on purpose: a term without a following explanation still
    // matches, so it can be reported by name instead of being passed over. The lazy first group
    // stops at the nearest closing tag, and the dot may cross line ends.
    static const QRegularExpression Entry(
        QStringLiteral("<dt[\\s>](.*?)</dt>\\s*(<dd[\\s>])?"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression Tag(QStringLiteral("<[^>]*>"));
    // Applied to text already in lower case. "Drop Set" and "drop-set" both become "dropset", so
    // they count as the same term and the hyphen has no effect on the order.
    static const QRegularExpression NotKey(QStringLiteral("[^a-z0-9]"));
    const QString File = QStringLiteral("glossary.html");
    QSet<QString> Seen;
    QString Previous, PreviousKey;
    for (auto It = Entry.globalMatch(Html); It.hasNext();) {
        const QRegularExpressionMatch M = It.next();
        const QString Term = M.captured(1).remove(Tag).simplified();
        const TWhere W{File, QStringLiteral("term %1").arg(Quoted(Term))};
        if (M.captured(2).isEmpty())
            W.Fail(QStringLiteral("has no explanation: a <dd> must follow its </dt>"));
        // The explanation runs to its </dd>, or to the next term when that is left out.
        QString Text;
        if (!M.captured(2).isEmpty()) {
            const qsizetype From = M.capturedEnd(2);
            // Finds where the explanation ends: at its closing tag, or at the next term if that
            // comes first or no closing tag follows. Stopping at the next term keeps a fault there
            // from being blamed on this one.
            qsizetype To = Html.indexOf(QStringLiteral("</dd>"), From, Qt::CaseInsensitive);
            const qsizetype Next = Html.indexOf(QStringLiteral("<dt"), From, Qt::CaseInsensitive);
            if (To < 0 || (Next >= 0 && Next < To))
                To = Next;
            // When neither a closing tag nor another term follows, To is negative and the text
            // runs to the end of the file.
            Text = Html.mid(From, To < 0 ? -1 : To - From).remove(Tag);
        }
        if ((Term + Text).contains(QLatin1Char('\'')))
            W.Fail(QStringLiteral("holds a straight apostrophe ' (write the typographic \u2019)"));
        // The key is used for both tests below, duplicates and order, while messages show the term
        // as written.
        const QString Key = Term.toLower().remove(NotKey);
        if (Seen.contains(Key))
            W.Fail(QStringLiteral("appears twice"));
        Seen.insert(Key);
        // Each key is compared with the one before it, which is enough to prove the whole list
        // sorted. "abs" after "bench press" fails, as "abs" is less than "benchpress".
        if (Key < PreviousKey)
            W.Fail(QStringLiteral("comes after %1: keep the terms in alphabetical order")
                       .arg(Quoted(Previous)));
        Previous = Term;
        PreviousKey = Key;
    }
    // A file that is present but has no entry is refused, since the loop above would otherwise
    // have had nothing to complain about.
    if (Seen.isEmpty())
        TWhere{File, {}}.Fail(QStringLiteral("holds no term (<dt>)"));
}

// ----------------------------------------------------------------- writing

QByteArray MuscleTable(const TSources &Src)
{
    // The number of rows comes first, then the fields of each row with nothing between them. A
    // reader can find the next field only by reading the ones before it, so their order and number
    // are part of the format. Muscles keep the order of the source file, unlike the exercises and
    // workouts.
    QByteArray Out;
    TRvCodecs::WriteVarInt(Out, quint64(Src.Muscles.size()));
    for (const TSrcMuscle &M : Src.Muscles) {
        TRvCodecs::WriteVarInt(Out, quint64(M.Id));
        TRvCodecs::WriteVarInt(Out, quint64(M.Parent));
        TRvCodecs::WriteVarInt(Out, M.OwnDescription ? 1 : 0);
        TRvCodecs::WriteVarInt(Out, quint64(M.Attr));
        TRvCodecs::WriteShortStr(Out, M.Name);
        TRvCodecs::WriteShortStr(Out, M.AltName);
        TRvCodecs::WriteShortStr(Out, M.Description);
    }
    return Out;
}

// Expects the list already sorted by id. Instructions, tips and muscles are not part of these
// rows: the texts go to another archive and the muscles to the link table.
QByteArray ExerciseTable(const QList<const TSrcExercise *> &Exercises)
{
    QByteArray Out;
    TRvCodecs::WriteVarInt(Out, quint64(Exercises.size()));
    for (const TSrcExercise *E : Exercises) {
        TRvCodecs::WriteVarInt(Out, quint64(E->Id));
        // This zero and the one after the equipment hold places in the row. Dropping either would
        // shift every field behind it.
        TRvCodecs::WriteVarInt(Out, 0);   // attribute 1
        TRvCodecs::WriteVarInt(Out, quint64(E->Equipment));
        TRvCodecs::WriteVarInt(Out, 0);   // attribute 2
        TRvCodecs::WriteVarInt(Out, quint64(E->Type));
        TRvCodecs::WriteVarInt(Out, quint64(E->Difficulty));
        TRvCodecs::WriteShortStr(Out, E->Name);
    }
    return Out;
}

QByteArray LinkTable(const QList<const TSrcExercise *> &Exercises)
{
    // The total has to be known before the first row is written, so the links are counted in a
    // pass of their own. Exercises with 3 and 2 links give a leading 5.
    qsizetype Count = 0;
    for (const TSrcExercise *E : Exercises)
        Count += E->Links.size();
    QByteArray Out;
    TRvCodecs::WriteVarInt(Out, quint64(Count));
    for (const TSrcExercise *E : Exercises)
        for (const TSrcLink &L : E->Links) {
            // Each row repeats its exercise id, so rows need no grouping to be understood. Within
            // an exercise they keep the order of Links, targets first.
            TRvCodecs::WriteVarInt(Out, quint64(E->Id));
            TRvCodecs::WriteVarInt(Out, quint64(L.Muscle));
            TRvCodecs::WriteVarInt(Out, quint64(L.Role));
            TRvCodecs::WriteVarInt(Out, quint64(L.Flags));
        }
    return Out;
}

// Nested rows: each workout carries its number of days, and each day its number of moves, directly
// before the items counted. Exercises are stored by id alone.
QByteArray WorkoutTable(const QList<const TSrcWorkout *> &Workouts)
{
    QByteArray Out;
    TRvCodecs::WriteVarInt(Out, quint64(Workouts.size()));
    for (const TSrcWorkout *Wk : Workouts) {
        TRvCodecs::WriteVarInt(Out, quint64(Wk->Id));
        TRvCodecs::WriteShortStr(Out, Wk->Name);
        TRvCodecs::WriteVarInt(Out, quint64(Wk->Split));
        TRvCodecs::WriteVarInt(Out, 0);   // attribute
        TRvCodecs::WriteVarInt(Out, quint64(Wk->Equipment));
        // Source levels 1 to 4 become 0 to 3. ReadWorkout guarantees at least 1; a zero would wrap
        // round to a huge number in the unsigned conversion.
        TRvCodecs::WriteVarInt(Out, quint64(Wk->Difficulty - 1));
        TRvCodecs::WriteVarInt(Out, quint64(Wk->Days.size()));
        for (const TSrcDay &Day : Wk->Days) {
            TRvCodecs::WriteShortStr(Out, Day.Name);
            TRvCodecs::WriteVarInt(Out, quint64(Day.Moves.size()));
            for (const TSrcMove &M : Day.Moves) {
                TRvCodecs::WriteVarInt(Out, quint64(M.Exercise));
                TRvCodecs::WriteVarInt(Out, 0);   // attribute 1
                TRvCodecs::WriteVarInt(Out, 0);   // attribute 2
                TRvCodecs::WriteShortStr(Out, M.Text);
            }
        }
    }
    return Out;
}

// Pictures that look alike only where checks.json allows it, and its known
// faults still there (listed in Notes) or fixed (an error: the list shrinks).
void CheckPictureRules(const TRvPictureRules &Rules, const QMap<QByteArray, QList<const TSrcExercise *>> &ByPicture,
                       QHash<int, QSet<QString>> Failed, QStringList &Faults, QStringList *Notes)
{
    // The exercises that got a picture, taken from the groups themselves. It is used below to find
    // list entries naming exercises that are gone.
    QSet<int> Drawn;
    for (const QList<const TSrcExercise *> &Same : ByPicture)
        for (const TSrcExercise *E : Same)
            Drawn.insert(E->Id);
    const QString SameCheck = QStringLiteral("same-picture");
    for (const QList<const TSrcExercise *> &Same : ByPicture) {
        // Compares the others of a group with its first member. Groups are filled in id order, so
        // the first has the lowest id and the message about a later one points back to it.
        for (qsizetype I = 1; I < Same.size(); ++I) {
            if (Rules.MayShare(Same[0]->Id, Same[I]->Id))
                continue;
            // Both are marked before the known faults are consulted. Otherwise a known case would
            // look as if it now passed and would be reported below as an entry to remove. Failed
            // is a copy, so the caller's table stays as it was.
            Failed[Same[0]->Id].insert(SameCheck);
            Failed[Same[I]->Id].insert(SameCheck);
            // An entry for either exercise is enough to excuse the pair.
            if (!Rules.KnownFaults.value(Same[0]->Id).contains(SameCheck)
                && !Rules.KnownFaults.value(Same[I]->Id).contains(SameCheck))
                Faults << QStringLiteral("%1: exercise %2, picture 1: the same picture as exercise %3 (%4); "
                                         "draw them apart, or list them in art/checks.json \"samePicture\" "
                                         "when they differ in grip alone")
                              .arg(Same[I]->File).arg(Same[I]->Id).arg(Same[0]->Id).arg(Same[0]->File);
        }
    }
    for (const QSet<int> &Group : Rules.SamePicture) {
        QList<int> Gone;
        for (int Id : Group)
            if (!Drawn.contains(Id))
                Gone << Id;
        std::sort(Gone.begin(), Gone.end());
        for (int Id : std::as_const(Gone))
            Faults << QStringLiteral("art/checks.json: samePicture: there is no exercise %1; take it off the list").arg(Id);
    }
    // A hash gives its keys in no fixed order, so they are sorted to keep messages and notes the
    // same from run to run.
    QList<int> Ids = Rules.KnownFaults.keys();
    std::sort(Ids.begin(), Ids.end());
    for (int Id : std::as_const(Ids)) {
        if (!Drawn.contains(Id)) {
            // A retired exercise takes its entries with it, so that the
            // list names only pictures that are still drawn.
            Faults << QStringLiteral("art/checks.json: knownFaults: there is no exercise %1; take it off the list").arg(Id);
            continue;
        }
        QStringList Checks(Rules.KnownFaults.value(Id).begin(), Rules.KnownFaults.value(Id).end());
        Checks.sort();
        QStringList Still;
        for (const QString &C : std::as_const(Checks)) {
            // A listed check that still fails becomes a note. One that no longer fails becomes an
            // error, so an entry cannot stay behind and hide the same fault if it comes back
            // later.
            if (Failed.value(Id).contains(C))
                Still << C;
            else
                Faults << QStringLiteral("art/checks.json: knownFaults: exercise %1 passes the check \"%2\" now; "
                                         "take it off the list").arg(Id).arg(C);
        }
        // Notes may be null when the caller does not want them. The faults are collected either
        // way.
        if (Notes && !Still.isEmpty())
            *Notes << QStringLiteral("known fault: exercise %1, picture 1: %2").arg(Id).arg(Still.join(QStringLiteral(", ")));
    }
}

QByteArray PngBytes(const QImage &Img, const TSrcExercise &E)
{
    QByteArray Bytes;
    // Writes straight into Bytes, so the PNG is made in memory and no temporary file is needed.
    QBuffer Buf(&Bytes);
    Buf.open(QIODevice::WriteOnly);
    if (Img.isNull() || !Img.save(&Buf, "PNG"))
        TWhere{E.File, QStringLiteral("exercise %1").arg(E.Id)}.Fail(
            QStringLiteral("its picture could not be written"));
    return Bytes;
}

}   // namespace

// Runs in four stages: read, check, build the archives in memory, save. An error leaves by
// exception, and the output folder is not touched before the last stage. Notes receives known
// picture faults and may be null.
void RvBuildCatalogue(const QString &SourceDir, const QString &OutDir, QStringList *Notes)
{
    const TSources Src = ReadSources(SourceDir);

    QHash<int, const TSrcMuscle *> Muscles;
    QHash<int, const TSrcExercise *> Exercises;
    // The order of these calls is a chain of conditions: exercises need the checked muscles, and
    // the workout rules need the poses and moves proved sound. Move a check up only if it uses
    // none of the results before it.
    CheckMuscles(Src, Muscles);
    CheckExercises(Src, Muscles, Exercises);
    CheckExerciseStyle(Src);
    const TRvPoseLibraryPtr Poses = RvLoadPoses(SourceDir);
    CheckPoses(*Poses, Src);
    CheckWorkouts(Src, Exercises);
    CheckWorkoutRules(Src, Muscles, Exercises);
    CheckGlossary(Src);

    // Tables in identifier order, so the output depends on the sources only.
    QList<const TSrcExercise *> ExOrder;
    for (const TSrcExercise &E : Src.Exercises)
        ExOrder << &E;
    // Ids are unique after the checks, so no two entries compare equal and the order is fully
    // settled. The lists hold pointers; Src itself is not rearranged.
    std::sort(ExOrder.begin(), ExOrder.end(),
              [](const TSrcExercise *A, const TSrcExercise *B) { return A->Id < B->Id; });
    QList<const TSrcWorkout *> WkOrder;
    for (const TSrcWorkout &Wk : Src.Workouts)
        WkOrder << &Wk;
    std::sort(WkOrder.begin(), WkOrder.end(),
              [](const TSrcWorkout *A, const TSrcWorkout *B) { return A->Id < B->Id; });

    TZLibWriteArchive Dic;
    Dic.Add(QStringLiteral("muscle.dat"), MuscleTable(Src));
    Dic.Add(QStringLiteral("exercise.dat"), ExerciseTable(ExOrder));
    Dic.Add(QStringLiteral("exms.dat"), LinkTable(ExOrder));
    Dic.Add(QStringLiteral("workouts.dat"), WorkoutTable(WkOrder));

    // The program leaves out a text larger than it reads (a damaged
    // archive must not cost more than its page): ours never are.
    TZLibWriteArchive Txt;
    // Takes the place along with the text so that a text over the limit is reported by its source,
    // for example the instructions of one exercise file, and not just by its name in the archive.
    // A text of exactly the limit is accepted.
    const auto AddText = [&Txt](const TWhere &Where, const QString &Name, const QByteArray &Text) {
        if (Text.size() > TDmMain::MaxTextSize)
            Where.Fail(QStringLiteral("%1 is %2 bytes, over the %3 bytes the program reads")
                           .arg(Name).arg(Text.size()).arg(TDmMain::MaxTextSize));
        Txt.Add(Name, Text);
    };
    for (const TSrcExercise *E : ExOrder) {
        const QString Prefix = QStringLiteral("ex%1_").arg(E->Id);
        const TWhere Where{E->File, {}};
        AddText(Where.Sub(QStringLiteral("instructions")), Prefix + QStringLiteral("i.txt"),
                E->Instructions.join(QLatin1Char('\n')).toUtf8());
        if (!E->Tips.isEmpty())
            AddText(Where.Sub(QStringLiteral("tips")), Prefix + QStringLiteral("t.txt"),
                    E->Tips.join(QLatin1Char('\n')).toUtf8());
    }
    if (Src.HasGlossary)
        AddText(TWhere{QStringLiteral("glossary.html"), {}}, QStringLiteral("glossary.html"), Src.Glossary);

    // Muscle to parent, for the drawing code, which works with ids and does not see the source
    // structures.
    QHash<int, int> ParentOf;
    for (const TSrcMuscle &M : Src.Muscles)
        ParentOf.insert(M.Id, M.Parent);
    const TRvFigurePtr Figure = RvLoadFigure(SourceDir);
    const TRvPictureRules Rules = RvLoadPictureRules(SourceDir);
    QStringList Faults;                     // checks failed and not known
    QHash<int, QSet<QString>> Failed;       // exercise -> the checks its picture fails
    QMap<QByteArray, QList<const TSrcExercise *>> ByPicture;
    TZLibWriteArchive Pic;
    for (const TSrcExercise *E : ExOrder) {
        TRvMovement Move;
        Move.Pose = E->Pose;
        Move.ParentOf = ParentOf;
        // Targets alone are drawn: those with the primary bit as primary, the other targets as
        // secondary. Synergists and stabilisers are stored in the link table but reach neither
        // list.
        for (const TSrcLink &L : E->Links)
            if (L.Role == 0)
                ((L.Flags & 1) ? Move.Primary : Move.Secondary) << L.Muscle;
        const QString Prefix = QStringLiteral("ex%1_").arg(E->Id);
        // Every picture also ships drawn at twice the size for high-density screens.
        for (const int Scale : {1, 2}) {
            // Exercise 12 gets four entries: ex12_1.png and ex12_2.png, and the same two with @2x
            // before the extension. Number 1 is the movement, number 2 the muscle map.
            const QString Suffix = Scale == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png");
            TRvMovementReport Report;
            const QByteArray Png = PngBytes(RvDrawMovement(*Poses, *Figure, Move, Scale, &Report), *E);
            Pic.Add(Prefix + QStringLiteral("1") + Suffix, Png);
            Pic.Add(Prefix + QStringLiteral("2") + Suffix,
                    PngBytes(RvRenderMuscleMap(*Figure, Move.Primary, Move.Secondary, ParentOf, Scale), *E));
            // The picture checks use the normal size alone. Judging the double size too would
            // report each fault twice and enter every exercise twice in the table of equal
            // pictures.
            if (Scale != 1)
                continue;
            // Equal PNG bytes give the same hash, so identical movement pictures meet in one list.
            // The map is sorted by hash, which makes the order of the groups repeatable.
            ByPicture[QCryptographicHash::hash(Png, QCryptographicHash::Sha256)] << E;
            const TWhere W{E->File, QStringLiteral("exercise %1, picture 1").arg(E->Id)};
            for (const QString &Fault : std::as_const(Report.Faults)) {
                // The part of a fault before its first colon is the name of the check, which is
                // what the list of known faults holds.
                const QString Check = Fault.section(u':', 0, 0);
                // Recorded even for a known fault, before the test below skips it:
                // CheckPictureRules needs to see that the fault is still there.
                Failed[E->Id].insert(Check);
                if (Rules.KnownFaults.value(E->Id).contains(Check))
                    continue;
                Faults << QStringLiteral("%1: %2: %3").arg(W.File, W.Item, Fault);
            }
        }
    }

    CheckPictureRules(Rules, ByPicture, Failed, Faults, Notes);
    // Picture faults are gathered and thrown together, one on each line, so a single run shows
    // them all. The source checks above stop at their first problem instead.
    if (!Faults.isEmpty())
        throw ERvError(Faults.join(u'\n'));

    // The first step that changes anything on disk. An existing folder is accepted, and missing
    // parent folders are created.
    if (!QDir().mkpath(OutDir))
        throw ERvError(QStringLiteral("%1: the output folder cannot be created").arg(OutDir));
    const QDir Out(OutDir);
    // Saved one after another when all three are complete in memory, so no error in a source or a
    // picture can come between them.
    Dic.SaveToFile(Out.filePath(QStringLiteral("dic.dat")));
    Txt.SaveToFile(Out.filePath(QStringLiteral("txt.dat")));
    Pic.SaveToFile(Out.filePath(QStringLiteral("pic.dat")));
}
