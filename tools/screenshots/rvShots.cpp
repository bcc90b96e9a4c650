// Takes the README's screenshots from the real main window: the program as a
// user meets it, over the shipped archives beside this executable, drawn by
// the offscreen platform at a fixed size so the pictures only change when the
// program does.
//
//   rvshots OUT_DIR
#include "rvApplication.h"
#include "rvDmMain.h"
#include "rvFrmMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

namespace {

void Wait(int Ms)
{
    QElapsedTimer T;
    T.start();
    while (T.elapsed() < Ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool Save(QWidget *W, const QString &Path)
{
    Wait(50);
    return W->grab().toImage().save(Path, "PNG");
}

} // namespace

int main(int Argc, char **Argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    RvPrepareApplication();
    TRvApplication App(Argc, Argv);
    if (App.arguments().size() != 2) {
        std::fputs("usage: rvshots OUT_DIR\n", stderr);
        return 2;
    }
    const QString Out = App.arguments().at(1);
    QDir().mkpath(Out);
    // The favourites of the pictures live in a throw-away folder, never the user's.
    QStandardPaths::setTestModeEnabled(true);

    struct TShot {
        const char *Name;
        int Mode;
        int Exercise;
    };
    static const TShot Shots[] = {
        {"welcome", 1, 0},
        {"body-map", 4, 0},
        {"exercise", 7, 1},
        {"workouts", 10, 0},
        {"favorites", 3, 0},
    };
    bool Ok = false;
    TRvRunHooks Hooks;
    Hooks.OnCreated = [](TFrmMain &Frm) { Frm.resize(900, 640); };
    Hooks.OnLoaded = [&](TFrmMain &Frm) {
        Ok = true;
        for (const int Id : {1, 35, 132, 165})
            Frm.DmMain->FavExercises.Add(Id);
        for (const TShot &S : Shots) {
            if (S.Exercise)
                Frm.FCurExId = S.Exercise;
            Frm.SetMode(S.Mode, true);
            const QString Path = QDir(Out).filePath(QString::fromLatin1(S.Name) + QStringLiteral(".png"));
            if (!Save(&Frm, Path)) {
                std::fprintf(stderr, "rvshots: cannot write %s\n", qPrintable(Path));
                Ok = false;
            }
        }
        Frm.DmMain->FavExercises.Clear();
        QTimer::singleShot(0, &Frm, &QWidget::close);
    };
    const int Code = RunApplication(Hooks);
    if (!Ok)
        std::fputs("rvshots: the catalogue did not load\n", stderr);
    return Code == 0 && Ok ? 0 : 1;
}
