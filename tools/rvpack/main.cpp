// rvpack: writes and inspects data archives, dumps catalogues and user data
// files, and builds the shipped catalogue and the window's pictures.
#include "rvCommands.h"
#include "rvNames.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QStringList Args;
    for (int I = 1; I < argc; ++I)
        Args.append(RvArgumentText(QByteArray(argv[I])));

    // Painting pictures needs a GUI application; the rest runs without one.
    std::unique_ptr<QCoreApplication> App;
    if (RvPackNeedsGui(Args)) {
        if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
            && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        App = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        App = std::make_unique<QCoreApplication>(argc, argv);
    }

    QFile Out, Err;
    Out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    Err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    return RvPackRun(Args, Out, Err);
}
