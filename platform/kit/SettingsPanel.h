#pragma once
// The player's own settings page, built in code under its object, for the mission's settings popup
// and the main menu alike: difficulty, invert look, field of view, reduce motion, scoped look speed,
// and every keyboard and gamepad action's binding with reset to defaults. A change is saved and
// applied at once (the SniperAim and the player input in the scene take it the same frame).
//
// The last row closes the page. Rebinding: pressing an action's key (or pad) button listens for the next key (or pad button);
// Escape stops listening. A binding another action holds is not taken: the status line asks, and
// pressing the same key again confirms, and the two actions trade.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kit/InputBindings.h"
#include "platform/kit/PlayerSettings.h"

namespace ui {
class Button;
class Text;
}  // namespace ui

namespace kit {

class SettingsPanel : public engine::Component {
    LS_COMPONENT(SettingsPanel)
public:
    float rowHeight = 34;
    float width = 620;
    int fontSize = 20;

    // ---- state ----
    std::string listeningAction;     // the action waiting for a key or pad button; empty when none
    bool listeningPad = false;
    std::string status;              // the status line (conflicts, "press a key", ...)

    // The operations the rows call (also reachable from scripts and tests).
    void CycleDifficulty();
    void ToggleInvertLook();
    void StepFieldOfView(int delta);  // ±5 degrees
    void ToggleReduceMotion();
    void ToggleScopedMatchZoom();
    void StartRebind(std::string action, bool pad);
    void ResetControls();
    // Shows and hides the page's object (a popup of its own, opened from another screen's button).
    void Open();
    void Close();
    // Takes `key` (or `pad`) for the listening action: the rebinding rule with its confirmation.
    void Offer(engine::Key key);
    void OfferPad(engine::PadButton pad);

    // The label each row shows now.
    std::vector<std::string> Lines() const;

    void Start() override;
    void Update() override;
    static void Describe(engine::Describer<SettingsPanel>& d);

private:
    void Build();
    void Changed();
    void Refresh();
    PlayerSettings settings_;
    InputBindings bindings_;
    std::vector<engine::Ref<ui::Text>> labels_;
    engine::Ref<ui::Text> statusText_;
    engine::Key pendingKey_ = engine::Key::None;
    int pendingPad_ = -1;
    long long listenFrame_ = -1;
};

}  // namespace kit
