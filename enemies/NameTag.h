#pragma once
// The enemy's name over its head, readable at close range: a label on a shared screen canvas that
// follows the head and shows while the figure looks near (its distance, scaled by the camera's
// zoom, is within `range`). It goes with the enemy: hidden while the enemy is inactive, removed
// with it.
#include "platform/engine/Engine.h"

namespace ui {
class Text;
}

namespace enemies {

class NameTag : public engine::Component {
    LS_COMPONENT(NameTag)
public:
    float range = 18;      // metres at the unzoomed field of view
    float height = 1.15f;  // above the object's position
    int fontSize = 16;

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(engine::Describer<NameTag>& d);

private:
    engine::Ref<engine::GameObject> label_;
    engine::Ref<ui::Text> text_;
};

}  // namespace enemies
