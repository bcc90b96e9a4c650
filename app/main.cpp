// Repvane Lite: the program.
#include "rvApplication.h"

int main(int argc, char **argv)
{
    RvPrepareApplication();
    TRvApplication App(argc, argv);
    return RunApplication();
}
