// The movement pictures in the shipped pic.dat: two exercises share picture 1
// only when art/checks.json lets them (they differ in grip alone, or the pair
// is a listed known fault), and every exercise has it at both sizes.
#include "rvArchive.h"
#include "rvPictureRules.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>


namespace {

TEST(ShippedPictures, OnlyAllowedExercisesSharePictureOne)
{
    // Declared before the archive, which reads through a pointer to it, so it is destroyed after
    // it.
    QFile Pic(QStringLiteral(RV_TEST_BIN_DIR "/pic.dat"));
    ASSERT_TRUE(Pic.open(QIODevice::ReadOnly));
    TZLibReadArchive Archive(&Pic);

    const QDir Sources(QStringLiteral(RV_TEST_ART_DIR "/../exercises"));
    // Sorted by name, so which exercise counts as the first holder of a picture does not change
    // between runs.
    const QStringList Files = Sources.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    ASSERT_GE(Files.size(), 198);
    const TRvPictureRules Rules = RvLoadPictureRules(QStringLiteral(RV_TEST_ART_DIR "/.."));
    // An exercise with no listed faults gives an empty list, hence false.
    const auto Known = [&](int Id) { return Rules.KnownFaults.value(Id).contains(QStringLiteral("same-picture")); };
    QHash<QByteArray, int> Seen;   // pixels -> first exercise
    for (const QString &F : Files) {
        QFile Src(Sources.filePath(F));
        ASSERT_TRUE(Src.open(QIODevice::ReadOnly));
        const QJsonObject E = QJsonDocument::fromJson(Src.readAll()).object();
        const int Id = E[QStringLiteral("id")].toInt();
        for (const char *Suffix : {"_1.png", "_1@2x.png"}) {
            const int Index = Archive.IndexOf(QStringLiteral("ex%1").arg(Id) + QLatin1String(Suffix));
            ASSERT_GE(Index, 0) << "exercise " << Id << " has no picture " << Suffix;
            QImage Img;
            ASSERT_TRUE(Img.loadFromData(Archive.ExtractBytes(Index), "PNG"));
            EXPECT_EQ(Img.size(), QLatin1String(Suffix).contains(u'@') ? QSize(400, 400) : QSize(200, 200));
            // The double-size picture is checked for presence and size only; sharing is judged on
            // the 200-pixel one.
            if (QLatin1String(Suffix).contains(u'@'))
                continue;
            // Hashing decoded pixels in one format finds equal pictures even when their PNG bytes
            // differ.
            const QImage Pixels = Img.convertToFormat(QImage::Format_RGB32);
            const QByteArray Hash = QCryptographicHash::hash(
                QByteArrayView(Pixels.constBits(), Pixels.sizeInBytes()), QCryptographicHash::Md5);
            // The first holder stays in the table, so if three exercises share a picture, the
            // second and third are each checked against the first, not against each other.
            const auto Other = Seen.constFind(Hash);
            if (Other != Seen.cend())
                EXPECT_TRUE(Rules.MayShare(*Other, Id) || Known(*Other) || Known(Id))
                    << "exercises " << *Other << " and " << Id << " share picture 1";
            else
                Seen.insert(Hash, Id);
        }
    }
}

}   // namespace
