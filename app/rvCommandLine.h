#pragma once
// The command line. --help and --version print and end the program before
// any application object exists, so they work without a display; an option
// the program does not know ends it with a message on standard error.
#include <optional>

// The exit status when the program is to end now (after printing its help,
// its version or what was wrong with the command line), or nothing when it
// is to start as usual. Qt's own start-up options (-platform, -style, ...)
// are let through to the application object.
std::optional<int> RvHandleCommandLine(int Argc, char **Argv);
