// Opens the real main window over the archives of the folder given, shows
// the page of one exercise and the glossary, and ends: what a user's first
// clicks cost on those archives. Every message on the way is written to the
// standard error and answered; the exit status is 0 when the run got through.
// Prints what the pages showed of the sample catalogue's texts and pictures,
// in one line: instructions tips picture1 picture2 glossary.
//   rvhostile_page_child <folder> <exercise id>
#include "rvApplication.h"
#include "rvFrmMain.h"

#include <QAction>
#include <QLabel>
#include <QTextBrowser>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    RvPrepareApplication();
    TRvApplication App(argc, argv);
    if (argc != 3)
        return 2;
    RvSetProgramFolder(QString::fromLocal8Bit(argv[1]));
    const int ExId = QByteArray(argv[2]).toInt();
    RvSetMessageDlgHook([](const TMsgDlgRequest &R) {
        std::fprintf(stderr, "message: %s\n", qUtf8Printable(R.Text));
        return int(mrOk);
    });
    TRvRunHooks Hooks;
    Hooks.OnLoaded = [ExId](TFrmMain &Frm) {
        Frm.FCurExId = ExId;
        Frm.SetMode(7, true);
        Frm.grab();   // laid out and painted, as on the screen
        QStringList Shown;
        const QString Text = Frm.htmExTxt->toPlainText();
        if (Text.contains(QLatin1String("Set up for the")))
            Shown << QStringLiteral("instructions");
        if (Text.contains(QLatin1String("Keep your back straight")))
            Shown << QStringLiteral("tips");
        if (!Frm.imgExPic1->pixmap().isNull())
            Shown << QStringLiteral("picture1");
        if (!Frm.imgExPic2->pixmap().isNull())
            Shown << QStringLiteral("picture2");
        // The glossary is a modal window: painted, then closed from its own loop.
        QTimer::singleShot(0, [&Shown] {
            if (QWidget *Glossary = QApplication::activeModalWidget()) {
                Glossary->grab();
                const QTextBrowser *Browser = Glossary->findChild<QTextBrowser *>();
                if (Browser && Browser->toPlainText().contains(QLatin1String("Compound")))
                    Shown << QStringLiteral("glossary");
                Glossary->close();
            }
        });
        Frm.mniHelpGlossary->trigger();
        std::printf("%s\n", qUtf8Printable(Shown.join(QLatin1Char(' '))));
        std::fflush(stdout);
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    };
    return RunApplication(Hooks);
}
