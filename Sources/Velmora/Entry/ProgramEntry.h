#pragma once

#include <string>
#include <vector>

// The program's command-line arguments in order, the program path first.
// The program defines no options of its own and nothing acts on them.
std::vector<std::string>& CommandLineArguments();

// The application key of the single-instance guard: "VELMORA_RU" in the
// regional edition, "VELMORA" in the world edition.
const char* ApplicationKey();

// The whole program: start-up, event loop and shut-down, in this order;
// returns the exit code. -1 when another instance runs or start-up failed,
// 0 when the user gave up the data folders, else the event loop's code.
int RunVelmora(int argc, char** argv);
