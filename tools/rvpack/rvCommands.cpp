/*
 * Runs the rvpack command line: RvPackRun picks a command by its first argument and the number of
 * arguments after it, calls the matching function and turns thrown errors into a message and an
 * exit code. The commands that print take the output device as a parameter, which lets extract
 * send the same bytes either to the output or to a buffer. Archive commands read through
 * TArchiveFile, while dump and favs load a TDmMain and print it as JSON. Dump joins text from
 * QJsonDocument with a hand-written muscle tree, so both must keep to the same layout and key
 * order.
 */
#include "rvCommands.h"

#include "rvArchive.h"
#include "rvArt.h"
#include "rvBuild.h"
#include "rvDmMain.h"
#include "rvErrors.h"
#include "rvNames.h"
#include "rvSheet.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <vector>

const char RvPackUsage[] =
    "usage: rvpack create ARCHIVE FILE... | list ARCHIVE | extract ARCHIVE NAME [-o FILE] | "
    "verify ARCHIVE | dump DIC.DAT | favs DB.DAT | build SOURCE_DIR OUT_DIR | art SOURCE_DIR OUT_DIR | "
    "sheet PIC.DAT OUT.PNG [--scale 2]\n";

namespace {

QByteArray ReadFile(const QString &Path)
{
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        throw ERvError(QStringLiteral("Cannot open file \"%1\": %2").arg(Path, File.errorString()));
    return File.readAll();
}

// A directory fails this check too, with the same message, because isFile accepts only files.
void MustExist(const QString &Path)
{
    if (!QFileInfo(Path).isFile())
        throw ERvError(QStringLiteral("Cannot open file \"%1\": No such file").arg(Path));
}

// An archive read from a file kept in memory.
class TArchiveFile {
public:
    explicit TArchiveFile(const QString &Path) : FFile(Path)
    {
        if (!FFile.open(QIODevice::ReadOnly))
            throw ERvError(QStringLiteral("Cannot open file \"%1\": %2").arg(Path, FFile.errorString()));
        // The archive is given a pointer to FFile, so the file is opened first and has to live as
        // long as the archive.
        FArchive = std::make_unique<TZLibReadArchive>(&FFile);
    }
    TZLibReadArchive &operator*() { return *FArchive; }
    TZLibReadArchive *operator->() { return FArchive.get(); }

private:
    // Keep this above FArchive: members are destroyed in reverse order, so the archive goes before
    // the file it points to.
    QFile FFile;
    std::unique_ptr<TZLibReadArchive> FArchive;
};

// A short write counts as a failure just like a returned -1.
void Write(QIODevice &Out, const QByteArray &Bytes)
{
    if (Out.write(Bytes) != Bytes.size())
        throw ERvError(QStringLiteral("Cannot write the output: %1").arg(Out.errorString()));
}

// A JSON string or number as QJsonDocument writes it.
QByteArray JsonScalar(const QJsonValue &V)
{
    // QJsonDocument takes only an array or object at the top, so the value is wrapped in an array
    // and the two brackets are cut off. The name Biceps becomes ["Biceps"], 10 bytes, and the
    // middle 8 are the quoted string.
    const QByteArray T = QJsonDocument(QJsonArray{V}).toJson(QJsonDocument::Compact);
    return T.mid(1, T.size() - 2);
}

// Four spaces a level, as QJsonDocument indents: Pad(3) gives 12 spaces, and Pad(16) and anything
// deeper give 64.
QByteArray Pad(int Depth)
{
    // Nesting deeper than this is not indented further: a muscle chain may be
    // as deep as its table is long, and the text must stay linear in it.
    return QByteArray(4 * qMin(Depth, 16), ' ');
}

// The muscle tree as a JSON array, each muscle with its subtree under
// "children", fields in the order QJsonDocument writes them. Written with a
// stack of its own, not recursion: the call stack could not follow a deep chain.
QByteArray MusclesJson(const TMsArray &Roots, int Depth)
{
    // One array that is still open. Next is the index of the muscle to write next, so while a
    // child list is being written, its parent is at Next - 1 in the level below on the stack.
    struct TLevel {
        const TMsArray *List;
        qsizetype Next;
        int Depth;    // of the array's brackets
    };
    QByteArray Out = "[";
    std::vector<TLevel> Stack{{&Roots, 0, Depth}};
    while (!Stack.empty()) {
        TLevel &Top = Stack.back();
        // Copied because pop_back below ends the life of Top, and the depth is still needed
        // afterwards.
        const int D = Top.Depth;
        // An empty list arrives here at once and becomes a bracket, a newline and the closing
        // bracket, which is also how QJsonDocument indents an empty array.
        if (Top.Next == Top.List->size()) {
            Stack.pop_back();
            Out += "\n" + Pad(D) + "]";
            if (!Stack.empty()) {
                // Close the muscle that held this list of children.
                const TMuscle *M = (*Stack.back().List)[Stack.back().Next - 1];
                // D is the depth of the child array and so of the muscle's fields; the closing
                // brace sits one level less. With roots at depth 1, the muscle's braces are at 2
                // and its fields and child array at 3.
                const QByteArray In = Pad(D);
                // QJsonObject sorts its keys, so altName, attr and children are written before the
                // descent and the remaining fields only here, after the subtree.
                Out += ",\n" + In + "\"description\": " + JsonScalar(M->Description) + ",\n" + In + "\"id\": "
                       + QByteArray::number(M->Id) + ",\n" + In + "\"name\": " + JsonScalar(M->Name) + ",\n" + In
                       + "\"ownDescription\": " + (M->OwnDescription ? "true" : "false") + ",\n" + In
                       + "\"parentId\": " + QByteArray::number(M->ParentId) + "\n" + Pad(D - 1) + "}";
            }
            continue;
        }
        // Next is advanced before the comma test below, so Next > 1 means that a muscle was
        // already written in this list.
        const TMuscle *M = (*Top.List)[Top.Next++];
        const QByteArray In = Pad(D + 2);
        Out += (Top.Next > 1 ? ",\n" : "\n") + Pad(D + 1) + "{\n" + In + "\"altName\": " + JsonScalar(M->AltName)
               + ",\n" + In + "\"attr\": " + QByteArray::number(M->Attr) + ",\n" + In + "\"children\": [";
        // push_back may move the levels to new storage, which would leave Top dangling. M points
        // at the muscle itself, so the address of its child list stays good.
        Stack.push_back({&M->Children, 0, D + 2});   // Top is not used after this
    }
    return Out;
}

// A value as QJsonDocument writes it indented, shifted right by Depth levels.
QByteArray IndentedJson(const QJsonArray &A, int Depth)
{
    // A line break inside a JSON string is written as an escape, so the replace shifts only layout
    // lines. The first line gets no padding because it follows its key.
    QByteArray T = QJsonDocument(A).toJson(QJsonDocument::Indented).trimmed();
    return T.replace("\n", "\n" + Pad(Depth));
}

QJsonArray IdsJson(const TIntList &List)
{
    QJsonArray A;
    for (int Id : List.Values())
        A.append(Id);
    return A;
}

} // namespace

void RvPackCreate(const QString &Archive, const QStringList &Files)
{
    TZLibWriteArchive W;
    // Entries are named by file name alone, so dir/a.txt is added as a.txt. Each input is read
    // before SaveToFile runs, and one that cannot be opened ends the command before that.
    for (const QString &F : Files)
        W.Add(QFileInfo(F).fileName(), ReadFile(F));
    W.SaveToFile(Archive);
}

void RvPackList(const QString &Archive, QIODevice &Out)
{
    TArchiveFile A(Archive);
    QByteArray Text;
    for (int I = 0; I < A->Count(); ++I) {
        // Put together piece by piece: a name is stored bytes, printed in
        // the form extract takes back, never a pattern ("50%1 off.txt"
        // stays as it is).
        const TTOCEntry E = A->GetEntry(I);
        // One line per entry, separated by tabs: index, escaped name, packed size, digest in hex.
        Text += QByteArray::number(I) + '\t' + RvEscapeName(E.RawName) + '\t' + QByteArray::number(E.PackedSize) + '\t'
                + RvZip::Hex(E.Digest).toLatin1() + '\n';
    }
    Write(Out, Text);
}

void RvPackExtract(const QString &Archive, const QString &Name, QIODevice &Out)
{
    TArchiveFile A(Archive);
    // The name is taken in the escaped form that list prints and turned back into stored bytes for
    // the lookup.
    const int Index = A->IndexOf(RvUnescapeName(Name.toUtf8()));
    if (Index < 0)
        throw ERvError(QStringLiteral("No entry \"%1\" in \"%2\"").arg(Name, Archive));
    Write(Out, A->ExtractBytes(Index));
}

void RvPackVerify(const QString &Archive, QIODevice &Out)
{
    // Each entry is only hashed on the way: nothing of it is kept.
    TArchiveFile A(Archive);
    for (int I = 0; I < A->Count(); ++I)
        A->VerifyEntry(I);
    // Reached only when no entry raised an error; an archive without entries prints "ok 0
    // entries".
    Write(Out, QStringLiteral("ok %1 entries\n").arg(A->Count()).toUtf8());
}

void RvPackDump(const QString &DicPath, QIODevice &Out)
{
    MustExist(DicPath);
    TDmMain Dm;
    Dm.SetDataPaths(DicPath);
    // Exercise links point to muscles and workout moves point to exercises, so this order loads
    // the targets first.
    Dm.LoadMuscles();
    Dm.LoadExercises();
    Dm.LoadWorkouts();

    QJsonArray Exercises;
    for (const TExercise *E : std::as_const(Dm.Exercises)) {
        QJsonArray Links;
        // A link without a muscle stays in the list with a null id, so the dump shows it instead
        // of hiding it.
        for (const TExMs *L : E->MuscleLinks)
            Links.append(QJsonObject{{QStringLiteral("muscle"), L->Muscle ? QJsonValue(L->Muscle->Id) : QJsonValue()},
                                     {QStringLiteral("role"), L->Role},
                                     {QStringLiteral("flags"), L->Flags}});
        // The order of keys here does not reach the output, since QJsonObject sorts them: attr1,
        // attr2, difficulty and so on.
        Exercises.append(QJsonObject{{QStringLiteral("id"), E->Id},
                                     {QStringLiteral("name"), E->Name},
                                     {QStringLiteral("attr1"), E->Attr1},
                                     {QStringLiteral("equipment"), E->Equipment},
                                     {QStringLiteral("attr2"), E->Attr2},
                                     {QStringLiteral("exType"), E->ExType},
                                     {QStringLiteral("difficulty"), E->Difficulty},
                                     {QStringLiteral("links"), Links}});
    }

    QJsonArray Workouts;
    for (const TWorkout *W : std::as_const(Dm.Workouts)) {
        QJsonArray Days;
        for (const TCDay *D : W->Days) {
            QJsonArray Moves;
            // As with links, a move without an exercise is kept and its id is written as null.
            for (const TMove *M : D->Moves)
                Moves.append(QJsonObject{
                    {QStringLiteral("exercise"), M->Exercise ? QJsonValue(M->Exercise->Id) : QJsonValue()},
                    {QStringLiteral("attr1"), M->Attr1},
                    {QStringLiteral("attr2"), M->Attr2},
                    {QStringLiteral("text"), M->Text}});
            Days.append(QJsonObject{{QStringLiteral("name"), D->Name}, {QStringLiteral("moves"), Moves}});
        }
        Workouts.append(QJsonObject{{QStringLiteral("id"), W->Id},
                                    {QStringLiteral("name"), W->Name},
                                    {QStringLiteral("split"), W->Split},
                                    {QStringLiteral("attr"), W->Attr},
                                    {QStringLiteral("equipment"), W->Equipment},
                                    {QStringLiteral("difficulty"), W->Difficulty},
                                    {QStringLiteral("days"), Days}});
    }

    // The object's keys in the order QJsonDocument writes them.
    Write(Out, "{\n    \"exercises\": " + IndentedJson(Exercises, 1) + ",\n    \"muscles\": "
                   + MusclesJson(Dm.Muscles, 1) + ",\n    \"workouts\": " + IndentedJson(Workouts, 1) + "\n}\n");
}

void RvPackFavs(const QString &DbPath, QIODevice &Out)
{
    MustExist(DbPath);
    TDmMain Dm;
    // Only the user database path is given and no catalogue is loaded, so the output holds bare
    // ids and no names.
    Dm.SetDataPaths({}, {}, {}, DbPath);
    Dm.LoadUserData();
    const QJsonObject Root{{QStringLiteral("exercises"), IdsJson(Dm.FavExercises)},
                           {QStringLiteral("workouts"), IdsJson(Dm.FavWorkouts)}};
    Write(Out, QJsonDocument(Root).toJson(QJsonDocument::Indented));
}

// Looks at the command word alone, so a build with the wrong number of arguments still answers
// true.
bool RvPackNeedsGui(const QStringList &Args)
{
    return !Args.isEmpty()
           && (Args[0] == QLatin1String("build") || Args[0] == QLatin1String("art")
               || Args[0] == QLatin1String("sheet"));
}

// Returns 0 on success, 1 when a command raised an error and 2 after printing the usage.
int RvPackRun(const QStringList &Args, QIODevice &Out, QIODevice &Err)
{
    // Without arguments this is an empty string, which matches no command and ends in the usage
    // text.
    const QString Cmd = Args.value(0);
    // For "sheet p.dat o.png --scale 2" N is 4, the option is Args[3] and its value Args[4].
    // Options are accepted only in that place.
    const qsizetype N = Args.size() - 1;   // arguments after the command
    auto Usage = [&Err]() {
        Err.write(RvPackUsage);
        return 2;
    };
    try {
        if (Cmd == QLatin1String("create") && N >= 1) {
            RvPackCreate(Args[1], Args.mid(2));
        } else if (Cmd == QLatin1String("list") && N == 1) {
            RvPackList(Args[1], Out);
        } else if (Cmd == QLatin1String("extract") && (N == 2 || (N == 4 && Args[3] == QLatin1String("-o")))) {
            if (N == 2) {
                RvPackExtract(Args[1], Args[2], Out);
            } else {
                // The entry is extracted into memory first, so a missing name or a failed
                // extraction raises its error before the output file is touched.
                QBuffer Bytes;
                Bytes.open(QIODevice::ReadWrite);
                RvPackExtract(Args[1], Args[2], Bytes);
                QSaveFile File(Args[4]);
                // QSaveFile writes to a temporary file and replaces the target only in commit, so
                // a failure here leaves an existing file as it was.
                if (!File.open(QIODevice::WriteOnly) || File.write(Bytes.data()) != Bytes.size() || !File.commit())
                    throw ERvError(QStringLiteral("Cannot write file \"%1\": %2").arg(Args[4], File.errorString()));
            }
        } else if (Cmd == QLatin1String("verify") && N == 1) {
            RvPackVerify(Args[1], Out);
        } else if (Cmd == QLatin1String("dump") && N == 1) {
            RvPackDump(Args[1], Out);
        } else if (Cmd == QLatin1String("favs") && N == 1) {
            RvPackFavs(Args[1], Out);
        } else if (Cmd == QLatin1String("build") && N == 2) {
            QStringList Notes;
            RvBuildCatalogue(Args[1], Args[2], &Notes);
            // Notes do not change the exit code. They are printed after the build returns, so a
            // build that raises an error prints none.
            for (const QString &Note : std::as_const(Notes))
                Out.write(Note.toUtf8() + '\n');
        } else if (Cmd == QLatin1String("art") && N == 2) {
            RvWriteUiArt(*RvLoadFigure(Args[1]), Args[2]);
        } else if (Cmd == QLatin1String("sheet") && (N == 2 || (N == 4 && Args[3] == QLatin1String("--scale")))) {
            bool Ok = true;
            // Ok stays true when no scale is given. Text such as "2x" makes toInt clear it, and
            // that or a number outside 1 to 4 gives the usage and code 2, not an error with code
            // 1.
            const int Scale = N == 4 ? Args[4].toInt(&Ok) : 1;
            if (!Ok || Scale < 1 || Scale > 4)
                return Usage();
            RvPackSheet(Args[1], Args[2], Scale);
        } else {
            return Usage();
        }
    } catch (const ERvError &E) {
        Err.write(E.Message().toUtf8() + '\n');
        return 1;
    } catch (const std::exception &E) {
        // Catches what is not an ERvError, such as std::bad_alloc, so that it too ends in a
        // message and code 1.
        Err.write(QByteArray(E.what()) + '\n');
        return 1;
    }
    return 0;
}
