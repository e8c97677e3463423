/*
 * Moves the player's objects between two spots and keeps the HUD in step. In ConfinedMovement,
 * Update reads the input and does the gliding, while the walkLeft and walkRight coroutines only
 * time it through moving and position. The hint and the button look that component up every
 * LateUpdate and show themselves while it is active. Mover and hint take their keys from the same
 * SceneBindings, so the text names the keys that work.
 */
#include "enemies/ConfinedMovement.h"

#include "platform/kit/PlayerInput.h"
#include "platform/kit/PlayerRig.h"
#include "platform/touch/TouchControls.h"
#include "platform/touch/TouchZone.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"

namespace enemies {

void ConfinedMovement::Start() {
    // Overrides whatever the scene stored: the player is taken to begin on the right.
    position = Position::right;
    auto rig = playerComponent ? playerComponent->GetComponent<kit::PlayerRig>() : engine::Ref<kit::PlayerRig>();
    if (!rig) {
        engine::LogError("ConfinedMovement on '" + gameObject().Path() + "': playerComponent carries no PlayerRig");
        return;
    }
    fpsCam = rig->cameraObj;
    fpsPlayer = rig->playerObj;
    fpsWeapons = rig->weaponObj;
    mainCam = rig->mainCameraObj;
}

namespace {
// The player's bindings, as the settings saved them; the defaults where the scene has no player input.
const kit::InputBindings& SceneBindings(const engine::Engine& e) {
    // Static, because a reference to it is returned and must outlive the call.
    static const kit::InputBindings defaults;
    auto in = e.FindObjectOfType<kit::PlayerInput>();
    return in ? in->bindings : defaults;
}
}  // namespace

const kit::InputBindings& ConfinedMovement::Bindings() const { return SceneBindings(engine()); }

void ConfinedMovement::Update() {
    auto touch = engine().FindObjectOfType<touch::TouchControls>();
    const kit::InputBindings& keys = Bindings();
    // A held touch button asks again every frame; the checks in moveLeft and moveRight turn that
    // into a single walk.
    if ((touch && touch->IsHeld("Left")) || keys.Pressed(input(), kit::Action::PositionLeft)) moveLeft();
    if ((touch && touch->IsHeld("Right")) || keys.Pressed(input(), kit::Action::PositionRight)) moveRight();
    if (!moving) return;
    // While moving, position still names the side being left, and points is ordered to suit:
    // leaving the right, value 1, leads to element 1, the left spot. Swapping the elements, or
    // setting position before the wait, would send the player back to where he stands.
    std::size_t i = static_cast<std::size_t>(position);
    if (i >= points.size() || !points[i]) {
        engine::LogError("ConfinedMovement on '" + gameObject().Path() + "': no point " + std::to_string(i) +
                         " to walk to");
        return;
    }
    engine::Vec3 goal = points[i]->position();
    // MoveTowards stops at the goal, so a surplus of time does no harm. At speed 2 the 3 seconds
    // cover about 6 units; a spot farther away would not be reached.
    float step = speed * time().deltaTime();
    for (auto* o : {fpsCam.get(), fpsPlayer.get(), fpsWeapons.get(), mainCam.get()})
        if (o) o->transform().SetPosition(engine::Vec3::MoveTowards(o->transform().position(), goal, step));
}

void ConfinedMovement::moveLeft() {
    if (!moving && position != Position::left) StartRoutine(walkLeft(), "walkLeft");
}

void ConfinedMovement::moveRight() {
    if (!moving && position != Position::right) StartRoutine(walkRight(), "walkRight");
}

// The order matters: position changes only after the wait, since Update picks its goal from the
// old value throughout the glide.
engine::Routine ConfinedMovement::walkLeft() {
    moving = true;
    co_await engine::Wait(3);
    position = Position::left;
    moving = false;
}

engine::Routine ConfinedMovement::walkRight() {
    moving = true;
    co_await engine::Wait(3);
    position = Position::right;
    moving = false;
}

void ConfinedMovement::Describe(engine::Describer<ConfinedMovement>& d) {
    d.field("playerComponent", &ConfinedMovement::playerComponent);
    d.field("points", &ConfinedMovement::points);
    d.field("moving", &ConfinedMovement::moving);
    d.field("position", &ConfinedMovement::position);
    d.field("fpsCam", &ConfinedMovement::fpsCam);
    d.field("fpsPlayer", &ConfinedMovement::fpsPlayer);
    d.field("fpsWeapons", &ConfinedMovement::fpsWeapons);
    d.field("visibleBody", &ConfinedMovement::visibleBody);
    d.field("mainCam", &ConfinedMovement::mainCam);
    d.field("speed", &ConfinedMovement::speed);
    d.op("moveLeft", &ConfinedMovement::moveLeft);
    d.op("moveRight", &ConfinedMovement::moveRight);
}

std::string FiringPositionHint::Line(const kit::InputBindings& bindings, engine::InputDevice device) {
    using kit::Action;
    if (device == engine::InputDevice::Touch) return "";
    if (device == engine::InputDevice::Pad) {
        auto l = bindings.PadFor(Action::PositionLeft), r = bindings.PadFor(Action::PositionRight);
        // Needs a pad button for both sides; if either lacks one, the keyboard text below is used
        // instead.
        if (l && r)
            return ui::Tr("hud.position_hint", {{"keys", std::string(kit::InputBindings::PadName(*l)) + " / " +
                                                             std::string(kit::InputBindings::PadName(*r))}});
    }
    // Each side's key, and the keypad's where it still drives that side.
    auto side = [&](Action a) {
        engine::Key k = bindings.KeyFor(a);
        return k == engine::Key::None ? std::string("--") : engine::KeyLabel(k);
    };
    const engine::Key l = bindings.KeyFor(Action::PositionLeft), r = bindings.KeyFor(Action::PositionRight);
    if (l == engine::Key::None && r == engine::Key::None) return "";
    std::string keys = side(Action::PositionLeft) + " / " + side(Action::PositionRight);
    bool keypad = true;
    // One keypad key used by any binding drops the keypad from the hint for both sides.
    for (Action a : {Action::PositionLeft, Action::PositionRight}) {
        engine::Key extra = kit::InputBindings::ExtraKeyFor(a);
        for (const auto& b : bindings.bindings())
            if (b.key == extra) keypad = false;
    }
    if (keypad) keys = ui::Tr("hud.position_keys_keypad", {{"keys", keys}});
    return ui::Tr("hud.position_hint", {{"keys", keys}});
}

void FiringPositionHint::LateUpdate() {
    auto cm = engine().FindObjectOfType<ConfinedMovement>();
    const bool offered = cm && cm->isActiveAndEnabled();
    std::string line = offered ? Line(SceneBindings(engine()), input().lastDevice()) : std::string();
    // Written only when the line differs, so an unchanged hint does not set the text again each
    // frame.
    if (auto text = GetComponent<ui::Text>(); text && text->text != line) text->SetPlain(line);
}

void FiringPositionHint::Describe(engine::Describer<FiringPositionHint>&) {}

void FiringPositionButton::LateUpdate() {
    auto zone = GetComponent<touch::TouchZone>();
    if (!zone) return;
    auto cm = engine().FindObjectOfType<ConfinedMovement>();
    showing = cm && cm->isActiveAndEnabled();
    // Visibility and touch input are compared separately, so either is put right even if only that
    // one was changed elsewhere.
    if (zone->visible != showing) showing ? zone->Show() : zone->Hide();
    if (zone->zoneEnabled != showing) zone->SetZoneEnabled(showing);
}

void FiringPositionButton::Describe(engine::Describer<FiringPositionButton>& d) {
    d.field("showing", &FiringPositionButton::showing);
}

}  // namespace enemies
