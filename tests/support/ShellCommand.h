#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace velmora_test {

// Runs a shell command and gives its standard output; a command that cannot
// start or ends with a non-zero status fails the test (and, given one, sets
// succeeded to false).
inline std::string RunCommand(const std::string& command, bool* succeeded = nullptr)
{
    std::string output;
    if (succeeded)
        *succeeded = false;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return output;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << command;
    if (succeeded)
        *succeeded = status == 0;
    return output;
}

} // namespace velmora_test
