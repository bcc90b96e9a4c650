/*
 * Turns raw fuzz input into archives and prepares the data files the targets need. SplitTables
 * cuts an input into sections by position, and PackTablesStored takes such a list, wraps each
 * table in a zlib stream and puts a header and a packed table of contents in front. FixtureFolder
 * keeps its folder in function statics, so later calls return the same path. File and folder
 * failures end the process instead of being returned.
 */
#include "rvFuzzSupport.h"

#include "rvArchive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QtEndian>
#include <zlib.h>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace RvFuzz {

namespace {

QByteArray StoredZlib(const QByteArray &Plain)
{
    // A stored block holds at most 65535 bytes, so longer data is split: 70000 bytes become a
    // block of 65535 with flag 0 and one of 4465 with flag 1. The length 4465 (0x1171) is written
    // as 71 11, then its complement as 8E EE. The loop tests at its end so that empty data still
    // gets one final block.
    QByteArray Out("\x78\x01", 2);
    qsizetype Pos = 0;
    do {
        const qsizetype Len = qMin<qsizetype>(Plain.size() - Pos, 65535);
        const bool Last = Pos + Len == Plain.size();
        Out += char(Last ? 1 : 0);
        Out += char(Len & 0xff);
        Out += char(Len >> 8);
        Out += char(~Len & 0xff);
        Out += char((~Len >> 8) & 0xff);
        Out += Plain.mid(Pos, Len);
        Pos += Len;
    } while (Pos < Plain.size());
    const uLong Adler = adler32(adler32(0, nullptr, 0),
                                reinterpret_cast<const Bytef *>(Plain.constData()), uInt(Plain.size()));
    char Trailer[4];
    qToBigEndian<quint32>(quint32(Adler), Trailer);
    Out.append(Trailer, 4);
    return Out;
}

void AppendLE64(QByteArray &Out, qint64 Value)
{
    char Buf[8];
    qToLittleEndian<qint64>(Value, Buf);
    Out.append(Buf, 8);
}

QByteArray Md5(const QByteArray &Data)
{
    return QCryptographicHash::hash(Data, QCryptographicHash::Md5);
}

} // namespace

QByteArray PackTablesStored(const QList<QByteArray> &Tables)
{
    QByteArray Toc, Body;
    for (qsizetype I = 0; I < Tables.size() && I < qsizetype(TableNames().size()); ++I) {
        if (Tables[I] == AbsentTable())
            continue;
        const QByteArray Packed = StoredZlib(Tables[I]);
        Toc += TableNames()[size_t(I)];
        Toc += '\0';
        Toc += '\0';   // empty Extra
        // Offsets count from the start of Body, not of the file, so Body must not grow before this
        // line. The size is the packed one, while the digest below covers the unpacked table.
        AppendLE64(Toc, Body.size());
        AppendLE64(Toc, Packed.size());
        Toc += Md5(Tables[I]);
        Body += Packed;
    }
    const QByteArray TocPacked = StoredZlib(Toc);
    // The header takes 4 + 12 + 8 + 16 = 40 bytes; the packed contents follow it.
    QByteArray Out("ZAR\0", 4);
    Out += QByteArray(12, '\0');
    AppendLE64(Out, TocPacked.size());
    Out += Md5(Toc);
    Out += TocPacked;
    Out += Body;
    return Out;
}

QList<QByteArray> SplitTables(const QByteArray &Input)
{
    QList<QByteArray> Tables;
    qsizetype From = 0;
    // The test is <= so that a separator at the very end still yields a last, empty table, which
    // is packed, unlike "-". Without a further separator, From passes the end and the loop stops.
    while (From <= Input.size() && Tables.size() < qsizetype(TableNames().size())) {
        qsizetype At = Input.indexOf(TableSeparator(), From);
        if (At < 0)
            At = Input.size();
        Tables << Input.mid(From, At - From);
        From = At + TableSeparator().size();
    }
    return Tables;
}

void WriteFileOrDie(const QString &Path, const QByteArray &Data)
{
    QFile F(Path);
    if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate) || F.write(Data) != Data.size()) {
        std::fprintf(stderr, "fuzz harness: cannot write %s\n", qPrintable(Path));
        std::abort();
    }
}

const QString &FixtureFolder()
{
    static std::unique_ptr<QTemporaryDir> Dir;
    static QString Path;
    if (!Dir) {
        // In memory where we can: the user data target saves on every run,
        // and a synced write to disk would set the pace.
        const QString Base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                      : QDir::tempPath();
        Dir = std::make_unique<QTemporaryDir>(Base + QStringLiteral("/rvfuzz-XXXXXX"));
        if (!Dir->isValid()) {
            std::fprintf(stderr, "fuzz harness: no temporary folder\n");
            std::abort();
        }
        // The trailing slash lets file names be appended directly.
        Path = Dir->path() + QLatin1Char('/');
        TZLibWriteArchive Txt;
        Txt.Add(QStringLiteral("glossary.html"), "<html><body>Glossary</body></html>");
        WriteFileOrDie(Path + QStringLiteral("txt.dat"), Txt.Build());
        TZLibWriteArchive Pic;
        WriteFileOrDie(Path + QStringLiteral("pic.dat"), Pic.Build());
        // Qt's global statics go at exit; free the folder before them.
        std::atexit([] { Dir.reset(); });
    }
    return Path;
}

} // namespace RvFuzz
