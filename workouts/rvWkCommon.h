#pragma once
// Small helpers shared by the workout and favourites pages.
#include <QColor>
#include <QPalette>
#include <QWidget>

// Sets the form-wide guard flag for a scope and puts the old value back at
// its end, also when the scope is left by an exception.
class TUpdatingScope {
public:
    explicit TUpdatingScope(bool &Flag) : FFlag(Flag), FOld(Flag) { FFlag = true; }
    ~TUpdatingScope() { FFlag = FOld; }
    TUpdatingScope(const TUpdatingScope &) = delete;
    TUpdatingScope &operator=(const TUpdatingScope &) = delete;

private:
    bool &FFlag;
    bool FOld;
};

inline void RvSetTextColor(QWidget *W, const QColor &Color)
{
    QPalette P = W->palette();
    P.setColor(QPalette::WindowText, Color);
    P.setColor(QPalette::Text, Color);
    W->setPalette(P);
}

// Colours of the favourite state of a name label.
inline const QColor FavNameColor{0xFF, 0xFF, 0xCC};
inline const QColor PlainNameColor{0xFF, 0xFF, 0xFF};
