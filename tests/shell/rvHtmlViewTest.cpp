// The HTML view: loading documents, its failure dialog, browser-like
// spacing, and opening link targets.
#include "rvShellFixture.h"

#include "rvErrors.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTest>
#include <QTextDocument>

TEST_F(ShellTest, OpenUrlCompletesTheSchemeAsTheRulesSay)
{
    QStringList Opened;
    RvSetShellOpener([&](const QString &U) { Opened << U; });
    const struct { const char *In, *Out; } Cases[] = {
        {"www.repvane.example", "http://www.repvane.example"},
        {"repvane.example/lite?x=1", "http://repvane.example/lite?x=1"},
        {"coach@repvane.example", "mailto:coach@repvane.example"},
        {"mailto:coach@repvane.example", "mailto:coach@repvane.example"},
        {"MailTo:coach@repvane.example", "MailTo:coach@repvane.example"},
        {"http://www.repvane.example", "http://www.repvane.example"},
        {"HTTP://WWW.REPVANE.EXAMPLE", "HTTP://WWW.REPVANE.EXAMPLE"},
        {"file:///tmp/a.html", "file:///tmp/a.html"},
        {"FILE:///tmp/a.html", "FILE:///tmp/a.html"},
        // An at sign wins over any scheme but mailto.
        {"http://user@repvane.example", "mailto:http://user@repvane.example"},
        {"file:///tmp/a@b", "mailto:file:///tmp/a@b"},
        // "https:" is a web scheme too, in any letter case; a near miss is not.
        {"https://www.repvane.example/lite", "https://www.repvane.example/lite"},
        {"HTTPS://WWW.REPVANE.EXAMPLE", "HTTPS://WWW.REPVANE.EXAMPLE"},
        {"httpsx://www.repvane.example", "http://httpsx://www.repvane.example"},
        {"https//www.repvane.example", "http://https//www.repvane.example"},
        {"", "http://"},
    };
    for (const auto &C : Cases) {
        // Cleared for each case, so a size of 1 below means the opener ran exactly once for this
        // address.
        Opened.clear();
        TFrmMain::OpenUrl(QLatin1String(C.In));
        ASSERT_EQ(Opened.size(), 1) << C.In;
        EXPECT_EQ(Opened[0], QLatin1String(C.Out)) << C.In;
    }
}

TEST_F(ShellTest, LoadHtmlFailureKeepsThePreviousDocument)
{
    TRvHtmlPanel Panel;
    TFrmMain::LoadHtml(QStringLiteral("<body><p>First</p></body>"), &Panel, nullptr);
    ASSERT_TRUE(Dialogs.isEmpty());
    EXPECT_EQ(Panel.document()->toPlainText(), QStringLiteral("First"));

    // The exception comes out of the picture handler in the middle of loading. It must not escape
    // LoadHtml, but end as one error dialog with its text after "Error: ".
    auto Broken = [](const QString &, QImage &) -> bool { throw ERvError(QStringLiteral("Picture is damaged")); };
    TFrmMain::LoadHtml(QStringLiteral("<body><p>Second <img src=\"dot5\"></p></body>"), &Panel, Broken);
    ASSERT_EQ(Dialogs.size(), 1);
    EXPECT_EQ(Dialogs[0].Caption, QStringLiteral("Unable to open HTML"));
    EXPECT_EQ(Dialogs[0].Text, QStringLiteral("Error: Picture is damaged"));
    EXPECT_EQ(Dialogs[0].Type, TMsgDlgType::Error);
    EXPECT_EQ(Dialogs[0].Buttons, TMsgDlgButtons(mbCancel));
    // The shown text and the stored source are checked separately, because a load that replaced
    // just one of them would leave the panel showing one page and reporting another.
    EXPECT_EQ(Panel.document()->toPlainText(), QStringLiteral("First"));
    EXPECT_EQ(Panel.SourceHtml(), QStringLiteral("<body><p>First</p></body>"));
}

TEST_F(ShellTest, RefreshKeepsThePanelsPlaceAndSize)
{
    QWidget Host;
    Host.resize(300, 200);
    TRvHtmlPanel Panel(&Host);
    // The panel sits inside a host, so its rectangle is relative to a parent; a refresh that laid
    // it out afresh would show as a change in these numbers.
    Panel.setGeometry(5, 5, 290, 190);
    TFrmMain::LoadHtml(QStringLiteral("<p>Text</p>"), &Panel, nullptr);
    TFrmMain::RefreshHtmlPanel(&Panel);
    EXPECT_EQ(Panel.geometry(), QRect(5, 5, 290, 190));
}

TEST_F(ShellTest, LinkClicksReachTheHotClickHandler)
{
    TRvHtmlPanel Panel;
    Panel.resize(300, 100);
    QStringList Clicked;
    Panel.SetHotClick([&](const QString &U) { Clicked << U; });
    Panel.SetDocumentHtml(QStringLiteral("<body><a href=\"https://www.repvane.example/lite\">site</a></body>"), nullptr);
    Panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Panel));
    // The cursor returned by the search stands at the end of the found word, so its rectangle lies
    // at the right edge of "site". Five pixels to the left of it is inside the link.
    const QRect R = Panel.cursorRect(Panel.document()->find(QStringLiteral("site")));
    QTest::mouseClick(Panel.viewport(), Qt::LeftButton, {}, R.center() - QPoint(5, 0));
    ASSERT_EQ(Clicked.size(), 1);
    EXPECT_EQ(Clicked[0], QStringLiteral("https://www.repvane.example/lite"));
    EXPECT_TRUE(Panel.SourceHtml().contains(QStringLiteral("site")));
}

// ---------------------------------------------------------------- browser-like spacing

namespace {
// Border, padding and spacing are all zero, so the document height is the sum of the row heights
// and can be compared exactly.
const QString TableHead = QStringLiteral(
    "<body bgcolor=\"#ffffcc\"><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">");
const QString Spacer = QStringLiteral("<tr><td colspan=\"5\" height=\"3\" nowrap=\"nowrap\"></td></tr>");
// The column widths put the 5-pixel dot at x = 5 to 9 and the text from x = 5 + 5 + 8 = 18. The
// pixel scan in the picture test relies on that gap.
const QString BulletRow = QStringLiteral(
    "<tr><td nowrap=\"nowrap\" width=\"5\"></td>"
    "<td nowrap=\"nowrap\" valign=\"top\"><img src=\"dot5\" border=\"0\" vspace=\"6\"></td>"
    "<td nowrap=\"nowrap\" width=\"8\"></td><td valign=\"top\" width=\"100%\">Line</td>"
    "<td nowrap=\"nowrap\" width=\"3\"></td></tr>");

qreal DocHeight(TRvHtmlPanel &Panel, const QString &Html, TGetImageHandler Images = nullptr)
{
    Panel.SetDocumentHtml(Html, std::move(Images));
    // A fixed width makes line breaks, and so the height, independent of the panel's own size; the
    // panel need not be shown to be measured.
    Panel.document()->setTextWidth(300);
    return Panel.document()->size().height();
}

bool BlackDot(const QString &, QImage &Picture)
{
    // The same opaque dot answers every name, so a test that cares which name was asked must
    // record it itself.
    Picture = QImage(5, 5, QImage::Format_ARGB32);
    Picture.fill(Qt::black);
    return true;
}
} // namespace

TEST_F(ShellTest, SpacerRowsAreAsHighAsTheirHeight)
{
    TRvHtmlPanel Panel;
    const qreal One = DocHeight(Panel, TableHead + Spacer + QStringLiteral("</table></body>"));
    const qreal Three = DocHeight(Panel, TableHead + Spacer + Spacer + Spacer + QStringLiteral("</table></body>"));
    // One row is 3 high and three rows are 3 * 3 = 9. Exact values also rule out a document margin
    // and an empty cell stretched to the height of a text line.
    EXPECT_EQ(One, 3);
    EXPECT_EQ(Three, 9);
    // The HTML given is kept as it was.
    EXPECT_EQ(Panel.SourceHtml(), TableHead + Spacer + Spacer + Spacer + QStringLiteral("</table></body>"));
}

TEST_F(ShellTest, PictureWithVSpaceSitsThatFarDown)
{
    TRvHtmlPanel Panel;
    QStringList Asked;
    auto Images = [&](const QString &Url, QImage &P) {
        Asked << Url;
        return BlackDot(Url, P);
    };
    const qreal Row = DocHeight(Panel, TableHead + BulletRow + QStringLiteral("</table></body>"), Images);
    // 6 above, the 5-pixel dot, 6 below: at least as tall as the text line.
    EXPECT_GE(Row, 17);
    // Comparing the whole list shows that the handler was asked once, with the src value as
    // written.
    EXPECT_EQ(Asked, QStringList{QStringLiteral("dot5")});

    // Painted: the dot's first black row is 6 pixels from the top.
    Panel.resize(320, 60);
    QImage Shot(Panel.viewport()->size(), QImage::Format_ARGB32);
    Shot.fill(Qt::white);
    QPainter P(&Shot);
    // The document is drawn straight into the image, so the widget's frame and scroll position
    // play no part.
    Panel.document()->drawContents(&P);
    // Painting has to end before the pixels of the image are read.
    P.end();
    int FirstBlack = -1;
    // Columns 0 to 11 cover the dot and stop short of the text at 18, whose dark pixels could
    // otherwise be taken for it. The value stays -1 if nothing dark was drawn.
    for (int Y = 0; Y < Shot.height() && FirstBlack < 0; ++Y)
        for (int X = 0; X < 12; ++X)
            if (qGray(Shot.pixel(X, Y)) < 40) {
                FirstBlack = Y;
                break;
            }
    EXPECT_EQ(FirstBlack, 6);
}

TEST_F(ShellTest, AdaptingLeavesOtherMarkupAlone)
{
    // Neither height may be adapted here: the first belongs to a picture and the second to a cell
    // that holds text.
    const QString Plain = QStringLiteral("<p><img src=\"a\" height=\"4\"><table><tr><td height=\"5\">x</td></tr></table>");
    EXPECT_EQ(RvAdaptHtmlForQt(Plain), Plain);
    // The added rules follow the existing style after a semicolon, height 4 becomes a line height
    // of 4px, and the attribute itself stays.
    const QString Styled = RvAdaptHtmlForQt(QStringLiteral("<td style=\"color:red\" height=\"4\"></td>"));
    EXPECT_EQ(Styled, QStringLiteral("<td style=\"color:red;font-size:1px;line-height:4px\" height=\"4\"></td>"));
}
