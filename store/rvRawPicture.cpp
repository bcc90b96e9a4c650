/*
 * Turns a picture into one byte array and back, keeping pixels as premultiplied 32-bit words on
 * both sides so that decoding needs no colour conversion.
 */
#include "rvRawPicture.h"

#include <QtEndian>
#include <cstring>

namespace {
constexpr char Magic[4] = {'R', 'V', 'P', 'X'};
constexpr qsizetype HeaderSize = 8;
} // namespace

QByteArray RvEncodeRawPicture(const QImage &Picture)
{
    const QImage Img = Picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The header holds each side in 16 bits, so a side above 65535 gives an empty array, as does a
    // null picture.
    if (Img.isNull() || Img.width() > 0xFFFF || Img.height() > 0xFFFF)
        return {};
    const qsizetype Row = qsizetype(Img.width()) * 4;
    QByteArray Out(HeaderSize + Row * Img.height(), Qt::Uninitialized);
    char *P = Out.data();
    std::memcpy(P, Magic, 4);
    qToLittleEndian<quint16>(quint16(Img.width()), P + 4);
    qToLittleEndian<quint16>(quint16(Img.height()), P + 6);
    P += HeaderSize;
    for (int Y = 0; Y < Img.height(); ++Y) {
        const auto *Line = reinterpret_cast<const quint32 *>(Img.constScanLine(Y));
        for (int X = 0; X < Img.width(); ++X, P += 4)
            qToLittleEndian<quint32>(Line[X], P);
    }
    return Out;
}

QImage RvDecodeRawPicture(const QByteArray &Data)
{
    // The length test comes first, so the signature and both sizes are read inside the data.
    if (Data.size() < HeaderSize || std::memcmp(Data.constData(), Magic, 4) != 0)
        return {};
    const int W = qFromLittleEndian<quint16>(Data.constData() + 4);
    const int H = qFromLittleEndian<quint16>(Data.constData() + 6);
    // The length must match exactly: 2 by 3 pixels need 8 + 24 = 32 bytes. Widening W first keeps
    // the product from overflowing int.
    if (W == 0 || H == 0 || Data.size() != HeaderSize + qsizetype(W) * H * 4)
        return {};
    QImage Img(W, H, QImage::Format_ARGB32_Premultiplied);
    if (Img.isNull())
        return {};
    const char *P = Data.constData() + HeaderSize;
    for (int Y = 0; Y < H; ++Y) {
        auto *Line = reinterpret_cast<quint32 *>(Img.scanLine(Y));
        for (int X = 0; X < W; ++X, P += 4)
            Line[X] = qFromLittleEndian<quint32>(P);
    }
    return Img;
}
