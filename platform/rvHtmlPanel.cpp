// The HTML panel on QTextBrowser.
#include "rvHtmlPanel.h"

#include "rvErrors.h"
#include "rvPlatform.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

namespace {
// Pictures with vspace are asked for under this scheme: "rvvspace:<N>:<src>".
const QString VSpaceScheme = QStringLiteral("rvvspace:");

// The pattern finding one attribute's value, quoted or bare.
QRegularExpression AttrRe(const char *Name)
{
    return QRegularExpression(
        QStringLiteral("\\b%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))").arg(QLatin1String(Name)),
        QRegularExpression::CaseInsensitiveOption);
}

// The value of an attribute of an opening tag; Re comes from AttrRe.
QString AttrValue(const QString &Tag, const QRegularExpression &Re)
{
    const QRegularExpressionMatch M = Re.match(Tag);
    if (!M.hasMatch())
        return {};
    for (int I = 1; I <= 3; ++I)
        if (M.capturedStart(I) >= 0)
            return M.captured(I);
    return {};
}

// Adds CSS declarations to an opening tag, into its style attribute when it has one.
QString AddStyle(QString Tag, const QString &Css)
{
    static const QRegularExpression StyleRe(QStringLiteral("\\bstyle\\s*=\\s*\"([^\"]*)\""),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch M = StyleRe.match(Tag);
    if (M.hasMatch()) {
        QString Old = M.captured(1).trimmed();
        if (!Old.isEmpty() && !Old.endsWith(QLatin1Char(';')))
            Old += QLatin1Char(';');
        Tag.replace(M.capturedStart(0), M.capturedLength(0), QStringLiteral("style=\"%1%2\"").arg(Old, Css));
        return Tag;
    }
    const int Close = Tag.endsWith(QLatin1String("/>")) ? Tag.size() - 2 : Tag.size() - 1;
    Tag.insert(Close, QStringLiteral(" style=\"%1\"").arg(Css));
    return Tag;
}

// The picture with N transparent rows above and below it.
QImage PadVertically(const QImage &Src, int N)
{
    if (Src.isNull() || N <= 0)
        return Src;
    // N is in logical pixels; a picture for a high-density screen has more
    // device pixels per logical one.
    const qreal Dpr = Src.devicePixelRatio();
    QImage Out(Src.width(), Src.height() + qRound(2 * N * Dpr), QImage::Format_ARGB32_Premultiplied);
    Out.setDevicePixelRatio(Dpr);
    Out.fill(Qt::transparent);
    QPainter P(&Out);
    P.drawImage(QPointF(0, N), Src);
    P.end();
    return Out;
}

// Decodes a rewritten picture name; false when it is a plain one.
bool SplitVSpace(const QString &Name, int &N, QString &Src)
{
    if (!Name.startsWith(VSpaceScheme))
        return false;
    const int Colon = Name.indexOf(QLatin1Char(':'), VSpaceScheme.size());
    if (Colon < 0)
        return false;
    N = Name.mid(VSpaceScheme.size(), Colon - VSpaceScheme.size()).toInt();
    Src = Name.mid(Colon + 1);
    return true;
}
} // namespace

QString RvAdaptHtmlForQt(const QString &Html)
{
    static const QRegularExpression HeightRe = AttrRe("height");
    static const QRegularExpression VSpaceRe = AttrRe("vspace");
    QString Out = Html;

    // Empty cells with a height: a spacer of exactly that many pixels.
    static const QRegularExpression SpacerRe(QStringLiteral("<td\\b[^>]*>(?=\\s*</td\\s*>)"),
                                             QRegularExpression::CaseInsensitiveOption);
    {
        QString Result;
        qsizetype Last = 0;
        auto It = SpacerRe.globalMatch(Out);
        while (It.hasNext()) {
            const QRegularExpressionMatch M = It.next();
            QString Tag = M.captured(0);
            bool Ok = false;
            const int H = AttrValue(Tag, HeightRe).trimmed().toInt(&Ok);
            Result += Out.mid(Last, M.capturedStart(0) - Last);
            if (Ok && H > 0)
                Tag = AddStyle(Tag, QStringLiteral("font-size:1px;line-height:%1px").arg(H));
            Result += Tag;
            Last = M.capturedEnd(0);
        }
        Result += Out.mid(Last);
        Out = Result;
    }

    // Pictures with vspace: asked for under a name that carries the space,
    // and given that many transparent rows above and below.
    static const QRegularExpression ImgRe(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    {
        QString Result;
        qsizetype Last = 0;
        auto It = ImgRe.globalMatch(Out);
        while (It.hasNext()) {
            const QRegularExpressionMatch M = It.next();
            QString Tag = M.captured(0);
            bool Ok = false;
            const int V = AttrValue(Tag, VSpaceRe).trimmed().toInt(&Ok);
            static const QRegularExpression SrcRe(QStringLiteral("\\bsrc\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                                                  QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch S = SrcRe.match(Tag);
            if (Ok && V > 0 && S.hasMatch()) {
                QString Src;
                for (int I = 1; I <= 3; ++I)
                    if (S.capturedStart(I) >= 0)
                        Src = S.captured(I);
                Tag.replace(S.capturedStart(0), S.capturedLength(0),
                            QStringLiteral("src=\"%1%2:%3\"").arg(VSpaceScheme).arg(V).arg(Src.toHtmlEscaped()));
                bool HOk = false;
                const int H = AttrValue(Tag, HeightRe).trimmed().toInt(&HOk);
                if (HOk) {
                    static const QRegularExpression HRe(QStringLiteral("\\bheight\\s*=\\s*(?:\"[^\"]*\"|'[^']*'|[^\\s>]+)"),
                                                        QRegularExpression::CaseInsensitiveOption);
                    Tag.replace(HRe, QStringLiteral("height=\"%1\"").arg(H + 2 * V));
                }
            }
            Result += Out.mid(Last, M.capturedStart(0) - Last);
            Result += Tag;
            Last = M.capturedEnd(0);
        }
        Result += Out.mid(Last);
        Out = Result;
    }
    return Out;
}

namespace {
// Keeps Select All (Ctrl+A) away from a panel whose text selection is off:
// the text control selects the whole document on it whatever its flags.
class TRvNoSelectAll : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() != QEvent::KeyPress)
            return false;
        const auto *Panel = static_cast<const TRvHtmlPanel *>(Watched);
        // Swallowed: nothing gets selected.
        return !Panel->TextSelection() && static_cast<QKeyEvent *>(Event)->matches(QKeySequence::SelectAll);
    }
};
} // namespace

TRvHtmlPanel::TRvHtmlPanel(QWidget *Parent) : QTextBrowser(Parent)
{
    installEventFilter(new TRvNoSelectAll(this));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    document()->setDocumentMargin(0);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &Url) {
        if (FOnHotClick) {
            const QString Target = Url.toString();
            RvGuard([&] { FOnHotClick(Target); });
        }
    });
    SetTextSelection(true);
}

namespace {
// Qt lays out a table inside a table by recursion, one level of the call
// stack per table: a document that nests thousands of them (a damaged
// archive) would overflow it. Ours nest two deep at most.
constexpr int MaxTableNesting = 32;

int TableNesting(const QString &Html)
{
    static const QRegularExpression TableTag(QStringLiteral("<(/?)table\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    int Depth = 0, Deepest = 0;
    for (auto It = TableTag.globalMatch(Html); It.hasNext();) {
        Depth = It.next().capturedLength(1) ? qMax(0, Depth - 1) : Depth + 1;
        Deepest = qMax(Deepest, Depth);
    }
    return Deepest;
}
} // namespace

void TRvHtmlPanel::SetDocumentHtml(const QString &Html, TGetImageHandler OnGetImage)
{
    const QString Adapted = RvAdaptHtmlForQt(Html);
    if (TableNesting(Adapted) > MaxTableNesting)
        throw ERvError(QStringLiteral("The document nests tables more than %1 deep").arg(MaxTableNesting));

    // Build the new document completely before it replaces the old one, so a
    // failure leaves the panel as it was. Pictures are asked for up front.
    auto *Doc = new QTextDocument(this);
    TGetImageHandler OldHook = FOnGetImage;
    FOnGetImage = OnGetImage;
    try {
        Doc->setDocumentMargin(0);
        Doc->setDefaultFont(font());
        if (OnGetImage) {
            static const QRegularExpression SrcRe(QStringLiteral("<img\\b[^>]*\\bsrc\\s*=\\s*\"([^\"]*)\""),
                                                  QRegularExpression::CaseInsensitiveOption);
            QSet<QString> Seen;
            auto It = SrcRe.globalMatch(Adapted);
            while (It.hasNext()) {
                const QString Name = QTextDocumentFragment::fromHtml(It.next().captured(1)).toPlainText();
                if (Seen.contains(Name))
                    continue;
                Seen.insert(Name);
                int V = 0;
                QString Src = Name;
                SplitVSpace(Name, V, Src);
                QImage Picture;
                if (OnGetImage(Src, Picture) && !Picture.isNull())
                    Doc->addResource(QTextDocument::ImageResource, QUrl(Name), PadVertically(Picture, V));
            }
        }
        Doc->setHtml(Adapted);
    } catch (...) {
        FOnGetImage = std::move(OldHook);
        delete Doc;
        throw;
    }

    // The first document belongs to the text control, which drops it itself;
    // the ones built here belong to the panel.
    QTextDocument *Old = document();
    const bool OwnOld = Old && Old->parent() == this;
    FSource = Html;
    setDocument(Doc);
    if (OwnOld)
        delete Old;
    ApplyMargins();
}

void TRvHtmlPanel::SetMargins(int Sides, int TopBottom)
{
    FSides = Sides;
    FTopBottom = TopBottom;
    ApplyMargins();
}

void TRvHtmlPanel::ApplyMargins()
{
    QTextFrame *Root = document()->rootFrame();
    QTextFrameFormat F = Root->frameFormat();
    F.setLeftMargin(FSides);
    F.setRightMargin(FSides);
    F.setTopMargin(FTopBottom);
    F.setBottomMargin(FTopBottom);
    Root->setFrameFormat(F);
}

void TRvHtmlPanel::SetTextSelection(bool On)
{
    FTextSelection = On;
    Qt::TextInteractionFlags Flags = Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard;
    if (On)
        Flags |= Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    setTextInteractionFlags(Flags);
}

void TRvHtmlPanel::Relayout()
{
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
}

QVariant TRvHtmlPanel::loadResource(int Type, const QUrl &Name)
{
    if (Type == QTextDocument::ImageResource && FOnGetImage) {
        int V = 0;
        QString Src = Name.toString();
        SplitVSpace(Src, V, Src);
        QImage Picture;
        bool Got = false;
        RvGuard([&] { Got = FOnGetImage(Src, Picture); });
        if (Got && !Picture.isNull())
            return PadVertically(Picture, V);
        return QVariant();
    }
    if (Type == QTextDocument::ImageResource)
        return QVariant();   // no image hook: the picture stays missing
    return QTextBrowser::loadResource(Type, Name);
}
