#pragma once
// Small helpers shared by the workout and favourites pages.
#include "rvFormKit.h"

#include <QColor>

// Sets the form-wide guard flag for a scope and puts the old value back at
// its end, also when the scope is left by an exception.
class TUpdatingScope : public TRvFlagSaver {
public:
    explicit TUpdatingScope(bool &Flag) : TRvFlagSaver(Flag, true) {}
};

// Colours of the favourite state of a name label.
inline const QColor FavNameColor{0xFF, 0xFF, 0xCC};
inline const QColor PlainNameColor{0xFF, 0xFF, 0xFF};
