#pragma once
// Settings shared by a UI object and everything below it: an alpha multiplied into every graphic
// (the alpha tweens of UIAnimator animate it), whether the controls inside take input, and whether
// the graphics inside catch pointer hits at all.
#include "UnitFloat.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace ui {

class UIGroup : public engine::Component {
    LS_COMPONENT(UIGroup)
public:
    UnitFloat alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Product of the alphas of every enabled group on `o` and its ancestors.
    static float AlphaOf(const engine::GameObject& o);
    // False when an enabled group on `o` or an ancestor is not interactable.
    static bool InteractableOf(const engine::GameObject& o);
    // False when an enabled group on `o` or an ancestor does not block raycasts.
    static bool BlocksRaycastsOf(const engine::GameObject& o);

    static void Describe(engine::Describer<UIGroup>& d);
};

}  // namespace ui
