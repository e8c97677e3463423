#pragma once
// Which shadow casters may be drawn once into a kept shadow map instead of every frame.
// A caster is known by the component that drew it; one whose mesh and matrix have not changed for a
// while is settled and goes into the kept map at its next rebuild. The kept map is stale (rebuild it)
// when a caster in it moves or goes away; casters not in it are drawn over a copy of it each frame.
// A caster that moves after being kept waits longer before it is kept again, so a guard who stands
// still now and then does not rebuild the map over and over.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "SceneDraw.h"

namespace render {

class StaticShadows {
public:
    static constexpr int kSettleFrames = 30;
    static constexpr int kMaxSettleFrames = 3600;
    // Settled casters left out of the kept map before it is worth rebuilding for them (fewer do
    // when they are more than an eighth of the kept ones).
    static constexpr int kNewlySettledForRebuild = 16;

    struct Caster {
        const void* source = nullptr;
        MeshId mesh;
        const engine::Mat4* model = nullptr;
        // Frames it has already held still as something else: a merged group of still meshes
        // settles as its members would have, not half a second after the merge.
        int stillFor = 0;
    };

    // This frame's casters; afterwards kept(i) says whether caster i is in the kept map.
    void Observe(const std::vector<Caster>& casters);
    // A kept caster moved or vanished, or enough new ones settled, since the last rebuild.
    bool stale() const { return stale_; }
    // The map is being rebuilt now from the settled casters: they become the kept ones.
    void Rebuild();
    // Forget everything (scene change, settings change): the next rebuild starts over.
    void Clear();
    bool kept(std::size_t i) const { return i < kept_.size() && kept_[i]; }
    std::size_t keptCount() const { return keptCount_; }

private:
    struct Track {
        MeshId mesh;
        engine::Mat4 model;
        int still = 0;
        int settle = kSettleFrames;
        bool kept = false;
        std::uint64_t seen = 0;
    };
    std::unordered_map<const void*, Track> tracks_;
    std::vector<const void*> frameSources_;
    std::vector<bool> kept_;
    std::size_t keptCount_ = 0;
    std::uint64_t frame_ = 0;
    bool stale_ = false;
};

}  // namespace render
