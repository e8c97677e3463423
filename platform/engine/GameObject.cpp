/*
 * Works out which objects are active, and finds, adds and messages their components. An activity
 * change runs in two stages: the subtree's flags are settled and the changed objects collected,
 * then the engine is told about each one so it can run the hooks. Messages go to an object's own
 * components first, then down through its children. Hooks and handlers may change the tree, so the
 * loops that call them walk copied lists.
 */
#include "GameObject.h"

#include "Engine.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {}
GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    Transform* p = transform_.parent();
    // A root has no parent to hold it back, so it counts as having an active one.
    RefreshActive(!p || p->gameObject().activeInHierarchy());
}

void GameObject::RefreshActive(bool parentActive) {
    // Flags first for the whole subtree, then the hooks in scene order, so a hook sees a consistent tree.
    std::vector<GameObject*> changed;
    FlagActive(parentActive, changed);
    // Switching on a child of an inactive parent ends here: its own flag is stored, but no hook
    // runs.
    if (changed.empty()) return;
    Engine& e = Engine::Current();
    e.MarkActiveChanged();
    std::vector<std::weak_ptr<GameObject>> keep;
    keep.reserve(changed.size());
    for (GameObject* o : changed) keep.push_back(o->weak_from_this());
    for (auto& w : keep) {
        // An earlier hook may have freed this object or flipped its flag, so both are checked now.
        auto o = w.lock();
        if (!o) continue;
        if (o->activeInHierarchy_)
            e.OnActivated(*o);
        else
            e.OnDeactivated(*o);
    }
}

void GameObject::FlagActive(bool parentActive, std::vector<GameObject*>& changed) {
    bool now = activeSelf_ && parentActive && !template_ && inWorld_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        changed.push_back(this);
    }
    // Children receive the combined result: below an inactive object, a child with its own flag
    // set still comes out inactive.
    for (GameObject* c : transform_.children_) c->FlagActive(now, changed);
}

std::string GameObject::Path() const { return ObjectPathOf(this); }

Component* GameObject::GetComponentByType(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->type().Is(typeName)) return c.get();
    return nullptr;
}

Component& GameObject::AddComponentInstance(const std::shared_ptr<Component>& c) {
    c->owner_ = this;
    if (!c->type_) {
        const TypeInfo* t = TypeRegistry::Get().Find(std::type_index(typeid(*c)));
        c->type_ = t ? t : &TypeRegistry::Get().Fallback(*c);
    }
    components_.push_back(c);
    // Owner and type must be set before this call, which receives the component.
    Engine::Current().OnComponentAdded(*this, *c);
    return *c;
}

bool GameObject::SendMessage(const std::string& message, const std::any& argument) {
    if (!activeInHierarchy_) return false;
    bool taken = false;
    auto list = components_;
    for (auto& c : list) {
        // An overload taking the argument is preferred when one is given.
        const OpInfo* op = c->type().Op(message, argument.has_value() ? 1 : 0);
        if (!op) op = c->type().Op(message);
        if (!op || c->destroyed_) continue;
        taken = true;
        std::vector<std::any> args;
        if (op->arity == 1) args.push_back(argument);
        Engine::Current().Guard(*c, message.c_str(), [&] { InvokeOperation(*c, message, args); });
    }
    return taken;
}

bool GameObject::BroadcastMessage(const std::string& message, const std::any& argument) {
    bool taken = SendMessage(message, argument);
    auto kids = transform_.children_;
    std::vector<std::weak_ptr<GameObject>> keep;
    keep.reserve(kids.size());
    for (GameObject* k : kids) keep.push_back(k->weak_from_this());
    // The recursive call stands left of || so that an earlier success cannot short-circuit it and
    // skip this child.
    for (auto& w : keep)
        if (auto k = w.lock()) taken = k->BroadcastMessage(message, argument) || taken;
    return taken;
}

}  // namespace engine
