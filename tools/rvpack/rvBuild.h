#pragma once
// rvpack build SOURCE_DIR OUT_DIR: validates the catalogue sources and writes
// dic.dat, txt.dat and pic.dat. Raises ERvError naming the file and the item.
#include <QString>

void RvBuildCatalogue(const QString &SourceDir, const QString &OutDir);
