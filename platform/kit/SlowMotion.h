#pragma once
// The one owner of slow motion. Whoever wants the game slower asks for a factor until a deadline in
// game time; the time scale is the lowest factor still asked for, and goes back to 1 when the last
// request ends. The engine's pause stays on top: while paused, changes only reach the scale that
// resuming brings back (see Time.h).
//
// Who calls what:
//   PlayerController::BulletTime (kill moment)  -> Request(bulletTimeScale, ...)
//   WeaponEffects::timescale (breakable hit)    -> Request(0.5, 2)
//   BulletCamShot (bullet camera)               -> Request(its factor, until the bullet should land)
//   LocationDamage::KillSHOT                    -> ClearAll() (scale back to 1)
//
// The requests live on a small object ("SlowMotion") made on first use; a scene load ends them with
// the scene.
#include <vector>

#include "platform/engine/Engine.h"

namespace kit {

class SlowMotion : public engine::Component {
    LS_COMPONENT(SlowMotion)
public:
    struct Entry {
        int id = 0;
        float factor = 1;
        double deadline = 0;  // game time
    };

    // Asks for `factor` (0..1, clamped) for `seconds` of game time from now. Returns the request's id.
    static int Request(float factor, float seconds);
    // Ends one request early (unknown ids are ignored).
    static void End(int id);
    // Ends every request and sets the scale to 1.
    static void ClearAll();
    // Whether the request is still running.
    static bool Active(int id);
    // The lowest factor asked for now (1 when none).
    static float Factor();
    static int ActiveCount();

    void Update() override;
    static void Describe(engine::Describer<SlowMotion>& d);

    std::vector<Entry> requests;

private:
    static SlowMotion* Instance(bool create);
    void Apply();
    void Expire();
    int nextId_ = 1;
};

}  // namespace kit
