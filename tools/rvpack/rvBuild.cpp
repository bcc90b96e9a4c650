// rvpack build: reads the editable catalogue sources (JSON files and the
// glossary), checks every reference and code, and writes the three archives
// the program reads. Nothing is written unless every source is sound.
#include "rvBuild.h"

#include "rvArchive.h"
#include "rvArt.h"
#include "rvCodecs.h"
#include "rvPose.h"
#include "rvErrors.h"

#include <QBuffer>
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
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// ----------------------------------------------------------------- model

struct TSrcMuscle {
    QString File;
    int Id = 0;
    int Parent = 0;
    bool OwnDescription = false;
    int Attr = 0;
    QString Name, AltName, Description;
};

struct TSrcLink {
    int Muscle = 0;
    int Role = 0;     // 0 target, 1 synergist, 2 stabiliser
    int Flags = 0;    // bit 0: primary target
};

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
    bool HasPose = false;
};

struct TSrcMove {
    int Exercise = 0;
    QString Text;
};

struct TSrcDay {
    QString Name;
    QList<TSrcMove> Moves;
};

struct TSrcWorkout {
    QString File;
    int Id = 0;
    QString Name;
    int Split = 0;
    int Equipment = 0;
    int Difficulty = 0;   // 1..4 here; stored one lower
    QList<TSrcDay> Days;
};

struct TSources {
    QList<TSrcMuscle> Muscles;
    QList<TSrcExercise> Exercises;
    QList<TSrcWorkout> Workouts;
    QByteArray Glossary;
    bool HasGlossary = false;
};

// Word tables of the sources.
const QList<QPair<QString, int>> EquipmentWords = {
    {QStringLiteral("none"), 1}, {QStringLiteral("free weights"), 2},
    {QStringLiteral("machine"), 4}, {QStringLiteral("pulleys"), 6}};
const QList<QPair<QString, int>> TypeWords = {
    {QStringLiteral("isolation"), 0}, {QStringLiteral("compound"), 1}};
const QList<QPair<QString, int>> RoleWords = {
    {QStringLiteral("synergist"), 1}, {QStringLiteral("stabiliser"), 2}};
const QList<QPair<QString, int>> WorkoutEquipmentWords = {
    {QStringLiteral("any"), 0}, {QStringLiteral("free weights"), 1},
    {QStringLiteral("fw, pulleys"), 2}};

constexpr int MaxShortStr = 255;

// ----------------------------------------------------------------- errors

// Where a problem sits: the source file (relative to the source folder) and
// the item inside it, e.g. "exercise 12, target 2".
struct TWhere {
    QString File;
    QString Item;

    TWhere Sub(const QString &Part) const
    {
        return TWhere{File, Item.isEmpty() ? Part : Item + QStringLiteral(", ") + Part};
    }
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
        const int Offset = std::clamp(Err.offset, 0, int(Bytes.size()));
        const QByteArray Before = Bytes.left(Offset);
        const int Line = int(Before.count('\n')) + 1;
        const int Column = int(Offset - (Before.lastIndexOf('\n') + 1)) + 1;
        Where.Fail(QStringLiteral("malformed JSON at line %1, column %2 (offset %3): %4")
                       .arg(Line).arg(Column).arg(Offset).arg(Err.errorString()));
    }
    if (!Doc.isObject())
        Where.Fail(QStringLiteral("the file must hold one JSON object { ... }"));
    return Doc.object();
}

// Field access with the checks every source field needs.
class TFields {
public:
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
        QStringList Out;
        const QJsonArray A = Array(Key);
        for (int I = 0; I < A.size(); ++I) {
            const TWhere W = FWhere.Sub(QStringLiteral("%1 line %2").arg(Key).arg(I + 1));
            if (!A[I].isString())
                W.Fail(QStringLiteral("must be a text in double quotes"));
            const QString Line = A[I].toString();
            if (Line.trimmed().isEmpty())
                W.Fail(QStringLiteral("is empty"));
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
        if (Utf8.contains('\0'))
            FWhere.Fail(QStringLiteral("field %1 holds a zero character").arg(Quoted(Key)));
    }

private:
    int IntOf(const QJsonValue &V, const QString &Key, int Low, int High) const
    {
        const double D = V.toDouble(std::nan(""));
        if (!V.isDouble() || std::floor(D) != D)
            FWhere.Fail(QStringLiteral("field %1 must be a whole number").arg(Quoted(Key)));
        if (D < Low || D > High)
            FWhere.Fail(QStringLiteral("field %1 is %2, outside %3..%4")
                            .arg(Quoted(Key)).arg(D, 0, 'f', 0).arg(Low).arg(High));
        return int(D);
    }

    QJsonObject FObj;
    TWhere FWhere;
};

constexpr int MinId = 1;
constexpr int MaxId = 65535;

// Names an item by its id when it has a usable one, else by its position
// in the list (0: the item is the whole file).
QString IdItem(const char *Kind, const QJsonValue &Obj, int Position)
{
    const QString K = QLatin1String(Kind);
    const QJsonValue Id = Obj.toObject().value(QStringLiteral("id"));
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
    if (!QFile::exists(Path))
        TWhere{Rel, {}}.Fail(QStringLiteral("missing: the catalogue needs its muscle tree"));
    const QJsonObject Root = ReadJsonObject(Path, Rel);
    const TFields Top(Root, TWhere{Rel, {}}, {QStringLiteral("muscles")});
    const QJsonArray List = Top.Array(QStringLiteral("muscles"));
    for (int I = 0; I < List.size(); ++I) {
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
    if (!Dir.exists())
        return {};
    QStringList Names = Dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    std::sort(Names.begin(), Names.end());   // byte order, whatever the locale
    QStringList Out;
    for (const QString &N : Names)
        Out << Sub + QLatin1Char('/') + N;
    return Out;
}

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
        const QJsonValue P = F.Need(QStringLiteral("pose"));
        if (!P.isObject())
            W.Fail(QStringLiteral("field \"pose\" must be a JSON object { ... }"));
        E.Pose = P.toObject();
        E.HasPose = true;
    }
    return E;
}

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
    if (Days.size() != Wk.Split)
        W.Fail(QStringLiteral("has %1 days but split %2 needs %2").arg(Days.size()).arg(Wk.Split));
    for (int D = 0; D < Days.size(); ++D) {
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
            Move.Text = MF.Short(QStringLiteral("text"), true);
            Day.Moves << Move;
        }
        Wk.Days << Day;
    }
    return Wk;
}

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
        Src.Glossary = G.readAll();
        Src.HasGlossary = true;
    }
    return Src;
}

// ----------------------------------------------------------------- checking

void CheckMuscles(const TSources &Src, QHash<int, const TSrcMuscle *> &ById)
{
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
        for (int P = M.Parent; P != 0; P = ById.value(P)->Parent) {
            Chain << P;
            if (P == M.Id) {
                QStringList Ids;
                for (int C : Chain)
                    Ids << QString::number(C);
                W.Fail(QStringLiteral("parent chain forms a cycle (%1)")
                           .arg(Ids.join(QStringLiteral(" -> "))));
            }
            if (Chain.size() > Src.Muscles.size() + 1)
                break;   // a loop above this muscle: reported for a muscle inside it
        }
    }
}

void CheckExercises(const TSources &Src, const QHash<int, const TSrcMuscle *> &Muscles,
                    QHash<int, const TSrcExercise *> &ById)
{
    QHash<QString, const TSrcExercise *> ByName;
    for (const TSrcExercise &E : Src.Exercises) {
        const TWhere W{E.File, QStringLiteral("exercise %1").arg(E.Id)};
        if (const TSrcExercise *Other = ById.value(E.Id))
            W.Fail(QStringLiteral("duplicate id (also in %1)").arg(Other->File));
        ById.insert(E.Id, &E);
        const QString Key = E.Name.trimmed().toCaseFolded();
        if (const TSrcExercise *Other = ByName.value(Key))
            W.Fail(QStringLiteral("duplicate name %1 (also exercise %2 in %3)")
                       .arg(Quoted(E.Name)).arg(Other->Id).arg(Other->File));
        ByName.insert(Key, &E);

        QSet<int> Linked;
        int Target = 0, Other = 0;
        for (const TSrcLink &L : E.Links) {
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

// An exercise's "pose" names a pattern and props of art/poses.json, with a
// few optional parameters the movement picture reads.
void CheckPoses(const QString &SourceDir, const TSources &Src)
{
    const QString PosesRel = QStringLiteral("art/poses.json");
    if (!QFileInfo::exists(QDir(SourceDir).filePath(PosesRel)))
        return;
    const QJsonObject Poses = ReadJsonObject(QDir(SourceDir).filePath(PosesRel), PosesRel);
    const QJsonObject Patterns = Poses.value(QStringLiteral("patterns")).toObject();
    const QJsonObject Props = Poses.value(QStringLiteral("props")).toObject();
    const QStringList Grips = {QStringLiteral("narrow"), QStringLiteral("shoulder"),
                               QStringLiteral("wide"), QStringLiteral("neutral"),
                               QStringLiteral("underhand"), QStringLiteral("overhand")};
    const QStringList Stances = {QStringLiteral("narrow"), QStringLiteral("hip"),
                                 QStringLiteral("wide"), QStringLiteral("split")};
    const QStringList Views = {QStringLiteral("side"), QStringLiteral("front")};
    for (const TSrcExercise &E : Src.Exercises) {
        if (!E.HasPose)
            continue;
        const TWhere W = TWhere{E.File, QStringLiteral("exercise %1").arg(E.Id)}.Sub(
            QStringLiteral("pose"));
        const TFields F(E.Pose, W,
                        {QStringLiteral("pattern"), QStringLiteral("props"), QStringLiteral("bench"),
                         QStringLiteral("grip"), QStringLiteral("stance"), QStringLiteral("arms"),
                         QStringLiteral("legs"), QStringLiteral("view")});
        const QString Pattern = F.Str(QStringLiteral("pattern"));
        if (!Patterns.contains(Pattern))
            W.Fail(QStringLiteral("unknown pattern %1 (see %2)").arg(Quoted(Pattern), PosesRel));
        if (F.Has(QStringLiteral("props")))
            for (const QJsonValue &V : F.Array(QStringLiteral("props")))
                if (!V.isString() || !Props.contains(V.toString()))
                    W.Fail(QStringLiteral("unknown prop %1 (see %2)")
                               .arg(Quoted(V.toString()), PosesRel));
        if (F.Has(QStringLiteral("bench")))
            F.Int(QStringLiteral("bench"), -45, 90);
        const auto CheckWord = [&](const QString &Key, const QStringList &Words) {
            if (F.Has(Key) && !Words.contains(F.Str(Key)))
                W.Fail(QStringLiteral("unknown %1 %2 (use one of %3)")
                           .arg(Key, Quoted(F.Str(Key)), Words.join(QStringLiteral(", "))));
        };
        CheckWord(QStringLiteral("grip"), Grips);
        CheckWord(QStringLiteral("stance"), Stances);
        CheckWord(QStringLiteral("view"), Views);
        if (F.Has(QStringLiteral("arms")))
            F.Int(QStringLiteral("arms"), 1, 2);
        if (F.Has(QStringLiteral("legs")))
            F.Int(QStringLiteral("legs"), 1, 2);
    }
}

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

// ----------------------------------------------------------------- writing

QByteArray MuscleTable(const TSources &Src)
{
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

QByteArray ExerciseTable(const QList<const TSrcExercise *> &Exercises)
{
    QByteArray Out;
    TRvCodecs::WriteVarInt(Out, quint64(Exercises.size()));
    for (const TSrcExercise *E : Exercises) {
        TRvCodecs::WriteVarInt(Out, quint64(E->Id));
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
    qsizetype Count = 0;
    for (const TSrcExercise *E : Exercises)
        Count += E->Links.size();
    QByteArray Out;
    TRvCodecs::WriteVarInt(Out, quint64(Count));
    for (const TSrcExercise *E : Exercises)
        for (const TSrcLink &L : E->Links) {
            TRvCodecs::WriteVarInt(Out, quint64(E->Id));
            TRvCodecs::WriteVarInt(Out, quint64(L.Muscle));
            TRvCodecs::WriteVarInt(Out, quint64(L.Role));
            TRvCodecs::WriteVarInt(Out, quint64(L.Flags));
        }
    return Out;
}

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

QByteArray PngBytes(const QImage &Img, const TSrcExercise &E)
{
    QByteArray Bytes;
    QBuffer Buf(&Bytes);
    Buf.open(QIODevice::WriteOnly);
    if (Img.isNull() || !Img.save(&Buf, "PNG"))
        TWhere{E.File, QStringLiteral("exercise %1").arg(E.Id)}.Fail(
            QStringLiteral("its picture could not be written"));
    return Bytes;
}

}   // namespace

void RvBuildCatalogue(const QString &SourceDir, const QString &OutDir)
{
    const TSources Src = ReadSources(SourceDir);

    QHash<int, const TSrcMuscle *> Muscles;
    QHash<int, const TSrcExercise *> Exercises;
    CheckMuscles(Src, Muscles);
    CheckExercises(Src, Muscles, Exercises);
    CheckPoses(SourceDir, Src);
    CheckWorkouts(Src, Exercises);

    // Tables in identifier order, so the output depends on the sources only.
    QList<const TSrcExercise *> ExOrder;
    for (const TSrcExercise &E : Src.Exercises)
        ExOrder << &E;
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

    TZLibWriteArchive Txt;
    for (const TSrcExercise *E : ExOrder) {
        const QString Prefix = QStringLiteral("ex%1_").arg(E->Id);
        Txt.Add(Prefix + QStringLiteral("i.txt"),
                E->Instructions.join(QLatin1Char('\n')).toUtf8());
        if (!E->Tips.isEmpty())
            Txt.Add(Prefix + QStringLiteral("t.txt"), E->Tips.join(QLatin1Char('\n')).toUtf8());
    }
    if (Src.HasGlossary)
        Txt.Add(QStringLiteral("glossary.html"), Src.Glossary);

    QHash<int, int> ParentOf;
    for (const TSrcMuscle &M : Src.Muscles)
        ParentOf.insert(M.Id, M.Parent);
    const TRvFigurePtr Figure = RvLoadFigure(SourceDir);
    const TRvPoseLibraryPtr Poses = RvLoadPoses(SourceDir);
    TZLibWriteArchive Pic;
    for (const TSrcExercise *E : ExOrder) {
        TRvMovement Move;
        Move.Pose = E->Pose;
        Move.ParentOf = ParentOf;
        for (const TSrcLink &L : E->Links)
            if (L.Role == 0)
                ((L.Flags & 1) ? Move.Primary : Move.Secondary) << L.Muscle;
        const QString Prefix = QStringLiteral("ex%1_").arg(E->Id);
        // Every picture also ships drawn at twice the size for high-density screens.
        for (const int Scale : {1, 2}) {
            const QString Suffix = Scale == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png");
            Pic.Add(Prefix + QStringLiteral("1") + Suffix,
                    PngBytes(RvDrawMovement(*Poses, *Figure, Move, Scale), *E));
            Pic.Add(Prefix + QStringLiteral("2") + Suffix,
                    PngBytes(RvRenderMuscleMap(*Figure, Move.Primary, Move.Secondary, ParentOf, Scale), *E));
        }
    }

    if (!QDir().mkpath(OutDir))
        throw ERvError(QStringLiteral("%1: the output folder cannot be created").arg(OutDir));
    const QDir Out(OutDir);
    Dic.SaveToFile(Out.filePath(QStringLiteral("dic.dat")));
    Txt.SaveToFile(Out.filePath(QStringLiteral("txt.dat")));
    Pic.SaveToFile(Out.filePath(QStringLiteral("pic.dat")));
}
