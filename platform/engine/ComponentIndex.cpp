#include "ComponentIndex.h"

#include <atomic>

namespace engine {

std::size_t NewQueryTypeId() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

ComponentIndex::~ComponentIndex() {
    // Components still held elsewhere must not reach back into freed buckets.
    for (auto& b : buckets_)
        for (Component* c : b->items) c->bucket_ = nullptr;
}

void ComponentIndex::Add(Component& c) {
    if (c.bucket_) return;
    std::type_index t(typeid(c));
    auto it = byType_.find(t);
    TypeBucket* b;
    if (it == byType_.end()) {
        buckets_.push_back(std::make_unique<TypeBucket>());
        b = buckets_.back().get();
        byType_.emplace(t, b);
    } else {
        b = it->second;
    }
    c.bucket_ = b;
    c.bucketSlot_ = b->items.size();
    b->items.push_back(&c);
}

void ComponentIndex::Remove(Component& c) {
    TypeBucket* b = c.bucket_;
    if (!b) return;
    const std::size_t slot = c.bucketSlot_;
    Component* last = b->items.back();
    b->items[slot] = last;
    last->bucketSlot_ = slot;
    b->items.pop_back();
    c.bucket_ = nullptr;
}

const std::vector<TypeBucket*>& ComponentIndex::Matching(std::size_t id, bool (*isOne)(Component*)) {
    if (id >= matches_.size()) matches_.resize(id + 1);
    Match& m = matches_[id];
    auto decide = [&](TypeBucket* b) {
        // Only a live component can be asked; an empty bucket waits until it holds one.
        if (b->items.empty()) return false;
        if (id >= b->answers.size()) {
            b->answers.resize(id + 1, 0);
            b->offsets.resize(id + 1, 0);
        }
        // Asked through As<T>, which also learns where the T sits.
        if (b->answers[id] == 0) isOne(b->items.front());
        if (b->answers[id] == 1) m.yes.push_back(b);
        return true;
    };
    if (!m.undecided.empty()) std::erase_if(m.undecided, decide);
    for (; m.scanned < buckets_.size(); ++m.scanned) {
        TypeBucket* b = buckets_[m.scanned].get();
        if (!decide(b)) m.undecided.push_back(b);
    }
    return m.yes;
}

}  // namespace engine
