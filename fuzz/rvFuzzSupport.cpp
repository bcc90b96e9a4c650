#include "rvFuzzSupport.h"

#include "rvArchive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace RvFuzz {

void WriteFileOrDie(const QString &Path, const QByteArray &Data)
{
    QFile F(Path);
    if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate) || F.write(Data) != Data.size()) {
        std::fprintf(stderr, "fuzz harness: cannot write %s\n", qPrintable(Path));
        std::abort();
    }
}

const QString &FixtureFolder()
{
    static std::unique_ptr<QTemporaryDir> Dir;
    static QString Path;
    if (!Dir) {
        Dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/rvfuzz-XXXXXX"));
        if (!Dir->isValid()) {
            std::fprintf(stderr, "fuzz harness: no temporary folder\n");
            std::abort();
        }
        Path = Dir->path() + QLatin1Char('/');
        TZLibWriteArchive Txt;
        Txt.Add(QStringLiteral("glossary.html"), "<html><body>Glossary</body></html>");
        WriteFileOrDie(Path + QStringLiteral("txt.dat"), Txt.Build());
        TZLibWriteArchive Pic;
        WriteFileOrDie(Path + QStringLiteral("pic.dat"), Pic.Build());
        // Qt's global statics go at exit; free the folder before them.
        std::atexit([] { Dir.reset(); });
    }
    return Path;
}

} // namespace RvFuzz
