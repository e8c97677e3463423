#pragma once
// A bullet mark: a blended quad lying in its object's x/z plane (the object's up axis is the
// surface normal), `size` metres across before the object's scale. Its opacity follows the kit's
// DecalFader on the same object, so the mark fades out with it.
#include "platform/engine/Engine.h"
#include "platform/render/FxSource.h"

namespace fx {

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

}  // namespace fx
