#pragma once
// A clickable control. Click() is the button's own click handling, used by pointer input and by
// the runner's `click <object>` command alike: it runs the onClick bindings and the code listeners
// in order, unless the button may not take input now (inactive, disabled, not interactable, inside
// a non-interactable group, or beneath an open modal popup), in which case it does nothing and
// writes why to the log as a warning.
//
// Scene file: { "type": "Button", "fields": { "interactable": true,
//   "onClick": { "target": "GameManager", "component": "LevelManager", "op": "PauseMenu" } } }
// ("onClick" may also be an array of bindings.)
#include <functional>
#include <vector>

#include "BindingList.h"
#include "Selectable.h"

namespace ui {

class Button : public Selectable {
    LS_COMPONENT(Button)
public:
    Button() = default;
    // Code listeners are not copied with the button (they may capture the original's neighbours).
    Button(const Button& o);

    BindingList onClick;

    // True when the click ran (bindings and listeners were called).
    bool Click();
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();

    static void Describe(engine::Describer<Button>& d);

protected:
    const char* kind() const override { return "button"; }

private:
    void ClickOp() { Click(); }
    std::vector<std::function<void()>> listeners_;
};

}  // namespace ui
