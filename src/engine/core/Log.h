#pragma once
// Log lines (UTF-8) to stderr and to any number of sinks; tests read them through LogCapture.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qe {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {
/// Writes an information line.
void Info(std::string_view text);
/// Writes an error line.
void Error(std::string_view text);
/// Turns stderr output off or on (sinks still receive every line).
void SetQuiet(bool quiet);
}  // namespace Log

/// Collects every line logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    /// Number of lines at `level` containing `needle`.
    int Count(LogLevel level, std::string_view needle) const;
    int Errors() const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
};

/// Text of one value as the game's messages print it: bools as "True"/"False", floats shortest.
std::string ToText(bool v);
std::string ToText(double v);
inline std::string ToText(float v) {
    return ToText(static_cast<double>(v));
}
inline std::string ToText(const std::string& v) {
    return v;
}
inline std::string ToText(std::string_view v) {
    return std::string(v);
}
inline std::string ToText(const char* v) {
    return v;
}
template <class T>
requires std::is_integral_v<T> std::string ToText(T v) {
    return std::to_string(v);
}

/// Replaces "{0}", "{1}", ... in `pattern` with the texts of the arguments.
std::string FormatArgs(std::string_view pattern, const std::vector<std::string>& args);
template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
    return FormatArgs(pattern, {ToText(args)...});
}

}  // namespace qe
