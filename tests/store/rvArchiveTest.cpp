/*
 * Builds archives in memory, some with the writer and some byte by byte, and checks what the
 * reader lists, extracts and refuses. An archive is a 40-byte header, a packed table of contents
 * and a data area; the header holds the table's packed size and the MD5 of the unpacked table, and
 * a table record holds the MD5 of its entry. Opening checks the signature, then the table's
 * digest, then splits the table into records. Extraction checks the entry's own digest, so a
 * damaged entry shows up only when it is unpacked. The damage tests start from the bytes of one
 * sample archive or from hand-made records under a correct header.
 */
#include "rvArchive.h"
#include "rvDmMain.h"
#include "rvErrors.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Lowest byte first, two's complement for negatives: -5 becomes FB followed by seven FF bytes,
// which is how the tests plant negative sizes and offsets.
QByteArray Le64(qint64 V)
{
    char B[8];
    qToLittleEndian(V, B);
    // The length is explicit because the bytes usually contain zeros, which would otherwise end
    // the array early.
    return QByteArray(B, 8);
}

// An archive from a raw (unpacked) table of contents and a data area, with a
// correct header.
QByteArray RawArchive(const QByteArray &Toc, const QByteArray &DataArea = {})
{
    // The size in the header is that of the packed table, while the digest covers the unpacked
    // one. Swapping them would make the archive unreadable for the wrong reason.
    const QByteArray Packed = RvZip::Deflate(Toc);
    return QByteArray("ZAR\0", 4) + QByteArray(12, '\0') + Le64(Packed.size()) + RvZip::Md5(Toc)
           + Packed + DataArea;
}

// The offset counts from the start of the data area, not of the file. Name and Extra each end with
// a zero byte, then 32 fixed bytes follow (8 + 8 + 16), so the name "a" without Extra gives a
// record of 35 bytes.
QByteArray TocRecord(const QByteArray &Name, qint64 Offset, qint64 Packed, const QByteArray &Digest,
                     const QByteArray &Extra = {})
{
    return Name + '\0' + Extra + '\0' + Le64(Offset) + Le64(Packed) + Digest;
}

// The order matters to the tests: entries 0 and 2 share a name, entry 1 is empty, and entry 3 is
// the large one at the end of the data area, so cutting the file's tail damages it alone.
QByteArray Sample()
{
    TZLibWriteArchive W;
    W.Add(QStringLiteral("first.txt"), "alpha alpha alpha");
    W.Add(QStringLiteral("empty"), QByteArray());
    W.Add(QStringLiteral("first.txt"), "second of that name");
    W.Add(QStringLiteral("big.bin"), QByteArray(100000, 'x'));
    return W.Build();
}

// Data is declared before Source because the buffer keeps a pointer to it and does not copy the
// bytes; it has to be built first and destroyed last.
struct TOpenArchive {
    explicit TOpenArchive(const QByteArray &Bytes) : Data(Bytes), Source(&Data)
    {
        Source.open(QIODevice::ReadOnly);
    }
    QByteArray Data;
    QBuffer Source;
};

// The text of the error that F raises. Exceptions of other types pass through and fail the test,
// and a run without an error returns a text that matches no expected message.
std::string Message(const std::function<void()> &F)
{
    try {
        F();
    } catch (const ERvError &E) {
        return E.Message().toStdString();
    }
    return "(no error)";
}

// Position 16 follows the 4 signature bytes and the 12 zeros; the archive must have at least 24
// bytes.
qint64 TocPackedSize(const QByteArray &A)
{
    return qFromLittleEndian<qint64>(A.constData() + 16);
}

} // namespace

TEST(Archive, WriterLayoutIsWhatTheReaderExpects)
{
    const QByteArray A = Sample();
    EXPECT_EQ(A.left(4), QByteArray("ZAR\0", 4));
    EXPECT_EQ(A.mid(4, 12), QByteArray(12, '\0'));
    const qint64 TocPacked = TocPackedSize(A);
    // The table starts at 40 = 4 + 12 + 8 + 16, and its digest sits at 24, just before it.
    const QByteArray Toc = RvZip::Inflate(A.mid(40, TocPacked));
    EXPECT_EQ(RvZip::Md5(Toc), A.mid(24, 16));
    // The table is one zlib stream of one stored block (block type 00, last
    // block): 2 header bytes, 5 block-header bytes, the table, 4 check bytes.
    EXPECT_EQ(quint8(A.at(42)) & 0x07, 0x01);
    // The four records take 43 + 39 + 43 + 41 = 166 bytes, so the packed table has 177.
    EXPECT_EQ(TocPacked, Toc.size() + 11);
    // First record: name, empty Extra, offset 0 in the data area, size, MD5.
    const QByteArray Packed0 = RvZip::Deflate("alpha alpha alpha");
    // Nine name bytes and two zeros put the offset at 11, the packed size at 19 and the digest at
    // 27; the record ends at 43.
    EXPECT_EQ(Toc.left(Toc.indexOf('\0') + 2), QByteArray("first.txt\0\0", 11));
    EXPECT_EQ(Toc.mid(11, 8), Le64(0));
    EXPECT_EQ(Toc.mid(19, 8), Le64(Packed0.size()));
    EXPECT_EQ(Toc.mid(27, 16), RvZip::Md5("alpha alpha alpha"));
    EXPECT_EQ(A.mid(40 + TocPacked, Packed0.size()), Packed0);
    EXPECT_EQ(RvZip::Hex(RvZip::Md5("")), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
}

TEST(Archive, ReadsEntriesInTableOrder)
{
    TOpenArchive O(Sample());
    TZLibReadArchive Ar(&O.Source);
    ASSERT_EQ(Ar.Count(), 4);
    const qint64 Base = 40 + TocPackedSize(O.Data);
    const TTOCEntry E0 = Ar.GetEntry(0);
    EXPECT_EQ(E0.Name, QStringLiteral("first.txt"));
    // The reader turns the stored offset 0 into a position in the file by adding the header and
    // the packed table.
    EXPECT_EQ(E0.DataOffset, Base);
    EXPECT_EQ(Ar.GetEntry(1).DataOffset, Base + E0.PackedSize);
    EXPECT_EQ(Ar.GetEntry(2).Name, QStringLiteral("first.txt"));   // duplicates both listed
    EXPECT_EQ(Ar.IndexOf(QStringLiteral("first.txt")), 0);
    EXPECT_EQ(Ar.IndexOf(QStringLiteral("First.txt")), -1);
    EXPECT_EQ(Ar.Header().size(), 40);
    EXPECT_THROW(Ar.GetEntry(4), EListError);
    EXPECT_THROW(Ar.GetEntry(-1), EListError);

    // A null destination gets a new buffer that the caller owns.
    QBuffer *Dest = nullptr;
    // The pointer is passed by reference, so the reader can fill it in. Owned then frees the
    // buffer, while Dest stays a plain pointer for the later calls.
    Ar.ExtractEntry(3, Dest);
    std::unique_ptr<QBuffer> Owned(Dest);
    ASSERT_TRUE(Dest);
    EXPECT_EQ(Dest->data(), QByteArray(100000, 'x'));
    EXPECT_EQ(Dest->pos(), 100000);
    // Reused: truncated first, then the entry; an empty entry gives an empty buffer.
    Ar.ExtractEntry(2, Dest);
    EXPECT_EQ(Dest->data(), QByteArray("second of that name"));
    EXPECT_EQ(Dest->pos(), Dest->size());
    Ar.ExtractEntry(1, Dest);
    EXPECT_EQ(Dest->size(), 0);
}

TEST(Archive, EmptyTableOfContents)
{
    // No records is a valid table: the digest of zero bytes matches and nothing is left to split.
    TOpenArchive O(RawArchive({}));
    TZLibReadArchive Ar(&O.Source);
    EXPECT_EQ(Ar.Count(), 0);
}

TEST(Archive, OpenErrors)
{
    const QByteArray Good = Sample();
    auto Patched = [&](qsizetype At, char Byte) {
        QByteArray B = Good;
        B[At] = Byte;
        return B;
    };
    QByteArray NegativeToc = Good;
    NegativeToc.replace(16, 8, Le64(-5));
    const std::string Sig = "ZLibError(2) corrupt file or not a correct file type";
    const std::string Toc = "ZLibError(1) corrupted table of contents";
    // The cases follow the order of the checks. Byte 30 lies in the stored digest (24 to 39), and
    // byte 45 in the length fields of the table's stored block. The last three have a correct
    // digest, so they get past it and fail while the records are read: "abc" has no closing zero,
    // and the last one has 8 of its second record's 32 fixed bytes.
    struct TCase {
        const char *What;
        QByteArray Bytes;
        std::string Expected;
    } Cases[] = {
        {"empty source", {}, Sig},
        {"fourth byte not zero", Patched(3, 'X'), Sig},
        {"ZA then zeros", Patched(2, '\0'), Sig},
        {"short header", QByteArray("ZAR\0\1", 5), Toc},
        {"TOC digest changed", Patched(30, char(Good[30] ^ 1)), Toc},
        {"TOC data changed", Patched(45, char(Good[45] ^ 0x55)), Toc},
        {"file ends inside the TOC", Good.left(50), Toc},
        {"negative TOC size", NegativeToc, Toc},
        {"TOC ends inside a name", RawArchive("abc"), "Stream read error"},
        {"TOC ends inside Extra", RawArchive(QByteArray("abc\0ex", 6)), "Stream read error"},
        {"TOC ends inside the fixed fields",
         RawArchive(TocRecord("a", 0, 0, RvZip::Md5("")) + QByteArray("b\0\0", 3) + Le64(0)),
         "Stream read error"},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.What);
        TOpenArchive O(C.Bytes);
        EXPECT_EQ(Message([&] { TZLibReadArchive Ar(&O.Source); }), C.Expected);
        EXPECT_TRUE(O.Source.isOpen());   // the stream stays the caller's
    }
}

TEST(Archive, EntryErrorsAreCode3AndLeaveTheArchiveUsable)
{
    const QByteArray Good = Sample();
    const qint64 Base = 40 + TocPackedSize(Good);
    const qint64 Packed0 = RvZip::Deflate("alpha alpha alpha").size();
    const QRegularExpression Shape(QStringLiteral("^ZLibError\\(3\\) Saved=[0-9a-f]{32} Found=[0-9a-f]{32}$"));

    QByteArray DataDamaged = Good;
    // Four bytes into the first entry, past the two bytes of the zlib header, so the packed data
    // itself is changed.
    DataDamaged[Base + 4] = char(DataDamaged[Base + 4] ^ 0x21);
    struct TCase {
        const char *What;
        QByteArray Bytes;
        int Index;
    } Cases[] = {
        {"deflate data changed", DataDamaged, 0},
        {"file ends inside the entry", Good.left(Good.size() - 10), 3},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.What);
        TOpenArchive O(C.Bytes);
        TZLibReadArchive Ar(&O.Source);
        QBuffer Dest;
        Dest.open(QIODevice::ReadWrite);
        QBuffer *P = &Dest;
        const QString Msg = QString::fromStdString(Message([&] { Ar.ExtractEntry(C.Index, P); }));
        EXPECT_TRUE(Shape.match(Msg).hasMatch()) << Msg.toStdString();
        // The digest from the table is the one reported as Saved.
        EXPECT_TRUE(Msg.contains(RvZip::Hex(Ar.GetEntry(C.Index).Digest)));
        // The same destination is used after the failure; ending with exactly entry 2's bytes
        // shows that no remains of the failed output stay in it.
        Ar.ExtractEntry(1, P);   // other entries still extract
        Ar.ExtractEntry(2, P);
        EXPECT_EQ(Dest.data(), QByteArray("second of that name"));
    }

    // A changed stored digest: the message names both digests, the
    // destination holds the unpacked bytes.
    const QByteArray Plain = "plain text";
    const QByteArray Wrong = RvZip::Md5("something else");
    TOpenArchive O(RawArchive(TocRecord("e", 0, RvZip::Deflate(Plain).size(), Wrong), RvZip::Deflate(Plain)));
    TZLibReadArchive Ar(&O.Source);
    QBuffer *Dest = nullptr;
    EXPECT_EQ(Message([&] { Ar.ExtractEntry(0, Dest); }),
              ("ZLibError(3) Saved=" + RvZip::Hex(Wrong) + " Found=" + RvZip::Hex(RvZip::Md5(Plain))).toStdString());
    // The buffer is created before the digest is compared, so the caller has to free it even
    // though the call raised.
    std::unique_ptr<QBuffer> Owned(Dest);
    EXPECT_EQ(Dest->data(), Plain);
    (void)Packed0;
}

TEST(Archive, EntryPositionsOutsideTheFileAreDigestFailures)
{
    const QByteArray Packed = RvZip::Deflate("x");
    // Header and table take less than 100 bytes here, so -100 points before the file's start; 2 to
    // the power of 40 points far past its end.
    for (qint64 Offset : {qint64(-100), qint64(1) << 40}) {
        SCOPED_TRACE(Offset);
        TOpenArchive O(RawArchive(TocRecord("e", Offset, Packed.size(), RvZip::Md5("x")), Packed));
        TZLibReadArchive Ar(&O.Source);
        QBuffer *Dest = nullptr;
        EXPECT_THROW(Ar.ExtractEntry(0, Dest), EArchiveError);
        delete Dest;
    }
    // A TOC size beyond the file still finds the table (the copy stops short
    // and inflate stops at the stream's end) but moves every entry out of reach.
    QByteArray HugeToc = Sample();
    HugeToc.replace(16, 8, Le64(qint64(1) << 62));
    TOpenArchive O(HugeToc);
    TZLibReadArchive Ar(&O.Source);
    EXPECT_EQ(Ar.Count(), 4);
    EXPECT_THROW(Ar.ExtractBytes(0), EArchiveError);
}

TEST(Archive, DamagedTrailerAloneGoesUnnoticed)
{
    const QByteArray Plain = "complete output";
    QByteArray Packed = RvZip::Deflate(Plain);
    Packed[Packed.size() - 1] = char(Packed[Packed.size() - 1] ^ 0xFF);   // Adler-32
    TOpenArchive O(RawArchive(TocRecord("e", 0, Packed.size(), RvZip::Md5(Plain)), Packed));
    TZLibReadArchive Ar(&O.Source);
    // The last four bytes are zlib's own check value. The output is complete and its MD5 matches,
    // and that digest is what decides.
    EXPECT_EQ(Ar.ExtractBytes(0), Plain);
}

TEST(Archive, UnpackedSizeIsCapped)
{
    // The limit is shared by the whole program, so the destructor puts 1 GiB back even if the test
    // leaves early; otherwise later tests would run under 1 MiB.
    struct TLimit {
        TLimit() { RvZip::SetMaxUnpackedSize(1 << 20); }
        ~TLimit() { RvZip::SetMaxUnpackedSize(qint64(1) << 30); }
    } Limit;
    const QByteArray Bomb(4 << 20, '\0');
    const QByteArray Packed = RvZip::Deflate(Bomb);
    {
        TOpenArchive O(RawArchive(TocRecord("bomb", 0, Packed.size(), RvZip::Md5(Bomb)), Packed));
        TZLibReadArchive Ar(&O.Source);
        QBuffer *Dest = nullptr;
        // Unpacking stops at 1 MiB of the 4 MiB, and the digest of that part does not match the
        // stored one.
        EXPECT_THROW(Ar.ExtractEntry(0, Dest), EArchiveError);
        std::unique_ptr<QBuffer> Owned(Dest);
        EXPECT_EQ(Dest->size(), 1 << 20);
    }
    // A table of contents that unpacks beyond the limit fails its digest.
    const QByteArray BigToc = TocRecord(QByteArray(2 << 20, 'n'), 0, 0, RvZip::Md5(""));
    TOpenArchive O(RawArchive(BigToc));
    EXPECT_EQ(Message([&] { TZLibReadArchive Ar(&O.Source); }), "ZLibError(1) corrupted table of contents");
}

TEST(Archive, EntryLimitOfOneArchive)
{
    TOpenArchive O(Sample());
    TZLibReadArchive Ar(&O.Source);
    // This limit belongs to one reader and has an error type of its own. Entry 0 has 17 bytes and
    // still unpacks after the refusal.
    Ar.SetEntryLimit(1000);
    EXPECT_THROW(Ar.ExtractBytes(3), EEntryTooLarge);   // 100000 bytes
    EXPECT_EQ(Ar.ExtractBytes(0), QByteArray("alpha alpha alpha"));
    // An entry of exactly the limit unpacks.
    Ar.SetEntryLimit(100000);
    EXPECT_NO_THROW(Ar.ExtractBytes(3));
}

TEST(Archive, WriterRefusesZeroBytesInNames)
{
    TZLibWriteArchive W;
    // A zero byte marks the end of a name or Extra in the table, so one inside would shift the
    // fields read after it.
    EXPECT_THROW(W.Add(QStringLiteral("a") + QChar(0), "x"), ERvError);
    EXPECT_THROW(W.Add(QStringLiteral("a"), "x", QByteArray("e\0", 2)), ERvError);
}

// Names are looked up by their stored bytes (same length, same bytes), not
// by what they decode to: a byte-order mark is part of a name, and bytes
// that are not UTF-8 match only themselves.
TEST(Archive, NamesAreComparedAsStoredBytes)
{
    const QList<QPair<QByteArray, QByteArray>> Entries{
        {"\xEF\xBB\xBF" "muscle.dat", "with a mark"}, {"muscle.dat", "plain"},
        {"caf\xE9", "e9"}, {"caf\xE8", "e8"}};
    QByteArray Toc, DataArea;
    for (const auto &[Name, Data] : Entries) {
        const QByteArray Packed = RvZip::Deflate(Data);
        // The size of the data area before the entry is appended is the entry's offset, so the
        // record must be made first.
        Toc += TocRecord(Name, DataArea.size(), Packed.size(), RvZip::Md5(Data));
        DataArea += Packed;
    }
    TOpenArchive O(RawArchive(Toc, DataArea));
    TZLibReadArchive Ar(&O.Source);
    const struct {
        QString Wanted;
        QByteArray Data;   // empty: not found
    } Cases[] = {
        {QStringLiteral("muscle.dat"), "plain"},
        {QStringLiteral("\uFEFFmuscle.dat"), "with a mark"},
        {QStringLiteral("caf\uFFFD"), {}},   // what both other names decode to
        {QStringLiteral("caf\u00E9"), {}},   // its UTF-8 form is two bytes
    };
    QBuffer Buf;
    Buf.open(QIODevice::ReadWrite);
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Wanted.toStdString());
        EXPECT_EQ(TDmMain::ExtractByName(&Ar, C.Wanted, &Buf), !C.Data.isEmpty());
        // The buffer is shared by the cases: after "with a mark" was extracted, the next name is
        // not found and the buffer must be empty again.
        EXPECT_EQ(Buf.data(), C.Data);
    }
}
