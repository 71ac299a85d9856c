/*
 * Hands the arguments to RunVelmora and returns its exit code.
 */
#include "Sources/Velmora/Entry/ProgramEntry.h"

int main(int argc, char* argv[])
{
    return RunVelmora(argc, argv);
}
