// The Help menu: the glossary and the About window.
#include "RvFrmAbout.h"
#include "rvFrmMain.h"
#include "rvVersion.h"

#include <memory>

namespace {
// Both strings go into the page as HTML without escaping, so special characters must be written as
// entities.
const char *const RightsNotice = "Copyright &copy; 2026 Repvane Labs";
const char *const FreewareLine = "Repvane Lite is freeware.<br>";

// The address as a reader writes it: without its scheme.
QString WithoutScheme(const QString &Url)
{
    const int Pos = Url.indexOf(QLatin1String("://"));
    return Pos < 0 ? Url : Url.mid(Pos + 3);
}
} // namespace

void TFrmMain::CreateHelpControls() {}

// Composes the page afresh on each call from the version numbers, the notices and the site
// address. Parts 1, 2 and 3 would read "Version 1.2.3".
QString TFrmMain::AboutText()
{
    const QString F = QStringLiteral("<font face=\"Arial\" size=\"2\">");
    const QString Site = QString::fromUtf8(ProductSiteUrl);
    QString S;
    S += QStringLiteral("<body BGCOLOR=#f1efe2><p>");
    S += F;
    S += QStringLiteral("<b>About Repvane Lite Application</b><br>");
    S += QStringLiteral("&nbsp;&nbsp;&nbsp;Your goals are in your reach!</p>");
    S += QStringLiteral("<p>");
    S += F;
    S += QStringLiteral("<b>Version ");
    S += QString::number(AppVersionMajor);
    S += QStringLiteral(".");
    S += QString::number(AppVersionMinor);
    S += QStringLiteral(".");
    S += QString::number(AppVersionRelease);
    S += QStringLiteral("</b></p>");
    S += QStringLiteral("<p>");
    S += F;
    S += QString::fromUtf8(RightsNotice) + QStringLiteral("</p>");
    S += QStringLiteral("<p>");
    S += F;
    S += QString::fromUtf8(FreewareLine);
    S += QStringLiteral("<a href=\"") + Site + QStringLiteral("\">") + WithoutScheme(Site) +
         QStringLiteral("</a></p>");
    S += QStringLiteral("</body>");
    return S;
}

// exec() blocks until the window closes, and only then does the unique_ptr free it, so the
// handler's captured this is used while the main window is waiting.
void TFrmMain::mniHelpAboutClick(QObject *)
{
    auto Frm = std::make_unique<TFrmAbout>(this);
    const QRect Main = frameGeometry();
    // Offsets the window by a fifth of the main window's size: a frame at 100, 50 measuring 1000
    // by 600 puts it at 300, 170.
    Frm->move(Main.left() + Main.width() / 5, Main.top() + Main.height() / 5);
    Frm->htpnAbout->setAccessibleName(QStringLiteral("About Repvane Lite"));
    Frm->ShowHtml(QStringLiteral("About Repvane Lite"), AboutText(),
                  [this](const QString &Url) { RvGuard([&] { AboutHotClick(Url); }); }, nullptr);
    Frm->exec();
}

// The clicked address is ignored, and the product site opens whichever link was used. OpenUrl
// completes the address first if it lacks a scheme.
void TFrmMain::AboutHotClick(const QString &)
{
    OpenUrl(QString::fromUtf8(ProductSiteUrl));
}

void TFrmMain::mniHelpGlossaryClick(QObject *)
{
    auto Frm = std::make_unique<TFrmAbout>(this);
    // Replaces the 350 by 300 size from the constructor with the main window's own area.
    Frm->setGeometry(geometry());
    const QString Glossary = DmMain->ReadText(QStringLiteral("glossary.html"));
    Frm->htpnAbout->setAccessibleName(QStringLiteral("Glossary"));
    // The two nulls mean no link handler and no image handler for this document.
    Frm->ShowHtml(QStringLiteral("About Repvane Lite"), Glossary, nullptr, nullptr);
    Frm->exec();
}
