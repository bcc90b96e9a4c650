// The pictures drawn from the figure sources: sizes, leader lines on the
// body-map rows, lit muscles in the "muscles worked" diagrams, and the
// messages for broken sources.
#include "rvArt.h"
#include "rvErrors.h"
#include "rvRawPicture.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtMath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The figure is loaded on the first call and kept for the rest of the run, so the reference stays
// valid in every test. RvLoadFigure throws on a broken source. The static then stays unset, and
// the next call tries the load again.
const TRvFigure &Figure()
{
    static TRvFigurePtr F = RvLoadFigure(QStringLiteral(RV_DATA_DIR));
    return *F;
}

// The pictures of the window, written once for all tests.
const QString &ArtDir()
{
    // The directory is removed when this static is destroyed at program exit, so the pictures
    // outlast the single tests that read them.
    static QTemporaryDir Dir;
    // Set only after RvWriteUiArt has returned: if writing throws, the next caller writes again
    // instead of reading a half-filled directory.
    static bool Written = false;
    if (!Written) {
        RvWriteUiArt(Figure(), Dir.path());
        Written = true;
    }
    // Static because the function returns a reference; a local string would be gone by the time
    // the caller used it.
    static const QString Path = Dir.path();
    return Path;
}

QImage Picture(const char *Name, bool Double = false)
{
    QImage Img(QDir(ArtDir()).filePath(QLatin1String(Name) + (Double ? "@2x.png" : ".png")));
    // QImage comparison treats different formats as unequal even when the pixels agree, so callers
    // get one fixed format. It also keeps alpha, which the checks for transparent corners read.
    return Img.convertToFormat(QImage::Format_ARGB32);
}

// Asks for blue well ahead of the other two channels, not for an exact colour, so slightly blended
// line pixels still count. White and greys fail because their channels are equal: 255 is not above
// 255 + 60.
bool IsLeaderBlue(QRgb C)
{
    return qBlue(C) > qRed(C) + 60 && qBlue(C) > qGreen(C) + 30;
}

TEST(RvArt, WritesEveryPictureAtItsSizeAndTwiceThat)
{
    for (const TRvUiPicture &P : RvUiPictures()) {
        SCOPED_TRACE(P.Name);
        const QImage One = Picture(P.Name);
        const QImage Two = Picture(P.Name, true);
        EXPECT_EQ(One.size(), QSize(P.Width, P.Height));
        EXPECT_EQ(Two.size(), QSize(2 * P.Width, 2 * P.Height));
    }
    // A fixed count, so a picture dropped from the list does not pass unnoticed by the loop above.
    // Adding a picture means raising it.
    EXPECT_EQ(RvUiPictures().size(), 15);
}

// The pictures of the opening window also come raw; both forms hold the same
// pixels, and the other pictures have no raw twin.
TEST(RvArt, RawTwinsHoldThePixelsOfTheirPictures)
{
    for (const TRvUiPicture &P : RvUiPictures()) {
        for (bool Double : {false, true}) {
            SCOPED_TRACE(std::string(P.Name) + (Double ? "@2x" : ""));
            QFile Raw(QDir(ArtDir()).filePath(QLatin1String(P.Name) + (Double ? "@2x.argb" : ".argb")));
            if (!RvRawUiPictures().contains(QLatin1String(P.Name))) {
                // Also checked at both sizes: a raw file for a picture outside RvRawUiPictures()
                // is a failure, not a harmless extra.
                EXPECT_FALSE(Raw.exists());
                continue;
            }
            ASSERT_TRUE(Raw.open(QIODevice::ReadOnly));
            const QImage Img = RvDecodeRawPicture(Raw.readAll());
            ASSERT_FALSE(Img.isNull());
            // Both sides are brought to plain ARGB32 before comparing, since a decoded raw picture
            // comes back premultiplied, as the comparison with Img in the next test requires.
            EXPECT_EQ(Img.convertToFormat(QImage::Format_ARGB32), Picture(P.Name, Double));
        }
    }
}

TEST(RvArt, BrokenRawPicturesDecodeToNothing)
{
    // Width and height differ, so that swapping them in the coding would show, and the partly
    // transparent fill makes the alpha channel count.
    QImage Img(3, 2, QImage::Format_ARGB32_Premultiplied);
    Img.fill(qRgba(10, 20, 30, 40));
    const QByteArray Good = RvEncodeRawPicture(Img);
    // Eight header bytes plus four bytes for each of the 3 * 2 pixels, 32 in all. The damaged
    // copies below rely on this layout.
    ASSERT_EQ(Good.size(), 8 + 3 * 2 * 4);
    EXPECT_EQ(RvDecodeRawPicture(Good), Img);
    // QByteArray shares its data until one copy is written to, so changing a byte here leaves Good
    // as it was for the later cases.
    QByteArray WrongMagic = Good;
    WrongMagic[0] = 'X';
    QByteArray ZeroWidth = Good;
    // The width is 3 and fits in the byte at offset 4, so clearing that one byte makes the whole
    // width zero while the data length stays at 32.
    ZeroWidth[4] = 0;
    // Each entry spoils one thing in data that is known to decode. The length has to match the
    // header exactly: 31 bytes and 33 bytes are both refused.
    const struct { const char *Name; QByteArray Data; } Cases[] = {
        {"empty", QByteArray()},
        {"header only", Good.left(8)},
        {"one byte short", Good.chopped(1)},
        {"one byte over", Good + 'x'},
        {"wrong magic", WrongMagic},
        {"zero width", ZeroWidth},
    };
    for (const auto &C : Cases)
        EXPECT_TRUE(RvDecodeRawPicture(C.Data).isNull()) << C.Name;
}

TEST(RvArt, SmallPicturesKeepTheirStatedLooks)
{
    const QImage Dot = Picture("dot5");
    for (QPoint Corner : {QPoint(0, 0), QPoint(4, 0), QPoint(0, 4), QPoint(4, 4)})
        EXPECT_EQ(Dot.pixel(Corner), qRgb(255, 255, 255));
    // These points lie right beside the white corners, so the dot may lose only its corner pixels:
    // (0, 0) is white but (1, 0) is already black.
    for (QPoint Inner : {QPoint(1, 0), QPoint(2, 2), QPoint(0, 3), QPoint(4, 2)})
        EXPECT_EQ(Dot.pixel(Inner), qRgb(0, 0, 0));

    // The star sits on the header blue; the arrows and crosses on nothing.
    EXPECT_EQ(Picture("fav").pixel(0, 0), qRgb(0x23, 0x2F, 0x7B));
    EXPECT_EQ(Picture("favadd").pixel(0, 16), qRgb(0x23, 0x2F, 0x7B));
    for (const char *Name : {"back", "back_disabled", "remove", "remove_disabled"})
        EXPECT_EQ(qAlpha(Picture(Name).pixel(0, 0)), 0) << Name;
    // Only the plus is green.
    auto Greens = [](const QImage &I) {
        int N = 0;
        // The comparison adds 1 or 0 per pixel. The header blue does not count, as its green 0x2F
        // (47) is not above its red 0x23 (35) plus 60.
        for (int Y = 0; Y < I.height(); ++Y)
            for (int X = 0; X < I.width(); ++X)
                N += qGreen(I.pixel(X, Y)) > qRed(I.pixel(X, Y)) + 60;
        return N;
    };
    EXPECT_EQ(Greens(Picture("fav")), 0);
    EXPECT_GT(Greens(Picture("favadd")), 10);
    // The enabled glyphs have colour, the disabled ones are grey.
    auto Saturated = [](const QImage &I) {
        int N = 0;
        for (int Y = 0; Y < I.height(); ++Y)
            for (int X = 0; X < I.width(); ++X) {
                // fromRgba keeps the alpha, while building a QColor straight from a QRgb would
                // make it opaque. The alpha limit leaves out the empty background and soft edges;
                // a grey has saturation 0 and so fails the second test.
                const QColor C = QColor::fromRgba(I.pixel(X, Y));
                N += C.alpha() > 200 && C.hsvSaturation() > 100;
            }
        return N;
    };
    EXPECT_GT(Saturated(Picture("back")), 20);
    EXPECT_GT(Saturated(Picture("remove")), 20);
    EXPECT_EQ(Saturated(Picture("back_disabled")), 0);
    EXPECT_EQ(Saturated(Picture("remove_disabled")), 0);
}

TEST(RvArt, DifficultyBadgesLightOneBoxPerLevel)
{
    // The boxes lie along row 14; a lit box is amber, an unlit one dark.
    for (int Level = 1; Level <= 4; ++Level) {
        // The temporary byte array lives until the end of this full expression, so the pointer
        // stays valid while Picture() uses it.
        const QImage Img = Picture(QStringLiteral("exdif%1").arg(Level).toLatin1().constData());
        int Lit = 0, Run = 0;
        for (int X = 0; X < Img.width(); ++X) {
            const QRgb C = Img.pixel(X, 14);
            const bool Amber = qRed(C) > 200 && qGreen(C) > 120 && qBlue(C) < 120;
            Run = Amber ? Run + 1 : 0;
            // Run passes through 3 once in each unbroken amber stretch: a box eight pixels wide
            // gives 1, 2, 3 ... 8 and adds one. Stretches of one or two pixels add nothing, and a
            // pixel that is not amber between two boxes is needed to tell them apart.
            Lit += Run == 3;   // count each box once
        }
        EXPECT_EQ(Lit, Level) << "exdif" << Level;
    }
}

TEST(RvArt, LeaderLinesEndOnTheRowsAtTheInnerEdge)
{
    struct TCase { const char *Name; bool Back; int Rows; };
    for (const TCase &C : {TCase{"bodyfront", false, RvBodyMapFrontRows},
                           TCase{"bodyback", true, RvBodyMapBackRows}}) {
        for (int Scale : {1, 2}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2x").arg(C.Name).arg(Scale).toStdString());
            const QImage Img = Picture(C.Name, Scale == 2);
            // The inner edge is the one where the rows lie: the right edge of the front picture,
            // the left edge of the back one.
            const int EdgeX = C.Back ? 0 : Img.width() - 1;
            // A row's line is one pixel high at normal size and two at double size. For a row at y
            // 20, scale 2 checks y 40 and 41.
            for (int R = 0; R < C.Rows; ++R)
                for (int Y = Scale * RvBodyMapRowY(R); Y < Scale * (RvBodyMapRowY(R) + 1); ++Y)
                    EXPECT_TRUE(IsLeaderBlue(Img.pixel(EdgeX, Y))) << "row " << R;
            // Nothing else along the edge, also not in the front's empty last row.
            for (int Y = 0; Y < Img.height(); ++Y) {
                if (!IsLeaderBlue(Img.pixel(EdgeX, Y)))
                    continue;
                // Rows are 36 units apart, and the integer division finds the row a blue pixel
                // belongs to: 1 to 36 give row 0, 37 to 72 give row 1. At scale 2, y 75 becomes 37
                // and so row 1. The checks below then allow one unit of distance from that row's
                // line.
                const int Row = (Y / Scale - 1) / 36;
                EXPECT_LT(Row, C.Rows) << "y " << Y;
                EXPECT_LE(qAbs(Y / Scale - RvBodyMapRowY(Row)), 1) << "y " << Y;
            }
            // The other edge is plain white.
            for (int Y = 0; Y < Img.height(); ++Y)
                ASSERT_EQ(Img.pixel(C.Back ? Img.width() - 1 : 0, Y), qRgb(255, 255, 255)) << "y " << Y;
        }
    }
}

// Every muscle's parent from the catalogue's muscle list, with the muscles
// the catalogue is getting (top-level ones and the brachioradialis under the
// elbow flexors).
const QHash<int, int> &ParentOf()
{
    static const QHash<int, int> Parents = [] {
        // Keys are muscles and values their parents, with 0 for a top-level muscle. These entries
        // go in first, so an entry for the same id in the file replaces them.
        QHash<int, int> P{{40, 0}, {41, 0}, {42, 0}, {43, 0}, {122, 34}};
        QFile F(QStringLiteral(RV_DATA_DIR "/muscles.json"));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda must
        // return the hash.
        EXPECT_TRUE(F.open(QIODevice::ReadOnly));
        for (const QJsonValue &M : QJsonDocument::fromJson(F.readAll())["muscles"].toArray())
            P.insert(M["id"].toInt(), M["parent"].toInt());
        return P;
    }();
    return Parents;
}

// The muscle map's layout: front on the left, back on the right, the axis of
// each view at x 63 and 137, design units at half size, y 0 half a pixel up.
QPoint MapPixel(bool Back, QPointF Design, int Scale)
{
    // Worked example: the front deltoid at (128.8, 66) gives x 63 + 14.4 = 77.4 and y -0.5 + 33 =
    // 32.5. That is pixel (77, 32) at scale 1 and (154, 65) at scale 2. Rounding down comes after
    // scaling, so the double size picks its own finer pixel.
    const double X = (Back ? 137 : 63) + (Design.x() - 100) * 0.5;
    const double Y = -0.5 + Design.y() * 0.5;
    return QPoint(qFloor(X * Scale), qFloor(Y * Scale));
}

// pixel() puts alpha in the top byte. Masking it off lets the result equal the RvWorked colours,
// which are compared without alpha; qRed and qBlue still work on it.
QRgb Rgb(const QImage &Img, QPoint At) { return Img.pixel(At) & 0xFFFFFF; }

TEST(RvArt, MuscleMapLightsEveryBodyMapRowAtItsLeader)
{
    struct TView { bool Back; int Rows; const int *Ids; };
    for (int Scale : {1, 2}) {
        const QImage Plain = RvRenderMuscleMap(Figure(), {}, {}, ParentOf(), Scale);
        EXPECT_EQ(Plain.size(), QSize(200 * Scale, 200 * Scale));
        for (const TView &V : {TView{false, RvBodyMapFrontRows, RvFrontMuscleIds},
                               TView{true, RvBodyMapBackRows, RvBackMuscleIds}}) {
            for (int R = 0; R < V.Rows; ++R) {
                const int Id = V.Ids[R];
                SCOPED_TRACE(QStringLiteral("%1 muscle %2 at %3x").arg(V.Back ? "back" : "front").arg(Id).arg(Scale)
                                 .toStdString());
                QPointF From;
                // Has to stop the test on failure, since From would otherwise not hold the start
                // of this row's leader and the colours would be read at a meaningless place.
                ASSERT_TRUE(RvLeaderStart(Figure(), V.Back, R, From));
                const QPoint At = MapPixel(V.Back, From, Scale);
                // Lit by each list, and not lit by other muscles.
                const int Other = V.Ids[(R + 1) % V.Rows];
                // The wanted muscle stands second in the list, so a renderer that looked at the
                // first entry only would fail here.
                EXPECT_EQ(Rgb(RvRenderMuscleMap(Figure(), {1000, Id}, {}, ParentOf(), Scale), At), RvWorkedPrimaryRgb);
                EXPECT_EQ(Rgb(RvRenderMuscleMap(Figure(), {}, {Id}, ParentOf(), Scale), At), RvWorkedSecondaryRgb);
                // A muscle in both lists is drawn as primary.
                EXPECT_EQ(Rgb(RvRenderMuscleMap(Figure(), {Id}, {Id}, ParentOf(), Scale), At), RvWorkedPrimaryRgb);
                EXPECT_EQ(Rgb(RvRenderMuscleMap(Figure(), {Other}, {}, ParentOf(), Scale), At), RvWorkedNeutralRgb);
                EXPECT_EQ(Rgb(Plain, At), RvWorkedNeutralRgb);
            }
        }
        // Nothing lit: no strong or light colour anywhere, white around the figures.
        EXPECT_EQ(Plain.pixel(2 * Scale, 100 * Scale), qRgb(255, 255, 255));
        // x 100 is halfway between the two axes at 63 and 137, in the gap between front and back
        // view.
        EXPECT_EQ(Plain.pixel(100 * Scale, 100 * Scale), qRgb(255, 255, 255));
        // ASSERT ends the test at the first reddish pixel; at scale 2 there are 160,000 pixels
        // that could each print a message.
        for (int Y = 0; Y < Plain.height(); ++Y)
            for (int X = 0; X < Plain.width(); ++X)
                ASSERT_LT(qRed(Plain.pixel(X, Y)) - qBlue(Plain.pixel(X, Y)), 30) << X << "," << Y;
    }
}

TEST(RvArt, MuscleMapLightsAMuscleItsPartsAndNoParentOrNeighbour)
{
    // Places of the muscles in the design space of their view.
    struct TPlace { const char *Name; bool Back; QPointF At; };
    const TPlace FrontDelt{"front deltoid", false, {128.8, 66}}, SideDelt{"side deltoid", false, {141, 85}},
        RearDelt{"rear deltoid", true, {137, 82}}, UpperChest{"upper chest", false, {112, 74}},
        LowerChest{"lower chest", false, {112, 95}}, FrontNeck{"front of the neck", false, {104.5, 58}},
        BackNeck{"back of the neck", true, {100, 52}}, UpperTrap{"upper trapezius", true, {115, 62}},
        LowerTrap{"middle trapezius", true, {105, 90}}, Biceps{"biceps", false, {138, 120}},
        Brachialis{"brachialis", false, {145.5, 138}}, Brachioradialis{"brachioradialis", false, {156, 175}},
        LongHead{"triceps long head", true, {134, 125}}, LateralHead{"triceps lateral head", true, {142.5, 118}},
        Flexors{"wrist flexors", false, {148, 180}}, Extensors{"wrist extensors", true, {150, 180}},
        GluteMax{"gluteus maximus", true, {110, 228}}, GluteMed{"gluteus medius", true, {115, 207.5}},
        InnerHam{"inner hamstrings", true, {108, 265}}, OuterHam{"outer hamstring", true, {121, 265}},
        Gastroc{"gastrocnemius", true, {108, 315}}, Soleus{"soleus", true, {113.2, 358}},
        RectusFem{"rectus femoris", false, {114, 245}}, VastusLat{"vastus lateralis", false, {125, 245}},
        VastusMed{"vastus medialis", false, {108, 275}}, Iliopsoas{"iliopsoas", false, {113.5, 217}},
        Cuff{"rotator cuff", true, {127, 92}}, Serratus{"serratus", false, {122.5, 112}},
        Lumborum{"quadratus lumborum", true, {109, 190}}, Transversus{"transversus", false, {117, 201}},
        Rectus{"rectus abdominis", false, {107, 140}}, Obliques{"obliques", false, {117, 188}};
    struct TCase {
        QList<int> Primary;
        QList<TPlace> Lit, Unlit;
    };
    // The ids are lit one at a time. A parent must light its parts, as 34 lights the places of
    // 106, 107 and 122, while a part must leave its siblings dark. An empty Unlit list means that
    // no neighbour is checked for that muscle.
    const QList<TCase> Cases = {
        {{32}, {RearDelt}, {FrontDelt, SideDelt}},                // rear delt: no front deltoid
        {{15}, {FrontDelt, SideDelt, RearDelt}, {UpperChest}},     // the whole muscle
        {{102}, {FrontDelt}, {SideDelt, RearDelt}},
        {{103}, {SideDelt}, {FrontDelt, RearDelt}},
        {{104}, {UpperChest}, {LowerChest, FrontDelt}},
        {{105}, {LowerChest}, {UpperChest}},
        {{17}, {UpperChest, LowerChest}, {FrontDelt}},
        {{12}, {UpperTrap, LowerTrap}, {BackNeck, FrontNeck}},    // traps alone leave the neck be
        {{100}, {UpperTrap}, {LowerTrap, BackNeck}},
        {{101}, {LowerTrap}, {UpperTrap, BackNeck}},
        {{30}, {BackNeck, FrontNeck}, {UpperTrap}},
        {{106}, {Biceps}, {Brachialis, Brachioradialis}},
        {{107}, {Brachialis}, {Biceps, Brachioradialis}},
        {{122}, {Brachioradialis}, {Biceps, Brachialis, Flexors}},
        {{34}, {Biceps, Brachialis, Brachioradialis}, {Flexors}},
        {{108}, {LongHead}, {LateralHead}},
        {{109}, {LateralHead}, {LongHead}},
        {{112}, {Flexors}, {Extensors, Brachioradialis}},
        {{113}, {Extensors}, {Flexors}},
        {{2}, {Flexors, Extensors}, {}},
        {{114}, {GluteMax}, {GluteMed}},
        {{115}, {GluteMed}, {GluteMax}},
        {{120}, {InnerHam}, {OuterHam}},
        {{119}, {OuterHam}, {InnerHam}},
        {{121}, {Gastroc}, {Soleus}},
        {{26}, {Soleus}, {Gastroc}},
        {{116}, {RectusFem}, {VastusLat, VastusMed, Iliopsoas}},
        {{117}, {VastusLat}, {RectusFem, VastusMed}},
        {{118}, {VastusMed}, {RectusFem, VastusLat}},
        {{36}, {RectusFem, VastusLat, VastusMed}, {Iliopsoas}},
        {{40}, {Iliopsoas}, {RectusFem}},
        {{41}, {Cuff}, {RearDelt, LowerTrap}},
        {{42}, {Serratus}, {Obliques, LowerChest}},
        {{43}, {Lumborum}, {}},
        {{111}, {Transversus}, {Rectus, Obliques}},
        {{110}, {Rectus}, {Transversus}},
        {{3}, {Obliques}, {Transversus, Serratus, Lumborum}},
    };
    for (const TCase &C : Cases) {
        for (int Scale : {1, 2}) {
            SCOPED_TRACE(QStringLiteral("muscle %1 at %2x").arg(C.Primary.first()).arg(Scale).toStdString());
            const QImage Img = RvRenderMuscleMap(Figure(), C.Primary, {}, ParentOf(), Scale);
            for (const TPlace &P : C.Lit)
                EXPECT_EQ(Rgb(Img, MapPixel(P.Back, P.At, Scale)), RvWorkedPrimaryRgb) << P.Name;
            // Not lit: no red (a lit neighbour's edge may touch the pixel).
            for (const TPlace &P : C.Unlit) {
                // This C is a colour and hides the case of the same name; the loop has already
                // taken C.Unlit from the case, so it is not affected. Neutral grey and white have
                // nearly equal red and blue and stay under 30.
                const QRgb C = Rgb(Img, MapPixel(P.Back, P.At, Scale));
                EXPECT_LT(qRed(C) - qBlue(C), 30) << P.Name;
            }
        }
    }
    // A muscle drawn nowhere, nor its parts, lights its nearest drawn ancestor.
    QHash<int, int> Parents = ParentOf();
    // The search climbs from 901 to 900 to 105, the first one with a region of its own. Only the
    // lower chest lights up, not its sibling the upper chest.
    Parents.insert(900, 105);
    Parents.insert(901, 900);
    const QImage Img = RvRenderMuscleMap(Figure(), {901}, {}, Parents, 1);
    EXPECT_EQ(Rgb(Img, MapPixel(false, LowerChest.At, 1)), RvWorkedPrimaryRgb);
    EXPECT_EQ(Rgb(Img, MapPixel(false, UpperChest.At, 1)), RvWorkedNeutralRgb);
    EXPECT_EQ(Rgb(Img, MapPixel(false, FrontDelt.At, 1)), RvWorkedNeutralRgb);
    EXPECT_EQ(RvLitMuscles(Figure(), {901}, Parents), QSet<int>{105});
    // Muscle 32 stays alone, while 12 brings its parts 100 and 101 along. The outer parentheses
    // are needed because the commas inside the braces would otherwise split the macro's arguments.
    EXPECT_EQ(RvLitMuscles(Figure(), {32, 12}, ParentOf()), (QSet<int>{32, 12, 100, 101}));
}

TEST(RvArt, BodyMapShowsTheBodyMapMusclesOnly)
{
    // The body map keeps one plain region per body-map muscle: the lines
    // between the parts of a muscle are not drawn on it.
    const QImage Front = Picture("bodyfront");
    // Where the upper and the lower chest meet (design x 112, y 80; the
    // front body map starts at design x 30): one plain colour across.
    const QPoint Split(112 - 30, 80);
    // Compares y 77 to 83 with y 75, which lies clear of the seam. A dividing line, even a soft
    // one, would change at least one of these pixels.
    for (int Dy = -3; Dy <= 3; ++Dy)
        EXPECT_EQ(Front.pixel(Split + QPoint(0, Dy)), Front.pixel(Split + QPoint(0, -5))) << Dy;
}

// ---- Broken sources

QJsonObject RealSource()
{
    QFile F(QStringLiteral(RV_DATA_DIR "/art/figure.json"));
    EXPECT_TRUE(F.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(F.readAll()).object();
}

// Runs Edit on one element list of a view: Root[View][List][Index].
void EditElement(QJsonObject &Root, const char *View, const char *List, int Index,
                 const std::function<void(QJsonObject &)> &Edit)
{
    // Qt's JSON getters return copies, so changing E alone would leave Root untouched. The
    // element, the list and the view are therefore stored back from the inside out. Index counts
    // from 0, while the error messages count from 1: index 2 is "leaders #3".
    QJsonObject V = Root.value(QLatin1String(View)).toObject();
    QJsonArray A = V.value(QLatin1String(List)).toArray();
    QJsonObject E = A.at(Index).toObject();
    Edit(E);
    A[Index] = E;
    V[QLatin1String(List)] = A;
    Root[QLatin1String(View)] = V;
}

TEST(RvArt, BrokenSourcesNameTheFileAndTheItem)
{
    struct TCase {
        const char *Why;
        std::function<QByteArray()> Source;   // null: no file at all
        QStringList Expected;                  // parts of the message
    };
    // Edit is captured by value because the returned function runs later, in the loop, after
    // Edited has ended. Each run reads the real source anew, so one case's damage does not reach
    // the next.
    auto Edited = [](std::function<void(QJsonObject &)> Edit) {
        return [Edit]() {
            QJsonObject Root = RealSource();
            Edit(Root);
            return QJsonDocument(Root).toJson();
        };
    };
    const QList<TCase> Cases = {
        {"no file", nullptr, {"art/figure.json", "cannot read"}},
        {"not json", [] { return QByteArray("{\"format\": 1, \"front\": "); }, {"art/figure.json"}},
        {"bad path", Edited([](QJsonObject &R) {
             EditElement(R, "front", "regions", 0, [](QJsonObject &E) { E["d"] = "M 120 70 L 130"; });
         }), {"art/figure.json: front regions #1 (deltoid)", "bad path data"}},
        {"unknown command", Edited([](QJsonObject &R) {
             EditElement(R, "back", "lines", 0, [](QJsonObject &E) { E["d"] = "M 100 140 X 100 200"; });
         }), {"back lines #1 (spine)", "unknown command 'X'"}},
        {"no muscle", Edited([](QJsonObject &R) {
             EditElement(R, "back", "regions", 0, [](QJsonObject &E) { E["muscle"] = 0; });
         }), {"back regions #1 (rear deltoid)", "muscle"}},
        {"part of a muscle drawn nowhere above", Edited([](QJsonObject &R) {
             EditElement(R, "front", "regions", 0, [](QJsonObject &E) { E["within"] = 17; });
         }), {"front regions #1 (deltoid)", "\"within\": no region of muscle 17"}},
        {"half shape off the axis", Edited([](QJsonObject &R) {
             // The axis is at x 100. The replacement needs the head's path to contain "M 100 5";
             // if the source is redrawn with another start, nothing changes here and the case
             // reports "no error".
             EditElement(R, "front", "body", 0, [](QJsonObject &E) {
                 E["d"] = E["d"].toString().replace("M 100 5", "M 104 5");
             });
         }), {"front body #1 (head)", "axis"}},
        {"leader outside its muscle", Edited([](QJsonObject &R) {
             EditElement(R, "front", "leaders", 2, [](QJsonObject &E) { E["from"] = QJsonArray{20, 20}; });
         }), {"front leaders #3", "no region of muscle 17"}},
        {"leader with another row's muscle", Edited([](QJsonObject &R) {
             EditElement(R, "back", "leaders", 0, [](QJsonObject &E) { E["muscle"] = 32; });
         }), {"back leaders #1", "muscle of row 0 is 12"}},
        {"missing row", Edited([](QJsonObject &R) {
             // Removes a whole element, which EditElement cannot do, so the view is copied out and
             // stored back by hand. Rows count from 0, so losing the last of eleven leaders is
             // reported as row 10.
             QJsonObject V = R["back"].toObject();
             QJsonArray L = V["leaders"].toArray();
             L.removeLast();
             V["leaders"] = L;
             R["back"] = V;
         }), {"art/figure.json: back: no leader line for row 10"}},
        {"misspelt field", Edited([](QJsonObject &R) {
             EditElement(R, "front", "shapes", 0, [](QJsonObject &E) { E["symetry"] = "pair"; });
         }), {"front shapes #1 (kneecap)", "unknown field \"symetry\""}},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Why);
        QTemporaryDir Dir;
        if (C.Source) {
            ASSERT_TRUE(QDir(Dir.path()).mkpath("art"));
            // F ends with this block, and its destructor flushes and closes the file before
            // RvLoadFigure reads it.
            QFile F(Dir.filePath("art/figure.json"));
            ASSERT_TRUE(F.open(QIODevice::WriteOnly));
            F.write(C.Source());
        }
        try {
            RvLoadFigure(Dir.path());
            // Reached only when loading did not throw. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const ERvError &E) {
            for (const QString &Part : C.Expected)
                EXPECT_TRUE(E.Message().contains(Part)) << E.Message().toStdString();
        }
    }
}

TEST(RvArt, RelativeAndShorthandPathCommandsDrawTheSameShapes)
{
    // The same strokes written with absolute commands and with the relative
    // and shorthand ones render the same picture.
    const char *Absolute =
        "M 60 60 C 70 50 80 50 90 60 C 100 70 110 70 120 60 "
        "M 60 80 Q 70 70 80 80 Q 90 90 100 80 "
        "M 60 100 L 90 100 L 90 120 L 60 120 Z M 100 100 L 110 130";
    // The shorthand commands leave out a control point that mirrors the previous one. After the
    // first curve, (80, 50) mirrored at (90, 60) gives (100, 70), the point written out above; t
    // likewise turns (70, 70) into (90, 90). After z the pen is back at (60, 100), so "m 40 0"
    // starts the last stroke at (100, 100).
    const char *Relative =
        "M 60 60 c 10 -10 20 -10 30 0 s 20 10 30 0 "
        "m -60 20 q 10 -10 20 0 t 20 0 "
        "M 60 100 h 30 v 20 H 60 z m 40 0 l 10 30";
    auto Render = [](const char *D) {
        QJsonObject Root = RealSource();
        EditElement(Root, "front", "lines", 1, [D](QJsonObject &E) {
            E["d"] = QString::fromLatin1(D);
            // The strokes start at x 60 and run across the axis at x 100, so they are no half
            // shape and must not carry the replaced line's symmetry.
            E.remove("symmetry");
        });
        QTemporaryDir Dir;
        QDir(Dir.path()).mkpath("art");
        QFile F(Dir.filePath("art/figure.json"));
        F.open(QIODevice::WriteOnly);
        F.write(QJsonDocument(Root).toJson());
        // F is still in scope when the figure is loaded, so it is closed by hand to get the
        // buffered text onto the disk first.
        F.close();
        return RvRenderWorked(*RvLoadFigure(Dir.path()), false, {}, {});
    };
    const QImage A = Render(Absolute);
    EXPECT_EQ(A, Render(Relative));
    // Makes sure the strokes are visible at all: if the edited line were not drawn, the two
    // pictures above would be equal without proving anything.
    EXPECT_NE(A, RvRenderWorked(Figure(), false, {}, {}));
}

} // namespace
