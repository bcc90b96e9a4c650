#pragma once
// Small helpers shared by the exercise browser pages.
#include <QColor>
#include <QPalette>
#include <QWidget>

// Sets a label's text colour; does nothing when it already has it, so that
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

// The widget's own Visible property (whether it shows once its parents do).
inline bool RvVisibleFlag(const QWidget *W) { return !W->isHidden(); }

// Restores a boolean when the scope ends, also on an exception.
class TRvFlagSaver {
public:
    explicit TRvFlagSaver(bool &Flag, bool Value) : FFlag(Flag), FOld(Flag) { FFlag = Value; }
    ~TRvFlagSaver() { FFlag = FOld; }
    TRvFlagSaver(const TRvFlagSaver &) = delete;
    TRvFlagSaver &operator=(const TRvFlagSaver &) = delete;

private:
    bool &FFlag;
    bool FOld;
};
