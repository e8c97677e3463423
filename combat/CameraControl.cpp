/*
 * Places the player's camera each late frame, either at the eyes or on an orbit behind the body.
 * Step first lets the toggle and scope logic settle thirdPersonActive, then smooths the player's
 * position into camPos, and one of the two views turns that into a pose for the camera and its
 * parent. tpState remembers that the orbit was set up, so the first frame back in first person
 * hands its angles to the look controller. The landing dip is worked out last and passed on to the
 * sights.
 */
#include "combat/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "platform/kit/CameraAnimDriver.h"
#include "platform/kit/GunSway.h"
#include "platform/kit/LookController.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerInput.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/SightsController.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/physics/Physics.h"

namespace combat {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using engine::Mathf::Lerp;

// Wraps before clamping, and fmod keeps the sign: 370 becomes 10 and -370 becomes -10. An angle
// such as 350 is not turned into -10, so with an upper limit of 80 it gives 80.
float CameraControl::ClampAngle(float angle, float min, float max) {
    return engine::Mathf::Clamp(std::fmod(angle, 360.0f), min, max);
}

void CameraControl::Start() {
    myTransform = transform().ref();
    mainCameraTransform = transform().ref();
    if (playerObj) {
        playerObjTransform = playerObj->transform().ref();
        controller = playerObj->GetComponent<kit::PlayerController>();
        // The controller's weapon object replaces the one set on this component, and gunSway and
        // inventory are then looked up under it.
        if (controller && controller->weaponObj) weaponObj = controller->weaponObj;
        walker = playerObj->GetComponent<kit::PlayerWalker>();
        sights = playerObj->GetComponent<kit::SightsController>();
        input_ = playerObj->GetComponent<kit::PlayerInput>();
    } else {
        engine::LogError("CameraControl on '" + ObjectPath() + "': playerObj is not set");
    }
    if (engine::Transform* parent = transform().parent()) {
        look = parent->gameObject().GetComponent<kit::LookController>();
        animDriver = parent->gameObject().GetComponent<kit::CameraAnimDriver>();
    }
    if (weaponObj) {
        gunSway = weaponObj->GetComponentInChildren<kit::GunSway>(true);
        inventory = weaponObj->GetComponentInChildren<kit::WeaponInventory>(true);
    }
    offsetAmt = offset;
    currentDistance = 0;
    zoomDistance = 0;
    // Starts the smoothing at the player, so the first frames don't glide in from wherever
    // tempLerpPos stood.
    if (playerObj) tempLerpPos = playerObj->transform().position();
}

void CameraControl::LateUpdate() { Step(); }

bool CameraControl::Zoomed() const { return controller && controller->zoomed; }

float CameraControl::ReadyAt() const {
    return (inventory ? inventory->switchTime : 0) + (weapon ? weapon->readyTime : 0);
}

void CameraControl::Step() {
    engine::Time& t = time();
    // Paused or zero-length frames skip the camera work; the orbit divides by timeScale, so it
    // must stay above zero there.
    bool gated = t.timeScale() <= 0 || t.deltaTime() <= 0 || t.smoothDeltaTime() <= 0 || t.time() <= 0;
    if (!gated && playerObjTransform && walker) {
        if (inventory) weapon = inventory->CurrentWeaponBehavior();
        // Both calls can change thirdPersonActive, so they run before anything below reads it; the
        // whole frame then uses one view.
        if (allowThirdPerson) ToggleInput();
        ScopeSwitching();
        // The kit's own moves of the player (teleports) count as moves by code.
        movingTime = std::max(movingTime, walker->teleportTime);

        engine::Transform& player = *playerObjTransform;
        targetPos = player.position();
        if (!thirdPersonActive) targetPos = targetPos + player.right() * walker->leanPos;

        // For 0.75 s after a move by code the smoothing time is 0, so the camera keeps up with the
        // jump instead of gliding after it. Afterwards the time grows back by at most deltaTime a
        // frame.
        if (t.time() < movingTime + 0.75f) {
            lerpSpeedAmt = 0;
        } else {
            // In place means the player hangs under its usual parent: none for a detached root,
            // otherwise mainObj, and without a mainObj it counts as in place. Under another parent
            // the smoothing time heads for 0.01, which keeps the camera tight on the player.
            bool inPlace = controller && controller->detachedRoot ? player.parent() == nullptr
                           : walker->mainObj                      ? player.parent() == &walker->mainObj->transform()
                                                                  : true;
            lerpSpeedAmt = engine::Mathf::MoveTowards(lerpSpeedAmt, inPlace ? camSmoothSpeed : 0.01f, t.deltaTime());
        }
        tempLerpPos = Vec3::SmoothDamp(tempLerpPos, targetPos, dampVel, lerpSpeedAmt, t.smoothDeltaTime());
        dampOrg =
            engine::Mathf::SmoothDamp(dampOrg, walker->midPos, dampVelocity, walker->camDampTime, t.smoothDeltaTime());

        // A height shift used by the third-person view alone. The order matters: moving while
        // crouched wins over prone. With offsetAmt.y at 1 the results are 0.5, -0.7 and -0.3, and
        // 0 for other stances.
        if (walker->crouched && walker->moving)
            stancePos = offsetAmt.y * 0.5f;
        else if (walker->prone)
            stancePos = offsetAmt.y * -0.7f;
        else if (walker->swimming && Zoomed())
            stancePos = offsetAmt.y * -0.3f;
        else
            stancePos = 0;
        stancePosAmt = Lerp(stancePosAmt, stancePos, t.deltaTime() * 4);

        if (thirdPersonActive) {
            camPos = tempLerpPos + player.up() * stancePosAmt;
        } else {
            // Without an animDriver there is no animated shift, and without sights the bob factors
            // are 1, so the animation passes unscaled.
            Vec3 posAnim = animDriver ? animDriver->camPosAnim : Vec3{};
            Vec2 bob = sights ? sights->camPosBob : Vec2{1, 1};
            camPos = tempLerpPos + player.right() * (posAnim.x * bob.x) + Vec3::up() * (dampOrg + posAnim.y * bob.y);
        }
        // ThirdPersonView may clear thirdPersonActive when a switch completes; the body is then
        // hidden this frame and FirstPersonView takes over on the next.
        if (thirdPersonActive)
            ThirdPersonView();
        else
            FirstPersonView();
        // The body is only seen from behind; in first person it would fill the view.
        if (tpBody && tpBody->activeSelf() != thirdPersonActive) tpBody->SetActive(thirdPersonActive);
    }
    LandingDip();
}

// Tells a tap from a hold on one button. In first person the press itself switches to third person
// and is marked as spent, so its release does nothing more. In third person a hold past 0.2 s
// rotates the orbit, and a quick release starts the move back to first person.
void CameraControl::ToggleInput() {
    if (!input_) return;
    engine::Time& t = time();
    if (input_->toggleCameraPress) {
        tpPressTime = t.time();
        tpPressState = false;
        if (!thirdPersonActive) {
            thirdPersonActive = true;
            tpPressState = true;
        }
    }
    if (input_->toggleCameraHold) {
        if (t.time() > tpPressTime + 0.2f && !Zoomed()) rotating = true;
    } else {
        // The tap window is thirty lengths of the current frame: 0.5 s at 60 frames a second, 1 s
        // at 30.
        if (t.time() < tpPressTime + t.deltaTime() * 30 && !tpPressState) {
            if (!thirdPersonActive)
                thirdPersonActive = true;
            else if (allowFirstPerson && !tpSwitching)
                tpSwitching = true;
        }
        rotating = false;
        // An orbit that ended with the player standing still drops the mark that would make
        // ThirdPersonView take the yaw back from the parent.
        if (idleRotating) rotated = false;
        // Spends the press, so later frames with the button up cannot pass the tap test again.
        tpPressState = true;
    }
}

// Lends first person to a scoped weapon while it is zoomed. tpScopeState records that the view
// came from third person, so ending the zoom returns there, while a player who zoomed in first
// person stays in it. A weapon without such a scope clears the record.
void CameraControl::ScopeSwitching() {
    if (!weapon || !weapon->firstPersonScope) {
        tpScopeState = false;
        return;
    }
    if (Zoomed() && thirdPersonActive && time().time() > ReadyAt()) {
        tpScopeState = true;
        thirdPersonActive = false;
    }
    if (tpScopeState && !Zoomed()) {
        thirdPersonActive = true;
        tpScopeState = false;
    }
}

// Sweeps a sphere from the pivot towards the camera and returns a correction to add to the
// distance, not a distance: 0 when the way is clear, usually negative when blocked. With
// zoomDistance 4, a hit at 2.5 and no padding it returns -1.5.
float CameraControl::AdjustLineOfSight(Vec3 target, Vec3 dir) {
    physics::SphereQuery q;
    q.origin = target;
    q.radius = sphereSizeTpCol;
    q.direction = dir.normalized();
    q.maxDistance = zoomDistance;
    q.layerMask = static_cast<std::uint32_t>(clipMask);
    q.triggers = physics::QueryTriggers::Ignore;
    if (q.direction.sqrMagnitude() == 0 || !(zoomDistance > 0)) return 0;
    auto hits = physics::Physics::SphereCastAll(q);
    // Nearest first, because the loop lets the first hit outside the player decide the result.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    for (const auto& hit : hits) {
        engine::GameObject* o = hit.gameObject();
        // The player's own colliders never push the camera in.
        if (!o || (playerObj && o->transform().IsChildOf(playerObj->transform()))) continue;
        if (o->CompareTag("Usable") || o->CompareTag("NoHitMark")) return 0;
        return hit.distance - zoomDistance + rayTestPadding;
    }
    return 0;
}

void CameraControl::ThirdPersonView() {
    engine::Time& t = time();
    engine::Transform& me = transform();
    engine::Transform* parent = me.parent();
    engine::Transform& player = *playerObjTransform;
    // Runs once on entering third person. The orbit starts from the parent's facing and close to
    // the head, then eases out to 65% of maxZoom: 2.6 for a maxZoom of 4.
    if (!tpState) {
        if (look) {
            look->playerMovedTime = t.time();
            if (parent) look->rotationX = parent->eulerAngles().y;
        }
        camRotation = parent ? parent->rotation() : me.rotation();
        currentDistance = 0;
        smoothedDistance = tpModeSwitchZoomDist - (walker->sprintActive ? 0.35f : 0.2f);
        zoomDistance = maxZoom * 0.65f;
        if (gunSway) gunSway->SetEnabled(false);
        tpState = true;
    }
    if (weaponObj && mainCameraTransform) weaponObj->transform().SetRotation(mainCameraTransform->rotation());
    if (look) look->thirdPerson = true;

    horizontal = look ? look->rotationX : horizontal;
    // The recoil is already part of vertical from here on, which matters when the angles are
    // handed back to the look controller.
    vertical = ClampAngle(look ? look->rotationY + look->recoilY : vertical, verticalMin, verticalMax);
    // The look input turns the orbit; pitch held inside the orbit's limits, so turning back from
    // a limit answers at once instead of first unwinding what was pushed past it.
    if (look)
        look->rotationY =
            engine::Mathf::Clamp(look->rotationY, verticalMin - look->recoilY, verticalMax - look->recoilY);
    // The wrap alone keeps the yaw within a turn either way, so these limits never cut it: 725
    // becomes 5.
    horizontal = ClampAngle(horizontal, -360, 360);

    float sdt = t.smoothDeltaTime();
    smoothedDistance = Lerp(smoothedDistance, zoomDistance, sdt * 9);
    targetPos2 = camPos + player.up() * (offsetAmt.y * 1.25f);
    // Dividing by timeScale makes up for the shorter steps of slow motion: 0.02 s at full speed
    // and 0.01 s at half speed both close 42% of the gap.
    camRotation = Quat::Slerp(camRotation, Quat::Euler(-vertical, horizontal, 0), sdt * 0.35f * 60 / t.timeScale());
    // Dividing the side offset by the distance cancels the later multiplication, so the sideways
    // shift stays the same at each zoom: 0.5 at distance 2 bends by 0.25, and 0.25 times 2 is 0.5
    // again.
    if (smoothedDistance != 0)
        direction = camRotation * (Vec3::back() - Vec3::right() * (offsetAmt.x / smoothedDistance));
    else
        direction = camRotation * Vec3::back();  // no distance to bend by: straight behind

    // Draws the camera in towards the head before the view changes. The ease only creeps up on its
    // goal, so coming within 0.2 of tpModeSwitchZoomDist counts as arrived.
    if (tpSwitching) {
        offsetAmt.x = Lerp(offsetAmt.x, 0, sdt * 6);
        offsetAmt.y = Lerp(offsetAmt.y, fpZoomHeadHeight, sdt * 6);
        zoomDistance = tpModeSwitchZoomDist;
        currentDistance = engine::Mathf::SmoothDamp(currentDistance, 0, distanceVelocity, 0.075f, t.deltaTime());
        if (smoothedDistance < tpModeSwitchZoomDist + 0.2f) {
            currentDistance = smoothedDistance = targetDistance = zoomDistance = 0;
            tpBodySwitchTime = t.time();
            targetPos2 = camPos + player.up() * (offsetAmt.y * (walker->capsuleHeight() * 0.5f));
            thirdPersonActive = false;
            tpSwitching = false;
        }
    } else {
        targetDistance = AdjustLineOfSight(targetPos2, direction);
        // Moving in, the correction may lag by at most 0.5, so a wall pulls the camera in quickly:
        // from 0 with a target of -2 it is at -1.5 or closer in the same frame. Moving back out is
        // only smoothed.
        currentDistance = std::min(
            targetDistance + 0.5f,
            engine::Mathf::SmoothDamp(currentDistance, targetDistance, distanceVelocity, 0.15f, t.deltaTime()));
        offsetAmt.x = Lerp(offsetAmt.x, offset.x, sdt * 6);
        offsetAmt.y = Lerp(offsetAmt.y, offset.y, sdt * 6);
        if (Zoomed()) {
            // Saves the distance on the first zoomed frame only; saving it later would store
            // minZoom and lose the player's own setting.
            if (!zoomState) {
                previousZoomDist = zoomDistance;
                zoomState = true;
            }
            if (t.time() > ReadyAt() && (!weapon || weapon->meleeSwingDelay == 0)) zoomDistance = minZoom;
        } else {
            if (zoomState) {
                zoomDistance = previousZoomDist;
                zoomState = false;
            }
            // The wheel works only while rotating and not zoomed; a scroll of 0.1 brings the
            // camera 0.5 nearer.
            if (rotating)
                zoomDistance = engine::Mathf::Clamp(zoomDistance + input().mouseScroll() * -5, minZoom, maxZoom);
        }
    }

    // Idle means nothing needs the body to face the view: no movement, no attack or throw, no
    // zoom, and at least 0.1 s since the weapon's releaseTime. Without an input component it is
    // never idle.
    bool idle = input_ && input_->moveX == 0 && input_->moveY == 0 && !input_->fireHold && !input_->grenadeHold &&
                !input_->meleePress && (!weapon || t.time() >= weapon->releaseTime + 0.1f) &&
                !(inventory && inventory->offhandThrowActive) && !constantLooking && !Zoomed();
    engine::Transform* placed = &me;
    // Orbiting moves the camera itself and leaves the parent's facing alone; otherwise the parent
    // is turned and placed and carries the camera along. angleState is true while the parent
    // carries it, so each handover below happens once.
    if (rotating || idle) {
        if (angleState) {
            if (parent) parent->SetRotation(me.rotation());
            angleState = false;
        }
        if (rotating && input_ && (input_->moveX != 0 || input_->moveY != 0)) {
            idleRotating = false;
            rotated = true;
        } else {
            idleRotating = true;
        }
        if (look) look->idleOrbit = true;
        me.SetRotation(camRotation);
        placed = &me;
    } else {
        if (!angleState) {
            // After orbiting on the move, the yaw is taken back from the parent, so the view
            // returns to the body's facing instead of the body swinging round to the orbit.
            if (rotated) {
                if (look && parent) look->rotationX = parent->eulerAngles().y;
                rotated = false;
            }
            // Seats the camera back on its parent before the parent moves; the offset left over
            // from the orbit would otherwise be added to the parent's new pose.
            if (parent) {
                me.SetPosition(parent->position());
                me.SetRotation(parent->rotation());
            }
            angleState = true;
        }
        idleRotating = false;
        if (look) look->idleOrbit = false;
        if (parent) parent->SetRotation(camRotation);
        placed = parent ? parent : &me;
    }
    // The two distances add up, as currentDistance holds the obstacle correction: 4 and -1.5 put
    // the camera 2.5 back.
    placed->SetPosition(camPos + direction * (currentDistance + smoothedDistance) + player.up() * offsetAmt.y);
    if (!walker->moving && sights) {
        sights->side = 0;
        sights->raise = 0;
    }
}

// Hands the orbit's last angles to the look controller, so first person begins looking the same
// way. Clearing tpState makes the next entry into third person set the orbit up afresh.
void CameraControl::LeaveThirdPerson() {
    engine::Transform& me = transform();
    engine::Transform* parent = me.parent();
    if (look) {
        look->playerMovedTime = time().time();
        look->SetEnabled(false);
    }
    if (parent) parent->SetRotation(Quat::Euler(-vertical, horizontal, 0));
    if (parent) me.SetRotation(parent->rotation());
    if (look) {
        look->SetEnabled(true);
        look->rotationX = horizontal;
        look->rotationY = vertical;
        look->horizontalDelta = 0;
        // vertical already contains recoilY; keeping the recoil as well would count it twice.
        look->recoilX = look->recoilY = 0;
        look->originalRotation = look->baseRotation = look->parentRotation = Quat::identity();
    }
    if (gunSway) {
        gunSway->SetEnabled(true);
        gunSway->localRaise = gunSway->localSide = 0;
    }
    tpState = false;
}

void CameraControl::FirstPersonView() {
    engine::Time& t = time();
    if (tpState) LeaveThirdPerson();
    engine::Transform& me = transform();
    // The parent goes first, because moving it carries the camera along; the camera's own position
    // is then set exactly.
    if (engine::Transform* parent = me.parent()) parent->SetPosition(camPos);
    me.SetPosition(camPos);
    if (look) look->thirdPerson = false;

    // During the level's first second the view settles at a fixed, fast rate. Without sights the
    // last rate is kept.
    if (t.timeSinceLevelLoad() < 1)
        returnSpeedAmt = 32;
    else if (sights)
        returnSpeedAmt = viewUnderwater ? sights->swimRollReturnSpeed : sights->rollReturnSpeed;

    float sprintRoll = sights ? sights->sprintStrafeRoll : 0, walkRoll = sights ? sights->walkStrafeRoll : 0;
    float lookRoll = sights ? sights->lookRoll : 0, btRoll = sights ? sights->bulletTimeRoll : 0;
    float swimRoll = sights ? sights->swimLookRoll : 0;
    float scale = t.timeScale();
    // Sprinting outranks being underwater, which outranks slow motion. The slow-motion factor
    // vanishes at full speed: at a timeScale of 0.5 and a bulletTimeRoll of 0.01 sprinting gives
    // -5, walking -2.5.
    if (walker->sprintActive) {
        rollAmt = sprintRoll;
        lookRollAmt = (1 - scale) * -1000 * btRoll;
    } else if (viewUnderwater) {
        rollAmt = walkRoll;
        lookRollAmt = swimRoll * -100;
    } else if (scale < 1) {
        rollAmt = walkRoll;
        lookRollAmt = (1 - scale) * -500 * btRoll;
    } else {
        rollAmt = walkRoll;
        lookRollAmt = lookRoll * -100;
    }

    float dt = t.deltaTime();
    // Pulls the local rotation back towards straight ahead before this frame's animation and roll
    // are added; without the pull those additions would pile up.
    me.localRotation = Quat::Slerp(me.localRotation, Quat::identity(), dt * returnSpeedAmt);
    // Scales per-frame amounts to a step of 1/75 s, where it equals 1; a frame longer than a
    // second counts as one second.
    deltaAmt = engine::Mathf::Clamp(dt, 0.0f, 1.0f) * 75;
    Vec3 e = me.localEulerAngles();
    Vec3 angAnim = animDriver ? animDriver->camAngleAnim : Vec3{};
    Vec3 bob = sights ? sights->camAngleBob : Vec3{1, 1, 1};
    float side = sights ? sights->side : 0;
    // The animation's axes are crossed: its y drives the pitch and its x the yaw.
    float pitch = e.x - angAnim.y * bob.y * deltaAmt + deltaAmt * CameraAnglesAnim.x;
    float yaw = e.y - angAnim.x * bob.x * deltaAmt + deltaAmt * CameraAnglesAnim.y;
    // Lean, strafe and look roll carry the same dt * returnSpeedAmt as the pull to centre, so they
    // settle at an angle that doesn't depend on the return speed: a leanAmt of 1 alone ends near
    // -3 degrees.
    float roll = e.z - angAnim.z * bob.z * deltaAmt + deltaAmt * CameraAnglesAnim.z -
                 3 * walker->leanAmt * dt * returnSpeedAmt - walker->inputX * rollAmt * dt * returnSpeedAmt -
                 side * lookRollAmt * dt * returnSpeedAmt;
    tempCamAngles = Quat::Euler(pitch, yaw, roll);
    me.localRotation = tempCamAngles;
}

void CameraControl::LandingDip() {
    if (!walker) return;
    engine::Time& t = time();
    // Drops under 1.25 without a jump still count as grounded, so small steps cause no dip.
    bool grounded = walker->fallingDistance < 1.25f && !walker->jumping;
    // landState lets one landing start one dip; it is armed again in the air, once the running
    // dip's time is over.
    if (grounded && !landState) {
        landStartTime = t.time();
        landState = true;
    } else if (!grounded && landState && t.time() > landStartTime + landTime) {
        landState = false;
    }
    if (t.time() < landStartTime + landTime) {
        // Down for the first half of landTime and up for the second. With landAmt 1 and landTime
        // 0.4 the lowest value is about -0.2. The cap of 0.1 keeps one long frame from making a
        // huge step.
        float step = landAmt * std::min(0.1f, t.deltaTime());
        if (!(t.time() > landStartTime + landTime * 0.5f))
            landValue -= step;
        else
            landValue += step;
    } else {
        // Uneven frames leave the two halves slightly unequal; this clears the remainder.
        landValue = 0;
    }
    // A zoomed gun dips a third as far: -0.2 gives -0.02 instead of -0.06.
    gunDown = landValue * (Zoomed() ? 0.1f : 0.3f);
    // The sights get no dip during the 0.75 s after a move by code, the same window in which the
    // position smoothing is off.
    if (sights) sights->jumpAmt = t.time() > movingTime + 0.75f ? gunDown : 0;
}

void CameraControl::Describe(engine::Describer<CameraControl>& d) {
    d.field("playerObj", &CameraControl::playerObj);
    d.field("weaponObj", &CameraControl::weaponObj);
    d.field("tpBody", &CameraControl::tpBody);
    d.field("constantLooking", &CameraControl::constantLooking);
    d.field("CameraAnglesAnim", &CameraControl::CameraAnglesAnim);
    d.field("allowThirdPerson", &CameraControl::allowThirdPerson);
    d.field("allowFirstPerson", &CameraControl::allowFirstPerson);
    d.field("thirdPersonActive", &CameraControl::thirdPersonActive);
    d.field("camSmoothSpeed", &CameraControl::camSmoothSpeed);
    d.field("lerpSpeedAmt", &CameraControl::lerpSpeedAmt);
    d.field("movingTime", &CameraControl::movingTime);
    d.field("targetPos", &CameraControl::targetPos);
    d.field("camPos", &CameraControl::camPos);
    d.field("tempLerpPos", &CameraControl::tempLerpPos);
    d.field("offset", &CameraControl::offset);
    d.field("minZoom", &CameraControl::minZoom);
    d.field("maxZoom", &CameraControl::maxZoom);
    d.field("verticalMin", &CameraControl::verticalMin);
    d.field("verticalMax", &CameraControl::verticalMax);
    d.field("tpPressTime", &CameraControl::tpPressTime);
    d.field("rotating", &CameraControl::rotating);
    d.field("zoomDistance", &CameraControl::zoomDistance);
    d.field("sphereSizeTpCol", &CameraControl::sphereSizeTpCol);
    d.field("rayTestPadding", &CameraControl::rayTestPadding);
    d.field("smoothedDistance", &CameraControl::smoothedDistance);
    d.field("targetDistance", &CameraControl::targetDistance);
    d.field("currentDistance", &CameraControl::currentDistance);
    d.field("fpZoomHeadHeight", &CameraControl::fpZoomHeadHeight);
    d.field("tpModeSwitchZoomDist", &CameraControl::tpModeSwitchZoomDist);
    d.field("viewUnderwater", &CameraControl::viewUnderwater);
    d.field("clipMask", &CameraControl::clipMask);
    d.field("landValue", &CameraControl::landValue);
    d.field("gunDown", &CameraControl::gunDown);
}

}  // namespace combat
