#pragma once
// Pointer input for the UI: turns mouse clicks and touches into control input. A press lands on the
// topmost graphic under the pointer that catches hits (drawn order: canvases by sorting order, then
// scene order); its Button (on it or an ancestor) is clicked when the press is released over the
// same button; a Slider follows the pointer while pressed. Controls beneath an open modal popup take
// nothing. Runs after the physics step, before the frame's Update, so behaviours see a click's
// effects in the same frame.
#include <unordered_map>

#include "Button.h"
#include "Graphic.h"
#include "Slider.h"
#include "platform/engine/Engine.h"

namespace ui {

class UIInput : public engine::EngineModule {
public:
    explicit UIInput(engine::Engine& e) : engine_(e) {}

    bool mouseEnabled = true;
    bool touchEnabled = true;

    // The topmost graphic under a screen point (pixels, origin bottom-left) that catches hits, or nullptr.
    Graphic* RaycastGraphic(engine::Vec2 screenPoint) const;
    // The control a press at that point would reach (Button or Slider), or nullptr.
    Selectable* ControlAt(engine::Vec2 screenPoint) const;
    // What a finger at that point reaches: the control under it, or else the nearest control that
    // takes input whose rectangle, grown to a thumb's size (kMinTouchPoints points across), holds
    // the point. Nothing drawn over the finger is reached through.
    Selectable* ControlForFinger(engine::Vec2 screenPoint) const;
    static constexpr float kMinTouchPoints = 48;
    // True while a pointer is pressed on a control (game code may ignore that press for aiming).
    bool pointerOverControl() const { return !pressed_.empty(); }

    void AfterPhysics() override;
    void BeforeSceneUnload() override { pressed_.clear(); }

private:
    Selectable* ControlFor(int pointer, engine::Vec2 p) const {
        return pointer < 0 ? ControlAt(p) : ControlForFinger(p);
    }
    void Press(int pointer, engine::Vec2 p);
    void Move(int pointer, engine::Vec2 p);
    void Release(int pointer, engine::Vec2 p, bool canceled);

    engine::Engine& engine_;
    // Pointer (-1 the mouse, else a finger id) -> the control it pressed.
    std::unordered_map<int, engine::Ref<Selectable>> pressed_;
};

// Graphics that would be drawn, in draw order (back to front).
std::vector<Graphic*> GraphicsInDrawOrder(const engine::Engine& e);
// Draw position of an object: larger is drawn later (on top). -1 when it is under no visible canvas.
long long DrawIndexOf(const engine::GameObject& o);

}  // namespace ui
