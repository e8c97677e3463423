#include "enemies/FigureLook.h"

#include "enemies/AI.h"
#include "enemies/NameTag.h"
#include "platform/render/Figure.h"
#include "platform/render/MeshRenderer.h"

namespace enemies {

engine::Color FigureLook::FactionColor(int f) {
    switch (f) {
        case 1:
            return {0.16f, 0.32f, 0.66f, 1};
        case 2:
            return {0.66f, 0.14f, 0.12f, 1};
        case 3:
            return {0.18f, 0.52f, 0.22f, 1};
        default:
            return {0.5f, 0.5f, 0.5f, 1};
    }
}

void FigureLook::Start() {
    auto ai = GetComponent<AI>();
    // A living figure carries its name over its head.
    if (ai && !GetComponent<NameTag>()) gameObject().AddComponent<NameTag>();
    int f = faction;
    if (f < 0) {
        if (!ai) return;
        f = ai->factionNum;
    }
    engine::Color c = FactionColor(f);
    // A dressed figure wears its sleeves in its shirt's colour: its clothes tell its role.
    if (GetComponent<render::Figure>())
        if (engine::Transform* t = transform().Find("Torso"))
            if (auto shirt = t->gameObject().GetComponent<render::MeshRenderer>()) c = shirt->color;
    for (const char* part : {"Torso/ArmUpperL", "Torso/ArmUpperR"})
        if (engine::Transform* t = transform().Find(part))
            if (auto mesh = t->gameObject().GetComponent<render::MeshRenderer>()) mesh->color = c;
}

}  // namespace enemies
