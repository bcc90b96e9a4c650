// Showing composed HTML in the HTML panels and opening link targets.
#include "rvFrmMain.h"

#include "rvErrors.h"

void TFrmMain::LoadHtml(const QString &Html, TRvHtmlPanel *Panel, TGetImageHandler OnGetImage)
{
    try {
        Panel->SetDocumentHtml(Html, std::move(OnGetImage));
    } catch (const std::exception &E) {
        const auto *R = dynamic_cast<const ERvError *>(&E);
        TMsgDlgRequest Req;
        Req.Caption = QStringLiteral("Unable to open HTML");
        Req.Text = QStringLiteral("Error: ") + (R ? R->Message() : QString::fromUtf8(E.what()));
        Req.Type = TMsgDlgType::Error;
        Req.Buttons = mbCancel;
        Req.Parent = Panel->window();
        RvMessageDlg(Req);
    }
}

void TFrmMain::RefreshHtmlPanel(TRvHtmlPanel *Panel)
{
    // Lay the document out for the panel's present size; its place and size
    // stay as they are.
    Panel->Relayout();
}

QString TFrmMain::CompleteUrl(const QString &Url)
{
    const bool IsFile = Url.left(5).compare(QLatin1String("file:"), Qt::CaseInsensitive) == 0;
    // "https:" is as much a web address as "http:".
    const bool IsWeb = Url.left(5).compare(QLatin1String("http:"), Qt::CaseInsensitive) == 0 ||
                       Url.left(6).compare(QLatin1String("https:"), Qt::CaseInsensitive) == 0;
    const bool IsMailto = Url.left(7).compare(QLatin1String("mailto:"), Qt::CaseInsensitive) == 0;
    const bool HasAt = Url.contains(QLatin1Char('@'));
    if (HasAt && !IsMailto)
        return QStringLiteral("mailto:") + Url;
    if (!IsFile && !IsWeb && !IsMailto && !HasAt)
        return QStringLiteral("http://") + Url;
    return Url;
}

void TFrmMain::OpenUrl(const QString &Url) { RvShellOpen(CompleteUrl(Url)); }
