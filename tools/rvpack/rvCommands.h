#pragma once
// rvpack's commands. Each writes its output to Out and its complaints to
// Err and returns the process exit code: 0 done, 1 archive or file error
// (the error's message on Err), 2 wrong usage (a usage line on Err).
#include <QStringList>

class QIODevice;

// Args without the program name: the command and its arguments.
int RvPackRun(const QStringList &Args, QIODevice &Out, QIODevice &Err);

// The commands themselves; they raise ERvError on archive or file errors.
void RvPackCreate(const QString &Archive, const QStringList &Files);
void RvPackList(const QString &Archive, QIODevice &Out);
void RvPackExtract(const QString &Archive, const QString &Name, QIODevice &Out);
void RvPackVerify(const QString &Archive, QIODevice &Out);
void RvPackDump(const QString &DicPath, QIODevice &Out);
void RvPackFavs(const QString &DbPath, QIODevice &Out);

// Whether the command needs a GUI application object (it paints pictures).
bool RvPackNeedsGui(const QStringList &Args);

extern const char RvPackUsage[];
