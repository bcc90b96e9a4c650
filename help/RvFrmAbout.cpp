// The About and glossary window.
#include "RvFrmAbout.h"

#include "rvFrmMain.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// A pixel size, unlike a point size, does not change with the screen's font resolution.
QFont ArialPx(int Px)
{
    QFont F(QStringLiteral("Arial"));
    F.setPixelSize(Px);
    return F;
}
} // namespace

// Builds the controls in code. Each has a parent, so Qt deletes them with the window.
TFrmAbout::TFrmAbout(QWidget *Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("FrmAbout"));
    setFont(ArialPx(13));
    setModal(true);
    resize(350, 300);

    auto *Box = new QVBoxLayout(this);
    Box->setContentsMargins(0, 0, 0, 0);
    Box->setSpacing(0);
    auto *HtmlPlace = new QVBoxLayout;   // 5 pixels from the left, top and right edges
    HtmlPlace->setContentsMargins(5, 5, 5, 0);

    pnlHtmlBase = new TRvPanel(this);
    pnlHtmlBase->setObjectName(QStringLiteral("pnlHtmlBase"));
    pnlHtmlBase->SetBevelOuter(TBevel::Lowered);
    auto *HtmlBox = new QVBoxLayout(pnlHtmlBase);
    HtmlBox->setContentsMargins(1, 1, 1, 1);
    htpnAbout = new TRvHtmlPanel(pnlHtmlBase);
    htpnAbout->setObjectName(QStringLiteral("htpnAbout"));
    htpnAbout->SetTextSelection(false);
    // The panel's usual margins, so the text does not touch the sunken frame.
    htpnAbout->SetMargins(10, 10);
    htpnAbout->setFrameShape(QFrame::NoFrame);
    HtmlBox->addWidget(htpnAbout);
    HtmlPlace->addWidget(pnlHtmlBase);
    // Stretch 1 gives this row the height the fixed bottom panel leaves: at 350 by 300 it gets
    // 260, and the base panel inside the margins is 340 by 255.
    Box->addLayout(HtmlPlace, 1);

    pnlBottom = new TRvPanel(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->SetBevelOuter(TBevel::None);
    pnlBottom->setFixedHeight(40);
    auto *BottomBox = new QHBoxLayout(pnlBottom);
    BottomBox->setContentsMargins(0, 0, 0, 0);
    btnClose = new QPushButton(QStringLiteral("&Close"), pnlBottom);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    btnClose->setFixedSize(75, 30);
    // As the default button it also answers Enter.
    btnClose->setDefault(true);
    BottomBox->addWidget(btnClose, 0, Qt::AlignCenter);
    Box->addWidget(pnlBottom);
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrClose); });

    // Installed on the application, the filter receives events for objects outside this window
    // too, so eventFilter has to sort them out. It goes in last, once the controls exist.
    qApp->installEventFilter(this);
    btnClose->setFocus();
}

// Takes the filter off before the base class destructors delete the child controls.
TFrmAbout::~TFrmAbout()
{
    qApp->removeEventFilter(this);
}

// Fills the window but does not show it; the caller runs exec() afterwards. LoadHtml reports a
// standard exception in a message box and returns, so the click handler is set even then.
void TFrmAbout::ShowHtml(const QString &Caption, const QString &Html, THotClickHandler OnHotClick,
                         TGetImageHandler OnGetImage)
{
    setWindowTitle(Caption);
    TFrmMain::LoadHtml(Html, htpnAbout, std::move(OnGetImage));
    htpnAbout->SetHotClick(std::move(OnHotClick));
}

// Key is passed by reference: setting it to 0 tells eventFilter that the key is used up.
void TFrmAbout::FormKeyPress(QObject *, int &Key)
{
    if (Key == 27) {
        Key = 0;
        done(mrClose);
    }
}

void TFrmAbout::FormShow(QObject *)
{
    TFrmMain::RefreshHtmlPanel(htpnAbout);
}

// The document is loaded before the window is shown, so it is laid out again here for the panel's
// size at that point.
void TFrmAbout::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    btnClose->setFocus();
    RvGuard([this] { FormShow(this); });
}

bool TFrmAbout::eventFilter(QObject *Watched, QEvent *Event)
{
    // The widget test must come before the cast, since key events also pass through objects that
    // are not widgets, such as the native window.
    if (Event->type() == QEvent::KeyPress && Watched->isWidgetType()) {
        auto *W = static_cast<QWidget *>(Watched);
        if (W == this || isAncestorOf(W)) {
            auto *KeyEvent = static_cast<QKeyEvent *>(Event);
            // Maps the event to a character code: Escape gives 27, "a" gives 97. Keys without
            // text, such as the arrows, stay 0 and go on untouched.
            int Key = 0;
            if (KeyEvent->key() == Qt::Key_Escape)
                Key = 27;
            else if (!KeyEvent->text().isEmpty())
                Key = KeyEvent->text().at(0).unicode();
            if (Key != 0) {
                const int Before = Key;
                RvGuard([&] { FormKeyPress(this, Key); });
                // Returning true stops the event here, so the focused control does not see it.
                if (Key == 0 && Before != 0)
                    return true;   // handled here
            }
        }
    }
    return QDialog::eventFilter(Watched, Event);
}
