// The movement pictures in the shipped pic.dat: two exercises that differ in
// movement pattern, props or primary muscles never share picture 1, and every
// exercise has it at both sizes.
#include "rvArchive.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// What a movement picture must tell apart, read from an exercise's source.
QString PictureKey(const QJsonObject &Exercise)
{
    const QJsonObject Pose = Exercise[QStringLiteral("pose")].toObject();
    QStringList Props;
    for (const QJsonValue &P : Pose[QStringLiteral("props")].toArray())
        Props << P.toString();
    // Sorted so that the order in the source does not matter: props listed as "b, a" or "a, b"
    // give one key.
    Props.sort();
    QList<int> Primary;
    // Targets not marked primary are left out, so exercises that differ only in those get equal
    // keys and may share a picture.
    for (const QJsonValue &T : Exercise[QStringLiteral("targets")].toArray())
        if (T[QStringLiteral("primary")].toBool())
            Primary << T[QStringLiteral("muscle")].toInt();
    std::sort(Primary.begin(), Primary.end());
    QStringList Ids;
    for (int Id : Primary)
        Ids << QString::number(Id);
    // For example, pattern "row", props b and a, and primary muscles 105 and 17 give "row | a,b |
    // 17,105".
    return QStringLiteral("%1 | %2 | %3").arg(Pose[QStringLiteral("pattern")].toString(), Props.join(u','), Ids.join(u','));
}

TEST(ShippedPictures, DifferentMovementsNeverSharePictureOne)
{
    QFile Pic(QStringLiteral(RV_TEST_BIN_DIR "/pic.dat"));
    ASSERT_TRUE(Pic.open(QIODevice::ReadOnly));
    TZLibReadArchive Archive(&Pic);

    const QDir Sources(QStringLiteral(RV_TEST_ART_DIR "/../exercises"));
    const QStringList Files = Sources.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // Without this floor, a wrong or empty folder would leave the loop nothing to check and the
    // test would pass.
    ASSERT_GE(Files.size(), 198);
    QHash<QByteArray, QPair<int, QString>> Seen;   // pixels -> first exercise and its key
    for (const QString &F : Files) {
        QFile Src(Sources.filePath(F));
        ASSERT_TRUE(Src.open(QIODevice::ReadOnly));
        const QJsonObject E = QJsonDocument::fromJson(Src.readAll()).object();
        const int Id = E[QStringLiteral("id")].toInt();
        const QString Key = PictureKey(E);
        for (const char *Suffix : {"_1.png", "_1@2x.png"}) {
            const int Index = Archive.IndexOf(QStringLiteral("ex%1").arg(Id) + QLatin1String(Suffix));
            ASSERT_GE(Index, 0) << "exercise " << Id << " has no picture " << Suffix;
            QImage Img;
            ASSERT_TRUE(Img.loadFromData(Archive.ExtractBytes(Index), "PNG"));
            EXPECT_EQ(Img.size(), QLatin1String(Suffix).contains(u'@') ? QSize(400, 400) : QSize(200, 200));
            // The double-size picture is checked only for presence, decoding and size; only the
            // 200 x 200 one is compared.
            if (QLatin1String(Suffix).contains(u'@'))
                continue;
            // Hashing decoded pixels finds equal images even when their PNG bytes differ. At four
            // bytes a pixel the rows have no padding, so no stray bytes enter the hash.
            const QImage Pixels = Img.convertToFormat(QImage::Format_RGB32);
            const QByteArray Hash = QCryptographicHash::hash(
                QByteArrayView(Pixels.constBits(), Pixels.sizeInBytes()), QCryptographicHash::Md5);
            const auto Other = Seen.constFind(Hash);
            // A shared picture is fine while the keys match. The first exercise stays in the map,
            // and later ones are all compared with it.
            if (Other != Seen.cend())
                EXPECT_EQ(Other->second, Key) << "exercises " << Other->first << " and " << Id
                                              << " differ in movement, props or primary muscles but share picture 1";
            else
                Seen.insert(Hash, {Id, Key});
        }
    }
}

}   // namespace
