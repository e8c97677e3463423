#pragma once
// The player's input: reads keyboard, mouse, gamepad and the on-screen touch controls into one set
// of actions each frame, and handles the request flags the mission screens raise.
//
// Request flags (public, raised by the mission screens, cleared here):
//   paused          -> MissionHooks::OnPause() of `gameManager`, then the pause toggle
//   ChangeSettings  -> MissionHooks::OnChangeSettings(), then the pause toggle
//   infoPause       -> MissionHooks::OpenInfoPanel(), then the pause toggle
//   stopped         -> the pause toggle only
//   zoom            -> nothing reads it
// Handled in that order every frame, after the devices are read. Each flag is cleared right after
// its call, so a flag the call raises again is dropped. However many flags raised it, the pause
// toggle of the PlayerController is pressed at most once per frame.
//
// Desktop mapping (touch zone names in brackets):
//   move WASD / arrows / left stick [stick "Move"]      look mouse / right stick [zone "Look" drag]
//   fire Mouse0 / right trigger ["Fire"]                aim Mouse1 / left trigger ["AIM"]
//   reload R / West ["Reload"]     jump Space / South ["Jump"]    crouch C / East ["Crouch"]
//   prone Z ["Prone"]              sprint LeftShift / left stick press ["RUN"]
//   lean Q / E ["LeanLeft"/"LeanRight"]   use F / North ["Use"]   camera toggle V / Back ["Camera"]
//   weapon slots Alpha1..Alpha9    left/right walk Left/Right keys, shoulders ["Left"/"Right"]
#include "platform/engine/Engine.h"
#include "platform/kit/InputBindings.h"

namespace touch {
class TouchControls;
}

namespace kit {

class PlayerController;

class PlayerInput : public engine::Component {
    LS_COMPONENT(PlayerInput)
public:
    // ---- request flags ----
    bool paused = false;
    bool ChangeSettings = false;
    bool infoPause = false;
    bool stopped = false;
    bool zoom = false;
    // The object carrying the mission controller ("GameManager").
    engine::Ref<engine::GameObject> gameManager;
    // The on-screen controls; found in the scene at start when unset.
    engine::Ref<touch::TouchControls> touchControls;
    // The movement stick "Move" and the look area "Look", when they sit on a controller of their own
    // (the mission's zone rules address `touchControls` only); unset: read from `touchControls`.
    engine::Ref<touch::TouchControls> touchSticks;

    // ---- actions of this frame ----
    float moveX = 0, moveY = 0;  // -1..1, strafe and forward
    float lookX = 0, lookY = 0;  // look delta in points: the mouse's, or stick/drag scaled to match
    bool fireHold = false, firePress = false;
    bool zoomHold = false, zoomPress = false;
    bool reloadPress = false;
    bool jumpPress = false, jumpHold = false;
    bool crouchPress = false, pronePress = false;
    bool sprintHold = false;
    bool leanLeftHold = false, leanRightHold = false;
    bool usePress = false;
    bool toggleCameraPress = false, toggleCameraHold = false;
    bool grenadeHold = false, meleePress = false;
    bool leftHold = false, rightHold = false;
    int selectSlotPress = -1;      // a weapon slot key pressed this frame, else -1
    float gamepadLookSpeed = 600;  // points per second at full stick
    // A finger's drag on the look area (points, whatever the screen's density) to look points: at
    // 1 and the default sensitivity a swipe across a phone held sideways (915 points) turns about
    // 137 degrees.
    float touchLookScale = 1;
    // The player's keys and pad buttons (saved; the settings page hands over a changed set).
    InputBindings bindings;
    // Set while a cutscene holds the player (the quest-0 intro): every action reads as idle, so a
    // click or a key during the shots neither fires nor walks. Pause and the popups still work.
    bool heldByCutscene = false;

    // Scripts and bots may steer the player: these add to the devices for one frame.
    void SetScriptedMove(float x, float y);
    void SetScriptedLook(float x, float y);
    void ScriptedFire();

    void Start() override;
    void Update() override;
    static void Describe(engine::Describer<PlayerInput>& d);

    // The device part of Update (public for tests of the mapping).
    void ReadDevices();
    // The flag part of Update, in the order above.
    void HandleRequestFlags();

private:
    float scriptedMoveX_ = 0, scriptedMoveY_ = 0, scriptedLookX_ = 0, scriptedLookY_ = 0;
    bool scriptedFire_ = false;
    bool aimRawHeld_ = false, aimLatched_ = false;  // aim as a toggle
};

}  // namespace kit
