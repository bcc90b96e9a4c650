// Repvane Lite: the program.
#include "rvApplication.h"
#include "rvCommandLine.h"

int main(int argc, char **argv)
{
    // Must come first: --version prints the name and version set here.
    RvPrepareApplication();
    // A status of 0 also ends the program.
    if (const std::optional<int> Exit = RvHandleCommandLine(argc, argv))
        return *Exit;
    TRvApplication App(argc, argv);
    return RunApplication();
}
