/*
 * Turns the local position, rotation and scale of an object into world values and back, and keeps
 * the parent and child links. A child's world position and rotation come from World(), which first
 * brings the parent's cache up to date and then reuses or rebuilds its own, so a changed ancestor
 * is noticed by its new stamp. World writes go the other way: the wanted value is converted
 * through the parent and only local fields are stored. SetParent and SetSiblingIndex mark the
 * engine's structure dirty when they change the tree.
 */
#include "Transform.h"

#include <algorithm>
#include <cstring>

#include "Engine.h"
#include "GameObject.h"

namespace engine {

// The handle shares the owner's reference count but points at the transform inside it, so it lives
// and dies with the object. The owner must already be held by a shared_ptr, or shared_from_this
// throws.
Ref<Transform> Transform::ref() const {
    auto self = owner_->shared_from_this();
    return Ref<Transform>(std::shared_ptr<Transform>(self, &self->transform()));
}

Transform* Transform::parent() const { return parent_ ? &parent_->transform() : nullptr; }

namespace {
// One counter serves all transforms, so no two rebuilds share a stamp. A child that compares its
// parent's stamp therefore can't mistake another object's cache for the one it used.
std::uint64_t gWorldStamp = 0;
}

const Transform::WorldCache& Transform::World() const {
    const WorldCache* pc = parent_ ? &parent_->transform().World() : nullptr;
    WorldCache& c = cache_;
    // Bitwise, so a NaN or a signed zero is recognised as exactly what was used.
    if (c.stamp != 0 && c.parent == parent_ && (!pc || c.parentStamp == pc->stamp) &&
        SameBits(c.position, localPosition) && SameBits(c.rotation, localRotation) && SameBits(c.scale, localScale))
        return c;
    Mat4 local = Mat4::TRS(localPosition, localRotation, localScale);
    c.localToWorld = pc ? pc->localToWorld * local : local;
    c.worldRotation = pc ? (pc->worldRotation * localRotation).normalized() : localRotation;
    c.position = localPosition;
    c.rotation = localRotation;
    c.scale = localScale;
    c.parent = parent_;
    c.parentStamp = pc ? pc->stamp : 0;
    c.stamp = ++gWorldStamp;
    c.inverseValid = false;
    return c;
}

Mat4 Transform::localToWorldMatrix() const { return World().localToWorld; }
Mat4 Transform::worldToLocalMatrix() const {
    // World() must run first: when it rebuilds the matrix it clears inverseValid, and without that
    // a stale inverse would be returned. The inverse is worked out only when asked for.
    World();
    WorldCache& c = cache_;
    if (!c.inverseValid) {
        c.worldToLocal = c.localToWorld.inverse();
        c.inverseValid = true;
    }
    return c.worldToLocal;
}
Vec3 Transform::position() const {
    return parent_ ? parent_->transform().World().localToWorld.MultiplyPoint(localPosition) : localPosition;
}
void Transform::SetPosition(Vec3 p) {
    localPosition = parent_ ? parent_->transform().worldToLocalMatrix().MultiplyPoint(p) : p;
}
Quat Transform::rotation() const {
    return parent_ ? (parent_->transform().World().worldRotation * localRotation).normalized() : localRotation;
}
void Transform::GetPositionAndRotation(Vec3& position, Quat& rotation) const {
    if (!parent_) {
        position = localPosition;
        rotation = localRotation;
        return;
    }
    const WorldCache& pc = parent_->transform().World();
    position = pc.localToWorld.MultiplyPoint(localPosition);
    rotation = (pc.worldRotation * localRotation).normalized();
}
void Transform::SetRotation(Quat q) {
    localRotation = parent_ ? (parent_->transform().rotation().inverse() * q).normalized() : q.normalized();
}
// Multiplies the scales axis by axis and ignores rotation: 3 under a parent of 2 gives 6 on that
// axis. Under rotated parents this can differ from the scale held in the matrix.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (Transform* p = parent(); p; p = p->parent()) s = Vec3::Scale(s, p->localScale);
    return s;
}
void Transform::Translate(Vec3 delta, Space space) {
    // Only the direction is turned, not scaled, so a step of 1 is one world unit even under a
    // scaled parent.
    if (space == Space::Self) delta = TransformDirection(delta);
    SetPosition(position() + delta);
}
void Transform::Rotate(Vec3 eulers, Space space) {
    Quat q = Quat::Euler(eulers);
    if (space == Space::Self)
        localRotation = (localRotation * q).normalized();
    else
        SetRotation(q * rotation());
}
void Transform::Rotate(Vec3 axis, float degrees, Space space) {
    if (space == Space::Self)
        localRotation = (localRotation * Quat::AngleAxis(degrees, axis)).normalized();
    else
        SetRotation(Quat::AngleAxis(degrees, axis) * rotation());
}
void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::AngleAxis(degrees, axis);
    // Turns the offset from the point, then adds the point back: at (3,0,0), half a turn about y
    // around (1,0,0) takes the offset (2,0,0) to (-2,0,0) and ends at (-1,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}
void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    Vec3 d = worldTarget - position();
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* np = newParent ? &newParent->gameObject() : nullptr;
    if (np == parent_) return;
    // Refuse cycles: a parent may not become a child of its own descendant.
    for (GameObject* a = np; a; a = a->transform().parent_)
        if (a == owner_) throw ScriptError("cannot parent '" + owner_->name + "' under its own descendant");
    // The world pose has to be read while the old parent is still linked; after the detach these
    // calls would answer for another chain.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    Engine& e = Engine::Current();
    e.DetachFromParent(*owner_);
    if (np) {
        parent_ = np;
        np->transform().children_.push_back(owner_);
    } else {
        e.AttachRoot(*owner_);
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // Divides out the new parent's scale: a world scale of 6 under a parent of 2 becomes 3. An
        // axis where the parent's scale is 0 keeps the world value, which avoids dividing by zero.
        Vec3 ps = parent_ ? parent_->transform().lossyScale() : Vec3::one();
        localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    e.MarkStructureDirty();
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    owner_->RefreshActive(parentActive);
}
Transform& Transform::root() {
    Transform* t = this;
    while (t->parent()) t = t->parent();
    return *t;
}
Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) ThrowIndexError(index, children_.size());
    return children_[static_cast<std::size_t>(index)]->transform();
}
// Walks one name at a time and takes the first live child that matches, without going back: if two
// children are called A and only the second holds B, "A/B" gives nullptr. An empty path gives this
// transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (GameObject* c : cur->children_)
            if (c->name == part && !c->destroyRequested()) {
                next = &c->transform();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}
int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->transform().children_ : Engine::Current().roots();
    auto it = std::find(list.begin(), list.end(), owner_);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}
void Transform::SetSiblingIndex(int index) {
    // The order of roots is not changed here, so the call does nothing for them.
    if (!parent_) return;
    auto& list = parent_->transform().children_;
    const int last = static_cast<int>(list.size()) - 1;
    const int at = static_cast<int>(std::find(list.begin(), list.end(), owner_) - list.begin());
    // Asked every frame by some UI (keep this on top): no change, nothing to rebuild.
    if (at <= last && std::clamp(index, 0, last) == at) return;
    // With the object taken out, the list is one shorter and its size is a valid insert place: of
    // 4 children, index 9 is cut to 3, the end.
    std::erase(list, owner_);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, owner_);
    Engine::Current().MarkStructureDirty();
}
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::DetachChildren() {
    // Works on a copy because SetParent changes children_ while the loop runs.
    auto kids = children_;
    for (GameObject* c : kids) c->transform().SetParent(nullptr, true);
}

}  // namespace engine
