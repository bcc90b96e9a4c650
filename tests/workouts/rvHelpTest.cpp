// The Help menu: the About window and the glossary.
#include "RvFrmAbout.h"
#include "rvWkFixture.h"

#include <QTest>
#include <QTextDocument>
#include <QTimer>

namespace {
// Runs Open (which shows a modal TFrmAbout) and calls Act with the window
// once it is on screen; Act must close it. A window still open after a few
// seconds is closed so that a failing test cannot hang.
void WithModalAbout(const std::function<void()> &Open, const std::function<void(TFrmAbout *)> &Act)
{
    bool Acted = false;
    QTimer Poll;
    Poll.setInterval(10);
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        auto *Frm = qobject_cast<TFrmAbout *>(QApplication::activeModalWidget());
        if (!Frm || Acted || !Frm->isVisible())
            return;
        Acted = true;
        Act(Frm);
    });
    QTimer Rescue;
    Rescue.setSingleShot(true);
    QObject::connect(&Rescue, &QTimer::timeout, [] {
        if (auto *W = QApplication::activeModalWidget())
            W->close();
    });
    Poll.start();
    Rescue.start(5000);
    Open();
    Poll.stop();
    Rescue.stop();
    EXPECT_TRUE(Acted);
}

// Clicks the link whose text contains Text in an HTML panel.
void ClickLink(TRvHtmlPanel *Panel, const QString &Text)
{
    const QTextCursor Found = Panel->document()->find(Text);
    ASSERT_FALSE(Found.isNull()) << Text.toStdString();
    QTextCursor Inside = Found;
    Inside.setPosition(Found.selectionStart() + 1);
    const QRect R = Panel->cursorRect(Inside);
    QTest::mouseClick(Panel->viewport(), Qt::LeftButton, {}, R.center());
}

int AboutWindows(const QObject *Owner) { return Owner->findChildren<TFrmAbout *>().size(); }
} // namespace

TEST_F(WorkoutsTest, AboutOpensAtOneFifthWithTheAboutText)
{
    Start();
    Frm->move(120, 90);
    QStringList Opened;
    RvSetShellOpener([&](const QString &Url) { Opened << Url; });
    const QRect Main = Frm->frameGeometry();
    WithModalAbout([&] { Frm->mniHelpAbout->trigger(); }, [&](TFrmAbout *A) {
        EXPECT_EQ(A->windowTitle(), QStringLiteral("About Repvane Lite"));
        EXPECT_EQ(A->frameGeometry().topLeft(),
                  QPoint(Main.left() + Main.width() / 5, Main.top() + Main.height() / 5));
        EXPECT_EQ(A->size(), QSize(350, 300));
        EXPECT_EQ(A->htpnAbout->SourceHtml(), TFrmMain::AboutText());
        EXPECT_EQ(A->focusWidget(), A->btnClose);
        EXPECT_EQ(A->pnlBottom->geometry(), QRect(0, 260, 350, 40));
        EXPECT_EQ(A->btnClose->geometry(), QRect((350 - 75) / 2, 5, 75, 30));   // centred
        EXPECT_EQ(A->pnlHtmlBase->geometry().topLeft(), QPoint(5, 5));
        EXPECT_EQ(A->pnlHtmlBase->geometry().right(), A->width() - 1 - 5);
        // A click on the link opens the site and leaves the window open.
        ClickLink(A->htpnAbout, QStringLiteral("repvane.example"));
        EXPECT_TRUE(A->isVisible());
        A->htpnAbout->setFocus();   // Escape closes wherever the focus is
        QTest::keyClick(A->htpnAbout, Qt::Key_Escape);
    });
    // The browser is given the site's address exactly as the setting has it
    // (a full address with its scheme), not one with a second scheme in front.
    EXPECT_EQ(Opened, QStringList{QString::fromUtf8(ProductSiteUrl)});
    QApplication::processEvents();
    EXPECT_EQ(AboutWindows(Frm.get()), 0);   // freed after use
}

TEST_F(WorkoutsTest, AboutTextPieces)
{
    const QString T = TFrmMain::AboutText();
    const QString F = QStringLiteral("<font face=\"Arial\" size=\"2\">");
    const QString Site = QString::fromUtf8(ProductSiteUrl);
    EXPECT_TRUE(T.startsWith(QStringLiteral("<body BGCOLOR=#f1efe2><p>") + F +
                             QStringLiteral("<b>About Repvane Lite Application</b><br>"
                                            "&nbsp;&nbsp;&nbsp;Your goals are in your reach!</p><p>") +
                             F + QStringLiteral("<b>Version 1.0.1</b></p><p>") + F));
    EXPECT_TRUE(T.contains(QStringLiteral("&copy;")));
    EXPECT_TRUE(T.contains(QStringLiteral("freeware")));
    const QString Bare = Site.mid(Site.indexOf(QStringLiteral("://")) + 3);
    EXPECT_TRUE(T.endsWith(QStringLiteral("<a href=\"") + Site + QStringLiteral("\">") + Bare +
                           QStringLiteral("</a></p></body>")));
    EXPECT_FALSE(Bare.contains(QStringLiteral("://")));
    EXPECT_FALSE(T.contains(QStringLiteral("</font>")));
}

TEST_F(WorkoutsTest, GlossaryCoversTheMainWindowAndClosesByKeyOrButton)
{
    Start();
    Frm->setGeometry(200, 150, 610, 480);
    QApplication::processEvents();
    const struct {
        const char *How;
        std::function<void(TFrmAbout *)> Close;
    } Ways[] = {
        {"Escape", [](TFrmAbout *A) { QTest::keyClick(A->btnClose, Qt::Key_Escape); }},
        {"Alt+C", [](TFrmAbout *A) { QTest::keyClick(A, Qt::Key_C, Qt::AltModifier); }},
        {"Close", [](TFrmAbout *A) { QTest::mouseClick(A->btnClose, Qt::LeftButton); }},
    };
    for (const auto &W : Ways) {
        SCOPED_TRACE(W.How);
        WithModalAbout([&] { Frm->mniHelpGlossary->trigger(); }, [&](TFrmAbout *A) {
            EXPECT_EQ(A->windowTitle(), QStringLiteral("About Repvane Lite"));
            EXPECT_EQ(A->geometry(), Frm->geometry());
            EXPECT_TRUE(A->htpnAbout->SourceHtml().contains(QStringLiteral("A group of repetitions.")));
            W.Close(A);
        });
        QApplication::processEvents();
        EXPECT_EQ(AboutWindows(Frm.get()), 0);
    }
}

TEST_F(WorkoutsTest, EmptyGlossaryOpensAnEmptyWindowSilently)
{
    TRvTestCatalog C = Catalogue();
    C.TextEntry(QStringLiteral("glossary.html"), QByteArray());
    WriteCatalogue(C);
    Start();
    WithModalAbout([&] { Frm->mniHelpGlossary->trigger(); }, [&](TFrmAbout *A) {
        EXPECT_TRUE(A->htpnAbout->SourceHtml().isEmpty());
        QTest::keyClick(A, Qt::Key_Escape);
    });
    EXPECT_TRUE(Dialogs.isEmpty());
}

namespace {
// The distance in pixels from the inner edge of the sunken frame to the
// first pixel of text, from the left and from the top.
QPoint TextInset(TFrmAbout *A)
{
    QApplication::processEvents();
    const QImage Shot = A->pnlHtmlBase->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb Paper = qRgb(0xF1, 0xEF, 0xE2);
    const int Frame = 1;   // the lowered bevel
    int Left = -1, Top = -1;
    for (int X = Frame; X < Shot.width() - Frame && Left < 0; ++X)
        for (int Y = Frame; Y < Shot.height() - Frame; ++Y)
            if (qGray(Shot.pixel(X, Y)) < qGray(Paper) - 60) {
                Left = X - Frame;
                break;
            }
    for (int Y = Frame; Y < Shot.height() - Frame && Top < 0; ++Y)
        for (int X = Frame; X < Shot.width() - Frame; ++X)
            if (qGray(Shot.pixel(X, Y)) < qGray(Paper) - 60) {
                Top = Y - Frame;
                break;
            }
    return {Left, Top};
}
} // namespace

// The About text stands clear of its sunken frame, and Ctrl+A selects
// nothing there or in the glossary (text selection is off in both).
TEST_F(WorkoutsTest, AboutAndGlossaryTextHasItsMarginAndCannotBeSelected)
{
    Start();
    for (QAction *Open : {Frm->mniHelpAbout, Frm->mniHelpGlossary}) {
        SCOPED_TRACE(Open->text().toStdString());
        WithModalAbout([&] { Open->trigger(); }, [&](TFrmAbout *A) {
            const QPoint Inset = TextInset(A);
            EXPECT_GE(Inset.x(), 10);
            EXPECT_LE(Inset.x(), 14);
            EXPECT_GE(Inset.y(), 10);
            EXPECT_LE(Inset.y(), 20);
            A->htpnAbout->setFocus();
            QTest::keyClick(A->htpnAbout, Qt::Key_A, Qt::ControlModifier);
            EXPECT_FALSE(A->htpnAbout->textCursor().hasSelection());
            QTest::keyClick(A, Qt::Key_Escape);
        });
    }
}

TEST_F(WorkoutsTest, F1OpensTheGlossary)
{
    Start();
    Frm->SetMode(10, true);   // from any page
    WithModalAbout([&] { QTest::keyClick(Frm.get(), Qt::Key_F1); }, [&](TFrmAbout *A) {
        EXPECT_EQ(A->geometry(), Frm->geometry());
        EXPECT_TRUE(A->htpnAbout->SourceHtml().contains(QStringLiteral("A group of repetitions.")));
        QTest::keyClick(A, Qt::Key_Escape);
    });
    EXPECT_EQ(Frm->mniHelpGlossary->shortcut(), QKeySequence(QStringLiteral("F1")));
    EXPECT_EQ(Frm->FCurMode, 10);
}
