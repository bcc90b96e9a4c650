// Text and picture archives under 1 MB built to make a page take as much
// memory as it can: each replaces the sound txt.dat or pic.dat of a small
// catalogue, and the real program opens an exercise's page and the glossary
// over it in a child process whose peak memory is read when it ends. The
// page shows what is sound and leaves the rest empty.
#include "rvArchive.h"
#include "rvRobustSupport.h"
#include "rvTestCatalog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <zlib.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace RvRobust;

namespace {

struct TPacked {
    QByteArray Packed;
    QByteArray Digest;   // of the unpacked bytes
};

TPacked Pack(const QByteArray &Plain)
{
    return {RvZip::Deflate(Plain), RvZip::Md5(Plain)};
}

// Bytes copies of Fill, packed in a stream without ever holding them all.
TPacked PackedRun(qint64 Bytes, char Fill)
{
    const QByteArray Chunk(1 << 20, Fill);
    QCryptographicHash Md5(QCryptographicHash::Md5);
    z_stream Z{};
    deflateInit(&Z, Z_BEST_COMPRESSION);
    QByteArray Out;
    char Buf[1 << 16];
    for (qint64 Left = Bytes; Left > 0 || Z.avail_in > 0;) {
        const qint64 Take = qMin<qint64>(Left, Chunk.size());
        Md5.addData(QByteArrayView(Chunk.constData(), Take));
        Left -= Take;
        Z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(Chunk.constData()));
        Z.avail_in = uInt(Take);
        const int Flush = Left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int Rc;
        do {
            Z.next_out = reinterpret_cast<Bytef *>(Buf);
            Z.avail_out = sizeof Buf;
            Rc = deflate(&Z, Flush);
            Out.append(Buf, qsizetype(sizeof Buf - Z.avail_out));
        } while (Z.avail_out == 0 || (Flush == Z_FINISH && Rc != Z_STREAM_END));
        if (Flush == Z_FINISH)
            break;
    }
    deflateEnd(&Z);
    return {Out, Md5.result()};
}

void AppendLE64(QByteArray &Out, qint64 V)
{
    char B[8];
    qToLittleEndian<qint64>(V, B);
    Out.append(B, 8);
}

// The archive at Path with some entries replaced or added (already packed).
QByteArray Rebuilt(const QString &Path, const QMap<QByteArray, TPacked> &Replace)
{
    QList<QPair<QByteArray, TPacked>> Entries;
    QFile File(Path);
    EXPECT_TRUE(File.open(QIODevice::ReadOnly));
    TZLibReadArchive Ar(&File);
    for (int I = 0; I < Ar.Count(); ++I) {
        const QByteArray Name = Ar.GetEntry(I).RawName;
        if (!Replace.contains(Name))
            Entries.append({Name, Pack(Ar.ExtractBytes(I))});
    }
    for (auto It = Replace.cbegin(); It != Replace.cend(); ++It)
        Entries.append({It.key(), It.value()});
    QByteArray Toc, Data;
    for (const auto &[Name, P] : Entries) {
        Toc.append(Name).append('\0').append('\0');
        AppendLE64(Toc, Data.size());
        AppendLE64(Toc, P.Packed.size());
        Toc.append(P.Digest);
        Data.append(P.Packed);
    }
    const QByteArray TocPacked = RvZip::Deflate(Toc);
    QByteArray Out("ZAR\0", 4);
    Out.append(QByteArray(12, '\0'));
    AppendLE64(Out, TocPacked.size());
    Out.append(RvZip::Md5(Toc));
    return Out + TocPacked + Data;
}

// A table of contents of Bytes listing the same empty entry again and again.
QByteArray TocFlood(qint64 Bytes)
{
    char Zero[16] = {};
    const QByteArray Record = QByteArray("ex1_i.txt\0\0", 11) + QByteArray(Zero, 16) + RvZip::Md5({});
    const QByteArray Toc = Record.repeated(Bytes / Record.size());
    const QByteArray Packed = RvZip::Deflate(Toc);
    QByteArray Out("ZAR\0", 4);
    Out.append(QByteArray(12, '\0'));
    AppendLE64(Out, Packed.size());
    return Out + RvZip::Md5(Toc) + Packed;
}

// A PNG of Width by Height black pixels, one bit each, packed by hand.
QByteArray HugePng(quint32 Width, quint32 Height)
{
    auto Chunk = [](const char *Type, const QByteArray &Body) {
        QByteArray C;
        char B[4];
        qToBigEndian<quint32>(quint32(Body.size()), B);
        C.append(B, 4);
        const QByteArray TypeAndBody = QByteArray(Type, 4) + Body;
        C.append(TypeAndBody);
        qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef *>(TypeAndBody.constData()),
                                            uInt(TypeAndBody.size()))),
                              B);
        return C.append(B, 4);
    };
    QByteArray Ihdr(13, '\0');
    qToBigEndian<quint32>(Width, Ihdr.data());
    qToBigEndian<quint32>(Height, Ihdr.data() + 4);
    Ihdr[8] = 1;   // bit depth; colour type 0 (grey), no interlace
    const qint64 Row = 1 + (Width + 7) / 8;
    const QByteArray Pixels = PackedRun(Row * Height, '\0').Packed;   // filter 0, black
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", Ihdr) + Chunk("IDAT", Pixels) + Chunk("IEND", {});
}

struct TRun {
    long PeakKb = -1;
    int Status = -1;
    QByteArray Out;
};

// The program's first clicks over the archives in Dir, in a child process.
TRun OpenPages(const QString &Dir, int ExId)
{
    const QByteArray Exe = QByteArray(RV_RUNTIME_DIR) + "/rvhostile_page_child";
    const QByteArray DirArg = QFile::encodeName(Dir), IdArg = QByteArray::number(ExId);
    char *Argv[] = {const_cast<char *>(Exe.constData()), const_cast<char *>(DirArg.constData()),
                    const_cast<char *>(IdArg.constData()), nullptr};
    int Pipe[2];
    if (pipe(Pipe) != 0)
        return {};
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
    posix_spawn_file_actions_addclose(&Actions, Pipe[1]);
    pid_t Pid = 0;
    const int Spawned = posix_spawn(&Pid, Exe.constData(), &Actions, nullptr, Argv, environ);
    posix_spawn_file_actions_destroy(&Actions);
    close(Pipe[1]);
    TRun R;
    if (Spawned != 0) {
        close(Pipe[0]);
        return R;
    }
    char Buf[4096];
    for (ssize_t N; (N = read(Pipe[0], Buf, sizeof Buf)) > 0;)
        R.Out.append(Buf, N);
    close(Pipe[0]);
    int Status = 0;
    rusage Usage{};
    if (wait4(Pid, &Status, 0, &Usage) == Pid && WIFEXITED(Status)) {
        R.Status = WEXITSTATUS(Status);
        R.PeakKb = Usage.ru_maxrss;
    }
    return R;
}

struct TCase {
    const char *Name;
    const char *Archive;                   // "txt.dat" or "pic.dat"
    std::function<QByteArray(const QString &SoundPath)> Build;
    const char *Shows;                     // what the page shows, in the child's words
};

} // namespace

TEST(HostileContent, PagesOverSmallArchivesStayBoundedAndShowWhatIsSound)
{
    const qint64 Bomb = qint64(400) << 20;   // unpacks to 400 MB
    const QByteArray AllShown = "instructions tips picture1 picture2 glossary";
    const QList<TCase> Cases = {
        {"instructions-bomb", "txt.dat",
         [&](const QString &P) { return Rebuilt(P, {{"ex1_i.txt", PackedRun(Bomb, 'x')}}); },
         "tips picture1 picture2 glossary"},
        {"glossary-bomb", "txt.dat",
         [&](const QString &P) { return Rebuilt(P, {{"glossary.html", PackedRun(Bomb, '<')}}); },
         "instructions tips picture1 picture2"},
        // Just within what a text may hold: a line break per byte, and
        // a table cell per fifteen bytes.
        {"instruction-lines", "txt.dat",
         [&](const QString &P) { return Rebuilt(P, {{"ex1_t.txt", PackedRun(TDmMain::MaxTextSize, '\n')}}); },
         "instructions picture1 picture2 glossary"},
        {"glossary-cells", "txt.dat",
         [&](const QString &P) {
             return Rebuilt(P, {{"glossary.html", Pack(QByteArray("<table><tr><td>").repeated(TDmMain::MaxTextSize / 15))}});
         },
         "instructions tips picture1 picture2"},
        {"instruction-tables", "txt.dat",
         [&](const QString &P) {
             return Rebuilt(P, {{"ex1_i.txt", Pack(QByteArray("<table><tr><td>").repeated(TDmMain::MaxTextSize / 15))}});
         },
         "picture1 picture2 glossary"},
        {"text-contents", "txt.dat", [&](const QString &) { return TocFlood(qint64(3.9 * (1 << 20))); }, "picture1 picture2"},
        {"picture-bomb", "pic.dat",
         [&](const QString &P) { return Rebuilt(P, {{"ex1_1.png", PackedRun(Bomb, '\0')}}); },
         "instructions tips picture2 glossary"},
        {"picture-huge", "pic.dat",
         [&](const QString &P) { return Rebuilt(P, {{"ex1_2.png", Pack(HugePng(30000, 30000))}}); },
         "instructions tips picture1 glossary"},
        {"picture-contents", "pic.dat", [&](const QString &) { return TocFlood(qint64(3.9 * (1 << 20))); },
         "instructions tips glossary"},
    };
    // RV_HOSTILE_CASE picks one case by name, for a look at it alone.
    const QByteArray Only = qgetenv("RV_HOSTILE_CASE");
    for (const TCase &C : Cases) {
        if (!Only.isEmpty() && Only != C.Name)
            continue;
        SCOPED_TRACE(C.Name);
        QTemporaryDir Dir;
        ASSERT_TRUE(Dir.isValid());
        TRvTestCatalog::Sample().WriteTo(Dir.path());
        const QString Path = Dir.filePath(QLatin1String(C.Archive));
        const QByteArray Hostile = C.Build(Path);
        ASSERT_LT(Hostile.size(), 1 << 20);
        WriteAll(Path, Hostile);
        const TRun R = OpenPages(Dir.path(), 1);
        ASSERT_EQ(R.Status, 0) << R.Out.constData();
        EXPECT_EQ(R.Out.trimmed(), QByteArray(C.Shows));
        std::printf("%-20s %5lld KB: peak %ld MB\n", C.Name, qint64(Hostile.size() / 1024), R.PeakKb / 1024);
        if (SkipsMemoryLimits())
            continue;   // the sanitizers' own bookkeeping takes several times the program's memory
        EXPECT_LT(R.PeakKb, 300 * 1024) << C.Name << ": " << R.PeakKb / 1024 << " MB";
    }
    // The sound catalogue shows everything.
    QTemporaryDir Dir;
    TRvTestCatalog::Sample().WriteTo(Dir.path());
    EXPECT_EQ(OpenPages(Dir.path(), 1).Out.trimmed(), AllShown);
}
