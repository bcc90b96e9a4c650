/*
 * Turns bytes into numbers and short texts and back, with one set of readers pulling from a
 * QIODevice and another moving a pointer over bytes in memory. Values carry no type or name, so
 * fields must be read in the order they were written. Both writers check their input before they
 * append, so a refused value leaves Out as it was.
 */
#include "rvCodecs.h"
#include "rvErrors.h"

#include <QIODevice>
#include <cstring>

namespace {

// 5 value bits in the first byte and 8 in each of at most 7 more make 61 bits.
constexpr quint64 MaxVarInt = (quint64(1) << 61) - 1;

// Text up to the first zero byte.
QByteArray CutAtZero(const char *Data, qsizetype Len)
{
    const void *Zero = std::memchr(Data, 0, size_t(Len));
    if (Zero)
        Len = static_cast<const char *>(Zero) - Data;
    return QByteArray(Data, Len);
}

} // namespace

qint64 TRvCodecs::ReadVarInt(QIODevice *Stream)
{
    char Byte = 0;
    if (!Stream->getChar(&Byte))
        Byte = 0;
    const int N = quint8(Byte) & 7;
    quint64 Value = quint8(Byte) >> 3;
    // The last possible byte is shifted by 53, so bit 60 is the highest one set and the signed
    // result is never negative.
    for (int K = 0; K < N; ++K) {
        Byte = 0;
        if (!Stream->getChar(&Byte))
            Byte = 0;
        Value |= quint64(quint8(Byte)) << (5 + 8 * K);
    }
    return qint64(Value);
}

QByteArray TRvCodecs::ReadShortBytes(QIODevice *Stream)
{
    char Len = 0;
    if (!Stream->getChar(&Len))
        throw EReadError();
    const int L = quint8(Len);
    if (L == 0)
        return {};
    char Buf[256];
    if (Stream->read(Buf, L) != L)
        throw EReadError();
    // All L bytes are consumed even when a zero byte cuts the text, so the next field is read from
    // the right place.
    return CutAtZero(Buf, L);
}

QString TRvCodecs::ReadShortStr(QIODevice *Stream)
{
    return QString::fromUtf8(ReadShortBytes(Stream));
}

void TRvCodecs::WriteVarInt(QByteArray &Out, quint64 Value)
{
    if (Value > MaxVarInt)
        throw ERvError(QStringLiteral("Number %1 is too large for a table (at most 2^61 - 1)").arg(Value));
    int N = 0;
    // For 300 the low 5 bits are 12 and the rest is 9, so N is 1 and the bytes are 12 * 8 + 1 =
    // 97, then 9.
    while (N < 7 && (Value >> (5 + 8 * N)) != 0)
        ++N;
    Out.append(char(((Value & 31) << 3) | quint64(N)));
    for (int K = 0; K < N; ++K)
        Out.append(char((Value >> (5 + 8 * K)) & 0xFF));
}

void TRvCodecs::WriteShortStr(QByteArray &Out, const QString &Text)
{
    const QByteArray Bytes = Text.toUtf8();
    if (Bytes.size() > 255)
        throw ERvError(QStringLiteral("Text is longer than 255 bytes: \"%1\"").arg(Text.left(40)));
    // The readers would cut the text here and lose the rest.
    if (Bytes.contains('\0'))
        throw ERvError(QStringLiteral("Text holds a zero character: \"%1\"").arg(Text.left(40)));
    Out.append(char(Bytes.size()));
    Out.append(Bytes);
}

qint64 TRvByteReader::ReadVarInt()
{
    const quint8 First = FPos < FEnd ? quint8(*FPos++) : 0;
    const int N = First & 7;
    quint64 Value = First >> 3;
    for (int K = 0; K < N; ++K) {
        const quint8 Byte = FPos < FEnd ? quint8(*FPos++) : 0;
        Value |= quint64(Byte) << (5 + 8 * K);
    }
    return qint64(Value);
}

QByteArray TRvByteReader::ReadShortBytes()
{
    if (FPos >= FEnd)
        throw EReadError();
    const int L = quint8(*FPos++);
    if (L == 0)
        return {};
    if (FEnd - FPos < L)
        throw EReadError();
    const char *Start = FPos;
    FPos += L;
    return CutAtZero(Start, L);
}

// The view copies nothing, so it is good only while the reader's bytes live unchanged. The
// position moves past a text only once all of it is known to be there.
QByteArrayView TRvByteReader::ReadShortView()
{
    if (FPos >= FEnd)
        throw EReadError();
    const int L = quint8(*FPos);
    if (L == 0) {
        ++FPos;
        return {};
    }
    if (FEnd - FPos - 1 < L)
        throw EReadError();
    const char *Start = FPos + 1;
    FPos += 1 + L;
    const void *Zero = std::memchr(Start, 0, size_t(L));
    return QByteArrayView(Start, Zero ? static_cast<const char *>(Zero) - Start : L);
}

QString TRvByteReader::ReadShortStr()
{
    const QByteArrayView Text = ReadShortView();
    return Text.isEmpty() ? QString() : QString::fromUtf8(Text);
}
