#pragma once
// Entry names on the command line. A stored name is bytes; `list` prints it
// with every byte that is not part of UTF-8 text, every control character
// and the backslash written as \xHH (the backslash as \\), and `extract`
// takes that form back, or the raw bytes themselves.
#include <QByteArray>
#include <QString>

// The printable form of a stored name.
QByteArray RvEscapeName(const QByteArray &Raw);
// The stored bytes of a name given in the printable form: \xHH is that
// byte, \\ a backslash; any other backslash stands for itself.
QByteArray RvUnescapeName(const QByteArray &Text);
// A command-line argument as text: valid UTF-8 as it is, every other byte
// as \xHH, so that a raw name survives the way into a QString.
QString RvArgumentText(const QByteArray &Arg);
