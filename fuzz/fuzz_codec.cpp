// The record codec over arbitrary bytes. The first byte chooses, bit by bit
// and cycling, whether the next item is read as a VarInt or a ShortStr; the
// rest is the stream. Checks what every read must hold, that the stream
// readers and the in-memory reader the loaders use agree item by item, and
// that our writer and reader agree on every value read.
#include "rvCodecs.h"
#include "rvErrors.h"

#include <QBuffer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

static void Check(bool Ok, const char *What)
{
    if (!Ok) {
        std::fprintf(stderr, "fuzz_codec: %s\n", What);
        std::abort();
    }
}

static qint64 Consumed(const QBuffer &B, qint64 Before)
{
    return B.pos() - Before;
}

// Round trips use the in-memory reader: it is checked against the stream
// reader on every item anyway, and is much cheaper than a device per value.
static qint64 DecodeOne(const QByteArray &Bytes)
{
    TRvByteReader R(Bytes);
    const qint64 V = R.ReadVarInt();
    Check(R.AtEnd(), "written VarInt not consumed whole");
    return V;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size == 0)
        return 0;
    const unsigned Pattern = Data[0];
    QByteArray Bytes(reinterpret_cast<const char *>(Data + 1), qsizetype(Size - 1));
    QBuffer Stream(&Bytes);
    Stream.open(QIODevice::ReadOnly);
    TRvByteReader Mem(Bytes);

    // Every item takes at least one byte, except VarInts past the end;
    // stop after a few of those.
    int PastEnd = 0;
    for (unsigned Step = 0; PastEnd < 3; ++Step) {
        const qint64 Before = Stream.pos();
        const qint64 Left = Bytes.size() - Before;
        if (Left == 0)
            ++PastEnd;
        if (Pattern & (1u << (Step % 8))) {
            const qint64 V = TRvCodecs::ReadVarInt(&Stream);
            const qint64 Used = Stream.pos() - Before;
            Check(Mem.ReadVarInt() == V && Mem.Pos() == Stream.pos(), "the two VarInt readers differ");
            const int Extra = Left > 0 ? (uchar(Bytes[Before]) & 7) : 0;
            Check(V >= 0 && V < (qint64(1) << 61), "VarInt out of range");
            Check(Used == qMin<qint64>(Left, 1 + Extra), "VarInt consumed the wrong count");
            if (Left == 0)
                Check(V == 0, "VarInt past the end is not 0");
            QByteArray Out;
            TRvCodecs::WriteVarInt(Out, quint64(V));
            Check(Out.size() <= 1 + Extra || Used < 1 + Extra, "writer longer than the read form");
            Check(DecodeOne(Out) == V, "VarInt round trip");
        } else {
            const int Len = Left > 0 ? uchar(Bytes[Before]) : 0;
            QString S, MemS;
            bool MemFailed = false;
            try {
                MemS = Mem.ReadShortStr();
            } catch (const EReadError &) {
                MemFailed = true;
            }
            try {
                S = TRvCodecs::ReadShortStr(&Stream);
            } catch (const EReadError &) {
                // Only a missing length byte or text cut short may fail.
                Check(Left < 1 + Len, "ShortStr failed with its bytes present");
                Check(MemFailed, "only the stream ShortStr reader failed");
                break;   // where a failed read leaves the stream is not defined
            }
            Check(!MemFailed, "only the in-memory ShortStr reader failed");
            Check(MemS == S, "the two ShortStr readers differ");
            Check(Consumed(Stream, Before) == 1 + Len && Mem.Pos() == Stream.pos(),
                  "ShortStr consumed the wrong count");
            Check(!S.contains(QChar(0)), "ShortStr holds a zero");
            QByteArray Out;
            try {
                TRvCodecs::WriteShortStr(Out, S);
            } catch (const ERvError &) {
                continue;   // too long once re-encoded (replacement characters)
            }
            TRvByteReader Back(Out);
            Check(Back.ReadShortStr() == S && Back.AtEnd(), "ShortStr round trip");
        }
    }
    return 0;
}
