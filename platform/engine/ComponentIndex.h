#pragma once
// The engine's index of live components by concrete class. Type look-ups (GetComponent<T>,
// FindObjectOfType<T>, FindObjectsOfType<T>) run many times a frame; without it each one walks the
// scene and tries a dynamic_cast on every component it meets, and a failing dynamic_cast is the
// dearest kind. With it:
//   - every component sits in the bucket of its concrete class from the moment it is added to an
//     object until it is destroyed (its object's subtree destroyed, or the component itself);
//   - a bucket remembers, per class asked about, whether its components are one, so a cast that
//     would fail is skipped and one that succeeds is tried once per component;
//   - the buckets holding a class's components are found once and kept, so a scene look-up visits
//     only the components that can answer, never the whole scene.
// Scene order stays the engine's to say (Engine::FindObjectsOfType sorts what the buckets give).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Component.h"

namespace engine {

// A small dense id per class asked about, so a bucket's answers are an array.
std::size_t NewQueryTypeId();
template <class T>
inline const std::size_t kQueryTypeId = NewQueryTypeId();

struct TypeBucket {
    std::vector<Component*> items;
    // Per query type id: 0 not known yet, 1 the bucket's class is one, 2 it is not.
    std::vector<std::uint8_t> answers;
    // For the "is one" answers: where the T sits in the object, counted from its Component part.
    // One class has one layout, so the cast is worked out once per class, not once per call.
    std::vector<std::ptrdiff_t> offsets;
};

class ComponentIndex {
public:
    ComponentIndex() = default;
    ComponentIndex(const ComponentIndex&) = delete;
    ComponentIndex& operator=(const ComponentIndex&) = delete;
    ~ComponentIndex();

    void Add(Component& c);
    // Takes `c` out of its bucket (nothing when it is in none).
    static void Remove(Component& c);

    // `c` as a T, or nullptr; the same answer as dynamic_cast, which it asks once per class pair.
    template <class T>
    static T* As(Component* c);

    // Every bucket whose components are T (some may be empty).
    template <class T>
    const std::vector<TypeBucket*>& BucketsOf() {
        return Matching(kQueryTypeId<T>, [](Component* c) { return As<T>(c) != nullptr; });
    }

private:
    const std::vector<TypeBucket*>& Matching(std::size_t id, bool (*isOne)(Component*));
    std::vector<std::unique_ptr<TypeBucket>> buckets_;
    std::unordered_map<std::type_index, TypeBucket*> byType_;
    struct Match {
        std::vector<TypeBucket*> yes;
        std::vector<TypeBucket*> undecided;  // empty when first seen: asked again once they fill
        std::size_t scanned = 0;             // buckets_ looked at so far
    };
    std::vector<Match> matches_;
};

template <class T>
T* ComponentIndex::As(Component* c) {
    if (!c) return nullptr;
    TypeBucket* b = c->bucket_;
    if (!b) return dynamic_cast<T*>(c);
    const std::size_t id = kQueryTypeId<T>;
    if (id < b->answers.size() && b->answers[id] != 0) {
        if (b->answers[id] == 2) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + b->offsets[id]);
    }
    T* t = dynamic_cast<T*>(c);
    if (id >= b->answers.size()) {
        b->answers.resize(id + 1, 0);
        b->offsets.resize(id + 1, 0);
    }
    b->answers[id] = t ? 1 : 2;
    if (t) b->offsets[id] = reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c);
    return t;
}

}  // namespace engine
