/*
 * Sends each log line to the live captures and then to the sink, or to stdout when none is set.
 * Captures form a linked stack headed by gCapture, which their constructor pushes and their
 * destructor pops. Writing, changing the sink and changing the stack share one mutex.
 */
#include "Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
// Held while the sink runs and not recursive, so a sink must not log or create a capture itself.
std::mutex gLogMutex;
Logger::Sink gSink;
LogCapture* gCapture = nullptr;
}  // namespace

void Logger::PrintToStdout(LogLevel level, const std::string& text) {
    const char* prefix = level == LogLevel::Info ? "[log] " : (level == LogLevel::Warning ? "[warning] " : "[error] ");
    std::fputs(prefix, stdout);
    // Written by length, so a zero byte inside the text does not cut the line short.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void Logger::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(gLogMutex);
    std::string text(message);
    bool echo = true;
    if (gCapture) {
        // Every capture on the stack records the line, but the innermost alone decides whether it
        // is echoed.
        for (LogCapture* c = gCapture; c; c = c->outer_) c->lines_.push_back({level, text});
        echo = gCapture->echo_;
    }
    if (!echo) return;
    if (gSink)
        gSink(level, text);
    else
        PrintToStdout(level, text);
}

void Logger::SetSink(Sink sink) {
    std::lock_guard lock(gLogMutex);
    gSink = std::move(sink);
}

void Log(std::string_view message) { Logger::Write(LogLevel::Info, message); }
void LogWarning(std::string_view message) { Logger::Write(LogLevel::Warning, message); }
void LogError(std::string_view message) { Logger::Write(LogLevel::Error, message); }

LogCapture::LogCapture(bool echo) : echo_(echo) {
    std::lock_guard lock(gLogMutex);
    outer_ = gCapture;
    gCapture = this;
}
LogCapture::~LogCapture() {
    std::lock_guard lock(gLogMutex);
    // Restores the capture that was current at construction, so captures have to end in reverse
    // order of creation.
    gCapture = outer_;
}
bool LogCapture::Has(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
bool LogCapture::HasSubstring(LogLevel level, std::string_view part) const {
    for (auto& l : lines_)
        if (l.level == level && l.text.find(part) != std::string::npos) return true;
    return false;
}
// Counts whole-line matches; HasSubstring is the one that accepts a part.
int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.level == level && l.text == text) ++n;
    return n;
}
int LogCapture::CountLevel(LogLevel level) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}
std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

}  // namespace engine
