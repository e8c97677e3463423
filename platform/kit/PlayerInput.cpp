/*
 * Gathers keyboard, mouse, gamepad, touch and scripted input into plain action fields, then turns
 * raised request flags into mission calls and a press of the pause toggle. Update runs the two
 * halves in that order, with a lost pad raising the pause flag in between. The action fields are
 * rebuilt on each read, but last frame's fireHold and zoomHold and the aim latch carry over, since
 * presses are found by comparing with them. Scripted values wait in private fields until the next
 * read spends them.
 */
#include "platform/kit/PlayerInput.h"

#include "platform/kit/MissionHooks.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerSettings.h"
#include "platform/touch/TouchControls.h"
#include "platform/ui/Modal.h"

namespace kit {

using engine::Key;
using engine::PadAxis;
using engine::PadButton;

// Replaces any move still waiting rather than adding to it, and the next ReadDevices clears it, so
// steady steering needs a call per frame. It joins the sum before the clamp: 0.5 on top of a stick
// at 0.7 still gives 1.
void PlayerInput::SetScriptedMove(float x, float y) {
    scriptedMoveX_ = x;
    scriptedMoveY_ = y;
}
// Added to the look delta as given, without frame time, speed scaling or a clamp, so pass the
// points to turn in this one frame.
void PlayerInput::SetScriptedLook(float x, float y) {
    scriptedLookX_ = x;
    scriptedLookY_ = y;
}
// Counts as the fire control held for one read. Calls on consecutive frames therefore give one
// firePress followed by fireHold, not a press each time.
void PlayerInput::ScriptedFire() { scriptedFire_ = true; }

void PlayerInput::Start() {
    bindings.Load(prefs());
    // The search may find nothing; ReadDevices then works from the other devices alone.
    if (!touchControls) touchControls = engine().FindObjectOfType<touch::TouchControls>(true);
}

void PlayerInput::Update() {
    ReadDevices();
    // The pad being played with went away: the mission pauses, as its pause key would.
    if (input().padLost()) paused = true;
    // Comes after the pad check so that a lost pad pauses in the same frame.
    HandleRequestFlags();
}

namespace {
// Both directions held cancel out to 0.
float Axis(bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }
// Cuts small drift without rescaling the rest: 0.14 gives 0, while 0.2 stays 0.2.
float DeadZone(float v) { return std::fabs(v) < 0.15f ? 0.0f : v; }
}  // namespace

void PlayerInput::ReadDevices() {
    const engine::Input& in = input();
    touch::TouchControls* tc = touchControls.get();
    auto held = [&](const char* zone) { return tc && tc->IsHeld(zone); };
    auto pressedZone = [&](const char* zone) { return tc && tc->WasPressed(zone); };

    // Keys and buttons come from the player's bindings (the defaults are the mapping above).
    auto bound = [&](Action action) { return bindings.Held(in, action); };
    auto boundPress = [&](Action action) { return bindings.Pressed(in, action); };
    // The arrow keys move the player whatever the bindings say.
    moveX = Axis(bound(Action::Left) || in.GetKey(Key::LeftArrow), bound(Action::Right) || in.GetKey(Key::RightArrow));
    moveY = Axis(bound(Action::Back) || in.GetKey(Key::DownArrow), bound(Action::Forward) || in.GetKey(Key::UpArrow));
    moveX += DeadZone(in.GetPadAxis(PadAxis::LeftX)) + scriptedMoveX_;
    moveY += DeadZone(in.GetPadAxis(PadAxis::LeftY)) + scriptedMoveY_;
    // Only the stick and the look drag come from here; the button zones below are still read from
    // `touchControls`.
    touch::TouchControls* sticks = touchSticks ? touchSticks.get() : tc;
    if (sticks) {
        engine::Vec2 stick = sticks->Axis("Move");
        moveX += stick.x;
        moveY += stick.y;
    }
    // Each axis is clamped by itself, so a full diagonal is (1, 1), about 1.41 long.
    moveX = engine::Mathf::Clamp(moveX, -1.0f, 1.0f);
    moveY = engine::Mathf::Clamp(moveY, -1.0f, 1.0f);

    // Unscaled time keeps the pad's turn rate the same during slow motion. At speed 600 and 60
    // frames per second, full stick gives 10 points a frame. The mouse delta is already a distance
    // per frame, so it is not multiplied.
    float dt = time().unscaledDeltaTime();
    lookX = in.mouseDelta().x + DeadZone(in.GetPadAxis(PadAxis::RightX)) * gamepadLookSpeed * dt + scriptedLookX_;
    lookY = in.mouseDelta().y + DeadZone(in.GetPadAxis(PadAxis::RightY)) * gamepadLookSpeed * dt + scriptedLookY_;
    if (sticks) {
        engine::Vec2 drag = sticks->Drag("Look");
        lookX += drag.x * touchLookScale;
        lookY += drag.y * touchLookScale;
    }

    // Holding Left Alt frees the desktop pointer for the HUD's buttons, and an open popup frees it
    // for its own: those clicks are not shots.
    bool pointerFree = in.GetKey(Key::LeftAlt) || ui::Modal::Top(engine()) != nullptr;
    // The free pointer blocks only the bound fire action; the right trigger, the touch zone and
    // scripted fire still count.
    bool fireNow = (bound(Action::Fire) && !pointerFree) || in.GetPadAxis(PadAxis::RightTrigger) > 0.5f ||
                   held("Fire") || scriptedFire_;
    // Must be worked out before fireHold is overwritten, as it still holds the last frame's state
    // here.
    firePress = fireNow && !fireHold;
    fireHold = fireNow;
    bool zoomNow = (bound(Action::Aim) && !pointerFree) || in.GetPadAxis(PadAxis::LeftTrigger) > 0.5f || held("AIM");
    // Aim as a toggle (a setting): each new press of the aim control flips the aim.
    if (AppliedSettings().aimToggle) {
        // Flips only when the control goes down: press, hold, release, press gives aim on, on, on,
        // off.
        if (zoomNow && !aimRawHeld_) aimLatched_ = !aimLatched_;
        aimRawHeld_ = zoomNow;
        zoomNow = aimLatched_;
    } else {
        // The raw state is tracked in hold mode too, so turning the setting on while aim is held
        // does not count as a new press. Clearing the latch makes toggle mode start without aim.
        aimRawHeld_ = zoomNow;
        aimLatched_ = false;
    }
    // In toggle mode this is set when the aim turns on, not by the press that turns it off.
    zoomPress = zoomNow && !zoomHold;
    zoomHold = zoomNow;
    reloadPress = boundPress(Action::Reload) || pressedZone("Reload");
    jumpPress = boundPress(Action::Jump) || pressedZone("Jump");
    jumpHold = bound(Action::Jump) || held("Jump");
    crouchPress = boundPress(Action::Crouch) || pressedZone("Crouch");
    pronePress = boundPress(Action::Prone) || pressedZone("Prone");
    sprintHold = bound(Action::Sprint) || held("RUN");
    leanLeftHold = bound(Action::LeanLeft) || held("LeanLeft");
    leanRightHold = bound(Action::LeanRight) || held("LeanRight");
    usePress = boundPress(Action::Use) || pressedZone("Use");
    toggleCameraPress = boundPress(Action::Camera) || pressedZone("Camera");
    toggleCameraHold = bound(Action::Camera) || held("Camera");
    grenadeHold = bound(Action::Grenade) || held("Grenade");
    meleePress = boundPress(Action::Melee) || pressedZone("Melee");
    leftHold = in.GetKey(Key::LeftArrow) || in.GetPadButton(PadButton::LeftShoulder) || held("Left");
    rightHold = in.GetKey(Key::RightArrow) || in.GetPadButton(PadButton::RightShoulder) || held("Right");
    selectSlotPress = -1;
    // Relies on the ten digit keys having consecutive values. With two pressed in one frame the
    // higher digit wins.
    for (int i = 0; i <= 9; ++i)
        if (in.GetKeyDown(static_cast<Key>(static_cast<int>(Key::Alpha0) + i))) selectSlotPress = i;

    // Cleared even while a cutscene holds the player, so scripted input from that time is dropped,
    // not saved up.
    scriptedMoveX_ = scriptedMoveY_ = scriptedLookX_ = scriptedLookY_ = 0;
    scriptedFire_ = false;
    if (heldByCutscene) {
        moveX = moveY = lookX = lookY = 0;
        fireHold = firePress = zoomHold = zoomPress = reloadPress = false;
        jumpPress = jumpHold = crouchPress = pronePress = sprintHold = false;
        leanLeftHold = leanRightHold = usePress = toggleCameraPress = toggleCameraHold = false;
        grenadeHold = meleePress = leftHold = rightHold = false;
        selectSlotPress = -1;
    }
}

void PlayerInput::HandleRequestFlags() {
    bool toggle = false;
    MissionHooks* hooks = nullptr;
    bool looked = false;
    // Looks the controller up on first need and remembers the result, a failed one too, so several
    // flags in one frame log the error once. `stopped` alone never starts the lookup.
    auto mission = [&]() -> MissionHooks* {
        if (!looked) {
            looked = true;
            hooks = MissionHooks::On(gameManager.get());
            if (!hooks) {
                std::string why = "is not set";
                if (gameManager) {
                    why = "'";
                    why += gameManager->Path();
                    why += "' has no mission controller";
                }
                engine::LogError("PlayerInput: gameManager " + why + "; the pause request only toggles the pause");
            }
        }
        return hooks;
    };
    // Each call may raise its own flag again; clearing after the call drops that.
    if (paused) {
        if (auto* h = mission()) h->OnPause();
        toggle = true;
        paused = false;
    }
    if (ChangeSettings) {
        if (auto* h = mission()) h->OnChangeSettings();
        toggle = true;
        ChangeSettings = false;
    }
    if (infoPause) {
        if (auto* h = mission()) h->OpenInfoPanel();
        toggle = true;
        infoPause = false;
    }
    if (stopped) {
        toggle = true;
        stopped = false;
    }
    // Flags raised together share one toggle; two presses would pause and resume again.
    if (!toggle) return;
    // The controller on this object is preferred; the scene search is the fallback.
    auto controller = GetComponent<PlayerController>();
    if (!controller) controller = engine().FindObjectOfType<PlayerController>(true);
    if (!controller) {
        engine::LogError("PlayerInput: no PlayerController for the pause toggle");
        return;
    }
    controller->TogglePause();
}

// The per-frame actions, the bindings and heldByCutscene are not registered here.
void PlayerInput::Describe(engine::Describer<PlayerInput>& d) {
    d.field("paused", &PlayerInput::paused);
    d.field("ChangeSettings", &PlayerInput::ChangeSettings);
    d.field("infoPause", &PlayerInput::infoPause);
    d.field("stopped", &PlayerInput::stopped);
    d.field("zoom", &PlayerInput::zoom);
    d.field("gameManager", &PlayerInput::gameManager);
    d.field("touchControls", &PlayerInput::touchControls);
    d.field("touchSticks", &PlayerInput::touchSticks);
    d.field("gamepadLookSpeed", &PlayerInput::gamepadLookSpeed);
    d.field("touchLookScale", &PlayerInput::touchLookScale);
    d.op("SetScriptedMove", &PlayerInput::SetScriptedMove);
    d.op("SetScriptedLook", &PlayerInput::SetScriptedLook);
    d.op("ScriptedFire", &PlayerInput::ScriptedFire);
}

}  // namespace kit
