#pragma once
// Small helpers the form-building code of every page shares: fonts, names,
// plain panels and labels, box layouts, text colours and a scoped flag.
#include "rvPlatform.h"

#include <QBoxLayout>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QString>
#include <QWidget>

namespace RvFormKit {

// Arial at a character height in pixels.
inline QFont ArialPx(int Px, bool Bold = false)
{
    QFont F(QStringLiteral("Arial"));
    F.setPixelSize(Px);
    F.setBold(Bold);
    return F;
}

// Arial for the fixed captions of the first window (toolbar, main menu), all
// plain Latin text: drawn from Arial's own glyphs, without the shaping step
// Latin text does not need, so that the first paint looks up no fallback
// fonts and starts no shaper. Text a user types or the catalogue brings
// keeps ArialPx, which falls back for any character Arial lacks.
inline QFont ArialPxCaption(int Px)
{
    QFont F = ArialPx(Px);
    F.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferNoShaping));
    return F;
}

// Gives a control its member name as objectName.
template <class T> T *Named(T *W, const char *Name)
{
    W->setObjectName(QLatin1String(Name));
    return W;
}

inline TRvPanel *NewPanel(QWidget *Parent, const char *Name)
{
    auto *P = Named(new TRvPanel(Parent), Name);
    P->SetBevelOuter(TBevel::None);
    return P;
}

inline QLabel *NewLabel(QWidget *Parent, const char *Name, const QString &Text, int Px, bool Bold)
{
    auto *L = Named(new QLabel(Text, Parent), Name);
    L->setFont(ArialPx(Px, Bold));
    return L;
}

inline QVBoxLayout *VBox(QWidget *W, int Left, int Top, int Right, int Bottom, int Spacing)
{
    auto *L = new QVBoxLayout(W);
    L->setContentsMargins(Left, Top, Right, Bottom);
    L->setSpacing(Spacing);
    return L;
}

inline QHBoxLayout *HBox(QWidget *W, int Left, int Top, int Right, int Bottom, int Spacing)
{
    auto *L = new QHBoxLayout(W);
    L->setContentsMargins(Left, Top, Right, Bottom);
    L->setSpacing(Spacing);
    return L;
}

} // namespace RvFormKit

// Sets a control's text colour; does nothing when it already has it, so that
// the hover tracking, which repeats its calls ten times a second, causes no
// repaints.
inline void RvSetFontColor(QWidget *W, const QColor &Color)
{
    if (W->palette().color(QPalette::WindowText) == Color)
        return;
    QPalette P = W->palette();
    P.setColor(QPalette::WindowText, Color);
    P.setColor(QPalette::Text, Color);
    W->setPalette(P);
}

// Sets a boolean for a scope and restores it when the scope ends, also on an
// exception (the form-wide FUpdating guard).
class TRvFlagSaver {
public:
    TRvFlagSaver(bool &Flag, bool Value) : FFlag(Flag), FOld(Flag) { FFlag = Value; }
    ~TRvFlagSaver() { FFlag = FOld; }
    TRvFlagSaver(const TRvFlagSaver &) = delete;
    TRvFlagSaver &operator=(const TRvFlagSaver &) = delete;

private:
    bool &FFlag;
    bool FOld;
};
