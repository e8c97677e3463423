/*
 * Filters links by scheme before passing them to SDL, sets the engine's quit flag, and logs share
 * requests. Refusals and opener failures end up in the log, since the calls return nothing.
 */
#include "Application.h"

#include <SDL.h>

#include <cctype>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace services {

namespace {
bool HasScheme(const std::string& url, const char* scheme) {
    std::string s = scheme;
    if (url.size() <= s.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != s[i]) return false;
    return true;
}
}  // namespace

void Application::OpenURL(const std::string& url) {
    bool printable = !url.empty();
    for (char c : url) printable = printable && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
    // Only web and mail links go to the system opener; anything else could start a local program.
    if (!printable || !(HasScheme(url, "https://") || HasScheme(url, "http://") || HasScheme(url, "mailto:"))) {
        engine::LogError("OpenURL: refused '" + (printable ? url : std::string("<unprintable>")) +
                         "': only http, https and mailto links open");
        return;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        engine::Log("OpenURL: " + url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) engine::LogError("OpenURL: " + url + ": " + SDL_GetError());
}

void Application::Quit() {
    // With no current engine there is no loop to end, and the call does nothing.
    if (engine::Engine* e = engine::Engine::TryCurrent()) e->quitRequested = true;
}

void Application::Share(const std::string& text) {
    engine::Log("Share is available on Android only (not shared: " + text + ")");
}

}  // namespace services
