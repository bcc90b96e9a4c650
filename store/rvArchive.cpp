#include "rvArchive.h"
#include "rvErrors.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QIODevice>
#include <QSaveFile>
#include <QtEndian>
#include <QtNumeric>
#include <cerrno>
#include <cstring>
#include <memory>
#include <zlib.h>

namespace {

qint64 GMaxUnpacked = qint64(1) << 30;

// Inflate works in chunks bigger than a kilobyte: the amount of output on
// damaged data and the stopping rules are the same as with small buffers,
// only the per-call overhead drops.
constexpr qint64 ChunkSize = 64 * 1024;

// The output chunk of InflateBytes, one per thread, made on first use: a
// buffer in the thread's static storage would be cleared for every thread
// when it starts (the program's own start included), once per instantiation.
char *InflateChunk()
{
    static thread_local std::unique_ptr<char[]> Chunk;
    if (!Chunk)
        Chunk.reset(new char[ChunkSize]);
    return Chunk.get();
}

// Inflates one zlib stream from In, handing every produced chunk to Sink.
// Damage ends the loop quietly; the caller's digest check reports it. Output
// beyond the unpacked-size limit is dropped; OverLimit (when given) tells
// whether there was any.
template <typename TSink>
qint64 InflateBytes(const char *In, qint64 InLen, qint64 Limit, TSink &&Sink, bool *OverLimit = nullptr)
{
    z_stream Z;
    std::memset(&Z, 0, sizeof Z);
    if (inflateInit2(&Z, 15) != Z_OK)
        return 0;
    qint64 Total = 0;
    qint64 InPos = 0;
    bool Stop = false;
    char *const Out = InflateChunk();
    while (!Stop && InPos < InLen) {
        const qint64 Take = qMin(ChunkSize, InLen - InPos);
        Z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(In + InPos));
        Z.avail_in = uInt(Take);
        InPos += Take;
        const int Flush = InPos == InLen ? Z_FINISH : Z_SYNC_FLUSH;
        int Rc;
        for (;;) {
            Z.next_out = reinterpret_cast<Bytef *>(Out);
            Z.avail_out = uInt(ChunkSize);
            Rc = inflate(&Z, Flush);
            qint64 Produced = ChunkSize - qint64(Z.avail_out);
            if (Total + Produced > Limit) {
                Produced = Limit - Total;
                Stop = true;
                if (OverLimit)
                    *OverLimit = true;
            }
            if (Produced > 0) {
                Sink(Out, Produced);
                Total += Produced;
            }
            if (Stop || Rc == Z_STREAM_END || Z.avail_out != 0)
                break;
        }
        if (Rc != Z_OK && Rc != Z_BUF_ERROR)
            Stop = true;
    }
    inflateEnd(&Z);
    return Total;
}

// Up to Size bytes of Stream from Pos; a source that ends earlier gives a
// short copy (the digest check reports it later).
QByteArray CopyFrom(QIODevice *Stream, qint64 Pos, qint64 Size)
{
    if (Pos < 0 || Size <= 0)
        return {};
    const qint64 Avail = Stream->size() - Pos;
    if (Avail <= 0 || !Stream->seek(Pos))
        return {};
    return Stream->read(qMin(Size, Avail));
}

// The reason a file write failed: Qt's own text, or the system's when Qt has
// none (a write cut short by a full disk leaves the reason in errno only).
QString FileWriteError(const QFileDevice &File)
{
    const int Err = errno;
    if (Err != 0 && File.errorString() == QLatin1String("Unknown error"))
        return qt_error_string(Err);
    return File.errorString();
}

void ArchiveError(int Code, const QString &Text)
{
    throw EArchiveError(Code, Text);
}

void AppendLE64(QByteArray &Out, qint64 Value)
{
    char Buf[8];
    qToLittleEndian<qint64>(Value, Buf);
    Out.append(Buf, 8);
}

} // namespace

namespace RvZip {

qint64 MaxUnpackedSize() { return GMaxUnpacked; }
void SetMaxUnpackedSize(qint64 Bytes) { GMaxUnpacked = Bytes; }

qint64 InflateStream(QIODevice *Source, QIODevice *Dest)
{
    Source->seek(0);
    const QByteArray In = Source->readAll();
    return InflateBytes(In.constData(), In.size(), GMaxUnpacked,
                        [Dest](const char *Data, qint64 Len) { Dest->write(Data, Len); });
}

QByteArray Inflate(const QByteArray &Packed)
{
    QByteArray Out;
    InflateBytes(Packed.constData(), Packed.size(), GMaxUnpacked,
                 [&Out](const char *Data, qint64 Len) { Out.append(Data, Len); });
    return Out;
}

QByteArray Deflate(const QByteArray &Plain, int Level)
{
    uLongf Len = compressBound(uLong(Plain.size()));
    QByteArray Out(qsizetype(Len), Qt::Uninitialized);
    const int Rc = compress2(reinterpret_cast<Bytef *>(Out.data()), &Len,
                             reinterpret_cast<const Bytef *>(Plain.constData()), uLong(Plain.size()),
                             Level < 0 ? Z_DEFAULT_COMPRESSION : qMin(Level, int(Z_BEST_COMPRESSION)));
    if (Rc != Z_OK)
        throw ERvError(QStringLiteral("Compression failed (zlib error %1)").arg(Rc));
    Out.resize(qsizetype(Len));
    return Out;
}

QByteArray Md5(const QByteArray &Data)
{
    return QCryptographicHash::hash(Data, QCryptographicHash::Md5);
}

QString Hex(const QByteArray &Digest)
{
    return QString::fromLatin1(Digest.toHex());
}

} // namespace RvZip

// ---------------------------------------------------------------- reader

TZLibReadArchive::TZLibReadArchive(QIODevice *Stream)
{
    Open(Stream);
}

TZLibReadArchive::~TZLibReadArchive()
{
    ClearTOC();
}

void TZLibReadArchive::Open(QIODevice *Stream)
{
    ClearTOC();
    FStream = Stream;
    FStream->seek(0);
    FHeader = FStream->read(HeaderSize);
    if (FHeader.size() < HeaderSize)
        FHeader.append(QByteArray(HeaderSize - FHeader.size(), '\0'));
    CheckSignature();
    ReadTOC();
}

void TZLibReadArchive::CheckSignature()
{
    const QByteArray Sig = FHeader.left(4);
    const qsizetype Zero = Sig.indexOf('\0');
    if ((Zero < 0 ? Sig : Sig.left(Zero)) != "ZAR")
        ArchiveError(2, QStringLiteral("corrupt file or not a correct file type"));
}

void TZLibReadArchive::ReadTOC()
{
    const qint64 TocPacked = qFromLittleEndian<qint64>(FHeader.constData() + 16);
    const QByteArrayView TocDigest = QByteArrayView(FHeader).sliced(24, 16);

    QByteArray Toc;
    {
        const QByteArray Packed = CopyFrom(FStream, HeaderSize, TocPacked);
        // A table unpacks to a few times its packed size; one guess saves
        // most of the regrowing.
        Toc.reserve(qMin(MaxTocSize, qMax<qint64>(Packed.size() * 4, 4096)));
        InflateBytes(Packed.constData(), Packed.size(), qMin(MaxTocSize, GMaxUnpacked),
                     [&Toc](const char *Data, qint64 Len) { Toc.append(Data, Len); });
    }
    if (QByteArrayView(RvZip::Md5(Toc)) != TocDigest)
        ArchiveError(1, QStringLiteral("corrupted table of contents"));

    // One pass over the table: a record is its name, its extra text (both
    // ended by a zero byte) and 32 bytes of offset, size and digest. A record
    // is complete or not listed at all.
    std::vector<TRecord> Records;
    const char *const Begin = Toc.constData();
    const char *P = Begin;
    const char *const End = P + Toc.size();
    auto SkipZ = [&]() -> quint32 {
        const void *Zero = std::memchr(P, 0, size_t(End - P));
        if (!Zero)
            throw EReadError();
        const char *Start = P;
        P = static_cast<const char *>(Zero) + 1;
        return quint32(P - Start - 1);
    };
    while (P != End) {
        TRecord R;
        R.NameAt = quint32(P - Begin);
        R.NameLen = SkipZ();
        R.ExtraLen = SkipZ();
        if (End - P < 32)
            throw EReadError();
        P += 32;
        Records.push_back(R);
    }
    Records.shrink_to_fit();
    FToc = std::move(Toc);
    FRecords = std::move(Records);
    // Sizes and offsets come from the file: a position that does not fit in
    // 64 bits points nowhere (-1), so its entry reads as empty and fails its
    // digest check like any entry beyond the end of the source.
    if (qAddOverflow<qint64>(HeaderSize, TocPacked, &FBase))
        FBase = -1;
}

void TZLibReadArchive::ClearTOC()
{
    FFirstByName.clear();
    FIndexed = false;
    FRecords.clear();
    FToc.clear();
    FBase = -1;
}

int TZLibReadArchive::IndexOf(QByteArrayView RawName) const
{
    if (!FIndexed) {
        FFirstByName.reserve(qsizetype(FRecords.size()));
        // From the last to the first: of two equal names the first one stays.
        for (size_t I = FRecords.size(); I-- > 0;)
            FFirstByName.insert(FRecords[I].Name(FToc), int(I));
        FIndexed = true;
    }
    return FFirstByName.value(RawName, -1);
}

int TZLibReadArchive::Count() const
{
    return int(FRecords.size());
}

TZLibReadArchive::TPlace TZLibReadArchive::Place(int Index) const
{
    if (Index < 0 || size_t(Index) >= FRecords.size())
        throw EListError(Index);
    const char *F = FRecords[size_t(Index)].Fixed(FToc);
    TPlace E;
    if (FBase < 0 || qAddOverflow<qint64>(qFromLittleEndian<qint64>(F), FBase, &E.DataOffset))
        E.DataOffset = -1;
    E.PackedSize = qFromLittleEndian<qint64>(F + 8);
    E.Digest = QByteArrayView(F + 16, 16);
    return E;
}

TTOCEntry TZLibReadArchive::GetEntry(int Index) const
{
    const TPlace P = Place(Index);
    const TRecord &R = FRecords[size_t(Index)];
    TTOCEntry E;
    E.RawName = R.Name(FToc).toByteArray();
    E.Name = QString::fromUtf8(E.RawName);
    E.Extra = QByteArray(FToc.constData() + R.NameAt + R.NameLen + 1, R.ExtraLen);
    E.DataOffset = P.DataOffset;
    E.PackedSize = P.PackedSize;
    E.Digest = P.Digest.toByteArray();
    return E;
}

template <typename TSink>
TZLibReadArchive::TUnpacked TZLibReadArchive::Unpack(const TPlace &E, TSink &&Sink)
{
    QCryptographicHash Md5(QCryptographicHash::Md5);
    const QByteArray Packed = CopyFrom(FStream, E.DataOffset, E.PackedSize);
    const qint64 Limit = FEntryLimit >= 0 ? qMin(FEntryLimit, GMaxUnpacked) : GMaxUnpacked;
    TUnpacked Result;
    InflateBytes(
        Packed.constData(), Packed.size(), Limit,
        [&](const char *Data, qint64 Len) {
            Sink(Data, Len);
            Md5.addData(QByteArrayView(Data, Len));
        },
        &Result.OverLimit);
    Result.Digest = Md5.result();
    return Result;
}

void TZLibReadArchive::CheckDigest(const TPlace &E, const TUnpacked &Found)
{
    if (QByteArrayView(Found.Digest) == E.Digest)
        return;
    const QString Text = QStringLiteral("Saved=%1 Found=%2")
                             .arg(RvZip::Hex(E.Digest.toByteArray()), RvZip::Hex(Found.Digest));
    if (Found.OverLimit)
        throw EEntryTooLarge(3, Text);
    ArchiveError(3, Text);
}

void TZLibReadArchive::ExtractEntry(int Index, QBuffer *&Dest)
{
    const TPlace E = Place(Index);
    if (!Dest) {
        Dest = new QBuffer;
        Dest->open(QIODevice::ReadWrite);
    } else if (!Dest->isOpen()) {
        Dest->open(QIODevice::ReadWrite);
    }
    Dest->seek(0);
    QByteArray &Out = Dest->buffer();
    Out.clear();
    const TUnpacked Found = Unpack(E, [&Out](const char *Data, qint64 Len) { Out.append(Data, Len); });
    Dest->seek(Out.size());
    CheckDigest(E, Found);
}

void TZLibReadArchive::VerifyEntry(int Index)
{
    const TPlace E = Place(Index);
    CheckDigest(E, Unpack(E, [](const char *, qint64) {}));
}

QByteArray TZLibReadArchive::ExtractBytes(int Index)
{
    QBuffer Buffer;
    Buffer.open(QIODevice::ReadWrite);
    QBuffer *Dest = &Buffer;
    ExtractEntry(Index, Dest);
    return Buffer.data();
}

// ---------------------------------------------------------------- writer

void TZLibWriteArchive::Add(const QString &Name, const QByteArray &Data, const QByteArray &Extra)
{
    AddRaw(Name.toUtf8(), Data, Extra);
}

void TZLibWriteArchive::AddRaw(const QByteArray &RawName, const QByteArray &Data, const QByteArray &Extra)
{
    if (RawName.contains('\0') || Extra.contains('\0'))
        throw ERvError(QStringLiteral("Entry name \"%1\" or its extra text holds a zero byte")
                           .arg(QString::fromUtf8(RawName)));
    FItems.append(Item{RawName, Extra, RvZip::Deflate(Data), RvZip::Md5(Data)});
}

QByteArray TZLibWriteArchive::Build() const
{
    QByteArray Toc;
    qint64 Offset = 0;
    for (const Item &I : FItems) {
        Toc.append(I.Name).append('\0');
        Toc.append(I.Extra).append('\0');
        AppendLE64(Toc, Offset);
        AppendLE64(Toc, I.Packed.size());
        Toc.append(I.Digest);
        Offset += I.Packed.size();
    }
    // The table is read at every start of the program and is mostly digests,
    // which hardly compress: in stored blocks it takes about twice the room
    // (some 37 KB more for pic.dat) and unpacks at the speed of a copy.
    const QByteArray TocPacked = RvZip::Deflate(Toc, Z_NO_COMPRESSION);

    QByteArray Out;
    Out.reserve(TZLibReadArchive::HeaderSize + TocPacked.size() + Offset);
    Out.append("ZAR", 4);   // with its zero byte
    Out.append(QByteArray(12, '\0'));
    AppendLE64(Out, TocPacked.size());
    Out.append(RvZip::Md5(Toc));
    Out.append(TocPacked);
    for (const Item &I : FItems)
        Out.append(I.Packed);
    return Out;
}

void TZLibWriteArchive::SaveToFile(const QString &Path) const
{
    const QByteArray Data = Build();
    // Flushed before the commit: QSaveFile in Qt 6.4 commits even when
    // writing out its buffer fails (a full disk).
    QSaveFile File(Path);
    errno = 0;
    if (!File.open(QIODevice::WriteOnly) || File.write(Data) != Data.size() || !File.flush()
        || !File.commit())
        throw ERvError(QStringLiteral("Cannot write file \"%1\": %2").arg(Path, FileWriteError(File)));
}
