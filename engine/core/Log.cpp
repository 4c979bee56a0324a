/*
 * Formats log lines and sends each to the installed sink, or to stderr when there is none. log and
 * logText both end in emit; one mutex guards the shared sink, and LogCapture swaps its own sink in
 * and puts the old one back.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& sink() {
    static LogSink installed;
    return installed;
}

void emit(std::string_view line) {
    LogSink current;
    {
        std::lock_guard lock(sinkMutex());
        // Copied under the lock and called after it is released, so a sink may itself log or
        // change the sink without a deadlock.
        current = sink();
    }
    if (current) {
        current(line);
    } else {
        // The length is passed because a string_view need not end in a zero byte.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    // Measuring uses up an argument list, so it works on a copy and args stays fresh for the real
    // formatting.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string line;
    if (length > 0) {
        // "%d items" with 12 measures 8; the buffer gets 9 for the closing zero and is cut back to
        // 8.
        line.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(line.data(), line.size(), format, args);
        line.resize(static_cast<std::size_t>(length));
    }
    va_end(args);
    emit(line);
}

void logText(std::string_view text) {
    emit(text);
}

LogSink setLogSink(LogSink next) {
    std::lock_guard lock(sinkMutex());
    LogSink previous = std::move(sink());
    sink() = std::move(next);
    return previous;
}

LogCapture::LogCapture() {
    // The sink captures this. Captured lines do not reach the previous sink.
    previous_ = setLogSink([this](std::string_view line) {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(line);
    });
}

LogCapture::~LogCapture() {
    setLogSink(std::move(previous_));
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const std::string& line : lines_) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
