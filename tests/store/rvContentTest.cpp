/*
 * Tests how the data module fetches texts and pictures from its archives. A small catalogue is
 * written to a temporary folder and opened, then read by exercise identifier or by entry name.
 * What is missing or empty yields an empty text or no picture, while bytes that cannot be decoded
 * as a picture, or a data file that cannot be opened, raise an error.
 */
#include "rvErrors.h"
#include "rvTestCatalog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct TContent {
    TContent()
    {
        TRvTestCatalog C;
        C.Instructions(7, QStringLiteral("Line one\r\nLine <b>two</b>\r\n"))
            .Tips(12, QStringLiteral("tip twelve"))
            .Instructions(0, QStringLiteral("zero"))
            .Instructions(-3, QStringLiteral("minus three"))
            .TextEntry(QStringLiteral("ex5_t.txt"), QByteArray())
            .TextEntry(QStringLiteral("raw.txt"), QByteArray("caf\xC3\xA9 \x01"))
            .Glossary(QStringLiteral("<p>terms</p>"))
            .Picture1(7, RvTestPicture(Qt::red, 20, 10))
            .Picture2(7, RvTestPicture(Qt::blue, 30, 10))
            .PictureEntry(QStringLiteral("ex8_1.png"), QByteArray())
            .PictureEntry(QStringLiteral("ex9_1.png"), QByteArray("not a picture"));
        Files = C.WriteTo(Dir.path());
        Dm.OpenDataFiles(Files.Dic, Files.Txt, Files.Pic, Files.UserData);
    }
    // Declared first and so destroyed last: Dm is gone before the folder with its files is
    // removed.
    QTemporaryDir Dir;
    TRvCatalogFiles Files;
    TDmMain Dm;
};

} // namespace

TEST(Content, TextsByExerciseId)
{
    TContent T;
    EXPECT_EQ(T.Dm.GetInstructions(7), QStringLiteral("Line one\r\nLine <b>two</b>\r\n"));   // as stored
    EXPECT_EQ(T.Dm.GetTips(12), QStringLiteral("tip twelve"));
    // Exercise 12 has tips but no instructions; the two are separate entries and neither stands in
    // for the other.
    EXPECT_EQ(T.Dm.GetInstructions(12), QString());
    EXPECT_EQ(T.Dm.GetInstructions(0), QStringLiteral("zero"));
    EXPECT_EQ(T.Dm.GetInstructions(-3), QStringLiteral("minus three"));
    EXPECT_EQ(T.Dm.GetTips(5), QString());   // present but empty
    EXPECT_EQ(T.Dm.ReadText(QStringLiteral("glossary.html")), QStringLiteral("<p>terms</p>"));
    EXPECT_EQ(T.Dm.ReadBytes(QStringLiteral("raw.txt")), QByteArray("caf\xC3\xA9 \x01"));
    EXPECT_EQ(T.Dm.ReadText(QStringLiteral("raw.txt")), QString::fromUtf8("caf\xC3\xA9 \x01"));
}

TEST(Content, Pictures)
{
    TContent T;
    auto A = T.Dm.GetPicture1(7);
    auto B = T.Dm.GetPicture1(7);
    ASSERT_TRUE(A && B);
    // The second call gives a new object rather than the first one again.
    EXPECT_NE(A.get(), B.get());
    EXPECT_EQ(A->size(), QSize(20, 10));
    EXPECT_EQ(A->pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(T.Dm.GetPicture2(7)->size(), QSize(30, 10));
    EXPECT_FALSE(T.Dm.GetPicture2(8));   // missing
    EXPECT_FALSE(T.Dm.GetPicture1(8));   // empty
    EXPECT_THROW(T.Dm.GetPicture1(9), ERvError);
}

TEST(Content, ExtractByName)
{
    TZLibWriteArchive W;
    W.Add(QStringLiteral("muscle.dat"), "first");
    W.Add(QStringLiteral("muscle.dat"), "second");
    QByteArray Bytes = W.Build();
    QBuffer Source(&Bytes);
    Source.open(QIODevice::ReadOnly);
    TZLibReadArchive Ar(&Source);
    QBuffer Buf;
    Buf.open(QIODevice::ReadWrite);
    Buf.write("left over");

    // A miss is not an error, but it empties the buffer, so that bytes of an earlier entry cannot
    // be taken for the result.
    EXPECT_FALSE(TDmMain::ExtractByName(&Ar, QStringLiteral("Muscle.dat"), &Buf));
    EXPECT_EQ(Buf.size(), 0);
    EXPECT_EQ(Buf.pos(), 0);
    EXPECT_FALSE(TDmMain::ExtractByName(&Ar, QStringLiteral("muscle.da"), &Buf));
    ASSERT_TRUE(TDmMain::ExtractByName(&Ar, QStringLiteral("muscle.dat"), &Buf));
    EXPECT_EQ(Buf.data(), QByteArray("first"));
    // Rewound for reading, unlike after ExtractEntry, which leaves the position at the end.
    EXPECT_EQ(Buf.pos(), 0);

    TDmMain::ResetBuffer(&Buf);
    EXPECT_EQ(Buf.size(), 0);
    EXPECT_EQ(Buf.pos(), 0);
}

TEST(Content, OpenDataFilesFailures)
{
    QTemporaryDir Dir;
    const TRvCatalogFiles F = TRvTestCatalog().WriteTo(Dir.path());
    TDmMain Dm;
    EXPECT_THROW(Dm.OpenDataFiles(F.Dic, Dir.filePath(QStringLiteral("none.dat")), F.Pic, F.UserData), ERvError);
    EXPECT_EQ(Dm.ReadText(QStringLiteral("x")), QString());   // nothing open: nothing found
    RvWriteFile(Dir.filePath(QStringLiteral("bad.dat")), "not an archive");
    try {
        // The text archive is opened before the pictures, and the failure of the second does not
        // undo what was done for the first.
        Dm.OpenDataFiles(F.Dic, F.Txt, Dir.filePath(QStringLiteral("bad.dat")), F.UserData);
        FAIL();
    } catch (const EArchiveError &E) {
        EXPECT_EQ(E.Code(), 2);
    }
    EXPECT_EQ(Dm.TxtPath(), F.Txt);   // paths stored, txt.dat open
    EXPECT_EQ(Dm.UserDataPath(), F.UserData);
}
