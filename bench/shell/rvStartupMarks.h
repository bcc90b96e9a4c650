#pragma once
// Marks a child of the start-up benchmark writes for its parent when it runs
// on a real X server: the moment its window is first exposed (mapped) and the
// moment it is visually settled (the first repaint after it is ready has
// been drawn). Both are CLOCK_MONOTONIC nanoseconds, the clock the parent
// reads too, written as one line: "<map> <settled>\n".
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>

class TStartupMarks : public QObject {
public:
    // True when the parent asks for the marks (the X server run); otherwise
    // the children behave as the offscreen benchmark expects.
    static bool Wanted() { return std::getenv("RV_STARTUP_MARKS") != nullptr; }

    static long long Now()
    {
        timespec T{};
        clock_gettime(CLOCK_MONOTONIC, &T);
        return (long long)T.tv_sec * 1000000000LL + T.tv_nsec;
    }

    // The window whose expose and paint count is the first top-level window
    // exposed. Ready() is called when the content is in place (at once for a
    // window with nothing to load).
    void Ready()
    {
        FReady = true;
        FReadyAt = Now();
        // A window that has nothing left to repaint once it is ready showed
        // its final content already: if no repaint comes within a while, it
        // settled when it became ready (or when it was mapped, if later). The
        // wait itself is not part of the start-up.
        QTimer::singleShot(200, this, [this] { Settle(qMax(FReadyAt, FMap)); });
    }

protected:
    bool eventFilter(QObject *Obj, QEvent *E) override
    {
        if (E->type() == QEvent::Expose && !FMap) {
            auto *W = qobject_cast<QWindow *>(Obj);
            if (W && W->isExposed()) {
                FMap = Now();
                FWindow = W;
            }
        } else if (E->type() == QEvent::Paint && FReady && FMap && !FPainting) {
            auto *Widget = qobject_cast<QWidget *>(Obj);
            if (Widget && Widget->window()->windowHandle() == FWindow) {
                // Everything this repaint draws is drawn and flushed before the
                // event loop runs a zero timer.
                FPainting = true;
                QTimer::singleShot(0, this, [this] { Settle(Now()); });
            }
        }
        return false;
    }

private:
    void Settle(long long At)
    {
        if (FDone || !FMap)
            return;
        FDone = true;
        std::printf("%lld %lld\n", FMap, At);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    QWindow *FWindow = nullptr;
    long long FMap = 0, FReadyAt = 0;
    bool FReady = false, FPainting = false, FDone = false;
};
