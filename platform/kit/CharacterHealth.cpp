/*
 * Takes hits off an NPC's hit points, lets a hit turn its brain on whoever fired, and carries out
 * a single death. A hit enters through TakeHit, which consults ReactToHit while the old hit points
 * still stand, subtracts, and hands over to Die at zero or below. Die silences the brain first,
 * then swaps the figure for a body dressed and posed by CopyFigureLook, and reports the name last.
 */
#include "platform/kit/CharacterHealth.h"

#include "platform/kit/MissionHooks.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/NpcRegistry.h"
#include "platform/kit/NpcSpawner.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/ShotPhysics.h"
#include "platform/render/MeshRenderer.h"

namespace kit {

using engine::Ref;
using engine::Vec3;

namespace {

// Only a shape and a transform: clothes and accessories (a coat, a hat), not a name tag, marker or
// anything that acts.
bool IsPureLook(const engine::GameObject& o) {
    // One component of another kind rules the object out; so does having none, which the loop
    // alone would let through.
    for (auto& c : o.components())
        if (!dynamic_cast<render::MeshRenderer*>(c.get())) return false;
    return !o.components().empty();
}

void CopyShape(const render::MeshRenderer& from, render::MeshRenderer& to) {
    to.primitive = from.primitive;
    to.model = from.model;
    to.color = from.color;
    to.emissive = from.emissive;
    to.size = from.size;
    to.offset = from.offset;
    to.castShadows = from.castShadows;
    if (from.primitive == render::PrimitiveType::Mesh) to.SetMesh(from.vertices, from.indices);
}

// Walks the victim's parts; `bodyParent` is the body's counterpart of `victimParent`.
void CopyLookBelow(engine::Engine& e, const engine::Transform& victimParent, engine::Transform& bodyParent) {
    for (engine::GameObject* part : victimParent.children()) {
        // An inactive part is skipped with everything below it, so hidden gear does not appear on
        // the body.
        if (!part->activeSelf()) continue;
        engine::Transform* twin = bodyParent.Find(part->name);
        if (twin && twin->parent() != &bodyParent) twin = nullptr;  // a direct child only
        auto look = part->GetComponent<render::MeshRenderer>();
        if (!twin) {
            // Worn over the figure's parts: carried over as a shape of its own.
            if (!look || !IsPureLook(*part)) continue;
            // Made under the body's matching parent, so the victim's local position, rotation and
            // scale can be copied unchanged.
            engine::GameObject& made = e.CreateObject(part->name, &bodyParent);
            made.transform().localPosition = part->transform().localPosition;
            made.transform().localRotation = part->transform().localRotation;
            made.transform().localScale = part->transform().localScale;
            CopyShape(*look, *made.AddComponent<render::MeshRenderer>());
            twin = &made.transform();
        } else if (look) {
            auto mine = twin->gameObject().GetComponent<render::MeshRenderer>();
            if (!mine) mine = twin->gameObject().AddComponent<render::MeshRenderer>();
            CopyShape(*look, *mine);
            // Scale is taken only along with a shape; a part without a renderer passes on just its
            // position and rotation.
            twin->localScale = part->transform().localScale;
        }
        // Where the part was and how it was turned at the moment of death: the body's fall starts
        // from the figure's last pose, its shoulders where that build has them.
        twin->localPosition = part->transform().localPosition;
        twin->localRotation = part->transform().localRotation;
        CopyLookBelow(e, part->transform(), *twin);
    }
}

}  // namespace

// The body left behind is the victim's own figure: build, clothes, colours and what it wore.
void CopyFigureLook(const engine::GameObject& victim, engine::GameObject& body) {
    body.transform().localScale = victim.transform().localScale;
    CopyLookBelow(engine::Engine::Current(), victim.transform(), body.transform());
}

NpcBrain* CharacterHealth::Brain() const {
    for (auto& c : gameObject().components())
        if (auto* b = dynamic_cast<NpcBrain*>(c.get())) return b;
    return nullptr;
}

void CharacterHealth::OnEnable() {
    // A value above zero is kept, so an NPC disabled at 40 of 100 and enabled again still measures
    // its reaction against 100.
    if (initialHitPoints <= 0) initialHitPoints = hitPoints;
    if (NpcBrain* b = Brain(); b && !b->CharacterDamageComponent) b->CharacterDamageComponent = ref<CharacterHealth>();
}

void CharacterHealth::TakeHit(const Hit& hit) {
    if (dead || hitPoints <= 0) return;
    lastHit = hit;
    if (NpcBrain* brain = Brain()) {
        // Must come before the subtraction: with 100 initial points, a hit of 40 at full health
        // leaves the brain alone, and the next one, arriving at 60, can turn it.
        ReactToHit(*brain, hit);
        brain->attackedTime = time().time();
    }
    hitPoints -= hit.amount;
    if (hitPoints <= 0) Die(hit.direction, hit.push);
}

void CharacterHealth::ReactToHit(NpcBrain& brain, const Hit& hit) {
    engine::Transform* attacker = hit.source.get();
    if (brain.damaged || brain.huntPlayer || hit.flags.explosion || !attacker) return;
    if (!(hitPoints < 0.65f * initialHitPoints)) return;
    if (hit.flags.fromPlayer) {
        if (brain.ignoreFriendlyFire) return;
        auto walker = engine().FindObjectOfType<PlayerWalker>(true);
        // The walker is preferred over the hit's source, which for the player is the weapon. A
        // capsule height of 2 gives an eye height of 0.5.
        brain.target = walker ? walker->transform().ref() : attacker->ref();
        brain.targetEyeHeight = walker ? walker->capsuleHeight() * 0.25f : 0;
        brain.playerAttacked = true;
        brain.TargetAIComponent.reset();
        brain.damaged = true;
        return;
    }
    NpcBrain* other = nullptr;
    // The source may be a child of the shooter, so the search climbs through its parents until an
    // object with a brain turns up.
    for (engine::GameObject* o = &attacker->gameObject(); o && !other; o = o->parentObject())
        for (auto& c : o->components())
            if ((other = dynamic_cast<NpcBrain*>(c.get()))) break;
    // Leaving here without setting `damaged` keeps the brain open to a later hit from someone
    // else.
    if (!other || other == &brain || other->factionNum == brain.factionNum) return;
    brain.target = other->brainObject().transform().ref();
    brain.TargetAIComponent = other->brainComponent().ref<NpcBrain>();
    brain.targetEyeHeight = other->eyeHeight;
    brain.damaged = true;
}

void CharacterHealth::Die(Vec3 attackDir, float bodyForce) {
    // Set before anything else, so a hit arriving during the steps below is ignored by TakeHit.
    dead = true;
    engine::GameObject& self = gameObject();
    // Copied now, since the report at the end comes after the object is destroyed or deactivated.
    const std::string name = self.name;
    if (NpcBrain* brain = Brain()) {
        Ref<NpcRegistry> registry = brain->NPCRegistryComponent ? brain->NPCRegistryComponent : NpcRegistry::Find();
        if (registry) registry->Unregister(*brain);
        if (brain->spawned && brain->NPCSpawnerComponent) brain->NPCSpawnerComponent->UnregisterSpawnedNPC(*brain);
        brain->brainComponent().StopAllRoutines();
        // Runs under the engine's error guard so that a failure there does not cost the body or
        // the report.
        engine().Guard(brain->brainComponent(), "StopForDeath", [&] { brain->StopForDeath(); });
        // Nothing of the brain acts after death, not even its per-frame step.
        brain->brainComponent().SetEnabled(false);
    }
    if (deadReplacement) {
        Ref<engine::GameObject> body =
            engine().Instantiate(*deadReplacement, transform().position(), transform().rotation());
        lastReplacement = body;
        if (body) {
            // The look is read from the victim's own parts, so it is copied before Destroy; the
            // push follows once the pose is set.
            CopyFigureLook(self, *body);
            PushBodies(*body, attackDir * bodyForce);
            if (replacementLifetime > 0) engine().Destroy(*body, replacementLifetime);
        }
        engine().Destroy(self);
    } else {
        self.SetActive(false);
    }
    if (MissionHooks* hooks = MissionHooks::Find())
        hooks->targetKilled(name);
    else
        engine::LogWarning("CharacterHealth: no mission controller to report the death of '" + name + "'");
}

void CharacterHealth::Describe(engine::Describer<CharacterHealth>& d) {
    d.field("hitPoints", &CharacterHealth::hitPoints);
    d.field("initialHitPoints", &CharacterHealth::initialHitPoints);
    d.field("deadReplacement", &CharacterHealth::deadReplacement);
    d.field("replacementLifetime", &CharacterHealth::replacementLifetime);
    d.field("dead", &CharacterHealth::dead);
}

}  // namespace kit
