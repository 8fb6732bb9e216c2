/*
 * Sends log lines to stderr and to the registered captures, and builds message text from patterns.
 * Info and Error both end in Write, where one mutex covers the output and the sink list; a
 * LogCapture adds its own line list on construction and removes it on destruction.
 */
#include "engine/core/Log.h"

#include <charconv>
#include <cstdio>
#include <mutex>

namespace qe {
namespace {
std::vector<std::vector<LogLine>*> gSinks;
bool gQuiet = false;
std::mutex gMutex;  // tools log from worker threads

void Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(gMutex);
    if (!gQuiet) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "[error] " : "", int(text.size()),
                     text.data());
    }
    for (auto* sink : gSinks) sink->push_back({level, std::string(text)});
}
}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Log::SetQuiet(bool quiet) {
    gQuiet = quiet;
}

LogCapture::LogCapture() {
    std::lock_guard lock(gMutex);
    // Registers the member's address, so the capture must stay in place while it lives.
    gSinks.push_back(&lines_);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(gMutex);
    std::erase(gSinks, &lines_);
}

// An empty needle is found in any text, so it counts all lines at that level.
int LogCapture::Count(LogLevel level, std::string_view needle) const {
    int n = 0;
    for (const auto& line : lines_)
        if (line.level == level && line.text.find(needle) != std::string::npos) ++n;
    return n;
}

int LogCapture::Errors() const {
    int n = 0;
    for (const auto& line : lines_) n += line.level == LogLevel::Error;
    return n;
}

std::string ToText(bool v) {
    return v ? "True" : "False";
}

std::string ToText(double v) {
    char buf[64];
    // Gives the shortest text that reads back to the same double, such as 0.5 or 2; that fits well
    // within 64 characters.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    return std::string(buf, end);
}

std::string FormatArgs(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                size_t index = 0;
                auto [p, ec] = std::from_chars(pattern.data() + i + 1, pattern.data() + close, index);
                // The braces must hold just a number within range, otherwise they are copied as
                // they stand: with one argument, "{0} {1}" keeps its "{1}".
                if (ec == std::errc() && p == pattern.data() + close && index < args.size()) {
                    out += args[index];
                    // Continues after the brace, so placeholders inside an inserted argument are
                    // not expanded.
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace qe
