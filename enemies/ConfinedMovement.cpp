/*
 * Walks the player rig between two sides on touch buttons or keypad 4 and 6. Start takes four
 * objects from the rig; an accepted request starts a routine that holds moving true for three
 * seconds, and Update slides the objects toward a point while it is set. The routine then records
 * the new side, which decides the request accepted next.
 */
#include "enemies/ConfinedMovement.h"

#include "platform/kit/PlayerRig.h"
#include "platform/touch/TouchControls.h"

namespace enemies {

void ConfinedMovement::Start() {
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

void ConfinedMovement::Update() {
    auto touch = engine().FindObjectOfType<touch::TouchControls>();
    if ((touch && touch->IsHeld("Left")) || input().GetKeyDown(engine::Key::Keypad4)) moveLeft();
    if ((touch && touch->IsHeld("Right")) || input().GetKeyDown(engine::Key::Keypad6)) moveRight();
    if (!moving) return;
    // position changes only when a walk ends, so this index is the side being left: a walk from
    // right to left heads for the point at right's index.
    std::size_t i = static_cast<std::size_t>(position);
    if (i >= points.size() || !points[i]) {
        engine::LogError("ConfinedMovement on '" + gameObject().Path() + "': no point " + std::to_string(i) +
                         " to walk to");
        return;
    }
    engine::Vec3 goal = points[i]->position();
    // A walk lasts about 3 s, so a speed of 2 covers some 6 units; a nearer goal is reached early
    // and held.
    float step = speed * time().deltaTime();
    // References can be unset when Start found no rig, hence the null test.
    for (auto* o : {fpsCam.get(), fpsPlayer.get(), fpsWeapons.get(), mainCam.get()})
        if (o) o->transform().SetPosition(engine::Vec3::MoveTowards(o->transform().position(), goal, step));
}

void ConfinedMovement::moveLeft() {
    // Requests made during a walk or for the current side are dropped, not queued.
    if (!moving && position != Position::left) StartRoutine(walkLeft(), "walkLeft");
}

void ConfinedMovement::moveRight() {
    if (!moving && position != Position::right) StartRoutine(walkRight(), "walkRight");
}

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

}  // namespace enemies
