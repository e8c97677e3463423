/*
 * Moves bullet marks between the object pool and the surfaces they are laid on. LayDecal spawns a
 * holder, starts its fade and fastens it to the surface; Fade counts `alpha` down while CollectFx
 * draws the quad with it, then gives the holder back. ReturnDecalsToPool cuts that short for an
 * object about to go. The fader's link to its holder, used by all but the drawing, is what ties
 * these steps together.
 */
#include "platform/kit/Decal.h"

#include <algorithm>

#include "platform/kit/DamageReceiver.h"
#include "platform/kit/ObjectPool.h"
#include "platform/physics/Collider.h"

namespace kit {

using engine::Quat;
using engine::Vec3;

// ---- fading ----

void DecalFader::Awake() {
    if (!myTransform) myTransform = transform().ref();
    if (!parentObjTransform && transform().parent()) parentObjTransform = transform().parent()->ref();
}

void DecalFader::InitializeDecal() {
    Awake();
    alpha = 1;
    // A reused mark may still have an old fade running, which would go on lowering the fresh
    // alpha.
    StopRoutine("Fade");
    if (gameObject().activeInHierarchy()) StartRoutine(Fade(), "Fade");
}

engine::Routine DecalFader::Fade() {
    co_await engine::Wait(lifetime);
    while (alpha > 0) {
        // With a fadeTime of 2, a frame of 0.1 s takes off 0.05; a fadeTime of 0 ends the mark at
        // once instead of dividing by zero.
        alpha = fadeTime > 0 ? std::max(0.0f, alpha - time().deltaTime() / fadeTime) : 0;
        co_await engine::NextFrame();
    }
    engine::GameObject& holder = parentObjTransform ? parentObjTransform->gameObject() : gameObject();
    if (auto pool = ObjectPool::Find())
        pool->Recycle(holder);
    else
        holder.SetActive(false);
}

void DecalFader::Describe(engine::Describer<DecalFader>& d) {
    d.field("lifetime", &DecalFader::lifetime);
    d.field("fadeTime", &DecalFader::fadeTime);
    d.field("alpha", &DecalFader::alpha);
    d.field("myTransform", &DecalFader::myTransform);
    d.field("parentObjTransform", &DecalFader::parentObjTransform);
    d.op("InitializeDecal", &DecalFader::InitializeDecal);
}

// ---- drawing ----

float BulletDecal::Opacity() const {
    float a = color.a;
    if (auto fader = GetComponent<DecalFader>()) a *= std::clamp(fader->alpha, 0.0f, 1.0f);
    return a;
}

void BulletDecal::CollectFx(render::FxBatch& batch) const {
    float a = Opacity();
    if (a <= 0) return;
    const engine::Transform& t = transform();
    Vec3 s = t.lossyScale();
    engine::Color c = color;
    c.a = a;
    float h = size * 0.5f;
    batch.quads.push_back({t.position(), t.right() * (h * s.x), t.forward() * (h * s.z), c});
}

void BulletDecal::Describe(engine::Describer<BulletDecal>& d) {
    d.field("size", &BulletDecal::size);
    d.field("color", &BulletDecal::color);
}

// ---- laying and returning ----

namespace {
Vec3 InverseScale(Vec3 s) {
    // An axis of scale 0 has no inverse and gets 1. A surface scaled (2, 1, 4) gives (0.5, 1,
    // 0.25).
    auto inv = [](float v) { return v == 0 ? 1.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

engine::Ref<engine::GameObject> LayDecal(ObjectPool& pool, int prefabId, const Hit& hit) {
    if (!hit.collider) return {};
    auto holderRef = pool.Spawn(prefabId, hit.point + hit.normal * 0.025f, Quat::identity());
    if (!holderRef) return {};
    engine::GameObject& holder = *holderRef;
    if (holder.transform().childCount() == 0) {
        engine::LogError("WeaponEffects: bullet mark '" + holder.name + "' has no decal child");
        return {};
    }
    engine::Transform& decal = holder.transform().GetChild(0);
    auto fader = decal.gameObject().GetComponent<DecalFader>();
    // Runs before the links are read below, because it fills them in when they are unset.
    if (fader) fader->InitializeDecal();
    engine::Transform& parent = fader && fader->parentObjTransform ? *fader->parentObjTransform : holder.transform();
    engine::Transform& decalT = fader && fader->myTransform ? *fader->myTransform : decal;

    // The decal is taken off its holder while the holder is reparented and rescaled, so neither
    // change disturbs its rotation or size.
    decalT.SetParent(nullptr, true);
    decalT.SetRotation(Quat::FromToRotation(Vec3::up(), hit.normal));
    Vec3 decalScale = decalT.localScale;

    // The holder undoes the surface's own scale so the mark keeps its size on a stretched box.
    engine::Transform& surface = hit.collider->transform();
    parent.SetParent(&surface, true);
    parent.localScale = Vec3::one();
    parent.SetRotation(surface.rotation());
    if (!(surface.localScale == Vec3::one()))
        parent.localScale = InverseScale(surface.localScale);
    else if (surface.parent() && !(surface.parent()->localScale == Vec3::one()))
        parent.localScale = InverseScale(surface.parent()->localScale);
    else
        parent.localScale = Vec3::one();

    decalT.SetParent(&parent, true);
    // Reattaching with the world pose kept may alter the local scale, so the saved one is put
    // back.
    decalT.localScale = decalScale;
    engine::Random& random = engine::Engine::Current().random;
    if (!hit.flags.melee) {
        float add = random.Range(-0.25f, 0.25f);
        // Both axes get the same amount, so the mark stays square: at scale 1, a size of 0.12 ends
        // between 0.09 and 0.15.
        decalT.localScale.x += add;
        decalT.localScale.z += add;
    }
    int degrees = hit.flags.melee ? random.Range(-70, 70) : random.Range(-50, 50);
    decalT.RotateAround(hit.point, hit.normal, static_cast<float>(degrees));
    return holderRef;
}

int ReturnDecalsToPool(engine::GameObject& object) {
    int freed = 0;
    auto pool = ObjectPool::Find();
    for (auto& fader : object.GetComponentsInChildren<DecalFader>(true)) {
        engine::GameObject& holder =
            fader->parentObjTransform ? fader->parentObjTransform->gameObject() : fader->gameObject();
        // An object that is itself a holder is not recycled by its own call.
        if (&holder == &object) continue;
        if (pool)
            pool->Recycle(holder);
        else {
            // Taken out from under the object, so the mark does not go when the object does.
            holder.transform().SetParent(nullptr);
            holder.SetActive(false);
        }
        ++freed;
    }
    return freed;
}

}  // namespace kit
