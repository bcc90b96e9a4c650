#pragma once
// Data archive: a 40-byte header ("ZAR\0", three free words, the packed size
// and MD5 of the table of contents), the zlib-packed table of contents, then
// every entry packed on its own and guarded by the MD5 of its unpacked bytes.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <vector>

class QIODevice;
class QBuffer;

struct TTOCEntry {
    QByteArray RawName;        // the name as stored: what look-ups compare
    QString Name;              // the same bytes read as UTF-8, for showing
    QByteArray Extra;          // stored, never interpreted
    qint64 DataOffset = 0;     // absolute position in the source stream
    qint64 PackedSize = 0;
    QByteArray Digest;         // 16 bytes
};

class TZLibReadArchive {
public:
    static constexpr int HeaderSize = 40;

    // Borrows Stream (a seekable, readable device); raises EArchiveError
    // codes 1 and 2, or EReadError for a table that ends inside a record.
    explicit TZLibReadArchive(QIODevice *Stream);
    virtual ~TZLibReadArchive();
    TZLibReadArchive(const TZLibReadArchive &) = delete;
    TZLibReadArchive &operator=(const TZLibReadArchive &) = delete;

    void Open(QIODevice *Stream);
    int Count() const;
    // A copy of one record, its name read as text (EListError when out of
    // range). Opening keeps the table as it is stored; the copy is made here.
    TTOCEntry GetEntry(int Index) const;
    // Position of the first entry whose stored name is exactly these bytes
    // (same length, same bytes; case matters), or -1. The first look-up
    // builds the name index; an archive that is never searched never has one.
    int IndexOf(QByteArrayView RawName) const;
    int IndexOf(const QByteArray &RawName) const { return IndexOf(QByteArrayView(RawName)); }
    // The same for a name given as text: its UTF-8 bytes.
    int IndexOf(const QString &Name) const { return IndexOf(Name.toUtf8()); }
    // Unpacks the entry into Dest (truncated first; created when null, then
    // owned by the caller) and checks its digest (EArchiveError code 3).
    void ExtractEntry(int Index, QBuffer *&Dest);
    // Convenience for tools: the unpacked bytes of one entry.
    QByteArray ExtractBytes(int Index);
    // Unpacks the entry only to check its digest (EArchiveError code 3),
    // keeping none of it: memory stays small whatever the entry holds.
    void VerifyEntry(int Index);

    const QByteArray &Header() const { return FHeader; }
    // Caps what one entry may unpack to (default: RvZip::MaxUnpackedSize());
    // beyond it the entry fails its digest check with EEntryTooLarge.
    void SetEntryLimit(qint64 Bytes) { FEntryLimit = Bytes; }
    // A table of contents never unpacks beyond this (over 100,000 entries;
    // an open table takes its own size and 12 bytes per entry).
    static constexpr qint64 MaxTocSize = qint64(4) << 20;

private:
    // One record of the table: where its name starts in FToc, how long the
    // name and the extra text are. Offsets, sizes and the digest follow the
    // extra text's zero byte and are read from FToc when asked for.
    struct TRecord {
        quint32 NameAt = 0;
        quint32 NameLen = 0;
        quint32 ExtraLen = 0;
        QByteArrayView Name(const QByteArray &Toc) const { return {Toc.constData() + NameAt, NameLen}; }
        const char *Fixed(const QByteArray &Toc) const { return Toc.constData() + NameAt + NameLen + ExtraLen + 2; }
    };
    struct TPlace {
        qint64 DataOffset;
        qint64 PackedSize;
        QByteArrayView Digest;   // into FToc
    };
    struct TUnpacked {
        QByteArray Digest;        // MD5 of what was unpacked
        bool OverLimit = false;   // the entry holds more than the limit
    };
    // Inflates the entry (within the entry limit) into Sink.
    template <typename TSink>
    TUnpacked Unpack(const TPlace &Entry, TSink &&Sink);
    TPlace Place(int Index) const;   // EListError when out of range
    void CheckDigest(const TPlace &Entry, const TUnpacked &Found);
    void CheckSignature();
    void ReadTOC();
    void ClearTOC();

    QByteArray FToc;                  // the unpacked table of contents, as stored
    std::vector<TRecord> FRecords;    // one per listed entry, in table order
    qint64 FBase = -1;                // where entry data starts; -1 when it cannot
    // First position of every stored name (views into FToc), built on demand.
    mutable QHash<QByteArrayView, int> FFirstByName;
    mutable bool FIndexed = false;
    QByteArray FHeader;
    QIODevice *FStream = nullptr;
    qint64 FEntryLimit = -1;
};

// Low-level helpers shared by the reader and the writer.
namespace RvZip {
// Inflates one zlib stream the way the reader does (Z_SYNC_FLUSH until the
// last input, then Z_FINISH; stops quietly on damage or at the unpacked-size
// limit: the digest check reports it). Returns the bytes written.
qint64 InflateStream(QIODevice *Source, QIODevice *Dest);
QByteArray Inflate(const QByteArray &Packed);
// Upper bound of what one table of contents or entry may unpack to; output
// beyond it is dropped, so the digest check fails (codes 1 and 3). 1 GiB by
// default; tests lower it.
qint64 MaxUnpackedSize();
void SetMaxUnpackedSize(qint64 Bytes);
// zlib stream (RFC 1950) at the default level, or at Level 0 to 9 (0: stored
// blocks, no compression).
QByteArray Deflate(const QByteArray &Plain, int Level = -1);
QByteArray Md5(const QByteArray &Data);
QString Hex(const QByteArray &Digest);
}

// Writes archives in the reader's layout: header words 0, Extra empty unless
// given. Used by rvpack, the tests, the benchmarks and the fuzz seeds.
class TZLibWriteArchive {
public:
    void Add(const QString &Name, const QByteArray &Data, const QByteArray &Extra = {});
    // An entry whose name is stored as exactly these bytes.
    void AddRaw(const QByteArray &RawName, const QByteArray &Data, const QByteArray &Extra = {});
    QByteArray Build() const;
    // Writes Build() to Path atomically; raises ERvError on failure.
    void SaveToFile(const QString &Path) const;

private:
    struct Item { QByteArray Name, Extra, Packed, Digest; };
    QList<Item> FItems;
};
