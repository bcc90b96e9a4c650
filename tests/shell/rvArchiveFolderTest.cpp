// Where the program looks for its archives: beside the executable first (a
// build folder), then <prefix>/share/repvane-lite next to <prefix>/bin (an
// installed program).
#include "rvFrmMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
void Touch(const QString &Path)
{
    QDir().mkpath(QFileInfo(Path).path());
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
}
} // namespace

TEST(ArchiveFolder, BesideTheExecutableFirstThenTheInstalledShareFolder)
{
    struct TCase {
        const char *Name;
        QStringList Files;       // made under the scratch prefix
        const char *Expected;    // folder relative to the prefix
    } Cases[] = {
        {"build folder", {"bin/dic.dat"}, "bin/"},
        {"installed", {"share/repvane-lite/dic.dat"}, "share/repvane-lite/"},
        {"both: beside wins", {"bin/dic.dat", "share/repvane-lite/dic.dat"}, "bin/"},
        {"neither: the executable's folder", {}, "bin/"},
        {"a folder named dic.dat is no archive", {"bin/dic.dat/x", "share/repvane-lite/dic.dat"},
         "share/repvane-lite/"},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        QTemporaryDir Prefix;
        ASSERT_TRUE(Prefix.isValid());
        QDir(Prefix.path()).mkpath(QStringLiteral("bin"));
        for (const QString &F : C.Files)
            Touch(Prefix.filePath(F));
        EXPECT_EQ(RvArchiveFolder(Prefix.filePath(QStringLiteral("bin"))),
                  Prefix.filePath(QString::fromLatin1(C.Expected)));
    }
}
