/*
 * Keeps references to the registered NPC brains and picks, for one calling NPC, the hostile it
 * should go for. A search first drops dead entries, then measures the player and the other NPCs
 * against separate ranges, and writes its result straight into the caller's target fields instead
 * of returning it. List order matters because it settles ties, and registering appends at the end.
 */
#include "platform/kit/NpcRegistry.h"

#include <algorithm>

#include "platform/kit/NpcBrain.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/SceneLookup.h"

namespace kit {

using engine::Ref;
using engine::Vec3;

namespace {
// Every frame, for every NPC of every search: the engine's cast remembers the answer per class.
NpcBrain* BrainOf(const Ref<engine::Component>& c) { return engine::ComponentIndex::As<NpcBrain>(c.get()); }
}  // namespace

// A second registration changes nothing, so an NPC keeps its first place in the list.
void NpcRegistry::Register(NpcBrain& brain) {
    if (Contains(brain)) return;
    npcs_.push_back(brain.brainComponent().ref<engine::Component>());
}

void NpcRegistry::Unregister(const NpcBrain& brain) {
    const engine::Component* c = &brain.brainComponent();
    // Dead references are swept out along with the entry asked for.
    std::erase_if(npcs_, [&](const Ref<engine::Component>& r) { return !r || r.get() == c; });
}

bool NpcRegistry::Contains(const NpcBrain& brain) const {
    const engine::Component* c = &brain.brainComponent();
    return std::any_of(npcs_.begin(), npcs_.end(), [&](const Ref<engine::Component>& r) { return r.get() == c; });
}

void NpcRegistry::Prune() {
    // Destroyed NPCs (a failed spawn chance destroys the object) leave the list.
    std::erase_if(npcs_, [](const Ref<engine::Component>& r) { return !r || r->gameObject().destroyRequested(); });
}

// Being const, it skips dead or doomed entries instead of erasing them; Count builds this whole
// list to get its number.
std::vector<NpcBrain*> NpcRegistry::Npcs() const {
    std::vector<NpcBrain*> out;
    for (auto& r : npcs_)
        if (r && !r->gameObject().destroyRequested())
            if (auto* b = BrainOf(r)) out.push_back(b);
    return out;
}

int NpcRegistry::Count() const { return static_cast<int>(Npcs().size()); }

// Hostility can be one-sided: 3 attacks 4, but 4 attacks nobody, so the caller's faction has to be
// the first argument.
bool NpcRegistry::IsHostile(int f, int other) {
    switch (f) {
        case 1:
            return other == 2 || other == 3;
        case 2:
            return other == 1 || other == 3;
        case 3:
            return other != 3;
        default:
            return false;
    }
}

void NpcRegistry::FindClosestTarget(engine::GameObject& npcObject, NpcBrain& ai, Vec3 position, float range,
                                    int faction) {
    Prune();
    if (!playerWalker) playerWalker = engine().FindObjectOfType<PlayerWalker>(true);
    PlayerWalker* walker = playerWalker.get();

    // Stealth shortens the player's range alone; NPCs are still measured against the full one.
    // With range 20 and sneakRangeMod 0.5, crouching gives 10 and prone 7.5, so a crouched player
    // at 12 is passed over for a hostile NPC at 15.
    float playerRange = range;
    if (walker && !ai.heardPlayer) {
        if (walker->crouched)
            playerRange = range * ai.sneakRangeMod;
        else if (walker->prone)
            playerRange = range * ai.sneakRangeMod * 0.75f;
    }
    bool playerThere = walker && walker->gameObject().activeInHierarchy();
    float playerDistance =
        playerThere ? Vec3::Distance(position, walker->transform().position()) : engine::Mathf::Infinity;

    NpcBrain* nearest = nullptr;
    float nearestDistance = range;
    for (auto& r : npcs_) {
        NpcBrain* other = BrainOf(r);
        if (!other || other == &ai || &other->brainObject() == &npcObject) continue;
        if (!other->brainObject().activeInHierarchy()) continue;
        if (!IsHostile(faction, other->factionNum)) continue;
        float d = Vec3::Distance(position, other->brainObject().transform().position());
        // Strictly nearer: of two at the same distance the earlier one stays.
        if (d < nearestDistance) {
            nearest = other;
            nearestDistance = d;
        }
    }

    // Strict comparisons: an NPC at the same distance wins over the player.
    bool playerNearer =
        faction != 1 && playerThere && playerDistance < playerRange && (!nearest || playerDistance < nearestDistance);
    // huntPlayer needs just a walker: it overrides the range, faction 1 and a nearer NPC.
    if ((playerNearer || ai.huntPlayer) && walker) {
        ai.target = walker->transform().ref();
        ai.targetEyeHeight = walker->capsuleHeight() * 0.25f;
        // Without this the brain of an earlier NPC target would stay paired with the player's
        // transform.
        ai.TargetAIComponent.reset();
    } else if (nearest) {
        engine::Transform& t = nearest->brainObject().transform();
        ai.TargetAIComponent = nearest->brainComponent().ref<NpcBrain>();
        ai.targetEyeHeight = nearest->eyeHeight;
        ai.target = t.ref();
        ai.lastVisibleTargetPosition = t.position() + t.up() * nearest->eyeHeight;
    }
}

Ref<NpcRegistry> NpcRegistry::Find() {
    // Asked every frame: kept while it lives.
    static Ref<NpcRegistry> found;
    FindOne(found, "NPC registries");
    return found;
}

void NpcRegistry::Describe(engine::Describer<NpcRegistry>& d) { d.field("playerWalker", &NpcRegistry::playerWalker); }

}  // namespace kit
