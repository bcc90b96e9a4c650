// The program's own start-up path (application object, data module, main
// window, first show, one-shot loading of the shipped catalogue), ending
// right after the loading tick.
#include "rvApplication.h"
#include "rvFrmMain.h"

#include <cstdio>

int main(int argc, char **argv)
{
    RvPrepareApplication();
    TRvApplication App(argc, argv);
    TRvRunHooks Hooks;
    Hooks.OnLoaded = [](TFrmMain &) {
        // Tell the measuring parent, then end.
        std::fputc('!', stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    };
    return RunApplication(Hooks);
}
