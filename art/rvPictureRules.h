#pragma once
// The exceptions to the build's picture checks, kept in one place in the
// sources (art/checks.json): the exercises that may share a movement picture
// because they differ in grip alone, and the pictures known to fail a check
// until their poses are fixed.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

struct TRvPictureRules {
    QList<QSet<int>> SamePicture;          // each group may share picture 1
    QHash<int, QSet<QString>> KnownFaults; // exercise -> checks it still fails
    // True when exercises A and B are in one group of SamePicture.
    bool MayShare(int A, int B) const;
};

// The checks a picture can fail, as named in art/checks.json and in the faults.
QStringList RvPictureChecks();

// Reads art/checks.json from SourceDir; ERvError naming the file and the item
// on failure. A missing file means no exceptions.
TRvPictureRules RvLoadPictureRules(const QString &SourceDir);
