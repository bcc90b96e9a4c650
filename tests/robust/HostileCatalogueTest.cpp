// Catalogue archives under 1 MB built to make the loading take as much
// memory as it can (zlib packs a run of small records about a thousand to
// one): each is checked and loaded as the program does at start-up, in a
// child process whose peak memory is read when it ends.
//
// With RV_HOSTILE_DIR set, the archives are also written there, one file per
// case, for measuring the whole program on them.
#include "rvArchive.h"
#include "rvCodecs.h"
#include "rvErrors.h"
#include "rvRobustSupport.h"

#include <QDir>
#include <QtEndian>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace RvRobust;

namespace {

QByteArray Var(quint64 V)
{
    QByteArray Out;
    TRvCodecs::WriteVarInt(Out, V);
    return Out;
}

// Count, then Count copies of Record: as large as Bytes allows.
QByteArray Run(const QByteArray &Head, const QByteArray &Record, qint64 Bytes)
{
    const qint64 Count = (Bytes - Head.size() - 8) / Record.size();
    return Head + Var(quint64(Count)) + Record.repeated(Count);
}

// Made when its turn comes, so that the test process stays small: the
// child that loads it starts with the parent's memory.
struct THostile {
    QString Name;
    std::function<QByteArray()> Dic;
};

// The four tables, each one small and sound unless replaced.
QByteArray Dic(const QMap<QString, QByteArray> &Replace)
{
    QMap<QString, QByteArray> Tables{
        {QStringLiteral("muscle.dat"), Var(1) + Var(1) + Var(0) + Var(0) + Var(0) + QByteArray("\x01m\0\0", 4)},
        {QStringLiteral("exercise.dat"), Var(1) + Var(1) + QByteArray(5, '\0') + QByteArray("\x01" "e", 2)},
        {QStringLiteral("exms.dat"), Var(1) + Var(1) + Var(1) + Var(0) + Var(1)},
        {QStringLiteral("workouts.dat"), Var(0)},
    };
    for (auto It = Replace.cbegin(); It != Replace.cend(); ++It)
        Tables[It.key()] = It.value();
    TZLibWriteArchive W;
    for (auto It = Tables.cbegin(); It != Tables.cend(); ++It)
        W.Add(It.key(), It.value());
    return W.Build();
}

// A table of contents of Bytes listing the same empty entry again and again.
QByteArray TocFlood(qint64 Bytes)
{
    char Zero[8] = {};
    const QByteArray Record = QByteArray("m\0\0", 3) + QByteArray(Zero, 8) + QByteArray(Zero, 8) + RvZip::Md5({});
    const QByteArray Toc = Record.repeated(Bytes / Record.size());
    const QByteArray Packed = RvZip::Deflate(Toc);
    char Size[8];
    qToLittleEndian<qint64>(Packed.size(), Size);
    return QByteArray("ZAR\0", 4) + QByteArray(12, '\0') + QByteArray(Size, 8) + RvZip::Md5(Toc) + Packed;
}

QList<THostile> HostileArchives()
{
    const QByteArray M7("\x08\0\0\0\0\0\0", 7);   // identifier 1, no parent, three empty texts
    const QByteArray E7("\x08\0\0\0\0\0\0", 7);   // exercise 1, no name
    const QByteArray Long = QByteArray(1, char(255)) + QByteArray(255, 'x');
    const QByteArray Day("\0\0", 2);              // no name, no moves
    const QByteArray Move("\x08\0\0\0", 4);       // exercise 1, no text
    const QByteArray OneWorkout = Var(1) + Var(1) + QByteArray(5, '\0');   // then the day count
    QList<THostile> L;
    // Sizes up to just under the largest table that is unpacked, and four
    // times that: the memory bound refuses some before the size cap does
    // (6.5 MB of days and 14 MB of moves come close to it).
    for (const double Mb : {2.0, 6.5, 14.0, 63.0}) {
        const qint64 B = qint64(Mb * (1 << 20));
        const QString S = QStringLiteral("-%1mb").arg(Mb);
        L.append({"muscles" + S, [=] { return Dic({{"muscle.dat", Run({}, M7, B)}}); }});
        L.append({"muscle-texts" + S, [=] { return Dic({{"muscle.dat", Run({}, Var(1) + Var(0) + Var(0) + Var(0) + Long + Long + Long, B)}}); }});
        L.append({"exercises" + S, [=] { return Dic({{"exercise.dat", Run({}, E7, B)}}); }});
        L.append({"exercise-names" + S, [=] { return Dic({{"exercise.dat", Run({}, E7.left(6) + Long, B)}}); }});
        L.append({"links" + S, [=] { return Dic({{"exms.dat", Run({}, QByteArray("\x08\x08\0\0", 4), B)}}); }});
        L.append({"days" + S, [=] { return Dic({{"workouts.dat", Run(OneWorkout, Day, B)}}); }});
        L.append({"moves" + S, [=] { return Dic({{"workouts.dat", Run(OneWorkout + Var(1) + QByteArray(1, '\0'), Move, B)}}); }});
        L.append({"contents" + S, [=] { return TocFlood(B); }});
    }
    L.append({QStringLiteral("contents-3.9mb"), [=] { return TocFlood(qint64(3.9 * (1 << 20))); }});
    return L;
}

// Checks and loads Path in a child as the program's start does; returns the
// child's peak resident memory in kilobytes, or -1 when it did not end well.
long PeakKbOfLoading(const QString &Path)
{
    const pid_t Child = fork();
    if (Child == 0) {
        TDmMain Dm;
        Dm.SetDataPaths(Path);
        if (TDmMain::DicFileProblem(Path).isEmpty()) {
            try {
                Dm.LoadMuscles();
                Dm.LoadExercises();
                Dm.LoadWorkouts();
            } catch (const ERvError &) {
            }
        }
        _exit(0);
    }
    int Status = 0;
    rusage Usage{};
    if (wait4(Child, &Status, 0, &Usage) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        return -1;
    return Usage.ru_maxrss;
}

} // namespace

TEST(HostileCatalogue, SmallArchivesNeverTakeMuchMemory)
{
    const QString Out = qEnvironmentVariable("RV_HOSTILE_DIR");
    TSandbox Box;
    for (const THostile &H : HostileArchives()) {
        SCOPED_TRACE(H.Name.toStdString());
        const QByteArray Dic = H.Dic();
        ASSERT_LT(Dic.size(), 1 << 20);
        const QString Path = Box.Path(H.Name + QStringLiteral(".dat"));
        WriteAll(Path, Dic);
        if (!Out.isEmpty()) {
            QDir().mkpath(Out);
            WriteAll(Out + QLatin1Char('/') + H.Name + QStringLiteral(".dat"), Dic);
        }
        const long PeakKb = PeakKbOfLoading(Path);
        EXPECT_GT(PeakKb, 0);
        std::printf("%-24s %7lld KB: peak %ld MB\n", qPrintable(H.Name), qint64(Dic.size() / 1024), PeakKb / 1024);
        if (SkipsMemoryLimits())
            continue;   // loaded all the same, for the sanitizers to watch
        // The program's window adds less than 10 MB to this: under 300 MB in all.
        EXPECT_LT(PeakKb, 250 * 1024) << H.Name.toStdString() << ": " << PeakKb / 1024 << " MB";
    }
}
