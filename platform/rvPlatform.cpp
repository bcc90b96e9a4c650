// Guard, dialogs, shell open, per-user folder, panels, arrows and speed
// buttons of our Qt layer.
#include "rvPlatform.h"

#include "rvErrors.h"
#include "rvRawPicture.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyleOptionToolButton>
#include <QUrl>

// ---------------------------------------------------------------- guard

void RvGuard(const std::function<void()> &Fn)
{
    // The catch-all keeps the exception inside the running handler while RvShowCurrentException
    // rethrows it to find out its type.
    try {
        // An empty Fn throws std::bad_function_call here and would be reported like any other
        // failure, so callers test an optional handler before passing it.
        Fn();
    } catch (...) {
        RvShowCurrentException();
    }
}

void RvShowCurrentException()
{
    try {
        // Rethrows the exception being handled so that the clauses below can sort it by type. With
        // no exception in progress this statement ends the program through std::terminate.
        throw;
    } catch (const ERvError &E) {
        // ERvError is tried before std::exception, so its own Message() is shown instead of the
        // UTF-8 text of what().
        RvShowException(E.Message());
    } catch (const std::exception &E) {
        RvShowException(QString::fromUtf8(E.what()));
    } catch (...) {
        RvShowException(QStringLiteral("Unknown error"));
    }
}

// The report goes through RvMessageDlg, so an installed dialog hook receives exception messages
// too.
void RvShowException(const QString &Message)
{
    // The standard handler: the message alone, with the error icon.
    TMsgDlgRequest R;
    // A caption set here takes precedence over KindCaption, which would otherwise title the box
    // "Error".
    R.Caption = QCoreApplication::applicationName();
    R.Text = Message;
    R.Type = TMsgDlgType::Error;
    R.Buttons = mbOK;
    R.Parent = QApplication::activeWindow();
    try {
        RvMessageDlg(R);
    } catch (...) {
        // A failing hook must not take the program down from inside a handler.
    }
}

// ---------------------------------------------------------------- dialogs

namespace {
// The hook lives in a function-local static, built on first use, so it can be set or read at any
// point of start-up. The reference returned lets the setter assign through it.
TMsgDlgHook &DlgHook()
{
    static TMsgDlgHook Hook;
    return Hook;
}

QString KindCaption(TMsgDlgType T)
{
    switch (T) {
    case TMsgDlgType::Warning: return QStringLiteral("Warning");
    case TMsgDlgType::Error: return QStringLiteral("Error");
    case TMsgDlgType::Information: return QStringLiteral("Information");
    case TMsgDlgType::Confirmation: return QStringLiteral("Confirmation");
    case TMsgDlgType::Custom: break;
    }
    return QCoreApplication::applicationName();
}

QMessageBox::Icon KindIcon(TMsgDlgType T)
{
    switch (T) {
    case TMsgDlgType::Warning: return QMessageBox::Warning;
    case TMsgDlgType::Error: return QMessageBox::Critical;
    case TMsgDlgType::Information: return QMessageBox::Information;
    case TMsgDlgType::Confirmation: return QMessageBox::Question;
    case TMsgDlgType::Custom: break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

void RvSetMessageDlgHook(TMsgDlgHook Hook) { DlgHook() = std::move(Hook); }

int RvMessageDlg(const TMsgDlgRequest &Request)
{
    // The hook gets the request as the caller filled it in, before the default caption and the
    // line ends are worked out, and its result is returned unchanged.
    if (DlgHook())
        return DlgHook()(Request);

    QMessageBox Box(Request.Parent);
    Box.setIcon(KindIcon(Request.Type));
    Box.setWindowTitle(Request.Caption.isEmpty() ? KindCaption(Request.Type) : Request.Caption);
    // Plain text keeps Qt from taking angle brackets in a message for markup and swallowing them.
    Box.setTextFormat(Qt::PlainText);
    QString Text = Request.Text;
    Text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Box.setText(Text);

    struct TBtn { TMsgDlgBtn Flag; QMessageBox::StandardButton Std; int Result; };
    // One table serves both directions: request flags to Qt buttons before the dialog runs, and
    // the pressed Qt button to a modal result afterwards.
    static const TBtn Btns[] = {
        {mbYes, QMessageBox::Yes, mrYes},      {mbNo, QMessageBox::No, mrNo},
        {mbOK, QMessageBox::Ok, mrOk},         {mbCancel, QMessageBox::Cancel, mrCancel},
        {mbClose, QMessageBox::Close, mrClose},
    };
    QMessageBox::StandardButtons Std;
    for (const TBtn &B : Btns)
        if (Request.Buttons & B.Flag)
            Std |= B.Std;
    // A request without a known flag still gets a button to press. Pressing it gives mrOk, because
    // the loop after exec() searches the whole table and not just the requested flags.
    if (!Std)
        Std = QMessageBox::Ok;
    Box.setStandardButtons(Std);
    if (Request.Positioned)
        Box.move(Request.TopLeft);   // a moved dialog is not centred again when shown

    const int Answer = Box.exec();
    for (const TBtn &B : Btns)
        if (Answer == B.Std)
            return B.Result;
    // Closed by the window's close box or Escape.
    if (Request.Buttons & mbCancel)
        return mrCancel;
    // The fallback prefers cancel, then no, then close. A request of mbYes | mbNo that ends
    // without a matching button therefore counts as mrNo, never as mrYes.
    if (Request.Buttons & mbNo)
        return mrNo;
    if (Request.Buttons & mbClose)
        return mrClose;
    // None of the three declining buttons was requested, so the result is mrCancel although the
    // dialog had no such button.
    return mrCancel;
}

// ---------------------------------------------------------------- shell

namespace {
std::function<void(const QString &)> &ShellOpener()
{
    static std::function<void(const QString &)> Opener;
    return Opener;
}
} // namespace

void RvSetShellOpener(std::function<void(const QString &)> Opener) { ShellOpener() = std::move(Opener); }

void RvShellOpen(const QString &Url)
{
    // A replaced opener takes over completely: it gets the string untouched, and neither URL
    // parsing nor the desktop is involved.
    if (ShellOpener()) {
        ShellOpener()(Url);
        return;
    }
    // The desktop's handler for the scheme does the rest; its answer is not used.
    QDesktopServices::openUrl(QUrl(Url, QUrl::TolerantMode));
}

QString RvPerUserFolder()
{
    // Qt derives this path from the organisation and application names, so both have to be set
    // before the call. Only the path is worked out; the folder is not created here.
    QString Dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (Dir.isEmpty()) {
        // No data location on this system: a folder of the application in the home folder.
        Dir = QDir::homePath() + QLatin1Char('/') + QCoreApplication::applicationName();
    }
    // Stopping at one character keeps a bare root: "/data//" becomes "/data", but "/" stays "/".
    while (Dir.size() > 1 && Dir.endsWith(QLatin1Char('/')))
        Dir.chop(1);
    return Dir;
}

QPixmap RvPicture(const QString &Name)
{
    // The @2x variant where the screen has two device pixels per pixel.
    qreal Dpr = 1.0;
    // Without a GUI application the cast gives null and the ratio stays 1.0, which selects the
    // plain file.
    if (auto *G = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        Dpr = G->devicePixelRatio();
    QString File = Name;
    qreal FileDpr = 1.0;
    const int Dot = Name.lastIndexOf(QLatin1Char('.'));
    if (Dpr > 1.0 && Dot > 0) {
        const QString AtTwo = Name.left(Dot) + QStringLiteral("@2x") + Name.mid(Dot);
        if (QFile::exists(AtTwo)) {
            File = AtTwo;
            // This is the density of the file found, not of the screen. It stays 1.0 when the @2x
            // file is missing, so the plain picture keeps its logical size.
            FileDpr = 2.0;
        }
    }
    // A raw twin (the pictures of the opening window) is read without the
    // image plugins.
    QImage Image;
    if (File.endsWith(QLatin1String(".png"))) {
        QFile Raw(File.left(File.size() - 4) + QStringLiteral(".argb"));
        if (Raw.open(QIODevice::ReadOnly))
            Image = RvDecodeRawPicture(Raw.readAll());
    }
    if (Image.isNull()) {
        // The format is named, so no image plugin is asked to recognise the file.
        QImageReader Reader(File, QFileInfo(File).suffix().toLatin1());
        Reader.setAutoDetectImageFormat(false);
        Image = Reader.read();
    }
    if (Image.isNull())
        return {};
    // Set before the conversion, which carries the ratio into the pixmap. A 32x32 file at ratio 2
    // then counts as 16x16 logical pixels wherever it is laid out.
    Image.setDevicePixelRatio(FileDpr);
    return QPixmap::fromImage(std::move(Image));
}

// ---------------------------------------------------------------- panel

TRvPanel::TRvPanel(QWidget *Parent) : QFrame(Parent)
{
    // The frame draws nothing itself; paintEvent adds the bevel on top of it.
    setFrameShape(QFrame::NoFrame);
}

void TRvPanel::SetBevelOuter(TBevel Bevel)
{
    if (FBevel == Bevel)
        return;
    FBevel = Bevel;
    // The bevel takes one pixel on each side, as the children's room shrinks by it.
    setContentsMargins(Bevel == TBevel::None ? QMargins() : QMargins(1, 1, 1, 1));
    update();
}

void TRvPanel::SetColor(const QColor &Color)
{
    QPalette P = palette();
    P.setColor(QPalette::Window, Color);
    setPalette(P);
    // Without this Qt would not fill a child widget's background with the Window colour set above.
    setAutoFillBackground(true);
}

void TRvPanel::paintEvent(QPaintEvent *Event)
{
    QFrame::paintEvent(Event);
    if (FBevel == TBevel::None)
        return;
    QPainter P(this);
    const QRect R = rect().adjusted(0, 0, -1, -1);
    const QColor Light = palette().color(QPalette::Light);
    const QColor Dark = palette().color(QPalette::Dark);
    // Light on the top and left edges looks raised; swapping the two colours makes the same lines
    // look lowered.
    const QColor TopLeft = FBevel == TBevel::Raised ? Light : Dark;
    const QColor BottomRight = FBevel == TBevel::Raised ? Dark : Light;
    P.setPen(TopLeft);
    P.drawLine(R.bottomLeft(), R.topLeft());
    P.drawLine(R.topLeft(), R.topRight());
    P.setPen(BottomRight);
    P.drawLine(R.topRight(), R.bottomRight());
    P.drawLine(R.bottomRight(), R.bottomLeft());
}

void TRvPanel::mousePressEvent(QMouseEvent *Event)
{
    // Accepting the press keeps it from going on to the parent and brings the matching release to
    // this panel.
    if (OnClick)
        Event->accept();
    else
        QFrame::mousePressEvent(Event);
}

void TRvPanel::mouseReleaseEvent(QMouseEvent *Event)
{
    if (!OnClick) {
        QFrame::mouseReleaseEvent(Event);
        return;
    }
    Event->accept();
    // Releasing outside the panel cancels the click. Other mouse buttons are consumed as well, but
    // do not call the handler.
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()))
        RvGuard(OnClick);
}

void TRvPanel::focusInEvent(QFocusEvent *Event)
{
    QFrame::focusInEvent(Event);
    if (OnEnter)
        RvGuard([this] { OnEnter(this); });
}

void TRvPanel::focusOutEvent(QFocusEvent *Event)
{
    QFrame::focusOutEvent(Event);
    if (OnExit)
        RvGuard([this] { OnExit(this); });
}

// ---------------------------------------------------------------- arrow

TRvArrow::TRvArrow(QWidget *Parent) : QWidget(Parent)
{
    setFixedSize(10, 10);
}

void TRvArrow::SetDirection(Direction D)
{
    if (FDir == D)
        return;
    FDir = D;
    update();
}

void TRvArrow::paintEvent(QPaintEvent *)
{
    QPainter P(this);
    P.setRenderHint(QPainter::Antialiasing);
    P.setPen(Qt::NoPen);
    P.setBrush(isEnabled() ? palette().color(QPalette::WindowText) : palette().color(QPalette::Mid));
    const qreal W = width(), H = height();
    // A triangle of the full width, half as high, centred.
    const qreal S = qMin(W, H);
    // Centres a square of side S in the widget. At 10 by 10 the offsets are 0, and the Down arrow
    // has its base from (0, 2.5) to (10, 2.5) and its tip at (5, 8).
    const qreal X0 = (W - S) / 2, Y0 = (H - S) / 2;
    QPolygonF T;
    switch (FDir) {
    case Down:
        T << QPointF(X0, Y0 + S * 0.25) << QPointF(X0 + S, Y0 + S * 0.25) << QPointF(X0 + S / 2, Y0 + S * 0.8);
        break;
    case Up:
        T << QPointF(X0, Y0 + S * 0.75) << QPointF(X0 + S, Y0 + S * 0.75) << QPointF(X0 + S / 2, Y0 + S * 0.2);
        break;
    case Left:
        T << QPointF(X0 + S * 0.75, Y0) << QPointF(X0 + S * 0.75, Y0 + S) << QPointF(X0 + S * 0.2, Y0 + S / 2);
        break;
    case Right:
        T << QPointF(X0 + S * 0.25, Y0) << QPointF(X0 + S * 0.25, Y0 + S) << QPointF(X0 + S * 0.8, Y0 + S / 2);
        break;
    }
    P.drawPolygon(T);
}

void TRvArrow::mousePressEvent(QMouseEvent *Event)
{
    // Press and release have to make the same choice, since a press passed on to the parent takes
    // its release along.
    if (OnClick)
        Event->accept();
    else
        QWidget::mousePressEvent(Event);
}

void TRvArrow::mouseReleaseEvent(QMouseEvent *Event)
{
    // Without a handler of its own the click belongs to the control below.
    if (!OnClick) {
        QWidget::mouseReleaseEvent(Event);
        return;
    }
    Event->accept();
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()))
        RvGuard(OnClick);
}

// ---------------------------------------------------------------- speed button

TRvSpeedButton::TRvSpeedButton(QWidget *Parent) : QToolButton(Parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);   // speed buttons never take the keyboard focus
    // Qt updates the check state before it emits clicked, so OnClick already sees the new Down().
    // The handler is tested at each click and may be assigned later.
    connect(this, &QToolButton::clicked, this, [this] {
        if (OnClick)
            RvGuard(OnClick);
    });
}

void TRvSpeedButton::SetGroup(int GroupIndex, bool AllowAllUp)
{
    FGroupIndex = GroupIndex;
    FAllowAllUp = AllowAllUp;
    // Only a positive group index makes the button latch; otherwise it is a plain push button and
    // SetDown does nothing.
    setCheckable(GroupIndex > 0);
}

bool TRvSpeedButton::Down() const { return isChecked(); }

void TRvSpeedButton::SetDown(bool Down)
{
    if (FGroupIndex <= 0)
        return;
    setChecked(Down);
    // Raising a button leaves the others alone. AllowAllUp is not consulted here, only for clicks
    // in nextCheckState.
    if (!Down || !parentWidget())
        return;
    // A group consists of buttons with the same direct parent and the same index; equal indexes
    // under different parents do not affect each other. Raising a sibling this way does not run
    // its OnClick.
    const auto Siblings = parentWidget()->findChildren<TRvSpeedButton *>(Qt::FindDirectChildrenOnly);
    for (TRvSpeedButton *B : Siblings)
        if (B != this && B->FGroupIndex == FGroupIndex && B->isChecked())
            B->setChecked(false);
}

// Qt calls this on a click in place of its own toggling. Without AllowAllUp a click on the latched
// button leaves it down, yet OnClick still runs.
void TRvSpeedButton::nextCheckState()
{
    // Pressing a latched button raises it only when the group allows all up.
    if (FAllowAllUp)
        SetDown(!Down());
    else
        SetDown(true);
}

void TRvSpeedButton::SetGlyph(const QPixmap &Normal, const QPixmap &Disabled)
{
    FGlyph = Normal;
    FGlyphDisabled = Disabled;
    // sizeHint depends on the glyph, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void TRvSpeedButton::ClearGlyph() { SetGlyph({}, {}); }

bool TRvSpeedButton::HasGlyph() const { return !FGlyph.isNull(); }

void TRvSpeedButton::SetTransparent(bool Transparent)
{
    if (FTransparent == Transparent)
        return;
    FTransparent = Transparent;
    update();
}

void TRvSpeedButton::SetFontColor(const QColor &Color)
{
    // An invalid colour returns the caption to the palette's button text colour.
    FFontColor = Color;
    update();
}

QSize TRvSpeedButton::sizeHint() const
{
    const QFontMetrics Fm(font());
    // Three pixels of room on each side. A 16x16 glyph with a caption 30 wide and 14 high gives 6
    // + 16 + 30 + 4 = 56 by max(22, 20) = 22.
    int W = 6, H = 6;
    if (!FGlyph.isNull()) {
        const QSizeF G = FGlyph.deviceIndependentSize();
        W += int(G.width());
        H += int(G.height());
    }
    if (!text().isEmpty()) {
        W += Fm.horizontalAdvance(text()) + (FGlyph.isNull() ? 0 : 4);
        H = qMax(H, Fm.height() + 6);
    }
    return {W, H};
}

void TRvSpeedButton::paintEvent(QPaintEvent *)
{
    QPainter P(this);
    const QRect R = rect();
    // isDown() is Qt's state while the mouse button is held; the latched state, which this class
    // calls Down(), is isChecked(). Both look pressed.
    const bool Pressed = isDown() || isChecked();
    const bool Hot = isEnabled() && underMouse();

    if (!FTransparent)
        P.fillRect(R, palette().color(QPalette::Button).darker(108));

    const QRect F = R.adjusted(0, 0, -1, -1);
    if (Pressed || Hot) {
        const QColor Light = palette().color(QPalette::Light);
        const QColor Dark = palette().color(QPalette::Dark);
        P.setPen(Pressed ? Dark : Light);
        P.drawLine(F.bottomLeft(), F.topLeft());
        P.drawLine(F.topLeft(), F.topRight());
        P.setPen(Pressed ? Light : Dark);
        P.drawLine(F.topRight(), F.bottomRight());
        P.drawLine(F.bottomRight(), F.bottomLeft());
    }

    // Glyph and caption side by side, centred; pressed contents move by one pixel.
    QPixmap Glyph = FGlyph;
    if (!isEnabled() && !FGlyphDisabled.isNull())
        Glyph = FGlyphDisabled;
    // Sizes are in logical pixels, so an @2x glyph takes the same room as its plain version.
    const QSizeF GS = Glyph.isNull() ? QSizeF() : Glyph.deviceIndependentSize();
    const QString Caption = text();
    const QFontMetrics Fm(font());
    const int TW = Caption.isEmpty() ? 0 : Fm.horizontalAdvance(Caption);
    const int Gap = (!Glyph.isNull() && TW > 0) ? 4 : 0;
    const int Total = int(GS.width()) + Gap + TW;
    // With a width of 60, a glyph of 16 and a caption of 30, Total is 50: the glyph starts at 5
    // and the caption at 25, or at 6 and 26 when pressed.
    int X = (R.width() - Total) / 2;
    const int Shift = Pressed ? 1 : 0;
    if (!Glyph.isNull()) {
        const int Y = (R.height() - int(GS.height())) / 2;
        if (isEnabled() || !FGlyphDisabled.isNull()) {
            P.drawPixmap(QPointF(X + Shift, Y + Shift), Glyph);
        } else {
            // No disabled picture: a faded copy of the normal one.
            P.setOpacity(0.4);
            P.drawPixmap(QPointF(X + Shift, Y + Shift), Glyph);
            // Restored so that the caption drawn next is not faded too.
            P.setOpacity(1.0);
        }
        X += int(GS.width()) + Gap;
    }
    if (TW > 0) {
        // The colour from SetFontColor applies only while the button is enabled; the disabled
        // palette colour replaces it below.
        QColor C = FFontColor.isValid() ? FFontColor : palette().color(QPalette::ButtonText);
        if (!isEnabled())
            C = palette().color(QPalette::Disabled, QPalette::ButtonText);
        P.setPen(C);
        P.setFont(font());
        const QRect TR(X + Shift, Shift, TW + 1, R.height());
        P.drawText(TR, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, Caption);
    }
}
