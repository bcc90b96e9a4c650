// The yardstick: a minimal Qt window that is shown and closed.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication App(argc, argv);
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
