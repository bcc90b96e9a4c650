#pragma once
// A guard in front of Qt's accessibility bridge on Linux desktops (AT-SPI
// over D-Bus).
//
// Qt 6.4's bridge reads two arguments from every call of the standard
// org.freedesktop.DBus.Properties interface it receives, as Get has them.
// GetAll has one, so the query that screen readers and accessibility tools
// send to learn an object's properties makes the bridge read past the end of
// the argument list and take the program down, for any window, whatever its
// controls. The guard takes the bridge's place on the accessibility bus:
// it answers GetAll itself from the same accessible objects, turns away
// property calls with missing arguments, and hands every other call to the
// bridge unchanged.
#include <QString>

// Installs the guard; it takes its place when the bridge comes up, which is
// when an assistive technology asks for it. Needs a QGuiApplication; does
// nothing under platforms without the bridge. Calling it again is harmless.
void RvGuardAccessibilityBridge();

// The object path of the accessibility bus under which the bridge serves
// its objects (for the tests).
QString RvAtSpiObjectPath();
