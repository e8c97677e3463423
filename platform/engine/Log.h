#pragma once
// The engine log. Lines are plain strings (colour markup kept as given); sinks decide how to show them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

// Where log lines go. The default sink prints "[log] ", "[warning] " and "[error] " lines to stdout.
class Logger {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static void Write(LogLevel level, std::string_view message);
    static void SetSink(Sink sink);
    static void PrintToStdout(LogLevel level, const std::string& text);
};

// Captures every line written while it lives (nested captures stack); tests assert on exact lines.
// With `echo` false the lines are kept from the normal sink, so expected errors stay quiet.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool Has(LogLevel level, std::string_view text) const;
    bool HasSubstring(LogLevel level, std::string_view part) const;
    int Count(LogLevel level, std::string_view text) const;
    int CountLevel(LogLevel level) const;
    std::vector<std::string> Texts(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    friend class Logger;
    std::vector<LogLine> lines_;
    bool echo_;
    LogCapture* outer_;
};

}  // namespace engine
