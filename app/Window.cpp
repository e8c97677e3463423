#include "Window.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include "Web.h"
#include "platform/engine/Log.h"

#ifdef __linux__
#include <unistd.h>
#endif

namespace app {

namespace {

// Keys by their place on the keyboard (scancodes), so WASD is the same four keys on every layout.
constexpr std::pair<SDL_Scancode, engine::Key> kKeyPlaces[] = {
    {SDL_SCANCODE_ESCAPE, engine::Key::Escape},       {SDL_SCANCODE_AC_BACK, engine::Key::Escape},
    {SDL_SCANCODE_SPACE, engine::Key::Space},         {SDL_SCANCODE_RETURN, engine::Key::Return},
    {SDL_SCANCODE_KP_ENTER, engine::Key::Return},     {SDL_SCANCODE_TAB, engine::Key::Tab},
    {SDL_SCANCODE_BACKSPACE, engine::Key::Backspace}, {SDL_SCANCODE_DELETE, engine::Key::Delete},
    {SDL_SCANCODE_LSHIFT, engine::Key::LeftShift},    {SDL_SCANCODE_RSHIFT, engine::Key::RightShift},
    {SDL_SCANCODE_LCTRL, engine::Key::LeftControl},   {SDL_SCANCODE_RCTRL, engine::Key::RightControl},
    {SDL_SCANCODE_LALT, engine::Key::LeftAlt},        {SDL_SCANCODE_RALT, engine::Key::RightAlt},
    {SDL_SCANCODE_UP, engine::Key::UpArrow},          {SDL_SCANCODE_DOWN, engine::Key::DownArrow},
    {SDL_SCANCODE_LEFT, engine::Key::LeftArrow},      {SDL_SCANCODE_RIGHT, engine::Key::RightArrow},
    {SDL_SCANCODE_KP_4, engine::Key::Keypad4},        {SDL_SCANCODE_KP_6, engine::Key::Keypad6},
};

}  // namespace

engine::Key KeyAtPlace(int place) {
    auto sc = static_cast<SDL_Scancode>(place);
    using engine::Key;
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    // SDL's number row runs 1 ... 9, 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc == SDL_SCANCODE_0) return Key::Alpha0;
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    for (auto [place, key] : kKeyPlaces)
        if (place == sc) return key;
    return Key::None;
}

int PlaceOfKey(engine::Key k) {
    using engine::Key;
    int i = static_cast<int>(k);
    if (k >= Key::A && k <= Key::Z) return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (i - static_cast<int>(Key::A)));
    if (k == Key::Alpha0) return SDL_SCANCODE_0;
    if (k >= Key::Alpha1 && k <= Key::Alpha9)
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (i - static_cast<int>(Key::Alpha1)));
    if (k >= Key::F1 && k <= Key::F12)
        return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (i - static_cast<int>(Key::F1)));
    for (auto [place, key] : kKeyPlaces)
        if (key == k) return place;
    return SDL_SCANCODE_UNKNOWN;
}

// What the player's layout prints on the key at that place ("Z" for Key::W on AZERTY). Letters and
// digits only: the others keep the game's own names ("Space", "LeftShift", "Mouse0"...).
namespace {

std::string LayoutLabel(engine::Key k) {
    using engine::Key;
    bool printed = (k >= Key::A && k <= Key::Z) || (k >= Key::Alpha0 && k <= Key::Alpha9);
    if (!printed) return "";
    const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(PlaceOfKey(k))));
    return name && *name ? std::string(name) : "";
}

}  // namespace

engine::PadButton PadButtonOf(int b) {
    using engine::PadButton;
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::North;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return PadButton::Count;  // Guide, paddles, touchpad...: not the game's
    }
}

float PixelsPerPoint(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight) {
    if (drawableWidth <= 0 || drawableHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return 1;
    // Both sides scale alike; the larger one rounds least.
    return drawableWidth >= drawableHeight ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth)
                                           : static_cast<float>(drawableHeight) / static_cast<float>(windowHeight);
}

double Window::ProcessAgeSeconds() {
#ifdef __linux__
    // Field 22 of /proc/self/stat: when the process started, in clock ticks since boot. The command
    // name (field 2) may hold spaces, so count from the closing parenthesis.
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searches from the end because the command name may itself contain a closing parenthesis.
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    const char* p = stat.c_str() + close + 1;
    unsigned long long startTicks = 0;
    // What follows the parenthesis begins with field 3. Each turn skips the spaces, reads the
    // number if this is field 22, then skips the word. A short line ends the loop early and leaves
    // startTicks at 0.
    for (int field = 3; field <= 22 && *p; ++field) {
        while (*p == ' ') ++p;
        if (field == 22) startTicks = std::strtoull(p, nullptr, 10);
        while (*p && *p != ' ') ++p;
    }
    timespec now{};
    long hz = sysconf(_SC_CLK_TCK);
    // CLOCK_BOOTTIME counts from boot and includes time spent suspended, as the kernel's start
    // time does, so the two can be subtracted. With 100 ticks a second, a start at tick 5000 is 50
    // s; at 50.8 s since boot the age is 0.8 s.
    if (startTicks == 0 || hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
           static_cast<double>(startTicks) / static_cast<double>(hz);
#else
    return -1;
#endif
}

Window::~Window() {
    engine::SetKeyLabels(nullptr);
    if (pad_) SDL_GameControllerClose(reinterpret_cast<SDL_GameController*>(pad_));
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || gl_) SDL_Quit();
}

bool Window::Open(const char* title, int width, int height) {
    // Touches arrive as touches; the UI layer must not see each tap a second time as a mouse click.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("Cannot start the window system (") + SDL_GetError() + ")";
        return false;
    }
    // With no display SDL falls back to drivers that draw nowhere: a window there is never seen.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
        error_ = std::string("No display to open the game's window on (the video driver is \"") + driver + "\")";
        SDL_Quit();
        return false;
    }
    // SDL knows the common pads; mappings of one's own (SDL's text format) may sit in the data
    // folder as gamecontrollerdb.txt.
    if (!padMappings_.empty()) {
        if (FILE* f = std::fopen(padMappings_.c_str(), "rb")) {
            std::fclose(f);
            int n = SDL_GameControllerAddMappingsFromFile(padMappings_.c_str());
            if (n < 0)
                engine::LogWarning("Gamepad mappings in " + padMappings_ + " were not read: " + SDL_GetError());
            else
                engine::Log("Gamepad mappings read from " + padMappings_ + ": " + std::to_string(n));
        }
    }
#ifdef __EMSCRIPTEN__
    // The browser: OpenGL ES 3.0, that is WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas to the screen (915 x 412 points on a phone held sideways): the
    // game's window is that, not the desktop window size of the settings.
    if (double cw = 0, ch = 0;
        emscripten_get_element_css_size("#canvas", &cw, &ch) == EMSCRIPTEN_RESULT_SUCCESS && cw >= 1 && ch >= 1) {
        width = static_cast<int>(cw);
        height = static_cast<int>(ch);
    }
#endif
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("Cannot open a window (") + SDL_GetError() + ")";
        SDL_Quit();
        return false;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        error_ = std::string("Cannot create an OpenGL 3.3 context (") + SDL_GetError() + "): the game needs OpenGL 3.3";
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_Quit();
        return false;
    }
#ifndef __EMSCRIPTEN__
    SDL_GL_SetSwapInterval(1);  // the browser paces frames itself
#endif
    ReadSizes();
    engine::SetKeyLabels(&LayoutLabel);
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
        if (SDL_IsGameController(i)) OpenPad(i);
    return true;
}

bool Window::PumpEvents(engine::Input& input) {
    SDL_Event ev;
    if (settle_ > 0) --settle_;
    input.SetPadConnected(pad_ != nullptr);
    // The page's pixel ratio changes without a size event when the browser zooms.
    ReadSizes();
    const float ppp = pixelsPerPoint_;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                return false;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (!ev.key.repeat) input.InjectKey(KeyAtPlace(ev.key.keysym.scancode), ev.type == SDL_KEYDOWN);
                if (ev.type == SDL_KEYDOWN && !ev.key.repeat && ev.key.keysym.scancode == SDL_SCANCODE_F11)
                    fullscreenAsked_ = true;
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID) mouseInUse_ = true;
                // SDL's pointer is in window points, the game's in drawable pixels.
                input.InjectMouseMove({static_cast<float>(ev.motion.x) * ppp,
                                       static_cast<float>(height_) - static_cast<float>(ev.motion.y) * ppp});
                // Only a captured mouse looks around: a free pointer entering the window or crossing
                // it towards a button must not swing the view.
                if (captured_ && settle_ == 0)
                    input.InjectMouseDelta({static_cast<float>(ev.motion.xrel), static_cast<float>(-ev.motion.yrel)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (ev.button.which != SDL_TOUCH_MOUSEID) mouseInUse_ = true;
                int b = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                input.InjectKey(static_cast<engine::Key>(static_cast<int>(engine::Key::Mouse0) + b),
                                ev.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEWHEEL:
                input.InjectScroll(static_cast<float>(ev.wheel.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                mouseInUse_ = false;
                engine::TouchPhase ph = ev.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                                        : ev.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                                  : engine::TouchPhase::Moved;
                input.InjectTouch(static_cast<int>(ev.tfinger.fingerId),
                                  {ev.tfinger.x * width_, (1.0f - ev.tfinger.y) * height_}, ph);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // A pad plugged in (again) at any time is taken up when none is in use.
                if (!pad_) OpenPad(ev.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (pad_ && ev.cdevice.which == padId_) {
                    SDL_GameControllerClose(reinterpret_cast<SDL_GameController*>(pad_));
                    pad_ = nullptr;
                    padId_ = -1;
                    // Its buttons and sticks read as released, and the mission pauses.
                    for (int b = 0; b < static_cast<int>(engine::PadButton::Count); ++b)
                        input.InjectPadButton(static_cast<engine::PadButton>(b), false);
                    for (int a = 0; a < static_cast<int>(engine::PadAxis::Count); ++a)
                        input.InjectPadAxis(static_cast<engine::PadAxis>(a), 0);
                    input.InjectPadLost();
                    engine::Log("Gamepad disconnected");
                    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
                        if (SDL_IsGameController(i)) OpenPad(i);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (engine::PadButton b = PadButtonOf(ev.cbutton.button); b != engine::PadButton::Count)
                    input.InjectPadButton(b, ev.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION: {
                float v = ev.caxis.value / 32767.0f;
                static const engine::PadAxis axes[] = {engine::PadAxis::LeftX,       engine::PadAxis::LeftY,
                                                       engine::PadAxis::RightX,      engine::PadAxis::RightY,
                                                       engine::PadAxis::LeftTrigger, engine::PadAxis::RightTrigger};
                if (ev.caxis.axis < 6) input.InjectPadAxis(axes[ev.caxis.axis], v);
                break;
            }
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ReadSizes();
                break;
            default:
                break;
        }
    }
    return true;
}

void Window::OpenPad(int deviceIndex) {
    auto* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    pad_ = pad;
    padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    const char* name = SDL_GameControllerName(pad);
    engine::Log(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
}

void Window::SetMouseMode(bool captured, bool confine) {
    // A capture refused (no pointer over the window yet) is asked for again next frame.
    if (captured != captured_ && (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) == 0 || !captured)) {
        captured_ = captured;
        // Capturing warps the pointer to the middle; that jump is not the player's motion.
        SDL_GetRelativeMouseState(nullptr, nullptr);
        settle_ = 2;
    }
    bool grab = captured || confine;
    if (grab != confined_) {
        SDL_SetWindowGrab(window_, grab ? SDL_TRUE : SDL_FALSE);
        confined_ = grab;
    }
}

bool Window::TakeFullscreenRequest() {
    bool asked = fullscreenAsked_;
    fullscreenAsked_ = false;
    return asked;
}

void Window::ApplyDisplay(const Display& d) {
    if (!window_ || (applied_ && d == display_)) return;
    bool first = !applied_;
    applied_ = true;
    Display before = display_;
    display_ = d;
    if (first || d.vsync != before.vsync) {
        // Adaptive sync where the driver has it, else plain vsync; off when asked.
        if (!d.vsync)
            SDL_GL_SetSwapInterval(0);
        else if (SDL_GL_SetSwapInterval(-1) != 0)
            SDL_GL_SetSwapInterval(1);
    }
#ifdef __EMSCRIPTEN__
    // In a browser the page owns the canvas's size and asks for fullscreen itself.
    ReadSizes();
    return;
#endif
    Uint32 flags = d.mode == Display::Mode::Fullscreen   ? SDL_WINDOW_FULLSCREEN
                   : d.mode == Display::Mode::Borderless ? SDL_WINDOW_FULLSCREEN_DESKTOP
                                                         : 0;
    if (d.mode != Display::Mode::Borderless && (first || d.width != before.width || d.height != before.height)) {
        // Exclusive fullscreen takes the window's size as its resolution: the closest mode the
        // display offers.
        SDL_SetWindowSize(window_, d.width, d.height);
        if (d.mode == Display::Mode::Fullscreen) {
            SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, d.width, d.height, 0, nullptr}, got{};
            int index = SDL_GetWindowDisplayIndex(window_);
            if (SDL_GetClosestDisplayMode(index < 0 ? 0 : index, &want, &got)) SDL_SetWindowDisplayMode(window_, &got);
        }
        if (d.mode == Display::Mode::Windowed && !first)
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    if (first ? flags != 0 : d.mode != before.mode)
        if (SDL_SetWindowFullscreen(window_, flags) != 0)
            engine::LogWarning(std::string("Cannot switch the display mode: ") + SDL_GetError());
    ReadSizes();
}

void Window::ReadSizes() {
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    pixelsPerPoint_ = PixelsPerPoint(width_, height_, w, h);
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
    if (presented_) return;
    presented_ = true;
    web::FirstFrame();
    // Start-up as a player sees it: from launching the program to its first picture.
    double age = ProcessAgeSeconds();
    if (age < 0) return;
    char buf[96];
    std::snprintf(buf, sizeof buf, "First frame shown %.0f ms after the process started", age * 1000);
    engine::Log(buf);
}

}  // namespace app
