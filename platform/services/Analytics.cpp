/*
 * Turns each event name into a single line, appends it to the log file when a data folder is set,
 * and then passes it to the echo. Settings are copied out under one mutex and file writes use
 * another, so neither lock is held while the echo runs.
 */
#include "Analytics.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/engine/Log.h"

namespace services {

namespace {
std::mutex gMutex;
std::mutex gFileMutex;  // one writer at a time, so lines from two threads never interleave
std::string gDataDir;
Analytics::Echo gEcho;

// One event is one line: control characters would split or garble the file.
std::string OneLine(const std::string& name) {
    // "a\nb" becomes "a b". The unsigned cast keeps bytes from 0x80 up, and with them UTF-8 text,
    // from counting as negative control characters.
    std::string s = name;
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return s;
}
}  // namespace

void Analytics::SetDataDir(const std::string& dir) {
    std::lock_guard lock(gMutex);
    gDataDir = dir;
}

std::string Analytics::dataDir() {
    std::lock_guard lock(gMutex);
    return gDataDir;
}

std::string Analytics::LogPath() {
    std::lock_guard lock(gMutex);
    return gDataDir.empty() ? std::string() : (std::filesystem::path(gDataDir) / "analytics.log").string();
}

void Analytics::SetEcho(Echo echo) {
    std::lock_guard lock(gMutex);
    gEcho = std::move(echo);
}

Analytics::Echo Analytics::CurrentEcho() {
    std::lock_guard lock(gMutex);
    return gEcho;
}

void Analytics::PrintToStdout(const std::string& name) {
    std::printf("[analytics] %s\n", name.c_str());
    std::fflush(stdout);
}

void Analytics::Event(const std::string& name) {
    const std::string line = OneLine(name);
    std::string path = LogPath();
    Echo echo = CurrentEcho();
    if (!path.empty()) {
        std::lock_guard lock(gFileMutex);
        std::ofstream out(path, std::ios::app | std::ios::binary);
        if (out) out << line << '\n';
        if (!out) engine::LogError("analytics: cannot append to " + path);
    }
    // Runs even when the file could not be written.
    if (echo) echo(line);
    else PrintToStdout(line);
}

AnalyticsCapture::AnalyticsCapture() : previous_(Analytics::CurrentEcho()) {
    // The echo holds this object's address, so nested captures must end in reverse order for each
    // to restore the right echo.
    Analytics::SetEcho([this](const std::string& name) { events_.push_back(name); });
}

AnalyticsCapture::~AnalyticsCapture() { Analytics::SetEcho(previous_); }

}  // namespace services
