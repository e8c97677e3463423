#pragma once
// Which keyboard key and which gamepad button drive each of the player's actions. Every action can
// be rebound on both; a binding already used by another action is refused unless the player
// confirmed, and then the two actions trade (the other takes this one's old binding), so nothing is
// left doubly bound. Saved under "BindKey.<Action>" and "BindPad.<Action>" (names, not numbers, so
// a save survives new keys being added); missing or unreadable entries keep the default.
//
// Read by: the player input (what is held and pressed), the HUD hints. Written by: the controls page
// of the settings popup and the main menu.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/SavedState.h"

namespace kit {

// The player's actions, in menu order. Code names an action by this enumeration, so a misspelt
// action does not compile; its name (ActionName) is what saves and the controls page show.
enum class Action {
    Forward,
    Back,
    Left,
    Right,
    Fire,
    Aim,
    Reload,
    Jump,
    Crouch,
    Prone,
    Sprint,
    HoldBreath,
    LeanLeft,
    LeanRight,
    Use,
    Camera,
    Grenade,
    Melee,
    ZoomIn,
    ZoomOut,
    PositionLeft,  // the quest with two firing positions: go to the left / right one
    PositionRight,
    Count
};

std::string_view ActionName(Action a);
// An action's name as the controls page shows it, in the player's language ("HoldBreath" reads
// "Hold Breath"); a name that is no action's is shown as it is.
std::string ActionShownName(const std::string& name);
// The action of that name, or none (the name is not an action's).
std::optional<Action> ActionFromName(std::string_view name);

struct ActionBinding {
    std::string action;  // "Reload", "Jump", ...
    engine::Key key = engine::Key::None;
    std::optional<engine::PadButton> pad;  // none: no button (the stick or a trigger drives it)
};

enum class RebindResult { Done, Unchanged, Conflict, UnknownAction, NotAllowed };

class InputBindings {
public:
    InputBindings();  // the defaults

    // The actions in menu order, with their default bindings.
    static const std::vector<ActionBinding>& Defaults();

    const std::vector<ActionBinding>& bindings() const { return bindings_; }
    engine::Key KeyFor(Action action) const;
    // A key that drives the action as well, whatever it is bound to, while no action is bound to
    // that key: keypad 4 and 6 keep moving between firing positions on keyboards that have them.
    static engine::Key ExtraKeyFor(Action action);
    std::optional<engine::PadButton> PadFor(Action action) const;
    // Held / pressed this frame, on either device.
    bool Held(const engine::Input& in, Action action) const;
    bool Pressed(const engine::Input& in, Action action) const;

    // Binds `action` to `key`. When another action has it: without `confirmed` nothing changes and
    // `Conflict` comes back (with that action's name in `*conflictWith`); with it the two trade.
    RebindResult RebindKey(std::string_view action, engine::Key key, bool confirmed,
                           std::string* conflictWith = nullptr);
    RebindResult RebindPad(std::string_view action, engine::PadButton pad, bool confirmed,
                           std::string* conflictWith = nullptr);
    void ResetToDefaults();

    // Reads the saved bindings; a broken entry is logged and keeps the default, and a saved entry
    // that names no action is an error naming it. If two saved entries claim the same binding, the
    // later action falls back to its default when that is free.
    void Load(const engine::SavedState& prefs);
    // Writes every binding (and so the defaults after a reset).
    void Save(engine::SavedState& prefs) const;

    static std::string_view PadName(engine::PadButton b);
    static std::optional<engine::PadButton> PadFromName(std::string_view name);

private:
    ActionBinding* Find(std::string_view action);
    const ActionBinding* Find(std::string_view action) const;
    const ActionBinding& Of(Action action) const;
    engine::Key FreeExtraKey(Action action) const;  // None when some action is bound to it
    std::vector<ActionBinding> bindings_;
};

}  // namespace kit
