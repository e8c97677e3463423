#pragma once
// The player's own settings page, built in code under its object, for the mission's settings popup
// and the main menu alike: difficulty, invert look, field of view, reduce motion, scoped look speed,
// effects and interface volumes, text and HUD size, colour-blind markers, captions, aim and breath
// as a hold or a toggle, the desktop display (mode, window size, vsync, frame cap), the language,
// the graphics level, and every
// keyboard and gamepad action's binding with reset to defaults. A change is saved and applied at
// once (ApplyPlayerSettings; the SniperAim and the player input in the scene take it the same frame).
// A stepped row (volumes, sizes, field of view) goes one step up per press and wraps at the top,
// so one button, a click or the pad's South, reaches every value.
//
// The last row closes the page. Rebinding: pressing an action's key (or pad) button listens for
// the next key (or pad button); Escape (or the pad's East, while listening for a key) stops
// listening, and East otherwise closes the page. A binding another action holds is not taken: the
// status line asks, and pressing the same key again confirms, and the two actions trade.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kit/InputBindings.h"
#include "platform/kit/PlayerSettings.h"
#include "platform/ui/Style.h"

namespace ui {
class Button;
class Text;
class UIRect;
}  // namespace ui

namespace kit {

class SettingsPanel : public engine::Component {
    LS_COMPONENT(SettingsPanel)
public:
    float rowHeight = 34;
    float width = 1000;
    int fontSize = ui::style::kLabel;
    // On a touch screen the page shows the rows a finger uses, taller and in larger type.
    float touchRowHeight = 84;
    int touchFontSize = ui::style::kBody;

    // ---- state ----
    std::string listeningAction;  // the action waiting for a key or pad button; empty when none
    bool listeningPad = false;
    std::string status;  // the status line (conflicts, "press a key", ...)

    // The operations the rows call (also reachable from scripts and tests).
    void CycleDifficulty();
    void ToggleInvertLook();
    void StepFieldOfView(int delta);  // ±5 degrees
    void ToggleReduceMotion();
    void ToggleScopedMatchZoom();
    void StepEffectsVolume(int delta);    // ±10%
    void StepInterfaceVolume(int delta);  // ±10%
    void StepTextScale(int delta);        // ±0.25x
    void StepHudScale(int delta);         // ±0.25x
    void ToggleColourBlindMarkers();
    void ToggleCaptions();
    void ToggleAimToggle();     // aim by holding or by pressing once
    void ToggleBreathToggle();  // hold the breath by holding or by pressing once
    void CycleDisplayMode();    // windowed, fullscreen, borderless
    void CycleWindowSize();
    void ToggleVsync();
    void CycleFrameCap();  // off, 30, 60, 120, 144
    void CycleLanguage();  // through the languages that have a text table; the texts change at once
    void CycleGraphics();  // Low, Medium, High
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
    void LateUpdate() override;
    static void Describe(engine::Describer<SettingsPanel>& d);

private:
    void StepEffectsVolumeUp() { StepEffectsVolume(1); }
    void StepInterfaceVolumeUp() { StepInterfaceVolume(1); }
    void StepTextScaleUp() { StepTextScale(1); }
    void StepHudScaleUp() { StepHudScale(1); }
    // What a row is for: which layout shows it.
    enum class RowKind { Setting, Window, Controls, Binding, Close };
    struct PageRow {
        engine::Ref<ui::UIRect> rect;
        engine::Ref<ui::Text> label;
        RowKind kind;
    };
    void Build();
    void Layout(bool touch);
    bool TouchLayoutWanted() const;
    void Changed();
    void Refresh();
    PlayerSettings settings_;
    InputBindings bindings_;
    std::vector<engine::Ref<ui::Text>> labels_;
    engine::Ref<ui::Text> statusText_;
    engine::Ref<ui::UIRect> statusRect_;
    std::vector<PageRow> rows_;
    bool touchLayout_ = false;
    engine::Key pendingKey_ = engine::Key::None;
    int pendingPad_ = -1;
    long long listenFrame_ = -1;
};

}  // namespace kit
