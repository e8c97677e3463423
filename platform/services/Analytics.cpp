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
std::uintmax_t gLogLimit = Analytics::kDefaultLogLimit;

// A log about to pass its limit becomes `analytics.log.1` (replacing the one before) and a new one
// starts, so the events of a long life of play take at most twice the limit.
void RotateIfFull(const std::string& path, std::size_t adding) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size + adding <= gLogLimit) return;
    std::filesystem::rename(path, path + ".1", ec);
    if (ec) engine::LogError("analytics: cannot rotate " + path + ": " + ec.message());
}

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

void Analytics::SetLogLimit(std::uintmax_t bytes) {
    std::lock_guard lock(gFileMutex);
    gLogLimit = bytes;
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
        RotateIfFull(path, line.size() + 1);
        std::ofstream out(path, std::ios::app | std::ios::binary);
        if (out) out << line << '\n';
        if (!out) engine::LogError("analytics: cannot append to " + path);
    }
    if (echo)
        echo(line);
    else
        PrintToStdout(line);
}

AnalyticsCapture::AnalyticsCapture() : previous_(Analytics::CurrentEcho()) {
    // The echo holds this object's address, so nested captures must end in reverse order for each
    // to restore the right echo.
    Analytics::SetEcho([this](const std::string& name) { events_.push_back(name); });
}

AnalyticsCapture::~AnalyticsCapture() { Analytics::SetEcho(previous_); }

}  // namespace services
