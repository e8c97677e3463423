#pragma once
// What a hit looks and sounds like: impact particles chosen by the tag of the surface hit, a hit
// sound, a bullet mark laid on the surface, tracers along the shot (bubbles under water), a puff of
// smoke at the muzzle of every shot (an enemy's with a flash that shows from far off) and
// explosion bursts; each shot's flash lights its surroundings for a moment. Hits on "breakable" objects go on to the
// breakable logic and slow the game to half speed for 2 seconds of game time. Called by the kit's firing code
// (ImpactEffectsHook).
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/kit/ImpactEffectsHook.h"
#include "platform/render/FxSource.h"

namespace kit {
class CharacterHealth;
class PlayerWalker;
class WeaponBehavior;
class WeaponInventory;
}  // namespace kit

namespace combat {

class WeaponEffects : public engine::Component, public kit::ImpactEffectsHook, public render::FxSource {
    LS_COMPONENT(WeaponEffects)
public:
    using Clips = std::vector<audio::AudioClipRef>;

    engine::Ref<engine::GameObject> weaponObj;
    engine::Ref<engine::GameObject> dirtImpact, metalImpact, woodImpact, waterImpact, glassImpact, fleshImpact,
        stoneImpact;
    engine::Ref<engine::GameObject> explosion;
    engine::Ref<engine::GameObject> explosionObj;
    engine::Ref<engine::GameObject> impactObj;
    engine::Ref<fx::ParticleSystem> npcTracerParticles, playerTracerParticles, bubbleParticles;
    // Emitters under these burst at a shot's muzzle, aimed along it: the player's own gun (none
    // through a scope or with a blade) and everyone else's.
    engine::Ref<engine::GameObject> playerMuzzle, npcMuzzle;
    // Each shot's flash lights what is near its muzzle: this strong at first (times the colour),
    // out to `lightReach` metres, gone after `lightTime` seconds of game time.
    float lightStrength = 1.8f;
    float lightReach = 8;
    float lightTime = 0.06f;
    engine::Color lightColor{1, 0.7f, 0.4f, 1};
    std::vector<int> dirtMarksID, metalMarksID, woodMarksID, glassMarksID, stoneMarksID;
    std::vector<int> dirtMarksMeleeID, metalMarksMeleeID, woodMarksMeleeID;
    int markObjID = -1;
    Clips defaultImpactSounds, metalImpactSounds, woodImpactSounds, waterImpactSounds, glassImpactSounds,
        fleshImpactSounds, stoneImpactSounds;
    Clips defaultImpactSoundsMelee, metalImpactSoundsMelee, woodImpactSoundsMelee, fleshImpactSoundsMelee,
        stoneImpactSoundsMelee;
    audio::AudioClipRef hitSound;
    float hitVolumeAmt = 1;
    engine::Ref<fx::ParticleSystem> partSys, tracerParticles;
    std::vector<fx::Particle> activeParticles;
    int numParticlesAlive = 0;
    bool rotateParticle = false;
    float randvel = 0;

    bool ImpactEffects(const kit::Hit& hit) override;
    void BulletMarks(const kit::Hit& hit) override;
    void BulletTracers(engine::Vec3 direction, engine::Vec3 position, float tracerDist, float tracerDistSwim,
                       bool isPlayer) override;
    void ExplosionEffect(engine::Vec3 position) override;
    // A hit on a body part: the "Flesh" row, whatever the part's tag; no mark. The killing one
    // bursts twice.
    void BodyPartImpact(const kit::Hit& hit) override;
    void EmitRotatedParticle(engine::Ref<fx::ParticleSystem> partSysToRotate, engine::Vec3 direction);
    void MuzzleSmoke(engine::Vec3 direction, engine::Vec3 position, bool firstPerson);
    // The flash's light while it lasts.
    void CollectFx(render::FxBatch& batch) const override;
    void hiteffct(engine::GameObject& other);
    engine::Routine timescale();

    // The row of the surface table a tag selects (public for tests).
    struct Row {
        engine::Ref<engine::GameObject> impact;
        bool reaim = false;
        const Clips* sounds = nullptr;
        const Clips* soundsMelee = nullptr;
        const std::vector<int>* marks = nullptr;  // null: no mark
        const std::vector<int>* marksMelee = nullptr;
    };
    Row RowFor(const std::string& tag) const;

    void Start() override;
    static void Describe(engine::Describer<WeaponEffects>& d);

private:
    bool Impact(const std::string& tag, engine::GameObject& hitObject, engine::Vec3 hitPoint, bool NpcAttack,
                bool meleeAttack, engine::Vec3 rayNormal, engine::Vec3 shotDirection);
    kit::WeaponBehavior* CurrentWeapon();
    engine::Ref<kit::WeaponInventory> inventory_;
    engine::Ref<kit::WeaponBehavior> weapon_;
    engine::Ref<kit::PlayerWalker> walker_;
    engine::Ref<kit::CharacterHealth> lastKilled_;  // whose kill burst was shown
    engine::Vec3 flashAt_;
    float flashStart_ = -16;
};

// The blood that spreads on the ground under a body once it is down: a dark pool under its chest
// (halfway from its feet to its head, on the ground below), growing to `size` metres across over
// `spread` seconds after `delay`. It lives on a child of the body, so it goes with it.
class BloodPool : public engine::Component, public render::FxSource {
    LS_COMPONENT(BloodPool)
public:
    engine::Ref<engine::Transform> body, head;
    float delay = 0.7f, spread = 4, size = 1.3f;
    engine::Color color{0.24f, 0.01f, 0.01f, 0.92f};

    float age = 0;
    engine::Vec3 centre;  // on the ground under the chest
    float Diameter() const;

    void LateUpdate() override;
    void CollectFx(render::FxBatch& batch) const override;
    static void Describe(engine::Describer<BloodPool>& d);
};

}  // namespace combat
