#include "rvCommands.h"

#include "rvArchive.h"
#include "rvArt.h"
#include "rvBuild.h"
#include "rvDmMain.h"
#include "rvErrors.h"
#include "rvSheet.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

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
        FArchive = std::make_unique<TZLibReadArchive>(&FFile);
    }
    TZLibReadArchive &operator*() { return *FArchive; }
    TZLibReadArchive *operator->() { return FArchive.get(); }

private:
    QFile FFile;
    std::unique_ptr<TZLibReadArchive> FArchive;
};

void Write(QIODevice &Out, const QByteArray &Bytes)
{
    if (Out.write(Bytes) != Bytes.size())
        throw ERvError(QStringLiteral("Cannot write the output: %1").arg(Out.errorString()));
}

QJsonObject MuscleJson(const TMuscle *M)
{
    QJsonArray Children;
    for (const TMuscle *C : M->Children)
        Children.append(MuscleJson(C));
    return QJsonObject{{QStringLiteral("id"), M->Id},
                       {QStringLiteral("name"), M->Name},
                       {QStringLiteral("altName"), M->AltName},
                       {QStringLiteral("description"), M->Description},
                       {QStringLiteral("ownDescription"), M->OwnDescription},
                       {QStringLiteral("attr"), M->Attr},
                       {QStringLiteral("parentId"), M->ParentId},
                       {QStringLiteral("children"), Children}};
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
    for (const QString &F : Files)
        W.Add(QFileInfo(F).fileName(), ReadFile(F));
    W.SaveToFile(Archive);
}

void RvPackList(const QString &Archive, QIODevice &Out)
{
    TArchiveFile A(Archive);
    QByteArray Text;
    for (int I = 0; I < A->Count(); ++I) {
        const TTOCEntry E = A->GetEntry(I);
        Text += QStringLiteral("%1\t%2\t%3\t%4\n")
                    .arg(I)
                    .arg(E.Name)
                    .arg(E.PackedSize)
                    .arg(RvZip::Hex(E.Digest))
                    .toUtf8();
    }
    Write(Out, Text);
}

void RvPackExtract(const QString &Archive, const QString &Name, QIODevice &Out)
{
    TArchiveFile A(Archive);
    const int Index = A->IndexOf(Name);
    if (Index < 0)
        throw ERvError(QStringLiteral("No entry \"%1\" in \"%2\"").arg(Name, Archive));
    Write(Out, A->ExtractBytes(Index));
}

void RvPackVerify(const QString &Archive, QIODevice &Out)
{
    TArchiveFile A(Archive);
    QBuffer Buffer;
    Buffer.open(QIODevice::ReadWrite);
    QBuffer *Dest = &Buffer;
    for (int I = 0; I < A->Count(); ++I)
        A->ExtractEntry(I, Dest);
    Write(Out, QStringLiteral("ok %1 entries\n").arg(A->Count()).toUtf8());
}

void RvPackDump(const QString &DicPath, QIODevice &Out)
{
    MustExist(DicPath);
    TDmMain Dm;
    Dm.SetDataPaths(DicPath);
    Dm.LoadMuscles();
    Dm.LoadExercises();
    Dm.LoadWorkouts();

    QJsonArray Muscles;
    for (const TMuscle *M : std::as_const(Dm.Muscles))
        Muscles.append(MuscleJson(M));

    QJsonArray Exercises;
    for (const TExercise *E : std::as_const(Dm.Exercises)) {
        QJsonArray Links;
        for (const TExMs *L : E->MuscleLinks)
            Links.append(QJsonObject{{QStringLiteral("muscle"), L->Muscle ? QJsonValue(L->Muscle->Id) : QJsonValue()},
                                     {QStringLiteral("role"), L->Role},
                                     {QStringLiteral("flags"), L->Flags}});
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

    const QJsonObject Root{{QStringLiteral("muscles"), Muscles},
                           {QStringLiteral("exercises"), Exercises},
                           {QStringLiteral("workouts"), Workouts}};
    Write(Out, QJsonDocument(Root).toJson(QJsonDocument::Indented));
}

void RvPackFavs(const QString &DbPath, QIODevice &Out)
{
    MustExist(DbPath);
    TDmMain Dm;
    Dm.SetDataPaths({}, {}, {}, DbPath);
    Dm.LoadUserData();
    const QJsonObject Root{{QStringLiteral("exercises"), IdsJson(Dm.FavExercises)},
                           {QStringLiteral("workouts"), IdsJson(Dm.FavWorkouts)}};
    Write(Out, QJsonDocument(Root).toJson(QJsonDocument::Indented));
}

bool RvPackNeedsGui(const QStringList &Args)
{
    return !Args.isEmpty()
           && (Args[0] == QLatin1String("build") || Args[0] == QLatin1String("art")
               || Args[0] == QLatin1String("sheet"));
}

int RvPackRun(const QStringList &Args, QIODevice &Out, QIODevice &Err)
{
    const QString Cmd = Args.value(0);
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
                QBuffer Bytes;
                Bytes.open(QIODevice::ReadWrite);
                RvPackExtract(Args[1], Args[2], Bytes);
                QSaveFile File(Args[4]);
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
            RvBuildCatalogue(Args[1], Args[2]);
        } else if (Cmd == QLatin1String("art") && N == 2) {
            RvWriteUiArt(*RvLoadFigure(Args[1]), Args[2]);
        } else if (Cmd == QLatin1String("sheet") && (N == 2 || (N == 4 && Args[3] == QLatin1String("--scale")))) {
            bool Ok = true;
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
        Err.write(QByteArray(E.what()) + '\n');
        return 1;
    }
    return 0;
}
