#pragma once
// A bullet mark, all of it: a pooled holder object with one decal child that carries a DecalFader
// (how long it stays and how it fades) and a BulletDecal (the blended quad drawn). The impact effects
// choose which mark a surface takes and LayDecal puts it there; objects about to go hand their
// marks back with ReturnDecalsToPool, so the pool never loses them.
//
//   BulletMark (holder, from the object pool; laid under the surface hit)
//     Decal      DecalFader + BulletDecal
#include "platform/engine/Engine.h"
#include "platform/render/FxSource.h"

namespace kit {

struct Hit;
class ObjectPool;

// A mark that fades: fully visible for `lifetime` seconds after InitializeDecal, then `alpha` falls
// to 0 over `fadeTime`, and the holder goes back to the object pool (or is deactivated when there
// is none).
class DecalFader : public engine::Component {
    LS_COMPONENT(DecalFader)
public:
    float lifetime = 10;
    float fadeTime = 2;
    float alpha = 1;
    engine::Ref<engine::Transform> myTransform;         // the decal
    engine::Ref<engine::Transform> parentObjTransform;  // the object holding it

    void InitializeDecal();
    engine::Routine Fade();

    void Awake() override;
    static void Describe(engine::Describer<DecalFader>& d);
};

// The mark drawn: a blended quad lying in its object's x/z plane (the object's up axis is the
// surface normal), `size` metres across before the object's scale; its opacity follows the
// DecalFader on the same object.
class BulletDecal : public engine::Component, public render::FxSource {
    LS_COMPONENT(BulletDecal)
public:
    float size = 0.12f;
    engine::Color color{0.08f, 0.07f, 0.06f, 0.9f};

    // The opacity it is drawn with (colour alpha times the fader's alpha).
    float Opacity() const;
    void CollectFx(render::FxBatch& batch) const override;
    static void Describe(engine::Describer<BulletDecal>& d);
};

// Takes mark `prefabId` from `pool` and lays it where `hit` struck (its collider, point and normal):
// the holder under the surface with the surface's rotation and the inverse of its scale, the decal
// flat on the surface, its fade started; a bullet's mark varies in size by up to a quarter, and
// turns about the normal by up to 50 degrees (a melee mark 70). Returns the holder, or none (logged)
// when the pool gives nothing or the mark has no decal child.
engine::Ref<engine::GameObject> LayDecal(ObjectPool& pool, int prefabId, const Hit& hit);

// Every mark below `object` (inactive ones too) goes back under the pool, inactive (or is only
// deactivated when the scene has no pool). Returns how many were freed.
int ReturnDecalsToPool(engine::GameObject& object);

}  // namespace kit
