#pragma once
// The analytics sink. Each event is one line, its name, appended to analytics.log in the data folder
// and echoed as "[analytics] NAME" on stdout (the runner's output). The app sets the data folder
// (from --data-dir); tests set the echo to capture events. With no data folder set, events are only
// echoed. Thread-safe.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace services {

class Analytics {
public:
    using Echo = std::function<void(const std::string& name)>;

    static void Event(const std::string& name);

    static void SetDataDir(const std::string& dir);
    static std::string dataDir();
    // Path of the log file, "" when no data folder is set.
    static std::string LogPath();
    // The log is rotated when an event would take it past this size: it becomes LogPath() + ".1".
    static constexpr std::uintmax_t kDefaultLogLimit = std::uintmax_t{1024} * 1024;
    static void SetLogLimit(std::uintmax_t bytes);
    // Replaces the echo; an empty function restores the default (stdout).
    static void SetEcho(Echo echo);
    static Echo CurrentEcho();
    static void PrintToStdout(const std::string& name);
};

// Captures analytics events while it lives (and keeps them off stdout); restores the previous echo.
class AnalyticsCapture {
public:
    AnalyticsCapture();
    ~AnalyticsCapture();
    AnalyticsCapture(const AnalyticsCapture&) = delete;
    AnalyticsCapture& operator=(const AnalyticsCapture&) = delete;
    const std::vector<std::string>& events() const { return events_; }

private:
    std::vector<std::string> events_;
    Analytics::Echo previous_;
};

}  // namespace services
