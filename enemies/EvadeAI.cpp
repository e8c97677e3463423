/*
 * Switches an enemy between its normal behaviour and a flight, with evasion as the flag that a
 * flight is on. evade() stops the navmesh, sets the run pose and raises the flag. From there
 * Update does the moving for moveToPoint, while for followWayPoint MyWayPointManager moves the
 * object and calls stopEvading() when its run ends. Reporting an escape depends on the trigger
 * alone, not on the flag.
 */
#include "enemies/EvadeAI.h"

#include <string_view>

#include "enemies/AI.h"
#include "enemies/MyWayPointManager.h"
#include "platform/kit/MissionHooks.h"
#include "platform/physics/Collider.h"

namespace enemies {

void EvadeAI::Start() { enemyAI = GetComponent<AI>(); }

bool EvadeAI::Dead() const {
    auto health = GetComponent<kit::CharacterHealth>();
    return health && (health->dead || health->hitPoints <= 0);
}

// Sets the AI's fleeing flag as well as the pose, and does so before the animation checks, so an
// enemy without an animated object is still marked. Any state other than "run" clears it.
void EvadeAI::PlayState(const char* state) {
    if (!enemyAI) enemyAI = GetComponent<AI>();
    if (!enemyAI) return;
    bool run = std::string_view(state) == "run";
    enemyAI->fleeing = run;
    if (!enemyAI->objectWithAnims) return;
    if (auto a = enemyAI->objectWithAnims->gameObject().GetComponent<anim::Animator>()) {
        // The state parameter follows, or the animator's own transitions would take the pose back.
        a->SetInteger("AnimState", run ? 2 : 0);
        a->Play(state);
    }
}

void EvadeAI::evade() {
    if (evasion || Dead()) return;
    // evade() is a bound operation and may be called before Start has filled enemyAI, so the
    // lookup is repeated here.
    if (!enemyAI) enemyAI = GetComponent<AI>();
    if (evadeType == EvadeType::followWayPoint) {
        if (auto path = GetComponent<MyWayPointManager>())
            path->startMovingOnWayPoint();
        else
            engine::LogWarning("EvadeAI on '" + gameObject().Path() + "' has no MyWayPointManager to follow");
        if (enemyAI) enemyAI->stopNavmesh();
        PlayState("run");
        evasion = true;
        return;
    }
    // Without a flee point nothing has been changed yet: the navmesh keeps running and a later
    // call can still start the flight.
    if (!followPoint) return;
    if (enemyAI) enemyAI->stopNavmesh();
    PlayState("run");
    evasion = true;
}

void EvadeAI::stopEvading() {
    PlayState("idle");
    if (enemyAI) enemyAI->resumeNavmesh();
    evasion = false;
}

void EvadeAI::Update() {
    if (!evasion || evadeType != EvadeType::moveToPoint || !followPoint) return;
    if (time().timeScale() <= 0) return;
    // Only the flag is dropped. stopEvading() would put a dead enemy into the idle pose and resume
    // its navmesh.
    if (Dead()) {
        evasion = false;
        return;
    }
    engine::Transform& self = transform();
    engine::Vec3 goal = followPoint->position();
    // Arriving does not clear evasion, so the enemy resumes following if the point moves away. At
    // speed 10 each frame covers 0.1 units.
    if (engine::Vec3::Distance(self.position(), goal) > 2) {
        self.LookAt(goal);
        self.SetPosition(engine::Vec3::MoveTowards(self.position(), goal, speed / 100.0f));
    }
}

void EvadeAI::OnTriggerEnter(physics::Collider& other) {
    if (!other.gameObject().CompareTag("Escaped") || Dead()) return;
    // Several body parts entering the same zone in one frame are one escape.
    long long frame = time().frameCount();
    if (&other.gameObject() == lastZone_ && frame == lastZoneFrame_) return;
    lastZone_ = &other.gameObject();
    lastZoneFrame_ = frame;
    if (kit::MissionHooks* mission = kit::MissionHooks::Find())
        mission->escapedTarget(gameObject().name);
    else
        engine::LogWarning("EvadeAI on '" + gameObject().Path() + "': no mission controller to report the escape to");
}

void EvadeAI::Describe(engine::Describer<EvadeAI>& d) {
    d.field("evasion", &EvadeAI::evasion);
    d.field("evadeType", &EvadeAI::evadeType);
    d.field("followPoint", &EvadeAI::followPoint);
    d.field("speed", &EvadeAI::speed);
    d.op("evade", &EvadeAI::evade);
    d.op("stopEvading", &EvadeAI::stopEvading);
}

}  // namespace enemies
