/*
 * Runs the physics module: it owns the Bullet world, registers colliders and bodies with it, and
 * answers ray, sphere and overlap queries. A fixed step pulls in the transforms, simulates, writes
 * the poses back and stores contact events; AfterPhysics later turns those into component
 * callbacks, so game code never runs inside the step. Queries don't go through Bullet's broadphase
 * but walk two trees, one for still and one for moving colliders, testing each candidate exactly.
 * Colliders and bodies point back into this state, so the destructor cuts those links before
 * freeing it.
 */
#include "PhysicsWorld.h"

#include "PhysicsWorldShared.h"

namespace physics {

using namespace engine;

using namespace physworld;

// The module: lifetime, callbacks after the step, adding and removing, queries and settings.

template <class F>
void PhysicsWorld::Impl::Traverse(Vec3 o, Vec3 d, float maxT, float R, F&& visit) {
    // The visitor gets a handle and the current limit and returns the limit for the rest of the
    // walk. Returning a smaller one prunes the boxes behind it; returning the same one visits
    // everything in reach.
    EnsureTree();
    float org[3] = {o.x, o.y, o.z};
    float inv[3];
    bool parallel[3];
    for (int k = 0; k < 3; ++k) {
        float dk = d[k];
        // A direction with no part along an axis can't be inverted. The 0 is only a placeholder,
        // and the slab test handles that axis by position.
        parallel[k] = std::fabs(dk) <= 1e-12f;
        inv[k] = parallel[k] ? 0.0f : 1.0f / dk;
    }
    const bool anyParallel = parallel[0] || parallel[1] || parallel[2];
    // Entry distance into a box grown by R, within [0, limit]. Branch-free over the axes; a ray in
    // an axis plane (rare) is inside that slab for its whole length, or never.
    auto slab = [&](const float* mn, const float* mx, float limit, float& enter) __attribute__((always_inline)) {
        float t0 = 0, t1 = limit;
        for (int k = 0; k < 3; ++k) {
            // Growing the box by R turns a sphere cast into a ray test. Along +x from 0, a box
            // from 4 to 6 with R = 1 is entered at 3 and left at 7.
            float a = (mn[k] - R - org[k]) * inv[k], b = (mx[k] + R - org[k]) * inv[k];
            float lo = std::min(a, b), hi = std::max(a, b);
            if (anyParallel && parallel[k]) {
                bool inside = org[k] >= mn[k] - R && org[k] <= mx[k] + R;
                // Inside the slab the range is endless and limits nothing. Outside, entry is at
                // plus infinity and exit at minus infinity, so the final test fails.
                lo = inside ? -Mathf::Infinity : Mathf::Infinity;
                hi = -lo;
            }
            t0 = std::max(t0, lo);
            t1 = std::min(t1, hi);
        }
        enter = t0;
        return t0 <= t1;
    };
    // Nearest box first, so closest queries shrink `maxT` early.
    auto walk = [&](const QueryTree& qt) {
        if (qt.nodes.empty()) return;
        struct Entry {
            int node;
            float t;
        };
        // A fixed stack avoids allocating for every query; its size is checked before two more
        // entries are pushed.
        Entry stack[96];
        int top = 0;
        float t;
        if (slab(qt.nodes[0].mn, qt.nodes[0].mx, maxT, t)) stack[top++] = {0, t};
        while (top > 0) {
            Entry e = stack[--top];
            // The limit may have shrunk since this entry was pushed, so it is compared again
            // before its node is opened.
            if (e.t > maxT) continue;
            const QueryTree::Node& n = qt.nodes[e.node];
            if (n.left < 0) {
                for (int i = n.first; i < n.first + n.count; ++i) {
                    const float* box = &qt.boxes[static_cast<std::size_t>(i) * 6];
                    float ti;
                    // With a single item the leaf's box is the item's own box, which was already
                    // tested before the node was pushed.
                    if (n.count == 1 || slab(box, box + 3, maxT, ti)) maxT = visit(*qt.items[i], maxT);
                }
                continue;
            }
            const QueryTree::Node& l = qt.nodes[n.left];
            const QueryTree::Node& r = qt.nodes[n.left + 1];
            float tl, tr;
            bool hl = slab(l.mn, l.mx, maxT, tl), hr = slab(r.mn, r.mx, maxT, tr);
            if (top + 2 > 96) {  // degenerate tree: fall back to visiting everything below
                for (int i = 0; i < static_cast<int>(qt.items.size()); ++i) maxT = visit(*qt.items[i], maxT);
                return;
            }
            if (hl && hr) {
                // The last entry pushed is the first taken, so the nearer child goes on top.
                if (tl <= tr) {
                    stack[top++] = {n.left + 1, tr};
                    stack[top++] = {n.left, tl};
                } else {
                    stack[top++] = {n.left, tl};
                    stack[top++] = {n.left + 1, tr};
                }
            } else if (hl) {
                stack[top++] = {n.left, tl};
            } else if (hr) {
                stack[top++] = {n.left + 1, tr};
            }
        }
    };
    // The limit carries over from the first walk to the second, so a close hit on still geometry
    // also shortens the search among the movers. The movers' boxes are refreshed only here, when a
    // query needs them.
    walk(tree);
    RefitMoving();
    walk(movingTree);
}

namespace {
// The most recently created world and its engine: queries find it without a module lookup.
const Engine* gLastEngine = nullptr;
// Neither pointer owns anything. The constructor sets them as a pair, and the destructor clears
// them only if they still name the world being destroyed.
PhysicsWorld* gLastWorld = nullptr;
}  // namespace

// Returns null for any engine other than the last one given a world; Current then falls back to
// the module lookup.
PhysicsWorld* PhysicsWorld::CurrentFast(const Engine* e) { return e && e == gLastEngine ? gLastWorld : nullptr; }

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>()) {
    gLastEngine = &engine;
    gLastWorld = this;
    Impl& m = *impl_;
    m.engine = &engine;
    m.self = this;
    // The dispatcher needs the configuration and the world needs all four parts, so the order of
    // creation matters. Bullet keeps plain pointers to them and frees none, so they must live as
    // long as the world.
    m.config = std::make_unique<btDefaultCollisionConfiguration>();
    m.dispatcher = std::make_unique<btCollisionDispatcher>(m.config.get());
    m.broadphase = std::make_unique<btDbvtBroadphase>();
    m.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m.world = std::make_unique<btDiscreteDynamicsWorld>(m.dispatcher.get(), m.broadphase.get(), m.solver.get(),
                                                        m.config.get());
    // Only active objects get their bounds refreshed in a step, which saves time over still
    // geometry. Code that moves an object by hand must refresh its bounds itself, as SyncAll does.
    m.world->setForceUpdateAllAabbs(false);
    m.world->setGravity(ToBt(gravity_));
    m.filter = std::make_unique<Filter>(&m);
    // Bullet asks this filter when two bounds begin to overlap, not on every step, which is why
    // IgnoreCollision has to add an object again.
    m.broadphase->getOverlappingPairCache()->setOverlapFilterCallback(m.filter.get());
}

PhysicsWorld::~PhysicsWorld() {
    if (gLastWorld == this) {
        gLastWorld = nullptr;
        gLastEngine = nullptr;
    }
    Impl& m = *impl_;
    // The components can outlive the world, so each body is taken out of it before being freed and
    // its state is reset to that of a body in no world.
    for (Rigidbody* rb : m.bodies) {
        auto& st = *rb->state();
        if (st.body && st.added) m.world->removeRigidBody(st.body.get());
        st.added = false;
        st.body.reset();
        st.motion.reset();
        st.shapeOf = nullptr;
        st.inWorld = false;
        st.world = nullptr;
    }
    for (H* h : m.handles) {
        if (h->added && h->own) m.world->removeCollisionObject(h->own.get());
        h->added = false;
        // The collider must lose its pointer before the handles are freed below.
        if (h->collider) h->collider->SetHandle(nullptr);
    }
    m.handles.clear();
    m.owned.clear();
}

PhysicsWorld* PhysicsWorld::Current() {
    // Silent: engines without physics (menus, tools, other modules' tests) may still carry colliders.
    Engine* e = Engine::TryCurrent();
    // Tries the remembered world first, since this is called far more often than worlds are
    // created.
    if (PhysicsWorld* fast = CurrentFast(e)) return fast;
    return e ? e->GetModule<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& m = *impl_;
    // A step of zero or less does nothing: no sync, no events.
    if (dt <= 0) return;
    m.SyncAll(dt, true);
    // With zero substeps Bullet advances by exactly this time in one go, without keeping a
    // remainder or interpolating poses.
    m.world->stepSimulation(dt, 0, dt);
    for (Rigidbody* rb : m.bodies) m.WriteBack(*rb);
    // The contacts are only stored here; telling the components waits for AfterPhysics.
    m.CollectContacts();
}

namespace {
// The components told about a contact: the collider's object, and its body's object when that differs.
std::vector<std::shared_ptr<Component>> Receivers(Collider& c) {
    std::vector<std::shared_ptr<Component>> out;
    GameObject& o = c.gameObject();
    if (!o.activeInHierarchy()) return out;
    // A copy of the list, so a callback may add or remove components while it is being walked.
    out = o.components();
    if (auto rb = c.attachedRigidbody()) {
        GameObject& bo = rb->gameObject();
        // When the body sits on the collider's own object, its components are already in the list
        // and would be told twice.
        if (&bo != &o)
            for (auto& k : bo.components()) out.push_back(k);
    }
    return out;
}

bool Gathers(const GameObject& o) {
    for (auto& k : o.components())
        if (k->GathersPartContacts()) return true;
    return false;
}

// The object a collider's trigger contacts also belong to: the body it is part of, or else the
// nearest ancestor that gathers its parts' contacts (a character without a body of its own).
GameObject* OwnerOf(Collider& c) {
    GameObject& o = c.gameObject();
    // A body on the collider's own object isn't a separate owner, since that object is told
    // directly. The search then goes on with its ancestors.
    if (auto rb = c.attachedRigidbody()) {
        if (&rb->gameObject() != &o) return &rb->gameObject();
    }
    for (Transform* p = o.transform().parent(); p; p = p->parent())
        if (Gathers(p->gameObject())) return &p->gameObject();
    return nullptr;
}

void TellTrigger(Engine& engine, GameObject& o, Collider& other, bool enter) {
    if (!o.activeInHierarchy()) return;
    const char* what = enter ? "OnTriggerEnter" : "OnTriggerExit";
    auto receivers = o.components();  // a callback may add or remove components
    for (auto& k : receivers) {
        // An earlier callback may have switched the object off, and then the rest aren't told.
        if (!o.activeInHierarchy()) break;
        engine.Guard(*k, what, [&] {
            if (enter)
                k->OnTriggerEnter(other);
            else
                k->OnTriggerExit(other);
        });
    }
}
}  // namespace

void PhysicsWorld::Impl::PartContact(GameObject& owner, Collider& part, Collider& zone, bool enter) {
    // Merges the contacts of an owner's parts with one zone into a single enter and a single exit.
    // If five parts of a character walk in, the first causes the enter and the other four are
    // silent; the exit comes when the last has left.
    auto key = std::make_pair(static_cast<const GameObject*>(&owner), zone.id());
    auto it = partTouches.find(key);
    std::weak_ptr<Component> self = part.weak_from_this();
    // Compares which object the pointers share ownership of, which still works after the part has
    // been destroyed, when lock would only give null.
    auto same = [&](const std::weak_ptr<Component>& w) { return !w.owner_before(self) && !self.owner_before(w); };
    if (enter) {
        // The key holds a plain address, which a new object can reuse after the old one is gone. A
        // record whose owner isn't this very object is thrown away.
        if (it != partTouches.end() && it->second.owner.lock().get() != &owner) {
            partTouches.erase(it);
            it = partTouches.end();
        }
        if (it == partTouches.end())
            it = partTouches.emplace(key, PartTouch{owner.weak_from_this(), zone.weak_from_this(), {}}).first;
        auto& parts = it->second.parts;
        // A part already listed must not be added again, or a single exit would not match its
        // entries.
        if (std::any_of(parts.begin(), parts.end(), same)) return;
        parts.push_back(self);
        if (parts.size() == 1) TellTrigger(*engine, owner, zone, true);
        return;
    }
    // An exit without a recorded enter is ignored, for example after a scene unload cleared the
    // records.
    if (it == partTouches.end()) return;
    auto& parts = it->second.parts;
    parts.erase(std::remove_if(parts.begin(), parts.end(), same), parts.end());
    if (!parts.empty()) return;
    // The record goes before the callback runs, because the callback may itself change the map.
    partTouches.erase(it);
    TellTrigger(*engine, owner, zone, false);
}

void PhysicsWorld::Impl::ForgetGonePartContacts() {
    // Parts destroyed inside a zone never report their exit: the character leaves with its last part.
    std::vector<std::pair<Ref<GameObject>, Ref<Collider>>> left;
    for (auto it = partTouches.begin(); it != partTouches.end();) {
        auto& t = it->second;
        t.parts.erase(std::remove_if(t.parts.begin(), t.parts.end(), [](auto& w) { return w.expired(); }),
                      t.parts.end());
        auto owner = t.owner.lock();
        auto zone = t.zone.lock();
        // The record stays as long as the owner, the zone and at least one part are alive.
        if (owner && zone && !t.parts.empty()) {
            ++it;
            continue;
        }
        // An exit is owed only if both owner and zone still exist; otherwise the record is dropped
        // in silence.
        if (owner && zone && owner.get() == it->first.first)
            left.emplace_back(Ref<GameObject>(owner), Ref<Collider>(std::static_pointer_cast<Collider>(zone)));
        it = partTouches.erase(it);
    }
    // Told after the loop, since a callback that changed the map would break the iteration.
    for (auto& [owner, zone] : left)
        if (owner && zone) TellTrigger(*engine, *owner, *zone, false);
}

void PhysicsWorld::AfterPhysics() {
    Impl& m = *impl_;
    if (!m.partTouches.empty()) m.ForgetGonePartContacts();
    if (m.events.empty()) return;
    // The events are moved out first, so anything a callback adds to the world's list waits for
    // the next call instead of changing the list being walked.
    auto events = std::move(m.events);
    m.events.clear();
    for (auto& ev : events) {
        auto sa = ev.pair.a.lock(), sb = ev.pair.b.lock();
        if (!sa || !sb) continue;
        auto* ca = static_cast<Collider*>(sa.get());
        auto* cb = static_cast<Collider*>(sb.get());
        // An earlier callback may have taken a collider out of the world, and then its enter isn't
        // told. An exit still is, so that an earlier enter gets its counterpart.
        if (ev.enter && (!ca->inWorld() || !cb->inWorld())) continue;
        if (ev.pair.trigger) {
            // Each collider of the pair is told about the other, and then the owner of each gets
            // the merged contact through PartContact.
            for (auto [self, other] : {std::pair{ca, cb}, std::pair{cb, ca}}) {
                TellTrigger(*m.engine, self->gameObject(), *other, ev.enter);
                if (GameObject* owner = OwnerOf(*self)) m.PartContact(*owner, *self, *other, ev.enter);
            }
            continue;
        }
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? ca : cb;
            Collider* other = side == 0 ? cb : ca;
            Collision col;
            col.collider = Ref<Collider>(std::static_pointer_cast<Collider>(side == 0 ? sb : sa));
            col.gameObject = other->gameObject().ref();
            col.rigidbody = other->attachedRigidbody();
            // The velocity is that of the receiver relative to the other side. If a moves at 5
            // along x and b stands still, a sees 5 and b sees -5.
            col.relativeVelocity =
                side == 0 ? ev.pair.velocityA - ev.pair.velocityB : ev.pair.velocityB - ev.pair.velocityA;
            for (const ContactPoint& cp : ev.pair.contacts) {
                ContactPoint c = cp;
                // Contacts are stored as a sees them, so for b the normal is reversed and the two
                // colliders trade places.
                if (side == 1) {
                    c.normal = -c.normal;
                    std::swap(c.thisCollider, c.otherCollider);
                }
                col.contacts.push_back(c);
            }
            for (auto& k : Receivers(*self)) {
                if (!k->gameObject().activeInHierarchy()) break;
                m.engine->Guard(*k, "OnCollisionEnter", [&] { k->OnCollisionEnter(col); });
            }
        }
    }
}

void PhysicsWorld::BeforeSceneUnload() {
    // Nothing pending from the old scene may reach the new one. Pairs that go on touching will
    // count as new at the next step.
    impl_->events.clear();
    impl_->partTouches.clear();
    impl_->touching.clear();
}

void PhysicsWorld::Add(Collider& c) {
    Impl& m = *impl_;
    // A collider with a handle is already in the world, so a second call does nothing.
    if (c.handle()) return;
    auto h = std::make_unique<H>();
    h->owner = &m;
    h->collider = &c;
    h->weak = c.weak_from_this();
    h->object = &c.gameObject();
    h->id = c.id();
    h->index = m.handles.size();
    H* raw = h.get();
    // The handle list holds plain pointers for fast loops, while the owned list keeps the handles
    // alive.
    m.handles.push_back(raw);
    m.owned.push_back(std::move(h));
    c.SetHandle(raw);
    // Noted as new, so that RefreshFresh can take its pose as placed before the next sync or query
    // instead of counting it as a move.
    m.fresh.push_back(raw->weak);
    m.RebuildObject(*raw->object);
}

void PhysicsWorld::Remove(Collider& c) {
    if (!c.handle()) return;
    impl_->RemoveHandle(*c.handle(), true);
}

void PhysicsWorld::ColliderDestroyed(Collider& c) {
    Impl& m = *impl_;
    Remove(c);
    auto it = m.ignoredBy.find(c.id());
    if (it == m.ignoredBy.end()) return;
    // An ignored pair is kept three times: once under its key and once in the list of each
    // collider. All of them must go, or the other collider would keep an id that no longer exists.
    // Erasing from the other's list leaves this loop's list alone, since a collider can't ignore
    // itself.
    for (std::uint32_t other : it->second) {
        m.ignored.erase(Impl::Key(c.id(), other));
        auto jt = m.ignoredBy.find(other);
        if (jt != m.ignoredBy.end()) std::erase(jt->second, c.id());
    }
    m.ignoredBy.erase(it);
}

void PhysicsWorld::Add(Rigidbody& rb) {
    Impl& m = *impl_;
    auto& st = *rb.state();
    if (st.inWorld) return;
    st.world = &m;
    st.object = &rb.gameObject();
    st.inWorld = true;
    // No pose counts as written yet, so the next sync places the body from its transform even if
    // nothing moved.
    st.hasWritten = false;
    m.bodies.push_back(&rb);
    // A body above gives up the colliders this one now carries.
    if (Transform* parent = st.object->transform().parent())
        if (Rigidbody* up = AttachedInWorld(parent->gameObject())) m.RebuildObject(*up->state()->object);
    // Comes after the body above has been rebuilt, so the colliders are free when this body
    // gathers its own.
    m.RebuildObject(*st.object);
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    Impl& m = *impl_;
    auto& st = *rb.state();
    if (!st.inWorld) return;
    GameObject* o = st.object;
    std::vector<H*> hs;
    // The colliders are collected before anything is detached, because the list is needed again
    // further down to rebuild their objects.
    GroupHandles(*o, true, hs);
    m.DetachHandles(hs);
    m.DetachBody(rb);
    st.inWorld = false;
    std::erase(m.bodies, &rb);
    st.world = nullptr;
    // Its colliders go to a body above, or stand on their own.
    if (Rigidbody* up = AttachedInWorld(*o)) {
        m.RebuildObject(*up->state()->object);
    } else {
        std::vector<GameObject*> objects;
        objects.reserve(hs.size());
        for (H* h : hs) objects.push_back(h->object);
        // Several colliders can share an object, which must be rebuilt only once.
        std::sort(objects.begin(), objects.end());
        objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
        for (GameObject* g : objects) m.RebuildObject(*g);
    }
    // Colliders that lost their body may now belong in the static tree, so both trees must be
    // sorted out again.
    m.treeDirty = true;
}

namespace {
RaycastHit MakeHit(const H& h, const shapes::CastHit& c, int triangle) {
    RaycastHit r;
    r.collider = Ref<Collider>(std::static_pointer_cast<Collider>(h.weak.lock()));
    r.point = c.point;
    r.normal = c.normal;
    r.distance = c.t;
    r.triangleIndex = triangle;
    return r;
}
}  // namespace

bool PhysicsWorld::Impl::Closest(const char* what, Vec3 origin, Vec3 dir, float maxDist, float R, std::uint32_t mask,
                                 QueryTriggers t, RaycastHit* hit) {
    // Unusable input ends the query as a miss.
    if (!Prepare(what, origin, dir, maxDist, R)) return false;
    // A collider added since the last step must be found where it stands now, not where it was
    // when it was added.
    RefreshFresh();
    H* best = nullptr;
    shapes::CastHit bc;
    int btri = -1;
    Traverse(origin, dir, maxDist, R, [&](H& h, float maxT) {
        if (!Accepts(h, mask, t)) return maxT;
        shapes::CastHit c;
        int tri = -1;
        if (CastHandle(h, origin, dir, maxT, R, c, tri) && c.t <= maxT) {
            best = &h;
            bc = c;
            btri = tri;
            // Handing the hit distance back as the new limit lets the walk skip everything farther
            // away.
            return c.t;
        }
        return maxT;
    });
    // On a miss the caller's hit stays untouched, so only the return value tells.
    if (!best) return false;
    if (hit) *hit = MakeHit(*best, bc, btri);
    return true;
}

void PhysicsWorld::Impl::All(const char* what, Vec3 origin, Vec3 dir, float maxDist, float R, std::uint32_t mask,
                             QueryTriggers t, std::vector<RaycastHit>& out) {
    if (!Prepare(what, origin, dir, maxDist, R)) return;
    RefreshFresh();
    Traverse(origin, dir, maxDist, R, [&](H& h, float maxT) {
        if (!Accepts(h, mask, t)) return maxT;
        shapes::CastHit c;
        int tri = -1;
        // Hits are appended in the order the trees are walked, not sorted by distance, and
        // whatever the list already held stays in it.
        if (CastHandle(h, origin, dir, maxT, R, c, tri)) out.push_back(MakeHit(h, c, tri));
        return maxT;
    });
}

bool PhysicsWorld::Raycast(const RayQuery& q, RaycastHit* hit) {
    // A radius of 0 makes this a plain ray; SphereCast goes the same way with its own radius.
    return impl_->Closest("Raycast", q.origin, q.direction, q.maxDistance, 0, q.layerMask, q.triggers, hit);
}
void PhysicsWorld::RaycastAll(const RayQuery& q, std::vector<RaycastHit>& out) {
    impl_->All("RaycastAll", q.origin, q.direction, q.maxDistance, 0, q.layerMask, q.triggers, out);
}
bool PhysicsWorld::SphereCast(const SphereQuery& q, RaycastHit* hit) {
    return impl_->Closest("SphereCast", q.origin, q.direction, q.maxDistance, q.radius, q.layerMask, q.triggers, hit);
}
void PhysicsWorld::SphereCastAll(const SphereQuery& q, std::vector<RaycastHit>& out) {
    impl_->All("SphereCastAll", q.origin, q.direction, q.maxDistance, q.radius, q.layerMask, q.triggers, out);
}

void PhysicsWorld::OverlapSphere(Vec3 p, float r, std::uint32_t mask, QueryTriggers t, std::vector<Ref<Collider>>* out,
                                 bool* any) {
    Impl& m = *impl_;
    // Set before the input is checked, so the caller reads false even when the query is refused.
    if (any) *any = false;
    if (!Finite(p) || !std::isfinite(r) || r < 0) {
        LogError("Physics.OverlapSphere: position must be finite and radius a finite number of at least 0");
        return;
    }
    m.RefreshFresh();
    // A zero-length ray with the sphere's radius visits every candidate whose bounds reach the point.
    m.Traverse(p, {0, 0, 1}, 0, r, [&](H& h, float maxT) {
        if (!m.Accepts(h, mask, t)) return maxT;
        Vec3 c = shapes::ClosestPoint(h.world, p);
        // Compares squares to avoid a root: with radius 3 a squared distance of 8 is inside, since
        // the limit is 9. A point exactly on the surface counts as overlapping.
        if ((c - p).sqrMagnitude() > r * r) return maxT;
        if (any) *any = true;
        if (out) out->push_back(Ref<Collider>(std::static_pointer_cast<Collider>(h.weak.lock())));
        return maxT;
    });
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    Impl& m = *impl_;
    if (a.id() == b.id()) return;
    std::uint64_t key = Impl::Key(a.id(), b.id());
    bool was = m.ignored.count(key) > 0;
    // Asking for the state the pair already has changes nothing, which also keeps each id from
    // being listed twice.
    if (was == ignore) return;
    if (ignore) {
        m.ignored.insert(key);
        m.ignoredBy[a.id()].push_back(b.id());
        m.ignoredBy[b.id()].push_back(a.id());
    } else {
        m.ignored.erase(key);
        std::erase(m.ignoredBy[a.id()], b.id());
        std::erase(m.ignoredBy[b.id()], a.id());
    }
    // The pair is forgotten without an exit event, so if it touches again after being allowed,
    // that counts as a new contact.
    m.touching.erase(key);
    // Re-adding one side makes the broadphase ask the filter about its pairs again.
    for (Collider* c : {&a, &b}) {
        H* h = c->handle();
        if (!h || !h->added || !h->object3d) continue;
        m.Readd(h->object3d, h->group);
        // One side is enough, because taking out either object ends the pair they share.
        break;
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return impl_->Ignored(a.id(), b.id());
}

void PhysicsWorld::SetGravity(Vec3 g) {
    gravity_ = g;
    impl_->world->setGravity(ToBt(g));
    for (Rigidbody* rb : impl_->bodies) {
        auto& st = *rb->state();
        if (st.body && rb->useGravity) {
            // Bullet's own call passes over sleeping bodies, so each one gets the new value
            // directly and is woken to react to it. Bodies with gravity turned off keep their
            // zero.
            st.body->setGravity(ToBt(g));
            st.body->activate(true);
        }
    }
}

// Brings bodies and shapes up to date between steps. The time of 0 isn't used, since forces, drag
// and parking belong to a real step.
void PhysicsWorld::SyncTransforms() { impl_->SyncAll(0, false); }

void PhysicsWorld::ComputeShape(const Collider& c, shapes::WorldShape& out) {
    const Transform& t = c.transform();
    // Reads the transform as it is now and needs no handle, so it also works for a collider that
    // was never added to a world.
    Pose p{t.position(), t.rotation(), t.lossyScale()};
    Vec3 offset;
    MakeWorldShape(c, p, out, offset);
}

int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->handles.size()); }

}  // namespace physics

namespace physics {

void Register() {
    engine::RegisterComponents<physics::Collider, physics::BoxCollider, physics::SphereCollider,
                               physics::CapsuleCollider, physics::MeshCollider, physics::Rigidbody>();
}

physics::PhysicsWorld& Install(engine::Engine& e) {
    // Runs on every call, even when the module is already there, so the component types are
    // registered before the module is looked up or made.
    Register();
    if (auto* w = e.GetModule<physics::PhysicsWorld>()) return *w;
    return e.AddModule<physics::PhysicsWorld>(e);
}

}  // namespace physics
