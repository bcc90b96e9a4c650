#pragma once
// Small helpers shared by the exercise browser pages.
#include "rvFormKit.h"

#include <QWidget>

// The widget's own Visible property (whether it shows once its parents do).
inline bool RvVisibleFlag(const QWidget *W) { return !W->isHidden(); }

