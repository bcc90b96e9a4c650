#pragma once
// Shared by the fuzz targets and the seed generator.
#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

namespace RvFuzz {

// The four tables of dic.dat, in loading order.
inline const std::array<const char *, 4> &TableNames()
{
    static const std::array<const char *, 4> Names{"muscle.dat", "exercise.dat", "exms.dat",
                                                   "workouts.dat"};
    return Names;
}

// Input of the catalogue target. An input that starts with the archive
// signature is taken as a whole dic.dat. Any other input holds the unpacked
// tables, separated by TableSeparator, in TableNames() order; the target packs
// them with our writer so the fuzzer reaches the table parsers (it cannot
// forge the MD5 digests itself). A section that is exactly "-" leaves its
// table out of the archive, and so do missing trailing sections.
inline const QByteArray &TableSeparator()
{
    static const QByteArray Sep("#RV#");
    return Sep;
}
inline const QByteArray &AbsentTable()
{
    static const QByteArray Absent("-");
    return Absent;
}
inline bool IsRawArchive(const QByteArray &Input)
{
    return Input.startsWith(QByteArray("ZAR\0", 4));
}

// A dic.dat holding the tables given (TableNames() order; AbsentTable() leaves
// one out), in the reader's layout. The entries are zlib streams of stored
// blocks: valid for any reader and far cheaper to make than real compression,
// which would dominate every run of the catalogue target.
QByteArray PackTablesStored(const QList<QByteArray> &Tables);

// Splits an input of the catalogue target into its tables (see above).
QList<QByteArray> SplitTables(const QByteArray &Input);

// Writes Data to Path; aborts when that fails (the harness is broken then).
void WriteFileOrDie(const QString &Path, const QByteArray &Data);

// A private folder for the process holding small valid txt.dat and pic.dat,
// made on first use and removed at exit.
const QString &FixtureFolder();

} // namespace RvFuzz
