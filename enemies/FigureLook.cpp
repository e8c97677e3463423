#include "enemies/FigureLook.h"

#include "enemies/AI.h"
#include "platform/render/MeshRenderer.h"

namespace enemies {

engine::Color FigureLook::FactionColor(int f) {
    switch (f) {
        case 1: return {0.16f, 0.32f, 0.66f, 1};
        case 2: return {0.66f, 0.14f, 0.12f, 1};
        case 3: return {0.18f, 0.52f, 0.22f, 1};
        default: return {0.5f, 0.5f, 0.5f, 1};
    }
}

void FigureLook::Start() {
    int f = faction;
    if (f < 0) {
        auto ai = GetComponent<AI>();
        if (!ai) return;
        f = ai->factionNum;
    }
    engine::Color c = FactionColor(f);
    for (const char* part : {"Torso/ArmUpperL", "Torso/ArmUpperR"})
        if (engine::Transform* t = transform().Find(part))
            if (auto mesh = t->gameObject().GetComponent<render::MeshRenderer>()) mesh->color = c;
}

}  // namespace enemies
