#pragma once
// The sniper's craft on the player: the scope's zoom steps, the breathing sway and the hold, the
// wind of the mission, the range to what is under the crosshair and where to hold over for it,
// and the player's comfort settings applied to the kit. One per player object.
//
// Who calls what:
//   WeaponBehavior (kit)   CastPlayerShot: a sniper rifle's shot flies the ballistic arc
//   BulletCamShot (combat) lastShotPath: the arc of the last sniper shot, for the bullet camera
//   the HUD (mission)      zoomLabel, breath.gauge, wind, rangeMeters, holdOverMils, alerts
//   the mission rating     alerts: enemies that turned on the player
//   the settings screens   ApplySettings after a change
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kit/Ballistics.h"
#include "platform/kit/Breath.h"
#include "platform/kit/Difficulty.h"
#include "platform/kit/InputBindings.h"
#include "platform/kit/PlayerSettings.h"
#include "platform/kit/ScopeZoom.h"
#include "platform/touch/TouchControls.h"

namespace kit {

class WeaponBehavior;

class SniperAim : public engine::Component {
    LS_COMPONENT(SniperAim)
public:
    float maxWind = 4;            // m/s, the strongest wind a mission can draw
    float rangeFinderMax = 1500;  // metres
    float muzzleSpeed = 1500;     // m/s of a ballistic bullet whose weapon names no speed of its own

    // ---- state, read by the HUD and the shot code ----
    engine::Vec3 wind;          // m/s, world space (zero when the difficulty has no wind)
    std::string zoomLabel;      // "8x" while scoped with a stepped scope, else empty
    float rangeMeters = -1;     // to what is under the crosshair while scoped; -1 nothing
    engine::Vec2 holdOverMils;  // x wind (right positive), y drop (down positive)
    bool holdOverMark = false;  // the scope draws the hold-over mark
    bool scoped = false;        // a stepped (sniper) scope is up
    int alerts = 0;             // enemies that have turned on the player this mission
    Breath breath;
    ScopeZoom zoom;
    PlayerSettings settings;
    InputBindings bindings;
    DifficultyRules difficulty;
    std::vector<engine::Vec3> lastShotPath;  // the last sniper shot's arc

    // One zoom step in or out (touch buttons and scripts; the wheel and pad buttons step by themselves).
    void ZoomIn() { zoom.Step(1); }
    void ZoomOut() { zoom.Step(-1); }
    // Reads the saved settings, bindings and difficulty again and applies them to the kit.
    void ApplySettings();
    // The ballistic shot this rifle would fire from `origin` along `direction` now.
    BallisticShot ShotFor(const WeaponBehavior& weapon, engine::Vec3 origin, engine::Vec3 direction) const;
    // Whether `weapon` flies the ballistic arc (a sniper rifle, with drop or wind on).
    bool Ballistic(const WeaponBehavior& weapon) const;

    // Where the bullet camera's bullet rides, `progress` of the way from `from` to `to`: the
    // straight line plus the sniper arc (none when the difficulty has no drop or wind).
    engine::Vec3 BulletCamPoint(engine::Vec3 from, engine::Vec3 to, float progress) const;

    // The player's shot: the arc for sniper rifles (when a SniperAim is in the scene), else a
    // straight cast.
    static std::optional<ShotHit> CastPlayerShot(WeaponBehavior& weapon, engine::Vec3 origin, engine::Vec3 direction,
                                                 const engine::GameObject& shooter,
                                                 const engine::GameObject* alsoIgnore);

    void Start() override;
    void Update() override;
    static void Describe(engine::Describer<SniperAim>& d);

private:
    // A bullet of these rifles leaving `origin` under this mission's drop and wind.
    BallisticShot Flight(engine::Vec3 origin, float speed) const;
    void UpdateZoom(WeaponBehavior* weapon, bool zoomed);
    void CountAlerts();
    engine::Ref<WeaponBehavior> zoomWeapon_;
    engine::Ref<touch::TouchControls> touch_;  // looked up once, not every frame
    engine::Vec2 appliedSway_;
    bool breathRawHeld_ = false, breathLatched_ = false;  // holding the breath as a toggle
    bool wasScoped_ = false;
    float lastShotSpeed_ = 0;  // of the last ballistic shot; 0 before one
    std::set<const void*> alerted_;
};

}  // namespace kit
