/*
 * Reads the exceptions to the picture checks from a JSON file under the source folder and answers
 * whether two exercises may share a picture. RvLoadPictureRules validates while it reads: the
 * first bad entry ends the load with an ERvError, so a caller gets complete rules or none. Unknown
 * fields are refused too, so a misspelt key cannot silently drop an exception. MayShare then
 * searches the loaded groups.
 */
#include "rvPictureRules.h"

#include "rvErrors.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString RulesFile = QStringLiteral("art/checks.json");

[[noreturn]] void Fail(const QString &Item, const QString &What)
{
    // The two texts go into one arg call, so a percent sign inside Item is not taken for a
    // placeholder.
    throw ERvError(Item.isEmpty() ? QStringLiteral("%1: %2").arg(RulesFile, What)
                                  : QStringLiteral("%1: %2: %3").arg(RulesFile, Item, What));
}

int Id(const QJsonValue &V, const QString &Item)
{
    // toInt gives 0 for a number that is fractional or outside the int range, so the comparison
    // refuses 2.5 (2.5 against 0) as well as 3000000000.
    if (!V.isDouble() || V.toDouble() < 1 || V.toDouble() != double(V.toInt()))
        Fail(Item, QStringLiteral("an exercise id (a whole number from 1) expected"));
    return V.toInt();
}

// Both lists use this check. An array entry that is not an object arrives here as an empty object
// and fails for want of "why".
void NeedWhy(const QJsonObject &O, const QString &Item)
{
    if (O.value(QStringLiteral("why")).toString().trimmed().isEmpty())
        Fail(Item, QStringLiteral("\"why\" must say why the exception is right"));
    for (auto It = O.begin(); It != O.end(); ++It)
        if (It.key() != QLatin1String("why") && It.key() != QLatin1String("ids") && It.key() != QLatin1String("id")
            && It.key() != QLatin1String("checks"))
            Fail(Item, QStringLiteral("unknown field \"%1\"").arg(It.key()));
}

} // namespace

// True only if one group holds both ids. An exercise in no group gives false, even when A equals
// B.
bool TRvPictureRules::MayShare(int A, int B) const
{
    for (const QSet<int> &G : SamePicture)
        if (G.contains(A) && G.contains(B))
            return true;
    return false;
}

// The check names that "checks" accepts; the loader refuses any other.
QStringList RvPictureChecks()
{
    return {QStringLiteral("floor"), QStringLiteral("support"), QStringLiteral("crossing"), QStringLiteral("lever"),
            QStringLiteral("arrow"), QStringLiteral("contact"), QStringLiteral("same-picture")};
}

TRvPictureRules RvLoadPictureRules(const QString &SourceDir)
{
    TRvPictureRules Rules;
    QFile F(QDir(SourceDir).filePath(RulesFile));
    // The file is optional: without it there are no exceptions.
    if (!F.exists())
        return Rules;
    if (!F.open(QIODevice::ReadOnly))
        Fail(QString(), QStringLiteral("cannot be read"));
    QJsonParseError Err;
    const QJsonDocument Doc = QJsonDocument::fromJson(F.readAll(), &Err);
    // A failed parse leaves a null document, which this test catches too.
    if (!Doc.isObject())
        Fail(QString(), QStringLiteral("%1 at offset %2").arg(Err.errorString()).arg(Err.offset));
    const QJsonObject Root = Doc.object();
    for (auto It = Root.begin(); It != Root.end(); ++It)
        if (!QStringList{QStringLiteral("format"), QStringLiteral("comment"), QStringLiteral("samePicture"),
                         QStringLiteral("knownFaults")}.contains(It.key()))
            Fail(QString(), QStringLiteral("unknown field \"%1\"").arg(It.key()));
    if (Root.value(QStringLiteral("format")).toInt() != 1)
        Fail(QString(), QStringLiteral("\"format\": 1 expected"));

    // Ids of all groups so far, the current one included; this keeps the groups disjoint.
    QSet<int> Grouped;
    int N = 0;
    for (const QJsonValue &V : Root.value(QStringLiteral("samePicture")).toArray()) {
        const QString Item = QStringLiteral("samePicture #%1").arg(++N);
        const QJsonObject O = V.toObject();
        NeedWhy(O, Item);
        QSet<int> Group;
        for (const QJsonValue &I : O.value(QStringLiteral("ids")).toArray()) {
            const int Ex = Id(I, Item);
            if (Grouped.contains(Ex))
                Fail(Item, QStringLiteral("exercise %1 is in another group too; join the groups").arg(Ex));
            Grouped.insert(Ex);
            Group.insert(Ex);
        }
        if (Group.size() < 2)
            Fail(Item, QStringLiteral("\"ids\" must list at least two exercises"));
        Rules.SamePicture << Group;
    }
    // Restarts the count, so messages number the entries of each list from 1.
    N = 0;
    const QStringList Checks = RvPictureChecks();
    for (const QJsonValue &V : Root.value(QStringLiteral("knownFaults")).toArray()) {
        const QString Item = QStringLiteral("knownFaults #%1").arg(++N);
        const QJsonObject O = V.toObject();
        NeedWhy(O, Item);
        const int Ex = Id(O.value(QStringLiteral("id")), Item);
        if (Rules.KnownFaults.contains(Ex))
            Fail(Item, QStringLiteral("exercise %1 is listed twice").arg(Ex));
        // Creates the entry at once and fills it in place; the reference holds because nothing
        // else is added to KnownFaults meanwhile.
        QSet<QString> &Known = Rules.KnownFaults[Ex];
        for (const QJsonValue &C : O.value(QStringLiteral("checks")).toArray()) {
            if (!Checks.contains(C.toString()))
                Fail(Item, QStringLiteral("unknown check \"%1\" (known: %2)").arg(C.toString(), Checks.join(QStringLiteral(", "))));
            Known.insert(C.toString());
        }
        // Also catches a missing "checks", which reads as an empty array.
        if (Known.isEmpty())
            Fail(Item, QStringLiteral("\"checks\" must name the checks it fails"));
    }
    return Rules;
}
