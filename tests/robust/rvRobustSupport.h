#pragma once
// Helpers of the robustness tests: data module set-up over small archives in
// a temporary folder, and user data files built byte by byte.
#include "rvDmMain.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace RvRobust {

// The unpacked user data layout, written independently of SaveUserData.
QByteArray UserDataPlain(const QList<int> &Ex, const QList<int> &Wk, int Version = 1);
QByteArray UserDataFile(const QList<int> &Ex, const QList<int> &Wk);

QByteArray ReadAll(const QString &Path);
void WriteAll(const QString &Path, const QByteArray &Data);

// A temporary folder with small valid txt.dat and pic.dat, and data modules
// opened over them with a chosen user data path.
class TSandbox {
public:
    TSandbox();
    QString Path(const QString &Name) const { return FDir.path() + QLatin1Char('/') + Name; }
    std::unique_ptr<TDmMain> Open(const QString &UserDataPath) const;
    bool IsValid() const { return FDir.isValid(); }

private:
    QTemporaryDir FDir;
};

// Whether this build runs under AddressSanitizer, whose shadow memory and
// quarantine take several times what the program itself does: peak-memory
// limits hold for the plain build only.
constexpr bool UnderSanitizers()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

// Identifiers 0..65535 in a scrambled order, Count of them.
QList<int> ScrambledIds(int Count, int Seed);

// Says once, in the test's output, that its memory limit is not checked in
// this build and why; true when that is the case.
bool SkipsMemoryLimits();

} // namespace RvRobust
