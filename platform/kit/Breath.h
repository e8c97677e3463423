#pragma once
// The breathing sway of a scoped sniper rifle. The sway grows after sprinting and shrinks crouched
// or prone. Holding the breath steadies the aim while the gauge runs down (a few seconds); when it
// runs out the sway comes back stronger until the breath has fully recovered, and the hold cannot
// be taken again until then. Releasing early costs nothing beyond what was spent. Reduce-motion
// turns the sway off (the hold and the gauge still work, so the HUD reads the same).
#include "platform/engine/Math.h"

namespace kit {

struct BreathInput {
    bool scoped = false;  // only a scoped rifle sways
    bool sprinting = false;
    bool crouched = false;
    bool prone = false;
    bool holdPressed = false;  // the hold-breath key or touch button is down
    bool reduceMotion = false;
};

class Breath {
public:
    // ---- tuning ----
    float holdSeconds = 4;      // a full gauge steadies this long
    float recoverSeconds = 5;   // empty to full while breathing normally
    float swayDegrees = 0.04f;  // half-width of the sway at rest, standing (a steady rest)
    float crouchScale = 0.6f;
    float proneScale = 0.3f;
    float heldScale = 0.05f;         // what is left of the sway while holding
    float exhaustedScale = 4;        // after running out, until recovered
    float sprintScale = 4;           // extra share at full exertion
    float exertionFade = 6;          // seconds for a full exertion to wear off
    float exertionRise = 2;          // seconds of sprinting to reach full exertion
    float breathsPerSecond = 0.25f;  // at rest; exertion adds up to twice as many
    float settleSeconds = 6;         // after raising the scope the breathing shows in over this long

    // ---- state ----
    float gauge = 1;  // 1 full, 0 empty: the HUD's breath gauge
    bool holding = false;
    bool exhausted = false;
    float exertion = 0;  // 0..1, raised by sprinting
    engine::Vec2 sway;   // degrees: x yaw, y pitch, added to the aim

    void Update(float dt, const BreathInput& in);
    // The sway's half-width in degrees under `in` right now.
    float Amplitude(const BreathInput& in) const;
    void Reset();

private:
    float phase_ = 0;
    float scopedFor_ = 0;       // seconds the scope has been up
    bool waitRelease_ = false;  // the key must come up before another hold
};

}  // namespace kit
