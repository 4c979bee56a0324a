#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine's log: printf-style with the program's own constant formats (never outside text as the
// format). Lines go to stderr unless a sink is installed. Safe from any thread.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Logs a text as it is (for outside text).
void logText(std::string_view text);

using LogSink = std::function<void(std::string_view line)>;
// Installs a sink for every line (an empty sink restores stderr); returns the previous one.
LogSink setLogSink(LogSink sink);

// Collects the log lines written while it lives (tests); restores the previous sink on destruction.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // True when some line contains the text.
    bool contains(std::string_view text) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace engine
