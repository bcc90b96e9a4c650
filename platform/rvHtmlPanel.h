#pragma once
// The HTML panel: shows a small HTML document parsed from a string, asks its
// owner for pictures through an image-request hook and reports link clicks.
// Built on QTextBrowser; it renders spacer cells with a height and images
// with vspace the way a browser does, without the pages changing their HTML.
#include <QImage>
#include <QString>
#include <QTextBrowser>
#include <functional>

// Image request: the element's source URL; fill Picture (return true) or leave it.
using TGetImageHandler = std::function<bool(const QString &Url, QImage &Picture)>;
using THotClickHandler = std::function<void(const QString &Url)>;

class TRvHtmlPanel : public QTextBrowser {
    Q_OBJECT
public:
    explicit TRvHtmlPanel(QWidget *Parent = nullptr);

    // Parses Html into a new document and shows it in place of the previous
    // one. Raises ERvError-like std::exception when the document cannot be
    // built (the caller reports it).
    void SetDocumentHtml(const QString &Html, TGetImageHandler OnGetImage);
    // The HTML as the pages gave it (before our rendering adjustments).
    const QString &SourceHtml() const { return FSource; }
    void SetMargins(int Sides, int TopBottom);
    void SetTextSelection(bool On);
    bool TextSelection() const { return FTextSelection; }
    void SetHotClick(THotClickHandler Handler) { FOnHotClick = std::move(Handler); }
    // Lays the document out again for the present size.
    void Relayout();
    int Tag = 0;

protected:
    QVariant loadResource(int Type, const QUrl &Name) override;

private:
    void ApplyMargins();
    QString FSource;
    TGetImageHandler FOnGetImage;
    THotClickHandler FOnHotClick;
    int FSides = 0, FTopBottom = 0;
    bool FTextSelection = true;
};

// Rewrites the two constructs Qt's rich text ignores into ones it honours:
// an empty cell with height="N" becomes an N-pixel spacer, an image with
// vspace="N" gets N pixels of space above it. Exposed for the tests.
QString RvAdaptHtmlForQt(const QString &Html);
