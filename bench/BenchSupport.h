#pragma once

// What the benchmarks share for their side-by-side reports: medians of interleaved repetitions, a
// step run in a fresh process (the cost of a first run, page faults included), and the peak resident
// memory of a process.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The time of one call, in milliseconds.
inline double timed(const std::function<void()>& step) {
    const Clock::time_point start = Clock::now();
    step();
    return millisSince(start);
}

// A count from the environment, or the default.
inline int settingOr(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text ? std::atoi(text) : fallback;
}

inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A field of /proc/self/status in KiB ("VmHWM", "VmRSS"), 0 when it cannot be read.
inline long statusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stol(line.substr(field.size() + 1));
    }
    return 0;
}

// Starts measuring the peak resident memory afresh (the kernel's high-water mark is reset).
inline void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct FreshRun {
    double ms = -1;            // the step's time; negative when the run failed
    double peakGrowthMiB = 0;  // peak resident memory during the step, above what the process had
};

// The fresh process's side (main() of a benchmark started with "--fresh ..."): prepare runs untimed,
// then the step is timed, and both figures go to the parent on standard output.
inline int reportFreshRun(const std::function<void()>& prepare, const std::function<void()>& step) {
    prepare();
    resetPeakResident();
    const long before = statusKiB("VmRSS");
    FreshRun run;
    run.ms = timed(step);
    run.peakGrowthMiB = static_cast<double>(statusKiB("VmHWM") - before) / 1024.0;
    std::printf("%.6f %.6f\n", run.ms, run.peakGrowthMiB);
    return 0;
}

// Runs this program again as a fresh process with "--fresh" and the arguments: what it printed on
// standard output, or false when it could not run or failed.
inline bool freshProcessOutput(const std::vector<std::string>& arguments, std::string& text) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<std::string> words = {"bench", "--fresh"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    text.clear();
    char chunk[256];
    for (ssize_t n; child > 0 && (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs this program again as a fresh process with "--fresh" and the arguments, and reads the numbers it
// printed on one line; empty when it failed.
inline std::vector<double> freshProcessFigures(const std::vector<std::string>& arguments) {
    std::vector<double> figures;
    std::string text;
    if (!freshProcessOutput(arguments, text))
        return figures;
    const char* at = text.c_str();
    for (char* end = nullptr;; at = end) {
        const double value = std::strtod(at, &end);
        if (end == at)
            break;
        figures.push_back(value);
    }
    return figures;
}

// What a fresh process's reportFreshRun printed: the cost of a first run, page faults of its new
// memory included.
inline FreshRun inFreshProcess(const std::vector<std::string>& arguments) {
    const std::vector<double> figures = freshProcessFigures(arguments);
    FreshRun run;
    if (figures.size() == 2) {
        run.ms = figures[0];
        run.peakGrowthMiB = figures[1];
    }
    return run;
}

}  // namespace bench
