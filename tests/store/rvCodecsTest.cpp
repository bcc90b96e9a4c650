/*
 * Tests the number and short-string codecs through both readers, the static functions on a
 * QIODevice and TRvByteReader over a byte array, which must agree in value and in bytes consumed.
 * The two formats treat the end of the data differently: a number reads its missing bytes as zero,
 * a string raises.
 */
#include "rvCodecs.h"
#include "rvErrors.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char *H) { return QByteArray::fromHex(H); }

struct TVarIntCase {
    quint64 Value;
    const char *Bytes;
};

// The low three bits of the first byte count the bytes that follow; its upper five hold the lowest
// bits of the value. For 300 = 9 * 32 + 12 that gives 12 * 8 + 1 = 0x61 and then 09.
const TVarIntCase VarIntCases[] = {
    {0, "00"},          {1, "08"},          {5, "28"},          {31, "F8"},
    {32, "0101"},       {300, "6109"},      {1000, "411F"},     {8191, "F9FF"},
    {8192, "020001"},   {65535, "FAFF07"},  {2097152, "03000001"},
    {(quint64(1) << 61) - 1, "FFFFFFFFFFFFFFFF"},
};

} // namespace

TEST(Codecs, VarIntWorkedExamplesBothWays)
{
    for (const TVarIntCase &C : VarIntCases) {
        SCOPED_TRACE(C.Value);
        QByteArray Out;
        TRvCodecs::WriteVarInt(Out, C.Value);
        EXPECT_EQ(Out, Hex(C.Bytes));

        // The extra X shows that a reader stops after the item and does not eat into the next one.
        QByteArray In = Hex(C.Bytes) + "X";
        QBuffer B(&In);
        B.open(QIODevice::ReadOnly);
        EXPECT_EQ(quint64(TRvCodecs::ReadVarInt(&B)), C.Value);
        EXPECT_EQ(B.pos(), In.size() - 1);   // exactly the item's bytes

        TRvByteReader R(In);
        EXPECT_EQ(quint64(R.ReadVarInt()), C.Value);
        EXPECT_EQ(R.Remaining(), 1);
    }
}

TEST(Codecs, VarIntLongFormAndEndOfStream)
{
    QByteArray Long = Hex("2900");   // 5 in two bytes
    QBuffer B(&Long);
    B.open(QIODevice::ReadOnly);
    EXPECT_EQ(TRvCodecs::ReadVarInt(&B), 5);

    QByteArray Short = Hex("01");    // one extra byte promised, none there
    QBuffer S(&Short);
    S.open(QIODevice::ReadOnly);
    EXPECT_EQ(TRvCodecs::ReadVarInt(&S), 0);
    EXPECT_TRUE(S.atEnd());
    EXPECT_EQ(TRvCodecs::ReadVarInt(&S), 0);

    TRvByteReader R(Short);
    EXPECT_EQ(R.ReadVarInt(), 0);
    EXPECT_EQ(R.ReadVarInt(), 0);

    QByteArray Out;
    // Five bits plus seven whole bytes make 61 bits, so 2^61 is the first value that does not fit.
    EXPECT_THROW(TRvCodecs::WriteVarInt(Out, quint64(1) << 61), ERvError);
}

TEST(Codecs, ShortStr)
{
    // The length counts bytes, not characters, and all of them are consumed even when a zero byte
    // ends the text early: 03 41 00 42 yields A and moves on by 4.
    struct TCase {
        const char *Bytes;
        const char *Text;
        int Consumed;
    } Cases[] = {
        {"00", "", 1},
        {"03410042", "A", 4},            // ends at the first zero byte
        {"0548656C6C6F21", "Hello", 6},
        {"02C3A9", "\xC3\xA9", 3},       // UTF-8 text
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Bytes);
        QByteArray In = Hex(C.Bytes);
        QBuffer B(&In);
        B.open(QIODevice::ReadOnly);
        EXPECT_EQ(TRvCodecs::ReadShortStr(&B), QString::fromUtf8(C.Text));
        EXPECT_EQ(B.pos(), C.Consumed);
        TRvByteReader R(In);
        EXPECT_EQ(R.ReadShortStr(), QString::fromUtf8(C.Text));
        EXPECT_EQ(R.Pos(), C.Consumed);
    }
}

TEST(Codecs, ShortStrPastTheEndRaisesReadError)
{
    for (const char *Bytes : {"", "0341"}) {   // no length byte; text cut short
        SCOPED_TRACE(Bytes);
        QByteArray In = Hex(Bytes);
        QBuffer B(&In);
        B.open(QIODevice::ReadOnly);
        EXPECT_THROW(TRvCodecs::ReadShortStr(&B), EReadError);
        TRvByteReader R(In);
        EXPECT_THROW(R.ReadShortStr(), EReadError);
    }
}

TEST(Codecs, WriteShortStrRefusesWhatCannotBeRead)
{
    QByteArray Out;
    TRvCodecs::WriteShortStr(Out, QString(255, QLatin1Char('a')));
    EXPECT_EQ(Out.size(), 256);
    EXPECT_THROW(TRvCodecs::WriteShortStr(Out, QString(256, QLatin1Char('a'))), ERvError);
    // Read back, this would end at the zero byte and lose the b.
    EXPECT_THROW(TRvCodecs::WriteShortStr(Out, QStringLiteral("a") + QChar(0) + QStringLiteral("b")), ERvError);
}
