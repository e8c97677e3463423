/*
 * Keeps one key and one gamepad button for each action and answers whether an action is held or
 * pressed. The bindings are a list in the enumeration's order, so the per-frame queries reach an
 * entry by index through Of, while rebinding and saving go by the action's name. Rebinding trades
 * bindings instead of duplicating them, and Load settles duplicates found in a save, so a key or
 * button has at most one owner. Changes live in memory until the caller runs Save.
 */
#include "platform/kit/InputBindings.h"

#include <array>

#include "platform/engine/Log.h"
#include "platform/kit/KitKeys.h"
#include "platform/ui/TextTable.h"

namespace kit {

using engine::Key;
using engine::PadButton;

namespace {

// Save writes these strings and Load matches them exactly, so changing one makes entries already
// saved under the old name fall back to the default.
constexpr std::array<std::pair<PadButton, const char*>, 14> kPadNames{{
    {PadButton::South, "South"},
    {PadButton::East, "East"},
    {PadButton::West, "West"},
    {PadButton::North, "North"},
    {PadButton::LeftShoulder, "LeftShoulder"},
    {PadButton::RightShoulder, "RightShoulder"},
    {PadButton::Back, "Back"},
    {PadButton::Start, "Start"},
    {PadButton::LeftStick, "LeftStick"},
    {PadButton::RightStick, "RightStick"},
    {PadButton::DpadUp, "DpadUp"},
    {PadButton::DpadDown, "DpadDown"},
    {PadButton::DpadLeft, "DpadLeft"},
    {PadButton::DpadRight, "DpadRight"},
}};

// The back key stays where menus and the mission expect it; nobody can take it or move it.
bool Reserved(Key k) { return k == Key::Escape || k == Key::None || k == Key::Count; }

}  // namespace

namespace {
// A name's position is its action's number: ActionName indexes by it and ActionFromName casts the
// position back, so the names must stand in the enumeration's order.
constexpr std::string_view kActionNames[] = {
    "Forward", "Back",  "Left",   "Right",      "Fire",         "Aim",          "Reload", "Jump",
    "Crouch",  "Prone", "Sprint", "HoldBreath", "LeanLeft",     "LeanRight",    "Use",    "Camera",
    "Grenade", "Melee", "ZoomIn", "ZoomOut",    "PositionLeft", "PositionRight"};
// Catches a name added or dropped without its enumerator, but not two names swapped.
static_assert(std::size(kActionNames) == static_cast<std::size_t>(Action::Count));
}  // namespace

// Count, or any number outside the table, gives "?" instead of reading past the end.
std::string_view ActionName(Action a) {
    const auto i = static_cast<std::size_t>(a);
    return i < std::size(kActionNames) ? kActionNames[i] : std::string_view("?");
}

// "HoldBreath" is looked up as "action.HoldBreath", with the plain name handed over as the
// fallback.
std::string ActionShownName(const std::string& name) { return ui::TrOr("action." + name, name); }

std::optional<Action> ActionFromName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kActionNames); ++i)
        if (kActionNames[i] == name) return static_cast<Action>(i);
    return std::nullopt;
}

// Built on the first call and shared from then on. The constructor and ResetToDefaults copy it,
// and Load reads it by index beside `bindings_`, so an entry must sit at its action's number.
const std::vector<ActionBinding>& InputBindings::Defaults() {
    static const std::vector<ActionBinding> defaults = {
        {"Forward", Key::W, std::nullopt},
        {"Back", Key::S, std::nullopt},
        {"Left", Key::A, std::nullopt},
        {"Right", Key::D, std::nullopt},
        {"Fire", Key::Mouse0, std::nullopt},
        {"Aim", Key::Mouse1, std::nullopt},
        {"Reload", Key::R, PadButton::West},
        {"Jump", Key::Space, PadButton::South},
        {"Crouch", Key::C, PadButton::East},
        {"Prone", Key::Z, std::nullopt},
        {"Sprint", Key::LeftShift, PadButton::LeftStick},
        {"HoldBreath", Key::LeftControl, PadButton::RightStick},
        {"LeanLeft", Key::Q, std::nullopt},
        {"LeanRight", Key::E, std::nullopt},
        {"Use", Key::F, PadButton::North},
        {"Camera", Key::V, PadButton::Back},
        {"Grenade", Key::G, std::nullopt},
        {"Melee", Key::B, std::nullopt},
        {"ZoomIn", Key::Y, PadButton::RightShoulder},
        {"ZoomOut", Key::H, PadButton::LeftShoulder},
        {"PositionLeft", Key::N, PadButton::DpadLeft},
        {"PositionRight", Key::M, PadButton::DpadRight},
    };
    return defaults;
}

InputBindings::InputBindings() : bindings_(Defaults()) {
    // The defaults are listed in the enumeration's order: Of() indexes them by it.
    for (std::size_t i = 0; i < bindings_.size(); ++i)
        if (ActionFromName(bindings_[i].action) != static_cast<Action>(i))
            engine::LogError("Bindings: default " + bindings_[i].action + " is out of the actions' order");
}

// An action outside the list gets an entry with no key and no button, so callers need no check of
// their own. That entry is static because a reference to it is returned.
const ActionBinding& InputBindings::Of(Action action) const {
    const auto i = static_cast<std::size_t>(action);
    static const ActionBinding none{};
    return i < bindings_.size() ? bindings_[i] : none;
}

ActionBinding* InputBindings::Find(std::string_view action) {
    for (auto& b : bindings_)
        if (b.action == action) return &b;
    return nullptr;
}
// The cast lets both versions share one search; it relies on the non-const Find changing nothing
// itself.
const ActionBinding* InputBindings::Find(std::string_view action) const {
    return const_cast<InputBindings*>(this)->Find(action);
}

Key InputBindings::KeyFor(Action action) const { return Of(action).key; }

std::optional<PadButton> InputBindings::PadFor(Action action) const { return Of(action).pad; }

Key InputBindings::ExtraKeyFor(Action action) {
    switch (action) {
        case Action::PositionLeft:
            return Key::Keypad4;
        case Action::PositionRight:
            return Key::Keypad6;
        default:
            return Key::None;
    }
}

// Gives up the extra key as soon as some action is bound to it: with Reload on keypad 4, that key
// only reloads and no longer moves to the left position. If PositionLeft itself is bound to keypad
// 4, its ordinary binding already covers the key.
Key InputBindings::FreeExtraKey(Action action) const {
    const Key extra = ExtraKeyFor(action);
    for (const auto& b : bindings_)
        if (b.key == extra) return Key::None;
    return extra;
}

bool InputBindings::Held(const engine::Input& in, Action action) const {
    const ActionBinding& b = Of(action);
    const Key extra = FreeExtraKey(action);
    // Unbound keys are skipped before the input is asked, so an action without a key can still
    // answer through its button or extra key.
    return (b.key != Key::None && in.GetKey(b.key)) || (b.pad && in.GetPadButton(*b.pad)) ||
           (extra != Key::None && in.GetKey(extra));
}

// Same sources as Held, but true only for a key or button that went down this frame.
bool InputBindings::Pressed(const engine::Input& in, Action action) const {
    const ActionBinding& b = Of(action);
    const Key extra = FreeExtraKey(action);
    return (b.key != Key::None && in.GetKeyDown(b.key)) || (b.pad && in.GetPadButtonDown(*b.pad)) ||
           (extra != Key::None && in.GetKeyDown(extra));
}

// Trades keys rather than taking one away: moving Reload from R to F, once confirmed, leaves Use
// on R. If the action had no key, the other one ends up unbound.
RebindResult InputBindings::RebindKey(std::string_view action, Key key, bool confirmed, std::string* conflictWith) {
    ActionBinding* b = Find(action);
    if (!b) return RebindResult::UnknownAction;
    // This comes before the Unchanged test, so asking for None is refused even on an action that
    // is already unbound. It also means that unbound actions never count as a conflict below.
    if (Reserved(key)) return RebindResult::NotAllowed;
    if (b->key == key) return RebindResult::Unchanged;
    for (auto& other : bindings_) {
        if (&other == b || other.key != key) continue;
        // Filled in for a confirmed trade too, so the caller can name the action that was changed.
        if (conflictWith) *conflictWith = other.action;
        if (!confirmed) return RebindResult::Conflict;
        other.key = b->key;
        // One match is enough, since no two actions share a key.
        break;
    }
    // Must follow the trade, which hands this action's old key to the other one.
    b->key = key;
    return RebindResult::Done;
}

// Works as RebindKey does, with an empty optional for no button: giving West to Fire, which has
// none by default, takes it from Reload and leaves Reload without a button.
RebindResult InputBindings::RebindPad(std::string_view action, PadButton pad, bool confirmed,
                                      std::string* conflictWith) {
    ActionBinding* b = Find(action);
    if (!b) return RebindResult::UnknownAction;
    if (pad == PadButton::Count) return RebindResult::NotAllowed;
    if (b->pad == pad) return RebindResult::Unchanged;
    for (auto& other : bindings_) {
        if (&other == b || other.pad != pad) continue;
        if (conflictWith) *conflictWith = other.action;
        if (!confirmed) return RebindResult::Conflict;
        other.pad = b->pad;
        break;
    }
    b->pad = pad;
    return RebindResult::Done;
}

void InputBindings::ResetToDefaults() { bindings_ = Defaults(); }

std::string_view InputBindings::PadName(PadButton b) {
    for (auto& [pad, name] : kPadNames)
        if (pad == b) return name;
    // Save writes the same word for an unbound action, so a button absent from the table would
    // load as no button.
    return "None";
}

std::optional<PadButton> InputBindings::PadFromName(std::string_view name) {
    for (auto& [pad, n] : kPadNames)
        if (name == n) return pad;
    return std::nullopt;
}

// Works in three passes: report entries that name no action, gather what each action wants, then
// hand the bindings out in order. Only the last pass writes `bindings_` after the reset.
void InputBindings::Load(const engine::SavedState& prefs) {
    ResetToDefaults();
    for (const auto& [key, value] : prefs.values()) {
        for (std::string_view prefix : {keys::kBindKeyPrefix, keys::kBindPadPrefix}) {
            // Searching backwards from position 0 can match only at the start, so this is a test
            // for the prefix.
            if (key.rfind(prefix, 0) != 0) continue;
            const std::string_view action = std::string_view(key).substr(prefix.size());
            if (!ActionFromName(action)) engine::LogError("Bindings: \"" + key + "\" names no action; ignored");
        }
    }
    // A copy of the defaults, so an action without a usable saved entry goes on wanting its
    // default.
    std::vector<ActionBinding> wanted = bindings_;
    for (auto& w : wanted) {
        const engine::SavedString kk = keys::BindKey(w.action), pk = keys::BindPad(w.action);
        if (kk.Has(prefs)) {
            std::string name = kk.Stored(prefs).value_or("?");
            auto key = name == "None" ? std::optional<Key>(Key::None) : engine::KeyFromName(name);
            // None counts as reserved but is allowed here, because it is how a save records an
            // action left unbound.
            if (!key || (*key != Key::None && Reserved(*key)))
                engine::LogWarning("Bindings: " + kk.name() + " names no usable key (\"" + name +
                                   "\"); keeping the default");
            else
                w.key = *key;
        }
        if (pk.Has(prefs)) {
            // An entry that yields no string becomes "?", which is no button's name, so it ends in
            // the warning below.
            std::string name = pk.Stored(prefs).value_or("?");
            if (name == "None")
                w.pad = std::nullopt;
            else if (auto pad = PadFromName(name))
                w.pad = pad;
            else
                engine::LogWarning("Bindings: " + pk.name() + " names no gamepad button (\"" + name +
                                   "\"); keeping the default");
        }
    }
    // Take the saved ones in order; a binding claimed twice keeps the first claim, and the later
    // action falls back to its default if that is still free, else is left unbound.
    auto keyUsed = [&](size_t upto, Key k) {
        // Looks only at actions before `upto`, whose bindings are already settled. None is never
        // taken, as several actions may be unbound.
        for (size_t j = 0; j < upto; ++j)
            if (k != Key::None && bindings_[j].key == k) return true;
        return false;
    };
    auto padUsed = [&](size_t upto, std::optional<PadButton> p) {
        for (size_t j = 0; j < upto; ++j)
            if (p && bindings_[j].pad == p) return true;
        return false;
    };
    const auto& defaults = Defaults();
    for (size_t i = 0; i < wanted.size(); ++i) {
        // Key and button are judged apart, so a clash on one leaves the saved choice for the other
        // in place.
        bool keyTaken = keyUsed(i, wanted[i].key), padTaken = padUsed(i, wanted[i].pad);
        if (keyTaken || padTaken)
            engine::LogWarning("Bindings: " + wanted[i].action +
                               " shares a binding with another action; keeping the default");
        // If Forward was saved as S and Back has no entry, Back wants S, finds it taken, finds its
        // default is the same S, and ends with no key.
        bindings_[i].key = !keyTaken ? wanted[i].key : (keyUsed(i, defaults[i].key) ? Key::None : defaults[i].key);
        bindings_[i].pad = !padTaken ? wanted[i].pad : (padUsed(i, defaults[i].pad) ? std::nullopt : defaults[i].pad);
    }
}

// An unbound action is written as "None" rather than left out, since Load would give a missing
// entry its default back.
void InputBindings::Save(engine::SavedState& prefs) const {
    for (const auto& b : bindings_) {
        keys::BindKey(b.action).Set(prefs,
                                    b.key == Key::None ? std::string("None") : std::string(engine::KeyName(b.key)));
        keys::BindPad(b.action).Set(prefs, b.pad ? std::string(PadName(*b.pad)) : std::string("None"));
    }
}

}  // namespace kit
