#pragma once
// Errors of the catalogue store. Every failure carries the text the user
// sees; callers show it as it is.
#include <QString>
#include <stdexcept>

class ERvError : public std::runtime_error {
public:
    explicit ERvError(const QString &Msg)
        : std::runtime_error(Msg.toStdString()), FMessage(Msg) {}
    const QString &Message() const noexcept { return FMessage; }

private:
    QString FMessage;
};

// A read past the end of a stream where the format needs the bytes.
class EReadError : public ERvError {
public:
    EReadError() : ERvError(QStringLiteral("Stream read error")) {}
};

// A list position out of range.
class EListError : public ERvError {
public:
    explicit EListError(qsizetype Index)
        : ERvError(QStringLiteral("List index (%1) out of bounds").arg(Index)) {}
};

// "ZLibError(<code>) <text>" raised by the archive reader.
class EArchiveError : public ERvError {
public:
    EArchiveError(int Code, const QString &Text)
        : ERvError(QStringLiteral("ZLibError(%1) %2").arg(Code).arg(Text)), FCode(Code) {}
    int Code() const noexcept { return FCode; }

private:
    int FCode;
};

// An entry that unpacks to more than the reader allows (code 3 like any
// entry whose bytes do not match their digest): callers that keep a limit
// of their own treat it as missing.
class EEntryTooLarge : public EArchiveError {
public:
    using EArchiveError::EArchiveError;
};
