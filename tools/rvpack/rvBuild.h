#pragma once
// rvpack build SOURCE_DIR OUT_DIR: validates the catalogue sources and writes
// dic.dat, txt.dat and pic.dat. Raises ERvError naming the file and the item.
// Notes, when given, receives one line per movement picture that still fails
// a check it is listed for in art/checks.json (a known fault).
#include <QString>
#include <QStringList>

void RvBuildCatalogue(const QString &SourceDir, const QString &OutDir, QStringList *Notes = nullptr);
