#pragma once
// Menus with a gamepad alone: the d-pad (or the left stick) moves a focus between the controls
// that can take input now, the nearest one in the pressed direction on screen; South presses the
// focused button; left and right move a focused slider by a tenth of its range. The focused
// control is drawn with its `focusColor`. Only while no one is playing: when a modal popup is open
// or the scene has no active "Player", so the d-pad and South stay the player's in the mission.
#include <vector>

#include "Selectable.h"
#include "platform/engine/Engine.h"

namespace ui {

class PadNavigation : public engine::EngineModule {
public:
    explicit PadNavigation(engine::Engine& e) : engine_(e) {}

    float repeatDelay = 0.3f;  // seconds before a held stick steps again
    engine::Ref<Selectable> focused;

    // The control nearest `from` in direction `dir` (screen space), among `controls`; with no
    // `from`, the top-left one. nullptr when there is none that way.
    static Selectable* Next(const std::vector<Selectable*>& controls, const Selectable* from, engine::Vec2 dir);
    // Whether the pad drives the menus now.
    bool Active() const;

    void AfterPhysics() override;
    void BeforeSceneUnload() override { SetFocus(nullptr); }

private:
    void SetFocus(Selectable* s);
    std::vector<Selectable*> Controls() const;
    engine::Engine& engine_;
    double nextRepeat_ = 0;
    engine::Vec2 heldDir_;
};

PadNavigation& InstallPadNavigation(engine::Engine& e);

}  // namespace ui
