// The yardstick: a minimal Qt window (one label) that is shown and closed.
#include "rvStartupMarks.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication App(argc, argv);
    if (TStartupMarks::Wanted()) {
        // On a real screen: a window with one label, settled after its first
        // paint.
        TStartupMarks Marks;
        App.installEventFilter(&Marks);
        QWidget W;
        W.resize(520, 446);
        QLabel Label(QStringLiteral("Hello"), &W);
        Marks.Ready();
        W.show();
        return App.exec();
    }
    QWidget W;
    W.resize(520, 446);
    W.show();
    QTimer::singleShot(1, &W, [&W] {
        W.close();
        // Tell the measuring parent, as the program does at the end of its loading.
        std::fputc('!', stdout);
        std::fflush(stdout);
    });
    return App.exec();
}
