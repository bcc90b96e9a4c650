/*
 * Builds test inputs: user data bytes, plain or deflated, and a temporary folder of small archives
 * that data modules are opened over. The byte layout is spelled out by hand, so a test can compare
 * it with what the program saved.
 */
#include "rvRobustSupport.h"

#include "rvArchive.h"

#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>

namespace RvRobust {

// With {12} and {3, 5} the result is 16 bytes: 1 0, 1 0, 12 0 0, 0, 2 0, 3 0 0, 5 0 0.
QByteArray UserDataPlain(const QList<int> &Ex, const QList<int> &Wk, int Version)
{
    QByteArray P;
    // Low byte first; bits above the sixteenth are dropped.
    auto U16 = [&](int X) {
        P += char(X & 0xff);
        P += char((X >> 8) & 0xff);
    };
    P += char(Version);
    P += char(0);
    U16(int(Ex.size()));
    for (int X : Ex) {
        U16(X);
        P += char(0);
    }
    P += char(0);
    U16(int(Wk.size()));
    for (int X : Wk) {
        U16(X);
        P += char(0);
    }
    return P;
}

QByteArray UserDataFile(const QList<int> &Ex, const QList<int> &Wk)
{
    return RvZip::Deflate(UserDataPlain(Ex, Wk));
}

// A file that cannot be opened gives the same empty result as an empty one.
QByteArray ReadAll(const QString &Path)
{
    QFile F(Path);
    if (!F.open(QIODevice::ReadOnly))
        return {};
    return F.readAll();
}

void WriteAll(const QString &Path, const QByteArray &Data)
{
    QFile F(Path);
    // A failed ASSERT leaves only this function, so the caller runs on.
    ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate)) << Path.toStdString();
    ASSERT_EQ(F.write(Data), Data.size());
}

TSandbox::TSandbox()
{
    TZLibWriteArchive Txt;
    Txt.Add(QStringLiteral("glossary.html"), "<html><body>Glossary</body></html>");
    Txt.SaveToFile(Path(QStringLiteral("txt.dat")));
    TZLibWriteArchive().SaveToFile(Path(QStringLiteral("pic.dat")));
    TZLibWriteArchive().SaveToFile(Path(QStringLiteral("dic.dat")));
}

std::unique_ptr<TDmMain> TSandbox::Open(const QString &UserDataPath) const
{
    auto Dm = std::make_unique<TDmMain>();
    Dm->OpenDataFiles(Path(QStringLiteral("dic.dat")), Path(QStringLiteral("txt.dat")),
                      Path(QStringLiteral("pic.dat")), UserDataPath);
    return Dm;
}

QList<int> ScrambledIds(int Count, int Seed)
{
    QList<int> Ids;
    quint32 X = quint32(Seed) * 2654435761u + 1;
    for (int I = 0; I < Count; ++I) {
        X = X * 1664525u + 1013904223u;
        // Unsigned wrap-around makes the sequence repeatable per seed; the shift keeps values
        // within 0..65535.
        Ids << int(X >> 16);
    }
    return Ids;
}

bool SkipsMemoryLimits()
{
    if (!UnderSanitizers())
        return false;
    // The static's initializer runs once, so later calls return true without printing.
    static const bool Said = [] {
        std::printf("note: the peak-memory limits are not checked under the sanitizers, whose shadow memory "
                    "and quarantine take several times what the program does; the plain build checks them\n");
        return true;
    }();
    return Said;
}

} // namespace RvRobust
