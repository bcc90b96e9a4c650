// Inputs the fuzz targets found that once broke the store, kept small. Most
// of these fail only under the sanitizers (scripts/sanitize.sh), where
// undefined behaviour and oversized allocations are errors.
#include "rvArchive.h"
#include "rvErrors.h"
#include "rvRobustSupport.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>
#include <limits>

namespace {

QByteArray LE64(qint64 V)
{
    char B[8];
    qToLittleEndian<qint64>(V, B);
    return QByteArray(B, 8);
}

// An archive in the reader's layout with a table of contents given record by
// record (name, offset, packed size, digest) and the header's packed size
// of the table overridden when asked.
QByteArray RawArchive(const QByteArray &Toc, qint64 TocPackedField = -1)
{
    const QByteArray Packed = RvZip::Deflate(Toc);
    return QByteArray("ZAR\0", 4) + QByteArray(12, '\0')
           + LE64(TocPackedField < 0 ? Packed.size() : TocPackedField) + RvZip::Md5(Toc) + Packed;
}

QByteArray TocRecord(const QByteArray &Name, qint64 Offset, qint64 Size, const QByteArray &Digest)
{
    return Name + '\0' + '\0' + LE64(Offset) + LE64(Size) + Digest;
}

} // namespace

// Entry offsets and the table's packed size are added up from file fields;
// sums past 64 bits once overflowed. Such an entry now points nowhere and
// fails its digest check like an entry beyond the end of the file.
TEST(FuzzRegression, ArchivePositionsBeyond64BitsFailTheDigestCheck)
{
    const qint64 Max = std::numeric_limits<qint64>::max();
    const QByteArray Digest = RvZip::Md5("data");
    struct Case {
        const char *Name;
        QByteArray Bytes;
        int Count;
    };
    const QList<Case> Cases{
        {"entry offset near the top", RawArchive(TocRecord("a", Max - 3, 10, Digest)), 1},
        {"table size near the top", RawArchive(QByteArray(), Max), 0},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Name);
        QByteArray Bytes = C.Bytes;
        QBuffer Source(&Bytes);
        Source.open(QIODevice::ReadOnly);
        TZLibReadArchive Archive(&Source);
        ASSERT_EQ(Archive.Count(), C.Count);
        for (int I = 0; I < Archive.Count(); ++I) {
            QBuffer *Dest = nullptr;
            try {
                Archive.ExtractEntry(I, Dest);
                ADD_FAILURE() << "an entry out of reach was extracted";
            } catch (const EArchiveError &E) {
                EXPECT_EQ(E.Code(), 3);
            }
            delete Dest;
        }
    }
}
