#pragma once
// HUD pieces for the sniper's craft. Each sits on a UI object of the HUD canvas and reads the
// player's SniperAim (kit/SniperAim.h) each frame.
//
//   WindReadout   a Text: the mission's wind, its strength and where it blows from, seen from the view.
//   ScopeReadout  a Text: the zoom step and the range to what is under the crosshair, while scoped.
//   BreathGauge   an Image: the breath gauge as its fill, shown while scoped; `exhaustedColor`
//                 while out of breath.
//   HoldOverMark  a small mark in the scope where to put the target for the drop and the wind at
//                 the measured range (shown only when the difficulty gives it); `unitsPerRadian`
//                 is the canvas height per radian of view, set from the field of view each frame.
//   ScopeHint     a Text: the keys that step the zoom and hold the breath, shown only while a
//                 stepped scope is up (the only place where they act); touch players see theirs.
//   ShowWhileScoped a touch zone (the "Breath" button) that is shown and takes touches only while a
//                 sniper rifle's scope is up; elsewhere it is neither drawn nor held.
#include <string>

#include "platform/engine/Engine.h"

namespace kit {

class SniperAim;

// The player's SniperAim in the scene, or nullptr.
SniperAim* SceneSniperAim(const engine::Engine& e);

class WindReadout : public engine::Component {
    LS_COMPONENT(WindReadout)
public:
    // "WIND 3.2 m/s FROM LEFT", "WIND CALM" (below 0.3 m/s); `right` and `forward` are the view's.
    static std::string Line(engine::Vec3 wind, engine::Vec3 right, engine::Vec3 forward);
    void LateUpdate() override;
    static void Describe(engine::Describer<WindReadout>& d);
};

class ScopeReadout : public engine::Component {
    LS_COMPONENT(ScopeReadout)
public:
    // "8x  245 m", "8x  --- m" with nothing in range; empty when not scoped.
    static std::string Line(const SniperAim* aim);
    void LateUpdate() override;
    static void Describe(engine::Describer<ScopeReadout>& d);
};

class BreathGauge : public engine::Component {
    LS_COMPONENT(BreathGauge)
public:
    engine::Color normalColor{0.85f, 0.95f, 1.0f, 0.9f};
    engine::Color exhaustedColor{1.0f, 0.35f, 0.25f, 0.9f};
    void LateUpdate() override;
    static void Describe(engine::Describer<BreathGauge>& d);
};

class HoldOverMark : public engine::Component {
    LS_COMPONENT(HoldOverMark)
public:
    float canvasHeight = 720;  // canvas units the view's height spans
    // The mark's image starts drawn, as the scene has it, so the first frame hides it unless a
    // ballistic scope is up (it read "hidden" before and a red square sat on every crosshair).
    bool showing = true;
    void LateUpdate() override;
    static void Describe(engine::Describer<HoldOverMark>& d);
};

class ScopeHint : public engine::Component {
    LS_COMPONENT(ScopeHint)
public:
    // "Wheel, Y / H: zoom   Left Control: hold breath" with the player's bindings; the touch form
    // with `touch`; empty when not scoped.
    static std::string Line(const SniperAim* aim, bool touch);
    void LateUpdate() override;
    static void Describe(engine::Describer<ScopeHint>& d);
};

class ShowWhileScoped : public engine::Component {
    LS_COMPONENT(ShowWhileScoped)
public:
    bool showing = false;
    void LateUpdate() override;
    static void Describe(engine::Describer<ShowWhileScoped>& d);
};

}  // namespace kit
