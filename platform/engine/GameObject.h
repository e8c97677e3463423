#pragma once
// A scene object: name, tag, layer, active flag, one Transform and its components in order.
// Objects are owned by the Engine; everything else holds Ref<GameObject> handles.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Component.h"
#include "ComponentIndex.h"
#include "Ref.h"
#include "Transform.h"

namespace engine {

class Engine;
template <class T>
void EnsureComponentType();

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    explicit GameObject(std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // The object this one hangs under, or none for a root: the one step of every walk up the tree
    // (a walk to the root is `for (o = this; o; o = o->parentObject())`).
    GameObject* parentObject() const { return transform_.parent() ? &transform_.parent()->gameObject() : nullptr; }
    Ref<GameObject> ref() { return Ref<GameObject>(shared_from_this()); }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every ancestor (and not a prefab template).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool isTemplate() const { return template_; }
    bool destroyRequested() const { return destroyRequested_; }
    // Names from the root joined by '/'.
    std::string Path() const;

    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... args);
    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    // This object first, then its descendants depth-first.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    Ref<T> GetComponentInParent() const;

    // By registered type name (or a base type's name).
    Component* GetComponentByType(std::string_view typeName) const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    // Adds a component created elsewhere (scene loading, registry factories).
    Component& AddComponentInstance(const std::shared_ptr<Component>& c);

    // Named messages reach every component here that has an operation of that name.
    // Returns whether any component took it.
    bool SendMessage(const std::string& message, const std::any& argument = {});
    // The same for this object and every descendant.
    bool BroadcastMessage(const std::string& message, const std::any& argument = {});

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    void RefreshActive(bool parentActive);
    // Works out activeInHierarchy over this subtree under a parent that is `parentActive`; the
    // objects whose flag changed are added to `changed`, in scene order.
    void FlagActive(bool parentActive, std::vector<GameObject*>& changed);
    Transform transform_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool destroyRequested_ = false;
    bool persistent_ = false;
    bool inWorld_ = false;
    std::uint32_t sceneIndex_ = 0;  // position in scene order, numbered by the engine when asked
};

template <class T, class... Args>
Ref<T> GameObject::AddComponent(Args&&... args) {
    EnsureComponentType<T>();
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    AddComponentInstance(c);
    return Ref<T>(c);
}
template <class T>
Ref<T> GameObject::GetComponent() const {
    for (auto& c : components_)
        if (T* t = ComponentIndex::As<T>(c.get())) return Ref<T>(std::shared_ptr<T>(c, t));
    return {};
}
template <class T>
std::vector<Ref<T>> GameObject::GetComponents() const {
    std::vector<Ref<T>> out;
    for (auto& c : components_)
        if (T* t = ComponentIndex::As<T>(c.get())) out.emplace_back(std::shared_ptr<T>(c, t));
    return out;
}
template <class T>
Ref<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy_)
        if (auto r = GetComponent<T>()) return r;
    for (GameObject* child : transform_.children())
        if (auto r = child->GetComponentInChildren<T>(includeInactive)) return r;
    return {};
}
template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    if (includeInactive || activeInHierarchy_)
        for (auto& r : GetComponents<T>()) out.push_back(r);
    for (GameObject* child : transform_.children())
        for (auto& r : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(r);
    return out;
}
template <class T>
Ref<T> GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parentObject())
        if (auto r = o->GetComponent<T>()) return r;
    return {};
}
template <class T>
Ref<T> Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}

}  // namespace engine

// Component type registration lives with the reflection data; every behaviour sees both.
#include "Reflection.h"
