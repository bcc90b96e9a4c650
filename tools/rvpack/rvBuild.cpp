#include "rvBuild.h"
#include "rvErrors.h"

void RvBuildCatalogue(const QString &, const QString &)
{
    throw ERvError(QStringLiteral("build: not available yet"));
}
