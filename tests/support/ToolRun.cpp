/*
 * Runs a program through the shell with every word quoted, and collects its output and exit
 * status.
 */
#include "tests/support/ToolRun.h"

#include <sys/wait.h>

#include <cstdio>

namespace testsupport {

namespace {

// One shell word that stands for the text as it is.
std::string quoted(const std::string& text) {
    // A single quote cannot stand inside single quotes, so it closes the word, adds an escaped
    // quote and reopens it: a'b becomes 'a'\''b'.
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

ToolRun runTool(const std::string& program, const std::vector<std::string>& arguments) {
    std::string command = quoted(program);
    for (const std::string& argument : arguments)
        command.append(" ").append(quoted(argument));
    ToolRun run;
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char chunk[4096];
    std::size_t n;
    // Read to the end before pclose, or a program with much to write could not finish.
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        run.output.append(chunk, n);
    const int status = ::pclose(pipe);
    run.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace testsupport
