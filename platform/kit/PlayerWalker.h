#pragma once
// The player's movement: walk, sprint, crouch, prone, jump, lean left/right, gravity and falling,
// on a capsule collider. It also produces the values the player camera reads each frame.
//
// Stances change the capsule height (stand `standHeight`, crouch `crouchHeight`, prone
// `proneHeight`) and the wanted camera height `midPos` above the player object, which the camera
// smooths with `camDampTime`. Leaning moves the lean point (child `leanObj`, with its own lean
// collider) sideways by up to `leanDistance`; `leanAmt` is the signed lean (-1 left .. 1 right)
// and `leanPos` the current sideways offset in metres.
#include "platform/engine/Engine.h"

namespace physics {
class CapsuleCollider;
class Collider;
}  // namespace physics

namespace kit {

class PlayerInput;

class PlayerWalker : public engine::Component {
    LS_COMPONENT(PlayerWalker)
public:
    // ---- configuration ----
    float walkSpeed = 4;
    float sprintSpeed = 7;
    float crouchSpeed = 2;
    float proneSpeed = 1;
    float jumpSpeed = 5;  // upward speed at take-off, m/s
    float gravity = 20;   // m/s²
    float standHeight = 2;
    float crouchHeight = 1.2f;
    float proneHeight = 0.6f;
    float standCamHeight = 0.9f;  // camera above the player object per stance
    float crouchCamHeight = 0.45f;
    float proneCamHeight = 0.05f;
    float camDampTime = 0.12f;   // seconds
    float leanDistance = 0.6f;   // metres at full lean
    float leanSpeed = 4;         // lean amount per second
    int groundMask = ~(1 << 2);  // layers the ground and ceiling tests hit
    engine::Ref<physics::CapsuleCollider> capsule;
    engine::Ref<engine::GameObject> leanObj;  // the lean point
    engine::Ref<physics::Collider> leanCol;   // its collider
    engine::Ref<engine::GameObject> mainObj;  // the object the player is normally parented to

    // ---- state the camera and the NPCs read ----
    float inputX = 0, inputY = 0;  // move input -1..1
    float leanAmt = 0;             // -1 .. 1
    float leanPos = 0;             // sideways offset of the view, metres
    float midPos = 0.9f;           // wanted camera height
    bool grounded = true;
    bool crouched = false;
    bool prone = false;
    bool sprintActive = false;
    bool jumping = false;
    bool moving = false;
    bool swimming = false;
    bool holdingBreath = false;
    float fallingDistance = 0;  // fallen in the current fall
    float dropTime = -16;       // game time the player last let go of a carried object
    float teleportTime = -16;   // game time the player was last moved by code
    engine::Vec3 velocity;
    bool inputEnabled = true;

    float capsuleHeight() const;
    // Radius used for ground and wall tests.
    float capsuleRadius() const;
    // Stance changes; a stance that does not fit under a ceiling is refused.
    void Crouch(bool value);
    void Prone(bool value);
    // Moves the player by code (teleport); the camera follows without lag for a while.
    void Teleport(engine::Vec3 position);

    void Start() override;
    void Update() override;
    static void Describe(engine::Describer<PlayerWalker>& d);

    // One movement step for a frame of `dt` seconds with these inputs (public for tests).
    void Step(float dt, float moveX, float moveY, bool sprint, bool jump, bool leanLeft, bool leanRight);

private:
    bool HeadRoom(float height) const;
    void ApplyStance();
    float fallStartY_ = 0;
    bool wasGrounded_ = true;
};

}  // namespace kit
