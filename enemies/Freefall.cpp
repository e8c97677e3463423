/*
 * Flies the drop-in rig from its start to handing over to the real player. Start picks the dummy
 * and registers the rig in Flying(), which PlayerInTheAir() reads. Update pushes the body and
 * probes the ground below, which leads first to OpenGlider() and then to spawnPlayer(). The stages
 * share the two speeds, the drag and the stop flags, so each one overrides the settings of the one
 * before.
 */
#include "enemies/Freefall.h"

#include "enemies/PlayerActive.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace enemies {

using engine::Vec3;

// One slot shared by all rigs; the rig that started last holds it.
engine::Ref<Freefall>& Freefall::Flying() {
    static engine::Ref<Freefall> flying;
    return flying;
}

bool Freefall::PlayerInTheAir() {
    Freefall* f = Flying().get();
    return f && f->isActiveAndEnabled() && !f->landed_;
}

void Freefall::OnDisable() {
    // A rig that a later one has replaced must not clear the newer rig's entry.
    if (Flying().get() == this) Flying() = nullptr;
}

void Freefall::Start() {
    engine::Log("diving");
    landed_ = false;
    Flying() = ref<Freefall>();
    rigidbody = GetComponent<physics::Rigidbody>();
    auto active = gameManager ? gameManager->GetComponent<PlayerActive>() : engine::Ref<PlayerActive>();
    // The dummy's index is the selected player number, or 0 without a game manager or
    // PlayerActive. With three models, a selection of 5 falls back to 0.
    int n = active ? active->selectedplayer : 0;
    if (n < 0 || n >= static_cast<int>(models.size())) {
        // A weapon number without its own dummy flies the first one.
        if (!models.empty())
            engine::LogWarning("Freefall on '" + gameObject().Path() + "': no model " + std::to_string(n) +
                               ", using model 0");
        n = 0;
    }
    // The range is tested again because an empty list also arrives here with n at 0. In that case
    // the animator and DummyPlayer keep the values they were given in the scene.
    if (n < static_cast<int>(models.size()) && models[static_cast<std::size_t>(n)]) {
        engine::GameObject& model = *models[static_cast<std::size_t>(n)];
        model.SetActive(true);
        animator = model.GetComponent<anim::Animator>();
        DummyPlayer = model.ref();
    }
}

bool Freefall::GroundWithin(float distance) const {
    physics::RaycastHit hit;
    // A hit on something without the tag counts as no ground.
    if (!physics::Physics::Raycast(transform().position(), Vec3{0, -1, 0}, hit, distance)) return false;
    return hit.collider && hit.collider->gameObject().CompareTag("Environment");
}

void Freefall::Update() {
    if (rigidbody && time().timeScale() > 0) {
        // The pushes are tuned per frame at 60 frames a second. A push lasts one physics step, so
        // without this a 20-fps machine flew a third as far, missed the landing field and hung
        // in the air for good; scaled to the frame's length every frame rate flies the same path.
        const float fixed = time().fixedDeltaTime;
        // With a fixed step of 1/60 s, a frame of 1/20 s gives 3, so a speeddown of 60 pushes with
        // 180 in that frame.
        const float perFrame = fixed > 0 ? time().deltaTime() / fixed : 1.0f;
        rigidbody->AddForce(Vec3{0, -1, 0} * (speeddown * perFrame));
        rigidbody->AddForce(Vec3::forward() * (speedfwd * perFrame));
    }
    // The glider check comes first. If both distances are reached in one frame, spawnPlayer() must
    // have the last word, or the glider would stay open with its drag of 15 and its forward push.
    if (stop1 && GroundWithin(static_cast<float>(height))) OpenGlider();
    if (stop2 && GroundWithin(heightForRealPLayerSpawn)) {
        spawnPlayer();
        engine::Log("Hello");
    }
}

void Freefall::OpenGlider() {
    stop1 = false;
    if (rigidbody) rigidbody->drag = 15;
    if (animator) animator->SetBool("Glide", true);
    if (Glider) Glider->SetActive(true);
    speedfwd = 200;
    speeddown = 60;
    if (AirParticle) AirParticle->SetActive(false);
}

void Freefall::spawnPlayer() {
    // Set at once, so PlayerInTheAir() turns false now and not when the rig is switched off later.
    landed_ = true;
    if (animator) animator->SetBool("Land", true);
    if (Glider) Glider->SetActive(false);
    if (rigidbody) {
        rigidbody->drag = 2;
        rigidbody->AddForce(Vec3::forward() * 100);
    }
    if (Player && DummyPlayer) {
        // The position comes from the dummy, raised by one unit, but the rotation comes from the
        // rig.
        Player->transform().SetPosition(DummyPlayer->transform().position() + Vec3{0, 1, 0});
        Player->transform().SetRotation(transform().rotation());
    }
    if (animator) animator->gameObject().SetActive(false);
    if (flightCamera) flightCamera->SetActive(false);
    StartRoutine(ActivePlayer(), "ActivePlayer");
    speedfwd = 0;
    speeddown = 0;
    engine::Log("Spawn");
}

// Switches off the rig's own object after the wait; the real player is not touched here.
engine::Routine Freefall::ActivePlayer() {
    co_await engine::Wait(0.7);
    gameObject().SetActive(false);
}

// No tag is checked, so any collider counts. The stop flags stay as they are, and the ground
// checks in Update carry on.
void Freefall::OnTriggerEnter(physics::Collider&) {
    speedfwd = 0;
    speeddown = 0;
    if (rigidbody) rigidbody->drag = 0;
    if (Glider) Glider->SetActive(false);
}

void Freefall::Describe(engine::Describer<Freefall>& d) {
    d.field("models", &Freefall::models);
    d.field("speedfwd", &Freefall::speedfwd);
    d.field("speeddown", &Freefall::speeddown);
    d.field("height", &Freefall::height);
    d.field("heightForRealPLayerSpawn", &Freefall::heightForRealPLayerSpawn);
    d.field("animator", &Freefall::animator);
    d.field("Glider", &Freefall::Glider);
    d.field("AirParticle", &Freefall::AirParticle);
    d.field("Player", &Freefall::Player);
    d.field("DummyPlayer", &Freefall::DummyPlayer);
    d.field("stop1", &Freefall::stop1);
    d.field("stop2", &Freefall::stop2);
    d.field("flightCamera", &Freefall::flightCamera);
    d.field("gameManager", &Freefall::gameManager);
    d.op("OpenGlider", &Freefall::OpenGlider);
    d.op("spawnPlayer", &Freefall::spawnPlayer);
}

}  // namespace enemies
