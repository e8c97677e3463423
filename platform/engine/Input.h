#pragma once
// Keyboard, mouse, touch and gamepad state for the current frame. The window (or a script, or a
// test) injects events; BeginFrame turns them into held / pressed-this-frame / released-this-frame.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Math.h"

namespace engine {

enum class Key {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Escape,
    Space,
    Return,
    Tab,
    Backspace,
    Delete,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Keypad4,
    Keypad6,
    Mouse0,
    Mouse1,
    Mouse2,
    Count
};

// "Escape", "UpArrow", "Alpha1", "A", "Mouse0", ...
std::string_view KeyName(Key k);
std::optional<Key> KeyFromName(std::string_view name);
// The key as the player's keyboard labels it: keys are read by their place (Key::W is the key
// where a US keyboard has W, "Z" on a French one), so menus show the layout's own label. The window
// installs the layout's names; without one (headless, tests) this is KeyName.
std::string KeyLabel(Key k);
void SetKeyLabels(std::string (*labelOf)(Key));

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class PadButton {
    South,
    East,
    West,
    North,
    LeftShoulder,
    RightShoulder,
    Back,
    Start,
    LeftStick,
    RightStick,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// The kind of device the player last played with: hints and on-screen controls follow it.
enum class InputDevice { KeyboardMouse, Pad, Touch };

// What the game asks of the desktop mouse cursor (phones ignore it).
enum class CursorLock { None, Confined, Locked };

class Input {
public:
    // Confined keeps the cursor inside the window; Locked hides it and turns mouse motion into
    // look deltas only. The window applies it each frame.
    CursorLock cursorLock = CursorLock::None;

    bool GetKey(Key k) const { return held_[Index(k)]; }
    bool GetKeyDown(Key k) const { return down_[Index(k)]; }
    bool GetKeyUp(Key k) const { return up_[Index(k)]; }
    bool anyKey() const;
    bool anyKeyDown() const;
    bool GetMouseButton(int b) const { return b >= 0 && b < 3 && GetKey(MouseKey(b)); }
    bool GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && GetKeyDown(MouseKey(b)); }
    bool GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && GetKeyUp(MouseKey(b)); }
    // Pixels, origin bottom-left.
    Vec2 mousePosition() const { return mousePosition_; }
    Vec2 mouseDelta() const { return mouseDelta_; }
    float mouseScroll() const { return scroll_; }
    // The device of the last deliberate input: a key, a mouse button, wheel or motion; a pad's
    // button or a stick pushed past its dead zone; a finger. Mouse events within half a second
    // (30 frames) of a touch are the browser's copies of the tap and do not count. KeyboardMouse
    // until anything arrives.
    InputDevice lastDevice() const { return lastDevice_; }
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    bool GetPadButton(PadButton b) const { return padHeld_[static_cast<int>(b)]; }
    bool GetPadButtonDown(PadButton b) const { return padDown_[static_cast<int>(b)]; }
    float GetPadAxis(PadAxis a) const { return padAxis_[static_cast<int>(a)]; }
    bool padConnected() const { return padConnected_; }
    // True for the one frame after the pad being played with was unplugged (the mission pauses).
    bool padLost() const { return padLost_; }
    // Whether a touch has ever arrived (phones, touch screens): on-screen controls show from then on.
    bool touchSeen() const { return touchSeen_; }
    // Drawable pixels per point of the screen (a CSS pixel in the browser, a window unit on the
    // desktop): 2.6 on a phone whose page is 915 points wide and 2379 pixels. Positions stay in
    // pixels; what a finger travels (drags, sticks, pinches) is measured in points, so the same
    // swipe does the same on every screen density.
    float pixelsPerPoint() const { return pixelsPerPoint_; }
    float ToPoints(float pixels) const { return pixels / pixelsPerPoint_; }
    Vec2 ToPoints(Vec2 pixels) const { return pixels * (1.0f / pixelsPerPoint_); }
    // The window sets it from its drawable and window sizes; nonsense (zero, negative, NaN) is 1.
    void SetPixelsPerPoint(float ratio);

    // Injection (window events, scripts, tests); takes effect at the next BeginFrame.
    void InjectKey(Key k, bool down);
    void InjectMouseMove(Vec2 position);
    void InjectMouseDelta(Vec2 delta);
    void InjectScroll(float amount);
    void InjectTouch(int fingerId, Vec2 position, TouchPhase phase);
    void InjectPadButton(PadButton b, bool down);
    void InjectPadAxis(PadAxis a, float value);
    void SetPadConnected(bool connected) { padConnected_ = connected; }
    void InjectPadLost() { pendingPadLost_ = true; }

    void BeginFrame();

private:
    static int Index(Key k) { return static_cast<int>(k); }
    static Key MouseKey(int b) { return static_cast<Key>(static_cast<int>(Key::Mouse0) + b); }
    struct KeyEvent {
        Key key;
        bool down;
    };
    struct TouchEvent {
        int id;
        Vec2 pos;
        TouchPhase phase;
    };
    static constexpr int kKeys = static_cast<int>(Key::Count);
    static constexpr int kPad = static_cast<int>(PadButton::Count);
    InputDevice lastDevice_ = InputDevice::KeyboardMouse;
    int framesSinceTouch_ = 1 << 20;
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    std::array<bool, kPad> padHeld_{}, padDown_{};
    std::array<float, static_cast<int>(PadAxis::Count)> padAxis_{};
    std::vector<KeyEvent> keyEvents_;
    std::vector<std::pair<PadButton, bool>> padEvents_;
    std::vector<TouchEvent> touchEvents_;
    std::vector<Touch> touches_;
    Vec2 mousePosition_, pendingMouse_, mouseDelta_, pendingDelta_;
    float scroll_ = 0, pendingScroll_ = 0;
    bool mouseMoved_ = false, padConnected_ = false, touchSeen_ = false;
    float pixelsPerPoint_ = 1;
    bool padLost_ = false, pendingPadLost_ = false;
};

}  // namespace engine
