#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace velmora_test {

// Runs a shell command and gives its standard output; a command that cannot
// start or ends with a non-zero status fails the test.
inline std::string RunCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return output;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

} // namespace velmora_test
