#pragma once
// Starting the real main window in a test, as the program does: a new data
// module and window over the program folder set before (RvSetProgramFolder),
// shown and active, waited for until the one-shot loading has ended.
#include "rvFrmMain.h"

#include <gtest/gtest.h>
#include <memory>

// Replaces Frm and Dm (the old window goes first). Fails when the window is
// not exposed or the loading does not end within TimeoutMs.
::testing::AssertionResult RvStartMainWindow(std::unique_ptr<TDmMain> &Dm, std::unique_ptr<TFrmMain> &Frm,
                                             int TimeoutMs = 5000);
