#pragma once
// Program start: the application object that keeps exceptions out of the
// event loop, and the start-up path shared by the program and its tests.
#include <QApplication>
#include <functional>

class TFrmMain;

// Exceptions that escape an event handler are shown with the standard
// handler's message box; the program goes on.
class TRvApplication : public QApplication {
public:
    TRvApplication(int &Argc, char **Argv);
    bool notify(QObject *Receiver, QEvent *Event) override;
};

// Names the application, sets its window icon and the fonts it needs.
// Called by main before the application object exists (the name) and after.
void RvPrepareApplication();

struct TRvRunHooks {
    // Runs at the end of the one-shot loading, inside the message loop.
    std::function<void(TFrmMain &)> OnLoaded;
    // Runs once the main window exists, before it is shown.
    std::function<void(TFrmMain &)> OnCreated;
};

// Creates the data module and the main window, shows it and runs the
// message loop; needs an application object. Returns the exit status: 1
// when the data files cannot be opened (after one message naming the file
// and the reason), else the message loop's.
int RunApplication(const TRvRunHooks &Hooks = {});

// Why the archive at Path cannot be used, or an empty text when it can
// (the file opens and its header and table of contents are sound).
QString RvArchiveProblem(const QString &Path);
