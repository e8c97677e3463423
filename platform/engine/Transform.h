#pragma once
// Position, rotation and scale of a GameObject relative to its parent, with world queries.
// Every GameObject owns exactly one; children are kept in order (the scene order).
#include <cstdint>
#include <string_view>
#include <vector>

#include "Math.h"
#include "Ref.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 localPosition{};
    Quat localRotation{};
    Vec3 localScale{1, 1, 1};

    GameObject& gameObject() const { return *owner_; }
    Ref<Transform> ref() const;

    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    Vec3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { localRotation = Quat::Euler(e); }
    Vec3 lossyScale() const;
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    void SetForward(Vec3 f) { SetRotation(Quat::LookRotation(f)); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    // World position and rotation at once (one pass up the parents instead of two).
    void GetPositionAndRotation(Vec3& position, Quat& rotation) const;
    // A number that stays the same as long as the world pose (position, rotation, scale) has
    // certainly not changed: nothing up the chain was written with another value or reparented.
    std::uint64_t poseStamp() const { return World().stamp; }
    Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return rotation().inverse() * d; }
    Vec3 TransformVector(Vec3 v) const { return localToWorldMatrix().MultiplyVector(v); }

    void Translate(Vec3 delta, Space space = Space::Self);
    void Rotate(Vec3 eulers, Space space = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::up());
    void LookAt(const Transform& target, Vec3 worldUp = Vec3::up()) { LookAt(target.position(), worldUp); }

    // Hierarchy. The parent is none for a root. Children are visited in order.
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    // Checked: an index outside the children is a script error.
    Transform& GetChild(int index) const;
    // Direct child by name, or a path of names joined by '/'; nullptr when absent (inactive ones too).
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void DetachChildren();
    const std::vector<GameObject*>& children() const { return children_; }

private:
    friend class GameObject;
    friend class Engine;
    // World matrix and rotation as last worked out, with the local values and parent they came
    // from. The local fields are written freely by behaviours, so the cache is checked against
    // them (and the parent's cache) on every use: comparing a few floats up the chain is much
    // cheaper than the matrix products it saves, and the results are the very same numbers.
    struct WorldCache {
        Vec3 position{};
        Quat rotation{};
        Vec3 scale{};
        const GameObject* parent = nullptr;
        std::uint64_t parentStamp = 0;
        std::uint64_t stamp = 0;  // 0: never worked out; else unique to this working-out
        Mat4 localToWorld;
        Quat worldRotation{};
        Mat4 worldToLocal;
        bool inverseValid = false;
    };
    const WorldCache& World() const;
    mutable WorldCache cache_;
    GameObject* owner_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
};

}  // namespace engine
