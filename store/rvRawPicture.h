#pragma once
// Raw pictures: the pixels of a picture as they lie in memory, behind a small
// header. The window's pictures shown at start-up come in this form too, so
// they are read without Qt's image plugins, whose discovery and the PNG
// decoder's first use would slow the start.
//
// Layout (little-endian): "RVPX", width (uint16), height (uint16), then
// width * height pixels of 4 bytes, premultiplied ARGB as a 32-bit word.
#include <QByteArray>
#include <QImage>

QByteArray RvEncodeRawPicture(const QImage &Picture);

// A null image when Data is not a whole raw picture.
QImage RvDecodeRawPicture(const QByteArray &Data);
