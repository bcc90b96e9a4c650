// The program's own start-up path (application object, data module, main
// window, first show, one-shot loading of the shipped catalogue), ending
// right after the loading tick, or, on a real screen, after the first
// repaint that follows it.
#include "rvApplication.h"
#include "rvFrmMain.h"
#include "rvStartupMarks.h"

#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    RvPrepareApplication();
    TRvApplication App(argc, argv);
    // A message (a catalogue that cannot be loaded) ends the run too, so
    // that the peak memory of any catalogue can be measured.
    RvSetMessageDlgHook([](const TMsgDlgRequest &R) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(R.Text));
        QTimer::singleShot(0, [] { QCoreApplication::exit(3); });
        return int(mrOk);
    });
    TStartupMarks Marks;
    TRvRunHooks Hooks;
    if (TStartupMarks::Wanted()) {
        App.installEventFilter(&Marks);
        Hooks.OnLoaded = [&Marks](TFrmMain &) { Marks.Ready(); };
    } else {
        Hooks.OnLoaded = [](TFrmMain &) {
            // Tell the measuring parent, then end.
            std::fputc('!', stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        };
    }
    const int Code = RunApplication(Hooks);
    App.removeEventFilter(&Marks);
    return Code;
}
