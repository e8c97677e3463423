#pragma once
// Captions for the sound cues that matter to a player who cannot hear them: a shot heard, an
// alert raised, footsteps close by. Game code posts a cue with where it came from; the HUD's
// caption line shows it as a short line with its direction from the view ("[Gunshot, left]"),
// for a few seconds, while the "Captions" setting is on. Posting is cheap when nobody shows them.
//
// Who calls what:
//   NpcAttack (kit)         -> Post(Gunshot, muzzle) on every enemy shot
//   AI (enemies)            -> Post(Alert, own position) when it raises the alarm, and
//                              Post(Footsteps, own position) on each step it plays
//   WeaponEffects (combat)  -> Post(BulletImpact, hit point) where a bullet strikes
//   CaptionLine (kit, HUD)  <- receives them; keeps those within each cue's range of the player
#include <deque>
#include <string>

#include "platform/engine/Engine.h"

namespace kit {

enum class CaptionCue { Gunshot, Alert, Footsteps, BulletImpact };

struct Caption {
    CaptionCue cue = CaptionCue::Gunshot;
    std::string line;    // what is shown, with the direction
    float postedAt = 0;  // game time
};

// Tells every enabled caption line. `from` is the world position of the sound.
void PostCaption(CaptionCue cue, engine::Vec3 from);
// The words of a cue, and how far from the player it is still captioned (metres).
std::string CaptionWords(CaptionCue cue);
float CaptionRange(CaptionCue cue);
// "ahead", "behind", "left", "right" (or "ahead left" ...) of the sound at `offset` from the
// listener, for a view facing `forward` (only x/z count).
std::string CaptionDirection(engine::Vec3 offset, engine::Vec3 forward);

// The HUD's caption line: writes the live captions, newest last, into the Text on its object (or
// its first child with one), each for `showTime` seconds of game time; a cue posted again while
// shown replaces its own line. An Image on its object is a backing shown only while there are lines.
class CaptionLine : public engine::Component {
    LS_COMPONENT(CaptionLine)
public:
    float showTime = 3;
    int maxLines = 3;
    std::deque<Caption> shown;

    // What the Text shows now (the lines joined), empty when none.
    std::string Lines() const;
    // Takes a cue (PostCaption calls it): ignored while the setting is off, or when the player is
    // farther than the cue's range.
    void Receive(CaptionCue cue, engine::Vec3 from);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    static void Describe(engine::Describer<CaptionLine>& d);
};

}  // namespace kit
