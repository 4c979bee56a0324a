#pragma once

#include <string>
#include <vector>

namespace testsupport {

// What a developer tool did when run: its exit status (-1 when it did not exit normally) and what it
// wrote to standard output and standard error together.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Runs a built program with the arguments (each passed as one word, whatever it holds).
ToolRun runTool(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace testsupport
