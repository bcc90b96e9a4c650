#pragma once
// A catalogue source folder for the build tests: named files held in memory,
// changed by a test, then written to a temporary folder together with the
// shipped art sources (the figure and the movement patterns).
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class TSourceFiles {
public:
    void Set(const QString &File, const QByteArray &Text) { FFiles[File] = Text; }

    // Replaces the first From in the file by To; From empty: the whole file
    // becomes To (a new file when it did not exist); To null: removes the file.
    bool Change(const QString &File, const QByteArray &From, const char *To)
    {
        if (!To)
            return FFiles.remove(File) == 1;
        if (From.isEmpty()) {
            FFiles[File] = To;
            return true;
        }
        QByteArray &Text = FFiles[File];
        const qsizetype At = Text.indexOf(From);
        if (At < 0)
            return false;
        Text.replace(At, From.size(), To);
        return true;
    }

    // Writes every file and the art folder; returns the folder.
    QString Write()
    {
        const QString Root = FDir.path();
        for (auto It = FFiles.cbegin(); It != FFiles.cend(); ++It) {
            const QString Path = Root + QLatin1Char('/') + It.key();
            QDir().mkpath(QFileInfo(Path).path());
            QFile F(Path);
            EXPECT_TRUE(F.open(QIODevice::WriteOnly));
            F.write(It.value());
        }
        const QDir Art(QStringLiteral(RV_TEST_ART_DIR));
        QDirIterator ArtFiles(Art.path(), QDir::Files, QDirIterator::Subdirectories);
        while (ArtFiles.hasNext()) {
            const QString From = ArtFiles.next();
            // The picture checks' exceptions name the shipped exercises; a
            // fixture catalogue brings its own, or has none.
            if (Art.relativeFilePath(From) == QLatin1String("checks.json"))
                continue;
            const QString To = Root + QStringLiteral("/art/") + Art.relativeFilePath(From);
            QDir().mkpath(QFileInfo(To).path());
            QFile::copy(From, To);
        }
        return Root;
    }

private:
    QMap<QString, QByteArray> FFiles;
    QTemporaryDir FDir;
};
