#include "Input.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr std::string_view kNames[] = {
    "None",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "Escape",
    "Space",
    "Return",
    "Tab",
    "Backspace",
    "Delete",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "UpArrow",
    "DownArrow",
    "LeftArrow",
    "RightArrow",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "Keypad4",
    "Keypad6",
    "Mouse0",
    "Mouse1",
    "Mouse2",
};
// The table is indexed by Key, so a key added to one list alone fails to compile. The order is not
// checked and has to be kept by hand.
static_assert(std::size(kNames) == static_cast<std::size_t>(Key::Count));
}  // namespace

std::string_view KeyName(Key k) {
    auto i = static_cast<std::size_t>(k);
    return i < std::size(kNames) ? kNames[i] : "None";
}
std::optional<Key> KeyFromName(std::string_view name) {
    // Starts past "None", so that name gives nullopt just as an unknown one does.
    for (std::size_t i = 1; i < std::size(kNames); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

namespace {
std::string (*gKeyLabels)(Key) = nullptr;
}  // namespace

std::string KeyLabel(Key k) {
    if (gKeyLabels && k != Key::None)
        if (std::string label = gKeyLabels(k); !label.empty()) return label;
    return std::string(KeyName(k));
}
void SetKeyLabels(std::string (*labelOf)(Key)) { gKeyLabels = labelOf; }

bool Input::anyKey() const {
    return std::any_of(held_.begin() + 1, held_.end(), [](bool b) { return b; });
}
bool Input::anyKeyDown() const {
    return std::any_of(down_.begin() + 1, down_.end(), [](bool b) { return b; });
}

void Input::InjectKey(Key k, bool down) {
    if (k != Key::None && k != Key::Count) keyEvents_.push_back({k, down});
}
void Input::InjectMouseMove(Vec2 position) {
    pendingMouse_ = position;
    mouseMoved_ = true;
}
void Input::InjectMouseDelta(Vec2 delta) { pendingDelta_ += delta; }
void Input::InjectScroll(float amount) { pendingScroll_ += amount; }
void Input::InjectTouch(int fingerId, Vec2 position, TouchPhase phase) {
    touchEvents_.push_back({fingerId, position, phase});
    touchSeen_ = true;
}
void Input::SetPixelsPerPoint(float ratio) {
    // Dividing by it must stay sane whatever a window reports (a minimised window has size 0).
    pixelsPerPoint_ = std::isfinite(ratio) && ratio > 0.01f ? ratio : 1.0f;
}
void Input::InjectPadButton(PadButton b, bool down) { padEvents_.emplace_back(b, down); }
void Input::InjectPadAxis(PadAxis a, float value) { padAxis_[static_cast<int>(a)] = std::clamp(value, -1.0f, 1.0f); }

void Input::BeginFrame() {
    // Which device this frame's events came from, before they are consumed. A browser follows a
    // tap with mouse events of its own, so mouse events soon after a finger are not a switch.
    constexpr int kTouchEcho = 30;
    bool padUsed = !padEvents_.empty();
    for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a) padUsed = padUsed || std::fabs(padAxis_[a]) > 0.5f;
    bool keys = false, mouse = mouseMoved_ || pendingScroll_ != 0 || pendingDelta_ != Vec2{};
    for (const KeyEvent& k : keyEvents_) (k.key >= Key::Mouse0 && k.key <= Key::Mouse2 ? mouse : keys) = true;
    framesSinceTouch_ = touchEvents_.empty() ? std::min(framesSinceTouch_ + 1, 1 << 20) : 0;
    if (framesSinceTouch_ == 0)
        lastDevice_ = InputDevice::Touch;
    else if (padUsed)
        lastDevice_ = InputDevice::Pad;
    else if (keys || (mouse && framesSinceTouch_ > kTouchEcho))
        lastDevice_ = InputDevice::KeyboardMouse;
    padLost_ = pendingPadLost_;
    pendingPadLost_ = false;
    down_.fill(false);
    up_.fill(false);
    // A key that goes down and up between two frames still counts as pressed this frame;
    // its release shows in the next one.
    std::vector<KeyEvent> deferred;
    for (auto& e : keyEvents_) {
        int i = Index(e.key);
        if (e.down) {
            if (up_[i]) {
                deferred.push_back(e);
                continue;
            }
            if (!held_[i]) down_[i] = true;
            held_[i] = true;
        } else {
            if (down_[i]) {
                deferred.push_back(e);
                continue;
            }
            if (held_[i]) up_[i] = true;
            held_[i] = false;
        }
    }
    keyEvents_ = std::move(deferred);

    padDown_.fill(false);
    for (auto& [b, d] : padEvents_) {
        int i = static_cast<int>(b);
        if (d && !padHeld_[i]) padDown_[i] = true;
        padHeld_[i] = d;
    }
    padEvents_.clear();

    // The delta is motion the device reported (a captured mouse), never a jump of the pointer's
    // position: a pointer entering the window must not swing the view.
    mouseDelta_ = pendingDelta_;
    if (mouseMoved_) mousePosition_ = pendingMouse_;
    pendingDelta_ = {};
    mouseMoved_ = false;
    scroll_ = pendingScroll_;
    pendingScroll_ = 0;

    // Touches that ended last frame are gone; the rest become stationary until they move.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // A tap shorter than a frame (a quick finger, a slow frame) still goes down in one frame and
    // up in the next, as a key does: its end and anything after it wait for the next frame.
    std::vector<TouchEvent> laterTouches;
    for (auto& e : touchEvents_) {
        bool waiting =
            std::any_of(laterTouches.begin(), laterTouches.end(), [&](const TouchEvent& l) { return l.id == e.id; });
        if (waiting) {
            laterTouches.push_back(e);
            continue;
        }
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
        if (it == touches_.end()) {
            if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) continue;
            touches_.push_back({e.id, e.pos, {}, TouchPhase::Began});
            continue;
        }
        bool ends = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
        if (ends && it->phase == TouchPhase::Began) {
            laterTouches.push_back(e);
            continue;
        }
        it->deltaPosition += e.pos - it->position;
        it->position = e.pos;
        if (it->phase != TouchPhase::Began || ends)
            it->phase = e.phase == TouchPhase::Began ? TouchPhase::Moved : e.phase;
    }
    touchEvents_ = std::move(laterTouches);
}

}  // namespace engine
