/*
 * Adds a bullet mark to the effects batch as one flat quad, or nothing once its opacity reaches
 * zero.
 */
#include "platform/fx/BulletDecal.h"

#include <algorithm>

#include "platform/kit/DecalFader.h"

namespace fx {

float BulletDecal::Opacity() const {
    float a = color.a;
    // Without a fader the colour's alpha stands alone; alpha 0.9 with a fader at 0.5 gives 0.45.
    if (auto fader = GetComponent<kit::DecalFader>()) a *= std::clamp(fader->alpha, 0.0f, 1.0f);
    return a;
}

void BulletDecal::CollectFx(render::FxBatch& batch) const {
    float a = Opacity();
    if (a <= 0) return;
    const engine::Transform& t = transform();
    engine::Vec3 s = t.lossyScale();
    engine::Color c = color;
    c.a = a;
    // Half the width, as the quad reaches this far each way from its centre.
    float h = size * 0.5f;
    batch.quads.push_back({t.position(), t.right() * (h * s.x), t.forward() * (h * s.z), c});
}

void BulletDecal::Describe(engine::Describer<BulletDecal>& d) {
    d.field("size", &BulletDecal::size);
    d.field("color", &BulletDecal::color);
}

}  // namespace fx
