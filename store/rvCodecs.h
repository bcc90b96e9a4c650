#pragma once
// The two primitives of the catalogue tables: a variable-length unsigned
// integer (3 bits of extra-byte count, then little-endian value bits) and a
// length-prefixed short string. Strings are UTF-8 in the files.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

class QIODevice;

class TRvCodecs {
public:
    // Never fails: bytes missing at the end of the stream count as 0.
    static qint64 ReadVarInt(QIODevice *Stream);
    // Raises EReadError when the length byte is missing. Stops at the first
    // zero byte of the text.
    static QString ReadShortStr(QIODevice *Stream);
    static QByteArray ReadShortBytes(QIODevice *Stream);

    // Writer side, used by our tools and tests: shortest form.
    static void WriteVarInt(QByteArray &Out, quint64 Value);
    // Raises ERvError when the UTF-8 form is longer than 255 bytes or holds a zero byte.
    static void WriteShortStr(QByteArray &Out, const QString &Text);
};

// The same two readers over bytes already in memory (the table loaders use
// it; same results and errors as the stream readers).
class TRvByteReader {
public:
    explicit TRvByteReader(const QByteArray &Data)
        : FBegin(Data.constData()), FPos(Data.constData()), FEnd(Data.constData() + Data.size()) {}
    qint64 ReadVarInt();
    QString ReadShortStr();
    QByteArray ReadShortBytes();
    // The text bytes of a short string (up to its first zero byte), pointing
    // into the reader's data.
    QByteArrayView ReadShortView();
    qint64 Pos() const { return FPos - FBegin; }
    qint64 Remaining() const { return FEnd - FPos; }
    bool AtEnd() const { return FPos >= FEnd; }

private:
    const char *FBegin;
    const char *FPos;
    const char *FEnd;
};
