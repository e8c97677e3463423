#pragma once
// Keeps a crate glowing: its renderer's emission held at 6 (the end of the 4-to-6 ramp), shown as
// the crate's own colour added after lighting.
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"

namespace combat {

class CrateMaterialShine : public engine::Component {
    LS_COMPONENT(CrateMaterialShine)
public:
    float Emission = 0;  // the material's emission level as last set
    engine::Ref<render::MeshRenderer> meshRenderer;

    void Start() override { meshRenderer = GetComponent<render::MeshRenderer>(); }
    void Update() override {
        if (!meshRenderer) return;
        Emission = engine::Mathf::Lerp(4, 6, 1);
        // Emission levels run to about 20 for a full glow of the base colour.
        float k = Emission / 20.0f;
        meshRenderer->emissive = {meshRenderer->color.r * k, meshRenderer->color.g * k, meshRenderer->color.b * k, 1};
    }
    static void Describe(engine::Describer<CrateMaterialShine>& d) {
        d.field("Emission", &CrateMaterialShine::Emission);
    }
};

}  // namespace combat
