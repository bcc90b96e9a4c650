/*
 * Converts entry names between stored bytes and text that can be printed or typed, with \xHH
 * standing for bytes that cannot be shown. RvEscapeName writes the printable form and
 * RvUnescapeName reverses it. RvArgumentText only turns an argument into valid UTF-8 and leaves
 * its backslashes alone, so its result still has to pass through RvUnescapeName to become bytes.
 * The two that write \xHH walk the input by whole UTF-8 sequences, as measured by Utf8Length.
 */
#include "rvNames.h"

#include <QByteArrayView>

namespace {

// Length of the UTF-8 sequence that starts at Pos, or 0 when the bytes there
// are not one (a stray or overlong byte, a surrogate, a sequence cut short).
qsizetype Utf8Length(const QByteArray &S, qsizetype Pos)
{
    const uchar Lead = uchar(S[Pos]);
    // C0 and C1 could only start overlong forms, and F5 upwards would pass U+10FFFF, so they give
    // 0 just as continuation bytes do. isValidUtf8 below rejects the remaining bad sequences.
    const qsizetype Len = Lead < 0x80 ? 1 : Lead >= 0xC2 && Lead < 0xE0 ? 2 : Lead >= 0xE0 && Lead < 0xF0 ? 3
                        : Lead >= 0xF0 && Lead < 0xF5 ? 4 : 0;
    if (Len == 0 || Pos + Len > S.size())
        return 0;
    return QByteArrayView(S.constData() + Pos, Len).isValidUtf8() ? Len : 0;
}

void AppendHex(QByteArray &Out, uchar Byte)
{
    Out += "\\x";
    // Padded because RvUnescapeName reads exactly two digits: byte 0x0A becomes \x0a.
    Out += QByteArray::number(Byte, 16).rightJustified(2, '0');
}

int HexValue(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}

} // namespace

QByteArray RvEscapeName(const QByteArray &Raw)
{
    QByteArray Out;
    for (qsizetype I = 0; I < Raw.size();) {
        const uchar B = uchar(Raw[I]);
        const qsizetype Len = Utf8Length(Raw, I);
        if (B == '\\') {
            Out += "\\\\";
        } else if (Len == 0 || B < 0x20 || B == 0x7F) {
            AppendHex(Out, B);
        } else {
            Out += Raw.mid(I, Len);
            I += Len;
            continue;
        }
        ++I;
    }
    return Out;
}

QByteArray RvUnescapeName(const QByteArray &Text)
{
    QByteArray Out;
    for (qsizetype I = 0; I < Text.size(); ++I) {
        if (Text[I] == '\\' && I + 1 < Text.size() && Text[I + 1] == '\\') {
            Out += '\\';
            ++I;
        } else if (Text[I] == '\\' && I + 3 < Text.size() && Text[I + 1] == 'x' && HexValue(Text[I + 2]) >= 0
                   && HexValue(Text[I + 3]) >= 0) {
            Out += char(HexValue(Text[I + 2]) * 16 + HexValue(Text[I + 3]));
            // Together with the loop's own step this passes the four characters of \xHH.
            I += 3;
        } else {
            Out += Text[I];
        }
    }
    return Out;
}

QString RvArgumentText(const QByteArray &Arg)
{
    QByteArray Out;
    for (qsizetype I = 0; I < Arg.size();) {
        const qsizetype Len = Utf8Length(Arg, I);
        if (Len == 0) {
            AppendHex(Out, uchar(Arg[I]));
            ++I;
        } else {
            Out += Arg.mid(I, Len);
            I += Len;
        }
    }
    return QString::fromUtf8(Out);
}
