#pragma once
// Application-level services: opening a link, quitting, sharing.
#include <string>

namespace services {

class Application {
public:
    // Opens an http(s) or mailto link with the system's opener when a window exists; headless runs
    // (and links of any other kind) only log it.
    static void OpenURL(const std::string& url);
    // Asks the main loop to end after this frame (engine quitRequested).
    static void Quit();
    // Sharing exists on Android only; here it logs that it is unavailable.
    static void Share(const std::string& text);
};

}  // namespace services
