#pragma once
// The drop-in: a dummy of the player falls (forces every frame, held while paused), opens its
// glider when ground tagged "Environment" is within `height`, and on landing within
// `heightForRealPLayerSpawn` places the real player where the dummy touched down; the rig switches
// itself off 0.7 s later. Entering any trigger stops the forces.
#include <vector>

#include "platform/engine/Engine.h"

namespace physics {
class Rigidbody;
}  // namespace physics
namespace anim {
class Animator;
}

namespace enemies {

class Freefall : public engine::Component {
    LS_COMPONENT(Freefall)
public:
    std::vector<engine::Ref<engine::GameObject>> models;
    float speedfwd = 5;
    float speeddown = 5;
    int height = 10;
    float heightForRealPLayerSpawn = 1;
    engine::Ref<anim::Animator> animator;
    engine::Ref<engine::GameObject> Glider;
    engine::Ref<engine::GameObject> AirParticle;
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> DummyPlayer;
    bool stop1 = true;
    bool stop2 = true;
    engine::Ref<engine::GameObject> flightCamera;
    engine::Ref<engine::GameObject> gameManager;

    void OpenGlider();
    void spawnPlayer();
    engine::Routine ActivePlayer();

    // Whether a drop-in is under way (a rig in the scene that has not put the player down yet): the
    // enemies hold their charge and their fire until the player stands on the ground.
    static bool PlayerInTheAir();

    void Start() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(physics::Collider& other) override;
    static void Describe(engine::Describer<Freefall>& d);

private:
    bool GroundWithin(float distance) const;
    engine::Ref<physics::Rigidbody> rigidbody;
    bool landed_ = false;
    static engine::Ref<Freefall>& Flying();
};

}  // namespace enemies
