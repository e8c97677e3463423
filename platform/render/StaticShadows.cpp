#include "StaticShadows.h"

#include <algorithm>

namespace render {

namespace {
bool SameMatrix(const engine::Mat4& a, const engine::Mat4& b) { return engine::SameBits(a.m, b.m); }
}  // namespace

void StaticShadows::Observe(const std::vector<Caster>& casters) {
    ++frame_;
    stale_ = false;
    frameSources_.assign(casters.size(), nullptr);
    kept_.assign(casters.size(), false);
    int newlySettled = 0;
    for (std::size_t i = 0; i < casters.size(); ++i) {
        const Caster& c = casters[i];
        auto [it, added] = tracks_.try_emplace(c.source);
        Track& t = it->second;
        if (t.seen == frame_) continue;  // one source drawing twice is never kept
        bool same = !added && t.mesh == c.mesh && SameMatrix(t.model, *c.model);
        if (same) {
            ++t.still;
        } else {
            if (t.kept) {
                stale_ = true;
                t.kept = false;
                t.settle = std::min(t.settle * 4, kMaxSettleFrames);
            }
            t.mesh = c.mesh;
            t.model = *c.model;
            t.still = std::max(c.stillFor, 0);
        }
        t.seen = frame_;
        frameSources_[i] = c.source;
        kept_[i] = t.kept;
        if (!t.kept && t.still >= t.settle) ++newlySettled;
    }
    // Casters gone this frame: a kept one leaves its shadow behind until the map is rebuilt.
    keptCount_ = 0;
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (it->second.seen != frame_) {
            if (it->second.kept) stale_ = true;
            it = tracks_.erase(it);
        } else {
            keptCount_ += it->second.kept ? 1 : 0;
            ++it;
        }
    }
    // Worth a rebuild once the newly settled ones are many, or many next to those already kept.
    if (newlySettled > 0 &&
        (newlySettled >= kNewlySettledForRebuild || static_cast<std::size_t>(newlySettled) * 8 > keptCount_))
        stale_ = true;
}

void StaticShadows::Rebuild() {
    keptCount_ = 0;
    for (auto& [src, t] : tracks_) {
        t.kept = t.seen == frame_ && t.still >= t.settle;
        keptCount_ += t.kept ? 1 : 0;
    }
    // A source met twice this frame was left out of tracking for its second draw: not kept.
    for (std::size_t i = 0; i < kept_.size(); ++i) {
        const void* src = frameSources_[i];
        kept_[i] = src && tracks_.at(src).kept;
    }
    stale_ = false;
}

void StaticShadows::Clear() {
    tracks_.clear();
    frameSources_.clear();
    kept_.clear();
    keptCount_ = 0;
    stale_ = false;
}

}  // namespace render
