// The yardstick: a minimal Qt window with one label, shown and closed. On a
// real screen it is settled after its first paint; offscreen it tells the
// measuring parent once the label has been painted, so that it has loaded a
// font and drawn text as any window with a word in it must (without the
// label it would end before it ever needed a font).
#include "rvStartupMarks.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {
// Waits for the first paint of one widget, then closes its window and tells
// the parent.
class TFirstPaint : public QObject {
public:
    explicit TFirstPaint(QWidget *Watched) : FWatched(Watched) {}

protected:
    bool eventFilter(QObject *Obj, QEvent *E) override
    {
        if (Obj == FWatched && E->type() == QEvent::Paint && !FDone) {
            FDone = true;
            QTimer::singleShot(0, FWatched->window(), [W = FWatched->window()] {
                W->close();
                std::fputc('!', stdout);
                std::fflush(stdout);
            });
        }
        return false;
    }

private:
    QWidget *FWatched;
    bool FDone = false;
};
} // namespace

int main(int argc, char **argv)
{
    QApplication App(argc, argv);
    QWidget W;
    W.resize(520, 446);
    QLabel Label(QStringLiteral("Hello"), &W);
    if (TStartupMarks::Wanted()) {
        TStartupMarks Marks;
        App.installEventFilter(&Marks);
        Marks.Ready();
        W.show();
        return App.exec();
    }
    TFirstPaint Watch(&Label);
    Label.installEventFilter(&Watch);
    W.show();
    return App.exec();
}
