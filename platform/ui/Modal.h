#pragma once
// Marks a popup as modal. While a modal object is active in the scene (and its component enabled),
// only controls inside it, or drawn above it, take clicks and touches; everything beneath is blocked,
// through pointer input and through Button::Click alike. With several modals open, the one drawn on
// top wins.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace ui {

class Modal : public engine::Component {
    LS_COMPONENT(Modal)
public:
    // The modal drawn on top among the active ones, or nullptr.
    static Modal* Top(const engine::Engine& e);
    // The modal that blocks input to `o`, or nullptr when `o` may take input.
    static Modal* Blocking(const engine::GameObject& o);

    ~Modal() override;
    void OnEnable() override;
    void OnDisable() override;

    // When it was last shown (unscaled seconds): its transition runs from there.
    double shownAt() const { return shownAt_; }

    static void Describe(engine::Describer<Modal>& d);

private:
    double shownAt_ = -1e9;
};

}  // namespace ui
