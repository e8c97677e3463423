/*
 * Runs the object tree and its components: creation, copying, waking, the frame's passes,
 * destruction, scene switches and look-ups. owned_ keeps objects alive, while roots_, child lists
 * and update orders hold raw pointers into it. For that reason destroys requested by behaviours
 * are queued and carried out at the end of Frame, and scene switches are refused while a pass
 * runs. Hooks can change almost anything, so the code sets its flags before calling them and walks
 * copies or indexes rather than iterators.
 */
#include "Engine.h"

#include <algorithm>
#include <functional>

namespace engine {

namespace {
Engine* gCurrent = nullptr;
}

Engine& Engine::Current() {
    if (!gCurrent) throw ScriptError("no engine is running");
    return *gCurrent;
}
Engine* Engine::TryCurrent() { return gCurrent; }

Engine::Engine() : Engine(Options{}) {}
Engine::Engine(Options o)
    : random(o.seed),
      prefs(o.save ? std::move(o.save) : std::make_unique<MemorySaveBackend>()),
      assetsDir(o.assetsDir) {
    // Engines can nest: the newest becomes current, and the one before it is remembered so the
    // destructor can bring it back.
    previous_ = gCurrent;
    gCurrent = this;
}
Engine::~Engine() {
    Engine* keep = gCurrent;
    // OnDisable and OnDestroy hooks run inside Clear and reach services through Engine::Current,
    // so this engine must be the current one while it shuts down. Modules go only after the scene,
    // since hooks may still use them.
    gCurrent = this;
    Clear();
    modules_.clear();
    moduleByType_.clear();
    prefs.Flush();
    gCurrent = keep == this ? previous_ : keep;
}

std::string DescribeError(const Component& c, const char* what, const char* reason) {
    return c.typeName() + "." + what + " on '" + c.ObjectPath() + "': " + reason;
}

// Looks up by address without touching the object, so it also tells whether a pointer kept from
// earlier still belongs to this engine. Returns null when it does not.
std::shared_ptr<GameObject> Engine::Own(GameObject* o) const {
    auto it = owned_.find(o);
    return it == owned_.end() ? nullptr : it->second;
}

GameObject& Engine::NewObject(std::string name) {
    auto o = std::make_shared<GameObject>(std::move(name));
    owned_[o.get()] = o;
    MarkStructureDirty();
    return *o;
}

void Engine::AttachRoot(GameObject& o) {
    MarkStructureDirty();
    o.transform_.parent_ = nullptr;
    // Templates stay out of roots_, which keeps them out of path look-ups from the scene roots.
    // The search stops an object from being listed twice.
    if (!o.template_ && std::find(roots_.begin(), roots_.end(), &o) == roots_.end()) roots_.push_back(&o);
}
void Engine::DetachFromParent(GameObject& o) {
    if (GameObject* p = o.transform_.parent_) {
        std::erase(p->transform_.children_, &o);
        o.transform_.parent_ = nullptr;
    } else {
        std::erase(roots_, &o);
    }
    MarkStructureDirty();
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    GameObject& o = NewObject(std::move(name));
    if (parent) {
        o.transform_.parent_ = &parent->gameObject();
        parent->children_.push_back(&o);
    } else {
        AttachRoot(o);
    }
    // While a scene is being built, objects join the world (and wake) when the build is done.
    o.inWorld_ = !building();
    // A root counts as having an active parent; a child takes its parent's state.
    o.RefreshActive(!parent || parent->gameObject().activeInHierarchy());
    return o;
}

GameObject& Engine::CreateTemplate(std::string name) {
    GameObject& o = NewObject(std::move(name));
    o.template_ = true;
    o.inWorld_ = false;
    return o;
}

void Engine::MakeTemplate(GameObject& root) {
    // Detaching comes first, while the object is still listed under its parent or in roots_.
    DetachFromParent(root);
    root.template_ = true;
    root.RefreshActive(false);
}

Ref<GameObject> Engine::Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateTree(original, parent, nullptr, nullptr);
}

// Copies in stages: first the whole tree, recording which copy stands for which source, then the
// references between them, then parent and pose, and only then waking. Positions are applied only
// when given; otherwise the source's local pose stands.
Ref<GameObject> Engine::InstantiateTree(const GameObject& original, Transform* parent, const Vec3* position,
                                        const Quat* rotation) {
    RefRemap map;
    std::vector<GameObject*> copies;
    std::function<GameObject&(const GameObject&, GameObject*, bool)> copy =
        [&](const GameObject& src, GameObject* dstParent, bool isRoot) -> GameObject& {
        GameObject& o = NewObject(isRoot ? src.name + "(Clone)" : src.name);
        o.tag = src.tag;
        o.layer = src.layer;
        o.activeSelf_ = src.activeSelf_;
        o.inWorld_ = false;
        o.transform_.localPosition = src.transform_.localPosition;
        o.transform_.localRotation = src.transform_.localRotation;
        o.transform_.localScale = src.transform_.localScale;
        if (dstParent) {
            o.transform_.parent_ = dstParent;
            dstParent->transform_.children_.push_back(&o);
        }
        map[&src] = &o;
        copies.push_back(&o);
        for (auto& c : src.components_) {
            // A type that can clone keeps its field values; one that can only be created starts
            // from its defaults. With neither, the component is logged and left out while the rest
            // of the tree is still copied.
            std::shared_ptr<Component> nc;
            if (c->type().clone)
                nc = c->type().clone(*c);
            else if (c->type().create)
                nc = c->type().create();
            if (!nc) {
                LogError("Instantiate: cannot copy " + c->typeName() + " of '" + src.Path() + "'");
                continue;
            }
            nc->type_ = &c->type();
            o.AddComponentInstance(nc);
        }
        for (GameObject* child : src.transform_.children_) copy(*child, &o, false);
        return o;
    };
    GameObject& root = copy(original, nullptr, true);
    // Waits until every object is copied, because a field may refer to one that comes later in the
    // tree. If a source door points at its handle, the map turns that into the copied handle.
    for (GameObject* o : copies)
        for (auto& c : o->components_) {
            void* self = c->type().cast(c.get());
            for (auto& f : c->type().fields) f.remap(self, map);
        }
    if (parent) {
        root.transform_.parent_ = &parent->gameObject();
        parent->children_.push_back(&root);
    } else {
        AttachRoot(root);
    }
    // Placed before it wakes, so Awake and OnEnable see the final pose.
    if (position) root.transform_.SetPosition(*position);
    if (rotation) root.transform_.SetRotation(*rotation);
    // Every copy joins the world before the root is refreshed, so the activation that follows
    // finds the whole tree ready.
    for (GameObject* o : copies) o->inWorld_ = !building();
    root.RefreshActive(!parent || parent->gameObject().activeInHierarchy());
    return root.ref();
}

Ref<GameObject> Engine::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    return InstantiateTree(original, parent, &position, &rotation);
}

void Engine::Destroy(GameObject& object, float delay) {
    if (delay > 0) {
        // Measured on the game clock: a delay of 2.5 asked at time 10 falls due at the end of the
        // first frame whose time reaches 12.5. The weak pointer lets the object go earlier by
        // other means.
        timedDestroys_.push_back({object.weak_from_this(), time.timeAsDouble() + delay});
        return;
    }
    // Repeated requests in one frame leave a single queue entry.
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyQueue_.push_back(object.weak_from_this());
}
void Engine::Destroy(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    componentDestroyQueue_.push_back(component.weak_from_this());
}
// The mark goes on the topmost object, because SwitchScene checks only roots when it decides what
// to keep.
void Engine::DontDestroyOnLoad(GameObject& object) { object.transform().root().gameObject().persistent_ = true; }

bool Engine::RefusedInPass(const char* what) const {
    // pass_ names the pass in progress. Switching or clearing destroys objects at once, which
    // would pull components from under the loop that is calling them; a scene build is refused for
    // the same reason.
    const char* during = pass_ ? pass_ : building() ? "a scene build" : nullptr;
    if (!during) return false;
    LogError(std::string(what) + " refused during " + during + ": ask LoadScene, which loads at the end of the frame");
    return true;
}

void Engine::Wake(Component& c) {
    if (c.destroyed_ || !c.owner_ || !c.owner_->activeInHierarchy_) return;
    // Awake runs once in a component's life, while Enable below runs again each time its object is
    // reactivated.
    if (!c.awoken_) {
        c.awoken_ = true;
        Guard(c, "Awake", [&] { c.Awake(); });
    }
    Enable(c);
}
void Engine::Enable(Component& c) {
    // Awake may have deactivated the object, disabled or destroyed the component.
    if (!c.enabled_ || c.enableCalled_ || c.destroyed_ || !c.owner_ || !c.owner_->activeInHierarchy_) return;
    // Set before the hook, so an OnEnable that toggles its own component or object does not enter
    // a second time unless an OnDisable came between.
    c.enableCalled_ = true;
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
    // The flag keeps at most one entry per component in the queue, however often it is enabled
    // before its Start.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(c.weak_from_this());
    }
}

void Engine::RunPass(const char* name, void (Component::*hook)(), const std::vector<Component*>& order) {
    PassScope scope(*this, name);
    // Components added or destroyed during the pass keep their slot: the order is rebuilt only
    // between passes, and a destroyed one is still owned until the end of the frame.
    for (std::size_t i = 0; i < order.size(); ++i) {
        Component* c = order[i];
        // A component enabled during this frame's Update has not started yet, so it is passed over
        // here until the next frame's RunPendingStarts has called Start.
        if (!c->started_ || !c->enabled_ || c->destroyed_ || !c->owner_->activeInHierarchy_) continue;
        Guard(*c, name, [c, hook] { (c->*hook)(); });
    }
}

void Engine::OnActivated(GameObject& o) {
    if (building()) return;
    // Hooks may add or remove components, so the loop walks a copy, which also keeps each
    // component alive until its turn is over.
    auto list = o.components_;
    for (auto& c : list) {
        // An earlier component's hook may have deactivated the object; the remaining ones then
        // wait for its next activation.
        if (!o.activeInHierarchy_) return;
        Wake(*c);
    }
}
void Engine::OnDeactivated(GameObject& o) { Deactivate(o, true); }

void Engine::Deactivate(GameObject& o, bool stopRoutines) {
    auto list = o.components_;
    for (auto& c : list) {
        if (stopRoutines) routines.StopAllOf(*c);
        // Pairs each OnDisable with an OnEnable that ran. Clearing the flag first stops a nested
        // deactivation from calling the hook twice.
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            Guard(*c, "OnDisable", [&] { c->OnDisable(); });
        }
    }
}

void Engine::OnComponentAdded(GameObject& o, Component& c) {
    structureDirty_ = true;
    index_.Add(c);
    if (o.activeInHierarchy_ && !building()) Wake(c);
}

void Engine::OnComponentEnabledChanged(Component& c, bool enabled) {
    // In these cases only the stored flag changes; Wake reads it later, when the object becomes
    // active.
    if (!c.owner_ || !c.owner_->activeInHierarchy_ || c.destroyed_ || building()) return;
    if (enabled && !c.enableCalled_) {
        Enable(c);
    } else if (!enabled && c.enableCalled_) {
        c.enableCalled_ = false;
        Guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Engine::RunPendingStarts() {
    PassScope scope(*this, "Start");
    // Indexed because a Start may enable further components, which grows the queue; those are
    // started in this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        auto c = startQueue_[i].lock();
        if (!c) continue;
        // Cleared even when the component is skipped as disabled or inactive, so that enabling it
        // later can queue it again.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        Guard(*c, "Start", [&] { c->Start(); });
    }
    startQueue_.clear();
}

void Engine::RebuildOrder() {
    updateOrder_.clear();
    lateOrder_.clear();
    VisitObjects([&](GameObject* o) {
        if (!o->activeInHierarchy_) return Walk::SkipChildren;
        for (auto& c : o->components_) {
            // A class without its own hook would only be visited to do nothing.
            const TypeInfo* t = c->type_;
            // A component without type information is kept in both lists, since nothing says its
            // hooks are empty.
            if (!t || t->hasUpdate) updateOrder_.push_back(c.get());
            if (!t || t->hasLateUpdate) lateOrder_.push_back(c.get());
        }
        return Walk::Next;
    });
    structureDirty_ = false;
}

bool Engine::InSceneTree(const GameObject& o) const {
    // Only the topmost object carries the template mark, so the answer needs a climb to the top.
    const GameObject* r = &o;
    while (r->transform_.parent_) r = r->transform_.parent_;
    // Destroyed objects have left the index already; what remains is a scene root or a template.
    return !r->template_;
}

void Engine::NumberObjects() const {
    // Numbers stay valid until the tree version changes, so repeated sorts between changes cost
    // one walk in all.
    if (numberedVersion_ == treeVersion_) return;
    std::uint32_t n = 0;
    VisitObjects([&](GameObject* o) {
        o->sceneIndex_ = n++;
        return Walk::Next;
    });
    numberedVersion_ = treeVersion_;
}

namespace {
std::size_t SlotOn(const GameObject& o, const Component& c) {
    const auto& list = o.components();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &c) return i;
    return list.size();
}
}  // namespace

bool Engine::SceneBefore(const Component& a, const Component& b) const {
    const GameObject* oa = a.owner_;
    const GameObject* ob = b.owner_;
    // Components on one object compare by their place in its list, which needs no numbering of the
    // scene.
    if (oa == ob) return SlotOn(*oa, a) < SlotOn(*ob, b);
    NumberObjects();
    return oa->sceneIndex_ < ob->sceneIndex_;
}

void Engine::SortInSceneOrder(std::vector<Component*>& list) const {
    if (list.size() < 2) return;
    NumberObjects();
    struct Keyed {
        std::uint64_t key;
        Component* c;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(list.size());
    // Packs object number and component slot into one key: object 3, slot 2 gives 3 * 1048576 + 2
    // = 3145730. Slots below 1048576 cannot spill into the object part, so objects decide first
    // and slots break ties. Each component must have an owner.
    for (Component* c : list)
        keyed.push_back({(std::uint64_t{c->owner_->sceneIndex_} << 20) | SlotOn(*c->owner_, *c), c});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& x, const Keyed& y) { return x.key < y.key; });
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].c;
}

std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    VisitObjects([&](GameObject* o) {
        out.push_back(o);
        return Walk::Next;
    });
    return out;
}

void Engine::Frame(float unscaledDt) {
    Engine* outer = gCurrent;
    gCurrent = this;
    time.BeginFrame(unscaledDt);
    input.BeginFrame();
    // The scheduler gets the new clock before any Start runs, so routines started there count
    // their waits from this frame.
    routines.gameTime = time.timeAsDouble();
    routines.realTime = time.unscaledTimeAsDouble();
    routines.frame = time.frameCount();

    RunPendingStarts();

    // Unused time carries over: 0.05 s at a 0.02 s step gives two steps and leaves 0.01 for the
    // next frame. The small tolerance in the loop keeps rounding from putting off a step that is
    // due.
    fixedAccumulator_ += time.deltaTime();
    int steps = 0;
    const float fdt = time.fixedDeltaTime;
    {
        PassScope scope(*this, "a physics step");
        while (fdt > 0 && fixedAccumulator_ + 1e-6 >= fdt && steps < 8) {
            for (auto& m : modules_) m->FixedStep(fdt);
            fixedAccumulator_ -= fdt;
            ++steps;
        }
        if (steps == 8) fixedAccumulator_ = 0;  // too far behind: drop the rest rather than spiral
    }
    {
        PassScope scope(*this, "a physics callback");
        for (auto& m : modules_) m->AfterPhysics();
    }

    if (structureDirty_) RebuildOrder();
    RunPass("Update", &Component::Update, updateOrder_);
    {
        PassScope scope(*this, "a routine step");
        routines.ResumeDue(time.timeAsDouble(), time.unscaledTimeAsDouble(), time.frameCount());
    }
    // Update and the routines may have added, moved or deactivated objects, so LateUpdate gets a
    // fresh order.
    if (structureDirty_) RebuildOrder();
    RunPass("LateUpdate", &Component::LateUpdate, lateOrder_);
    {
        PassScope scope(*this, "drawing");
        for (auto& m : modules_) m->EndFrame();
    }

    // End of frame.
    double now = time.timeAsDouble();
    // Due entries only join the ordinary queue here; the flush below does the destroying, so timed
    // and direct requests share one path.
    for (auto& t : timedDestroys_)
        if (t.at <= now + 1e-9)
            if (auto o = t.object.lock()) Destroy(*o);
    std::erase_if(timedDestroys_, [now](const TimedDestroy& t) { return t.at <= now + 1e-9 || t.object.expired(); });
    FlushDestroys();
    scenes.EndOfFrame();
    // A second flush handles destroys requested while the scene manager did its work, instead of
    // leaving them for the next frame.
    FlushDestroys();
    prefs.Commit();
    gCurrent = outer ? outer : this;
}

void Engine::FlushDestroys() {
    // Components go before objects, and both loops use indexes because OnDisable and OnDestroy may
    // queue more destroys.
    for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i)
        if (auto c = componentDestroyQueue_[i].lock()) DestroyComponentNow(*c);
    componentDestroyQueue_.clear();
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i)
        if (auto o = destroyQueue_[i].lock()) DestroyNow(*o);
    destroyQueue_.clear();
}

void Engine::DestroyComponentNow(Component& c) {
    // Erasing the component from its owner's list below may drop the last other reference, and it
    // is still used after that.
    auto keep = c.shared_from_this();
    routines.StopAllOf(c);
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        Guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
    // A component that never woke gets no OnDestroy.
    if (c.awoken_) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    if (c.owner_) std::erase_if(c.owner_->components_, [&](auto& p) { return p.get() == &c; });
    ComponentIndex::Remove(c);
    structureDirty_ = true;
}

void Engine::DestroyNow(GameObject& root) {
    auto keep = Own(&root);
    if (!keep) return;
    std::vector<GameObject*> subtree;
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        subtree.push_back(o);
        for (GameObject* k : o->transform_.children_) walk(k);
    };
    walk(&root);
    std::vector<std::shared_ptr<GameObject>> hold;
    hold.reserve(subtree.size());
    // Holds the subtree through the hooks and past the removal from owned_, so the raw pointers in
    // the loops below stay valid to the end.
    for (GameObject* o : subtree) hold.push_back(Own(o));
    for (GameObject* o : subtree) {
        o->destroyRequested_ = true;
        // The object still counts as active while its OnDisable hooks run; it is marked inactive
        // only afterwards.
        Deactivate(*o, true);
        o->activeInHierarchy_ = false;
    }
    // A separate loop, so every OnDisable in the subtree has run before the first OnDestroy.
    for (GameObject* o : subtree)
        for (auto& c : o->components_) {
            // Stops routines a second time, since an OnDisable hook could still start one while
            // its object counted as active.
            routines.StopAllOf(*c);
            c->destroyed_ = true;
            if (c->awoken_) {
                // Keeps OnDestroy to a single call when the component is also waiting in the
                // component queue, because DestroyComponentNow tests this flag.
                c->awoken_ = false;
                Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
            }
        }
    // A parentless template is in no child list and not in roots_, so there is nothing to detach
    // it from.
    if (!root.template_ || root.transform_.parent_) DetachFromParent(root);
    for (GameObject* o : subtree) {
        // Something outside may still hold the component, so it leaves the index now and type
        // look-ups no longer find it.
        for (auto& c : o->components_) ComponentIndex::Remove(*c);
        o->transform_.children_.clear();
        owned_.erase(o);
    }
    MarkStructureDirty();
}

// Replaces the scene at once: tears down the old one, runs `build` with waking held back, then
// activates the new tree in one go. Returns false, with nothing changed, when refused. An
// exception from `build` is logged and whatever was built so far still goes live.
bool Engine::SwitchScene(const std::string& name, const std::function<void()>& build) {
    if (RefusedInPass(("Switching to scene '" + name + "'").c_str())) return false;
    sceneName = name;
    for (auto& m : modules_) m->BeforeSceneUnload();
    // A copy, because each DestroyNow takes its root out of roots_.
    auto oldRoots = roots_;
    for (GameObject* r : oldRoots)
        if (!r->persistent_) DestroyNow(*r);
    std::vector<GameObject*> templates;
    // Gathered first, since DestroyNow erases from owned_ and would upset this iteration.
    for (auto& [p, o] : owned_)
        if (o->template_ && !o->transform_.parent_) templates.push_back(o.get());
    for (GameObject* t : templates) DestroyNow(*t);
    FlushDestroys();
    timedDestroys_.clear();
    // Only dead entries go; surviving persistent objects keep their pending Start.
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), [](auto& w) { return w.expired(); }),
                      startQueue_.end());

    time.OnSceneLoaded();
    sceneSettings = nullptr;
    BeginBuild();
    try {
        build();
    } catch (const std::exception& e) {
        LogError("Scene '" + name + "' stopped loading: " + e.what());
    }
    EndBuild();
    std::function<void(GameObject&)> join = [&](GameObject& o) {
        o.inWorld_ = true;
        for (GameObject* k : o.transform_.children_) join(*k);
    };
    auto newRoots = roots_;
    // Persistent roots are already in the world, so only newly built trees are joined.
    for (GameObject* r : newRoots)
        if (!r->inWorld_) join(*r);
    // Active flags for the whole new scene first, so modules see what will be active (the
    // navigation mesh is built from it) before any object wakes.
    std::vector<GameObject*> changed;
    for (GameObject* r : newRoots)
        if (Own(r)) r->FlagActive(true, changed);
    // Weak pointers, so an object that is gone by its turn is skipped; the second check leaves out
    // those an earlier hook has deactivated.
    std::vector<std::weak_ptr<GameObject>> woke;
    for (GameObject* o : changed)
        if (o->activeInHierarchy_) woke.push_back(o->weak_from_this());
    structureDirty_ = true;
    {
        PassScope scope(*this, "a scene build");
        for (auto& m : modules_) m->OnSceneBuilt();
        for (auto& w : woke)
            if (auto o = w.lock(); o && o->activeInHierarchy_) OnActivated(*o);
    }
    structureDirty_ = true;
    for (auto& m : modules_) m->OnSceneLoaded();
    return true;
}

bool Engine::Clear() {
    if (RefusedInPass("Clearing the scene")) return false;
    auto oldRoots = roots_;
    for (GameObject* r : oldRoots) DestroyNow(*r);
    std::vector<GameObject*> rest;
    // What remains after the roots is whatever has no parent and is not a root, such as templates.
    // Persistent objects get no exemption here, unlike in SwitchScene.
    for (auto& [p, o] : owned_)
        if (!o->transform_.parent_) rest.push_back(o.get());
    for (GameObject* o : rest) DestroyNow(*o);
    owned_.clear();
    roots_.clear();
    updateOrder_.clear();
    lateOrder_.clear();
    startQueue_.clear();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    timedDestroys_.clear();
    routines.Clear();
    return true;
}

// The first path segment must match an object in `list`, and Transform::Find resolves the rest:
// "/Room/Door" looks for "Door" from each entry named "Room". A match that lacks the rest, or is
// inactive when only active ones count, does not end the search, so a later entry of the same name
// can still answer.
GameObject* Engine::FindIn(const std::vector<GameObject*>& list, std::string_view path, bool activeOnly) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : list) {
        if (r->name != first || r->destroyRequested_) continue;
        GameObject* o = r;
        if (slash != std::string_view::npos) {
            Transform* t = r->transform().Find(path.substr(slash + 1));
            if (!t) continue;
            o = &t->gameObject();
        }
        if (!activeOnly || o->activeInHierarchy_) return o;
    }
    return nullptr;
}

namespace {
// The first active object, in scene order, that `match` accepts; walked in place, leaving out
// inactive subtrees (nothing in them is active).
template <class Match>
GameObject* FirstActiveObject(const Engine& e, Match match) {
    GameObject* found = nullptr;
    e.VisitObjects([&](GameObject* o) {
        if (!o->activeInHierarchy()) return Engine::Walk::SkipChildren;
        if (!o->destroyRequested() && match(*o)) {
            found = o;
            return Engine::Walk::Stop;
        }
        return Engine::Walk::Next;
    });
    return found;
}
}  // namespace

GameObject* Engine::Find(std::string_view nameOrPath) const {
    // A slash makes it a path from the roots; a bare name is matched against active objects at any
    // depth.
    if (nameOrPath.find('/') != std::string_view::npos) return FindIn(roots_, nameOrPath, true);
    return FirstActiveObject(*this, [&](const GameObject& o) { return o.name == nameOrPath; });
}
GameObject* Engine::FindPath(std::string_view path) const { return FindIn(roots_, path, false); }
GameObject* Engine::FindWithTag(std::string_view tag) const {
    return FirstActiveObject(*this, [&](const GameObject& o) { return o.tag == tag; });
}
std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    VisitObjects([&](GameObject* o) {
        if (!o->activeInHierarchy_) return Walk::SkipChildren;
        if (o->tag == tag && !o->destroyRequested_) out.push_back(o);
        return Walk::Next;
    });
    return out;
}
std::vector<GameObject*> Engine::FindByComponentType(std::string_view typeName, bool includeInactive) const {
    std::vector<GameObject*> out;
    VisitObjects([&](GameObject* o) {
        // Skipping the children is enough, since nothing below an inactive object is active.
        if (!includeInactive && !o->activeInHierarchy_) return Walk::SkipChildren;
        if (o->GetComponentByType(typeName)) out.push_back(o);
        return Walk::Next;
    });
    return out;
}

}  // namespace engine
