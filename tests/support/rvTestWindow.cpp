/*
 * Opens a new main window over a new data module and runs the event loop until the window reports
 * the end of loading or the time is up.
 */
#include "rvTestWindow.h"

#include <QApplication>
#include <QTest>

::testing::AssertionResult RvStartMainWindow(std::unique_ptr<TDmMain> &Dm, std::unique_ptr<TFrmMain> &Frm,
                                             int TimeoutMs)
{
    // The old window was given a raw pointer to the old data module, so it must go before Dm is
    // replaced.
    Frm.reset();
    Dm = std::make_unique<TDmMain>();
    Frm = std::make_unique<TFrmMain>(Dm.get());
    bool Loaded = false;
    // Set before the window is shown, so that the end of loading cannot be missed.
    Frm->OnLoaded = [&Loaded] { Loaded = true; };
    Frm->show();
    QApplication::setActiveWindow(Frm.get());
    const bool Exposed = QTest::qWaitForWindowExposed(Frm.get());
    const bool Done = Exposed && QTest::qWaitFor([&Loaded] { return Loaded; }, TimeoutMs);
    Frm->OnLoaded = nullptr;   // the flag dies here
    if (!Exposed)
        return ::testing::AssertionFailure() << "the main window was not exposed";
    if (!Done)
        return ::testing::AssertionFailure() << "the loading did not end within " << TimeoutMs << " ms";
    return ::testing::AssertionSuccess();
}
