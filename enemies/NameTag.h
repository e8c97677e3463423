#pragma once
// The enemy's name over its head, readable at close range: a label on a shared screen canvas that
// follows the head and shows while the figure looks near (its distance, scaled by the camera's
// zoom, is within `range`) and the view reaches it: a wall, a roof or a hill between the camera
// and the head hides it (a line cast every few frames, and at once when the tag is about to show,
// so a tag never flashes up through a wall). It goes with the enemy: hidden while the enemy is
// inactive, removed with it. With the colour-blind setting on, a mark left of the name shows the
// figure's role (target, enemy or civilian) by shape and colour (kit/Markers.h).
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Style.h"

namespace render {
class Camera;
}  // namespace render

namespace ui {
class Image;
class Text;
}  // namespace ui

namespace enemies {

class NameTag : public engine::Component {
    LS_COMPONENT(NameTag)
public:
    float range = 18;      // metres at the unzoomed field of view
    float height = 1.15f;  // above the object's position
    int fontSize = ui::style::kLabel;
    std::string role;  // the role its mark shows ("target", "enemy", "civilian"); empty without a mark

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(engine::Describer<NameTag>& d);

private:
    engine::Ref<engine::GameObject> label_;
    engine::Ref<ui::Text> text_;
    engine::Ref<ui::Image> mark_;
    float roleCheckedAt_ = -16;
    float sightCheckedAt_ = 0;
    bool wanted_ = false;  // last frame the tag would have shown but for the line of sight
    bool inSight_ = false;
    void UpdateMark();
    bool VisibleThere(engine::Vec3 viewport) const;
    bool InSight(const render::Camera& cam, engine::Vec3 head) const;
};

}  // namespace enemies
