#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context. Turns SDL events into engine input.
#include <SDL_gamecontroller.h>

#include <string>

#include "platform/engine/Input.h"

struct SDL_Window;

namespace app {

// Keys are read by their place on the keyboard (an SDL scancode), whatever the layout prints on them.
engine::Key KeyAtPlace(int scancode);
int PlaceOfKey(engine::Key key);  // SDL_SCANCODE_UNKNOWN (0) for keys with no place (mouse buttons)
// A game-controller button as the game knows it; PadButton::Count for buttons the game does not use.
engine::PadButton PadButtonOf(int sdlButton);
// Drawable pixels per window point (2.6 on a phone's page at that device pixel ratio, 2 on a
// desktop scaled twice, 1 on most): the larger side's ratio, 1 when a size is not known yet.
float PixelsPerPoint(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight);

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    // False when no display or no OpenGL 3.3 is available; error() then says why.
    bool Open(const char* title, int width, int height);
    const std::string& error() const { return error_; }
    // A file of extra gamepad mappings read when the window opens (missing is fine).
    void SetPadMappingsFile(std::string path) { padMappings_ = std::move(path); }
    // Feeds this frame's events to `input`; false when the window was closed.
    bool PumpEvents(engine::Input& input);
    void Present();
    // How the window shows: its mode, its size when windowed (the resolution in exclusive
    // fullscreen), and vsync. Applying the same again does nothing.
    struct Display {
        enum class Mode { Windowed, Fullscreen, Borderless };
        Mode mode = Mode::Windowed;
        int width = 1280, height = 720;
        bool vsync = true;
        bool operator==(const Display&) const = default;
    };
    void ApplyDisplay(const Display& d);
    // True once after F11 was pressed (the runner flips the saved display mode).
    bool TakeFullscreenRequest();
    // Mouse look during play: the cursor is captured and motion becomes look deltas. Otherwise the
    // cursor is free (confined to the window when `confine`), and motion only moves the pointer.
    void SetMouseMode(bool captured, bool confine);
    int width() const { return width_; }
    float pixelsPerPoint() const { return pixelsPerPoint_; }
    // Whether the pointer the player uses now is a mouse (the last pointer event came from one, not
    // from a finger): only a mouse is captured for looking.
    bool mouseInUse() const { return mouseInUse_; }
    // Seconds since this process started (the kernel's start time, to a clock tick); -1 if unknown.
    static double ProcessAgeSeconds();
    int height() const { return height_; }

private:
    ::SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    SDL_GameController* pad_ = nullptr;
    int width_ = 0, height_ = 0;
    float pixelsPerPoint_ = 1;
#ifdef __EMSCRIPTEN__
    bool mouseInUse_ = false;  // a phone's page sees fingers first; a desktop's first mouse event says otherwise
#else
    bool mouseInUse_ = true;
#endif
    bool captured_ = false, confined_ = false;
    int settle_ = 0;  // frames whose mouse motion is dropped after a capture
    bool presented_ = false;
    std::string error_;
    std::string padMappings_;
    int padId_ = -1;
    Display display_;
    bool applied_ = false,
         fullscreenAsked_ = false;  // the open pad's instance id, which its events and its removal carry

    void OpenPad(int deviceIndex);
    void ReadSizes();
};

}  // namespace app
