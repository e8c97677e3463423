/*
 * Builds the settings page as rows of buttons and makes each change count at once. Start loads the
 * saved values, Build creates the rows, Layout places them for touch or for keys and pad, and
 * Refresh writes their words. The methods behind the setting rows change one value and end in
 * Changed, which saves, applies and redraws. For a rebind, StartRebind notes the action and Update
 * passes the next press to Offer or OfferPad. Rows are known by position alone, so Build and Lines
 * must list the settings in the same order.
 */
#include "platform/kit/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/kit/Difficulty.h"
#include "platform/kit/PlayerInput.h"
#include "platform/kit/SniperAim.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UIRect.h"

namespace kit {

using engine::Key;
using engine::PadButton;
using engine::Vec2;

namespace {

// Two columns of settings above the bindings: the controls on the left, sound, reading and
// markers on the right.
constexpr int kFixedRows = 20;
// Half of kFixedRows. Layout puts row n on the left while n is below 10, at height n % 10, so a
// 21st setting without a change here would land on top of row 10.
constexpr int kRowsPerColumn = 10;
// Window sizes the size row steps through (16:9, then the common wider and taller desktop ones).
constexpr std::pair<int, int> kWindowSizes[] = {{1280, 720},  {1366, 768}, {1600, 900}, {1920, 1080},
                                                {2560, 1440}, {1280, 800}, {1920, 1200}};

std::string OnOff(bool v) { return ui::Tr(v ? "settings.on" : "settings.off"); }

std::string Row(const char* key, std::string value) { return ui::Tr(key, {{"value", std::move(value)}}); }

// Medium is the default branch, so a level outside the three also gets a label.
const char* GraphicsKey(render::GraphicsLevel level) {
    switch (level) {
        case render::GraphicsLevel::Low:
            return "settings.graphics_low";
        case render::GraphicsLevel::High:
            return "settings.graphics_high";
        default:
            return "settings.graphics_medium";
    }
}

const char* DisplayModeKey(PlayerSettings::DisplayMode m) {
    switch (m) {
        case PlayerSettings::DisplayMode::Fullscreen:
            return "settings.fullscreen";
        case PlayerSettings::DisplayMode::Borderless:
            return "settings.borderless";
        default:
            return "settings.windowed";
    }
}

// Rounds where a plain cast would cut: 0.6999 reads 70%.
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; }

std::string Times(float v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%sx", ui::Decimal(v, 2).c_str());
    return buf;
}

// One step up or down a ladder of values that wraps at its ends (a click past the top comes back
// at the bottom, so one button reaches every value).
float Step(float v, float step, float lo, float hi, int delta) {
    // Lands on a multiple of the step even from a value between two: 0.73 up by 0.1 gives 0.83,
    // which rounds to 0.8. From 1 the next is 1.1, past the top, so the result is lo. The small
    // slack in the tests keeps a rounding error at an end from wrapping too early.
    float next = std::round((v + step * static_cast<float>(delta)) / step) * step;
    if (next > hi + 1e-4f) return lo;
    if (next < lo - 1e-4f) return hi;
    return std::clamp(next, lo, hi);
}

std::string Swapped(const std::string& a, const std::string& b) {
    return ui::Tr("settings.status_swapped", {{"action", ActionShownName(a)}, {"other", ActionShownName(b)}});
}

// An action without a key shows as two dashes, as one without a pad button does in PadLabel.
std::string BindingLabel(Key k) { return k == Key::None ? std::string("--") : engine::KeyLabel(k); }

std::string PadLabel(const std::optional<PadButton>& p) {
    return p ? std::string(InputBindings::PadName(*p)) : std::string("--");
}

}  // namespace

// Both loads come before Build, which makes two buttons for each binding and fills in the first
// texts through Layout.
void SettingsPanel::Start() {
    settings_ = PlayerSettings::Load(prefs());
    bindings_.Load(prefs());
    Build();
    Refresh();
}

// The words of the page as a list: the settings in the order of Build's table, then one line for
// each binding. On the page a binding has two labels, so Refresh takes only the first kFixedRows
// lines from here and writes the bindings itself.
std::vector<std::string> SettingsPanel::Lines() const {
    std::vector<std::string> out;
    // The difficulty is not part of settings_; it is read from the saved state each time.
    out.push_back(Row("settings.row_difficulty", DifficultyShownName(LoadDifficulty(prefs()))));
    out.push_back(Row("settings.row_invert", OnOff(settings_.invertLook)));
    out.push_back(Row("settings.row_fov", std::to_string(static_cast<int>(settings_.fieldOfView))));
    out.push_back(Row("settings.row_reduce_motion", OnOff(settings_.reduceMotion)));
    out.push_back(
        Row("settings.row_scoped_look", ui::Tr(settings_.scopedMatchZoom ? "settings.match_zoom" : "settings.fixed")));
    const char* toggle = "settings.press_toggle";
    out.push_back(Row("settings.row_aim", ui::Tr(settings_.aimToggle ? toggle : "settings.hold")));
    out.push_back(Row("settings.row_breath", ui::Tr(settings_.breathToggle ? toggle : "settings.hold")));
    out.push_back(Row("settings.row_display", ui::Tr(DisplayModeKey(settings_.displayMode))));
    out.push_back(ui::Tr("settings.row_window_size", {{"width", std::to_string(settings_.windowWidth)},
                                                      {"height", std::to_string(settings_.windowHeight)}}));
    out.push_back(Row("settings.row_graphics", ui::Tr(GraphicsKey(settings_.graphics))));
    out.push_back(ui::Tr("settings.row_reset_controls"));
    out.push_back(Row("settings.row_effects_volume", Percent(settings_.effectsVolume)));
    out.push_back(Row("settings.row_interface_volume", Percent(settings_.interfaceVolume)));
    out.push_back(Row("settings.row_text_size", Times(settings_.textScale)));
    out.push_back(Row("settings.row_hud_size", Times(settings_.hudScale)));
    out.push_back(Row("settings.row_markers", OnOff(settings_.colourBlindMarkers)));
    out.push_back(Row("settings.row_captions", OnOff(settings_.captions)));
    out.push_back(Row("settings.row_vsync", OnOff(settings_.vsync)));
    out.push_back(Row("settings.row_frame_cap",
                      settings_.frameCap ? ui::Tr("settings.fps", {{"count", std::to_string(settings_.frameCap)}})
                                         : ui::Tr("settings.cap_off")));
    // Names the language in use and not settings_.language, which may be empty.
    out.push_back(Row("settings.row_language", ui::texts::LanguageName(ui::texts::Current())));
    for (const auto& b : bindings_.bindings()) {
        // Only the half being rebound turns into dots; the other keeps showing its key or button.
        std::string k = listeningAction == b.action && !listeningPad ? "..." : BindingLabel(b.key);
        std::string p = listeningAction == b.action && listeningPad ? "..." : PadLabel(b.pad);
        out.push_back(ui::Tr("settings.row_binding", {{"action", ActionShownName(b.action)}, {"key", k}, {"pad", p}}));
    }
    return out;
}

void SettingsPanel::ToggleAimToggle() {
    settings_.aimToggle = !settings_.aimToggle;
    Changed();
}

void SettingsPanel::ToggleBreathToggle() {
    settings_.breathToggle = !settings_.breathToggle;
    Changed();
}

// Goes Windowed, Fullscreen, Borderless and round again. The 3 is the number of modes and must
// grow with the enum.
void SettingsPanel::CycleDisplayMode() {
    settings_.displayMode = static_cast<PlayerSettings::DisplayMode>((static_cast<int>(settings_.displayMode) + 1) % 3);
    Changed();
}

// A size that is not in the list, such as one from an older save or set elsewhere, leaves next at
// 0 and so goes to 1280 x 720. The last entry, 1920 x 1200, wraps to the same place.
void SettingsPanel::CycleWindowSize() {
    std::size_t n = std::size(kWindowSizes), next = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (kWindowSizes[i].first == settings_.windowWidth && kWindowSizes[i].second == settings_.windowHeight)
            next = (i + 1) % n;
    settings_.windowWidth = kWindowSizes[next].first;
    settings_.windowHeight = kWindowSizes[next].second;
    Changed();
}

// Steps on from the language in use, so the first press moves away from what the player is reading
// even while the setting is still empty.
void SettingsPanel::CycleLanguage() {
    std::vector<std::string> langs = ui::texts::Languages();
    const std::string& now = ui::texts::Current();
    std::size_t next = 0;
    for (std::size_t i = 0; i < langs.size(); ++i)
        if (langs[i] == now) next = (i + 1) % langs.size();
    settings_.language = langs[next];
    Changed();
}

void SettingsPanel::ToggleVsync() {
    settings_.vsync = !settings_.vsync;
    Changed();
}

// Runs 0, 30, 60, 120, 144 and back to 0, which means no cap. A cap that is not in the list also
// goes to 0.
void SettingsPanel::CycleFrameCap() {
    const auto& caps = PlayerSettings::kFrameCaps;
    std::size_t n = std::size(caps), next = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (caps[i] == settings_.frameCap) next = (i + 1) % n;
    settings_.frameCap = caps[next];
    Changed();
}

// The 3 must match the number of graphics levels, which GraphicsKey names one by one.
void SettingsPanel::CycleGraphics() {
    settings_.graphics = static_cast<render::GraphicsLevel>((static_cast<int>(settings_.graphics) + 1) % 3);
    Changed();
}

void SettingsPanel::Build() {
    labels_.clear();
    rows_.clear();
    // The page's rows: the settings, the bindings, the status line and Close. Each keeps the place
    // the page's keyboard-and-pad layout gives it; Layout() moves them for a touch screen.
    const auto& actions = bindings_.bindings();
    // Makes one row and adds it to labels_ and rows_ together, so an index means the same row in
    // both. The anchor is the middle of the page's top edge, which is why Layout's heights are
    // negative and count downwards.
    auto makeButton = [&](const std::string& name, RowKind kind, std::function<void()> onClick) {
        engine::GameObject& o = engine().CreateObject(name, &transform());
        auto rect = o.AddComponent<ui::UIRect>();
        rect->anchorMin = rect->anchorMax = {0.5f, 1};
        o.AddComponent<ui::Image>()->color = {0.12f, 0.14f, 0.18f, 0.85f};
        auto button = o.AddComponent<ui::Button>();
        button->AddListener(std::move(onClick));
        engine::GameObject& label = engine().CreateObject("Label", &o.transform());
        // Inset from the row's edges, so the words do not touch its border.
        auto inset = label.AddComponent<ui::UIRect>();
        inset->anchorMin = {0, 0};
        inset->anchorMax = {1, 1};
        inset->sizeDelta = {-24, 0};
        auto text = label.AddComponent<ui::Text>();
        text->fontSize = fontSize;
        text->scaleLimit = 1.25f;  // larger would spill out of the rows
        text->alignment = ui::TextAlignment::MiddleLeft;
        text->color = engine::Color::white();
        labels_.push_back(text);
        rows_.push_back({rect, text, kind});
    };
    // The desktop window's own rows do nothing for a finger on a phone; the keys and pad buttons
    // are not what a touch player presses.
    const RowKind kinds[kFixedRows] = {RowKind::Setting, RowKind::Setting, RowKind::Setting,  RowKind::Setting,
                                       RowKind::Setting, RowKind::Setting, RowKind::Setting,  RowKind::Window,
                                       RowKind::Window,  RowKind::Setting, RowKind::Controls, RowKind::Setting,
                                       RowKind::Setting, RowKind::Setting, RowKind::Setting,  RowKind::Setting,
                                       RowKind::Setting, RowKind::Window,  RowKind::Window,   RowKind::Setting};
    // Row i takes its kind from kinds[i] and its words from line i of Lines, so a setting is added
    // at the same place in all three. A click only ever steps upwards; the wrap at the top is what
    // makes lower values reachable.
    const std::pair<const char*, std::function<void()>> fixed[kFixedRows] = {
        {"Difficulty", [this] { CycleDifficulty(); }},
        {"InvertLook", [this] { ToggleInvertLook(); }},
        {"FieldOfView", [this] { StepFieldOfView(5); }},
        {"ReduceMotion", [this] { ToggleReduceMotion(); }},
        {"ScopedLook", [this] { ToggleScopedMatchZoom(); }},
        {"AimToggle", [this] { ToggleAimToggle(); }},
        {"BreathToggle", [this] { ToggleBreathToggle(); }},
        {"DisplayMode", [this] { CycleDisplayMode(); }},
        {"WindowSize", [this] { CycleWindowSize(); }},
        {"Graphics", [this] { CycleGraphics(); }},
        {"ResetControls", [this] { ResetControls(); }},
        {"EffectsVolume", [this] { StepEffectsVolume(1); }},
        {"InterfaceVolume", [this] { StepInterfaceVolume(1); }},
        {"TextScale", [this] { StepTextScale(1); }},
        {"HudScale", [this] { StepHudScale(1); }},
        {"ColourBlindMarkers", [this] { ToggleColourBlindMarkers(); }},
        {"Captions", [this] { ToggleCaptions(); }},
        {"VSync", [this] { ToggleVsync(); }},
        {"FrameCap", [this] { CycleFrameCap(); }},
        {"Language", [this] { CycleLanguage(); }},
    };
    for (int i = 0; i < kFixedRows; ++i) makeButton(fixed[i].first, kinds[i], fixed[i].second);
    // The actions in two columns; each row's left half rebinds the key, its right half the pad.
    for (const auto& b : actions) {
        // A copy of the name for the callbacks, which run long after this loop. A captured
        // reference would point into the bindings list, which a reset may rebuild.
        std::string action = b.action;
        makeButton("Bind" + action, RowKind::Binding, [this, action] { StartRebind(action, false); });
        makeButton("BindPad" + action, RowKind::Binding, [this, action] { StartRebind(action, true); });
    }
    // Close has to be made last: the two lines after it reach it through labels_.back(). Its text
    // comes from a key, and Refresh leaves this label alone.
    makeButton("Close", RowKind::Close, [this] { Close(); });
    labels_.back()->SetKey("settings.close");
    labels_.back()->alignment = ui::TextAlignment::MiddleCenter;
    // The status line is not in rows_, so Layout places it separately and no row index counts it.
    engine::GameObject& s = engine().CreateObject("Status", &transform());
    statusRect_ = s.AddComponent<ui::UIRect>();
    statusRect_->anchorMin = statusRect_->anchorMax = {0.5f, 1};
    statusText_ = s.AddComponent<ui::Text>();
    statusText_->fontSize = fontSize;
    statusText_->scaleLimit = 1.25f;
    statusText_->alignment = ui::TextAlignment::MiddleCenter;
    // Until this call the rows have no size or place of their own.
    Layout(TouchLayoutWanted());
}

// Follows the device used last, so the page can change its layout while it is open.
bool SettingsPanel::TouchLayoutWanted() const { return input().lastDevice() == engine::InputDevice::Touch; }

// Places every row for one of the two layouts. Rows that a touch screen does not need are switched
// off, not removed, so their indices stay valid for Refresh and for a later switch back.
void SettingsPanel::Layout(bool touch) {
    // Update and Open compare this with TouchLayoutWanted to see whether the page must be laid out
    // again.
    touchLayout_ = touch;
    if (touch && !listeningAction.empty()) {
        // The row that was listening is gone: a finger cannot give it a key.
        listeningAction.clear();
        status.clear();
    }
    const auto& actions = bindings_.bindings();
    auto place = [](ui::UIRect& r, Vec2 pos, Vec2 size) {
        r.sizeDelta = size;
        r.gameObject().transform().localPosition = {pos.x, pos.y, 0};
    };
    // Where the page's own rectangle is shorter than the rows would stand, they close up to fit.
    float pageHeight = 0;
    if (auto rect = GetComponent<ui::UIRect>(); rect && rect->sizeDelta.y > 0) pageHeight = rect->sizeDelta.y;
    // The columns are centred a quarter of the width to each side. With a width of 800 each is 396
    // wide around -200 and 200, which leaves 4 between them.
    const float half = width / 2 - 4;
    if (!touch) {
        // Rounded up, so an odd number of actions puts the extra one on the left. With 12 actions
        // this is 6, and the page has 10 + 6 + 2 = 18 rows, the last two for the status line and
        // Close. A page 700 high then allows (700 - 16) / 18 = 38 for each row.
        int perColumn = static_cast<int>((actions.size() + 1) / 2);
        float rh = rowHeight;
        if (pageHeight > 0)
            rh = std::min(rowHeight, (pageHeight - 16) / static_cast<float>(kRowsPerColumn + perColumn + 2));
        // The middle of row i, measured down from the top edge: with rows 40 high, row 0 sits at
        // -20 and row 1 at -60.
        auto rowY = [&](int i) { return -(static_cast<float>(i) + 0.5f) * rh; };
        int binding = 0;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            PageRow& row = rows_[i];
            if (!row.rect) continue;
            row.rect->gameObject().SetActive(true);
            if (row.label) row.label->fontSize = fontSize;
            if (row.kind == RowKind::Close) {
                place(*row.rect, {0, rowY(kRowsPerColumn + perColumn + 1)}, {200, rh - 4});
            } else if (row.kind == RowKind::Binding) {
                // The counter runs over buttons, two for each action: even ones are keys, odd ones
                // pad buttons. With 6 actions to a column, button 15 belongs to action 7, so it is
                // the pad half in the right column, second row.
                int action = binding / 2, col = action / std::max(perColumn, 1), r = action % std::max(perColumn, 1);
                float x = (col == 0 ? -1 : 1) * (width / 4) + (binding % 2 == 0 ? -1 : 1) * (half / 4);
                place(*row.rect, {x, rowY(kRowsPerColumn + r)}, {half / 2 - 2, rh - 4});
                ++binding;
            } else {
                // The settings are the first rows made, so the index in rows_ is also the
                // setting's number.
                int n = static_cast<int>(i);
                float x = (n < kRowsPerColumn ? -1 : 1) * (width / 4);
                place(*row.rect, {x, rowY(n % kRowsPerColumn)}, {half, rh - 4});
            }
        }
        if (statusRect_) place(*statusRect_, {0, rowY(kRowsPerColumn + perColumn)}, {width, rh - 4});
    } else {
        // The settings a touch player uses, in two columns of rows as tall as the page allows (up
        // to a thumb's reach), then the status line and Close.
        int shown = 0;
        // Counted from the kinds and not fixed: at present 15 rows are settings, which gives 8 on
        // the left and 7 on the right.
        for (const PageRow& row : rows_)
            if (row.kind == RowKind::Setting) ++shown;
        int perColumn = (shown + 1) / 2;
        float rh = touchRowHeight;
        if (pageHeight > 0) rh = std::min(touchRowHeight, (pageHeight - 16) / static_cast<float>(perColumn + 2));
        auto rowY = [&](int i) { return -(static_cast<float>(i) + 0.5f) * rh; };
        // Counts shown rows only, so the hidden ones leave no gaps in the columns.
        int slot = 0;
        for (PageRow& row : rows_) {
            if (!row.rect) continue;
            bool show = row.kind == RowKind::Setting || row.kind == RowKind::Close;
            row.rect->gameObject().SetActive(show);
            if (!show) continue;
            if (row.label) row.label->fontSize = touchFontSize;
            if (row.kind == RowKind::Close) {
                place(*row.rect, {0, rowY(perColumn + 1)}, {260, rh - 6});
                continue;
            }
            float x = (slot < perColumn ? -1 : 1) * (width / 4);
            place(*row.rect, {x, rowY(slot % perColumn)}, {half, rh - 6});
            ++slot;
        }
        if (statusRect_) place(*statusRect_, {0, rowY(perColumn)}, {width, rh - 6});
    }
    if (statusText_) statusText_->fontSize = touch ? touchFontSize : fontSize;
    // The texts are written again because a rebind may have been dropped above, with its dots
    // still on a label.
    Refresh();
}

// Writes all the texts from the present state; nothing else needs to know which label shows what.
// Before Build there are no labels, and both loops then do nothing.
void SettingsPanel::Refresh() {
    std::vector<std::string> lines = Lines();
    size_t n = std::min<size_t>(kFixedRows, labels_.size());
    for (size_t i = 0; i < n; ++i)
        if (labels_[i]) labels_[i]->text = lines[i];
    const auto& actions = bindings_.bindings();
    // Action i owns labels 20 + 2i for the key and 21 + 2i for the pad, so action 3 has 26 and 27.
    // The test on the size stops the loop if there are more bindings than rows built for them.
    for (size_t i = 0; i < actions.size() && kFixedRows + 2 * i + 1 < labels_.size(); ++i) {
        const auto& b = actions[i];
        bool here = listeningAction == b.action;
        // The action's name stands only on the key half; the pad half beside it shows just the
        // button.
        if (auto t = labels_[kFixedRows + 2 * i])
            t->text = ActionShownName(b.action) + " " + (here && !listeningPad ? "..." : BindingLabel(b.key));
        if (auto t = labels_[kFixedRows + 2 * i + 1]) t->text = here && listeningPad ? "..." : PadLabel(b.pad);
    }
    if (statusText_) statusText_->text = status;
}

// The one way out for every change. It saves first, then puts the settings in force, then updates
// the components that keep their own copy: without the two loops a sniper aim or a player's input
// already in the scene would go on with the old values. Refresh comes last, so the rows show the
// result.
void SettingsPanel::Changed() {
    settings_.Save(prefs());
    ApplyPlayerSettings(engine(), settings_);
    bindings_.Save(prefs());
    for (auto& aim : engine().FindObjectsOfType<SniperAim>(true))
        if (aim) aim->ApplySettings();
    for (auto& in : engine().FindObjectsOfType<PlayerInput>(true))
        if (in) in->bindings = bindings_;
    Refresh();
}

// Saved through its own function, as it is not in settings_. Changed is still needed to redraw the
// row.
void SettingsPanel::CycleDifficulty() {
    int next = (static_cast<int>(LoadDifficulty(prefs())) + 1) % 3;
    SaveDifficulty(prefs(), static_cast<DifficultyLevel>(next));
    Changed();
}

void SettingsPanel::ToggleInvertLook() {
    settings_.invertLook = !settings_.invertLook;
    Changed();
}

// Wraps like Step but does not round to a grid: 67 goes to 72, and 97 goes to 102, which is past
// 100 and so becomes 50.
void SettingsPanel::StepFieldOfView(int delta) {
    float next = settings_.fieldOfView + static_cast<float>(delta);
    if (next > PlayerSettings::kMaxFov) next = PlayerSettings::kMinFov;
    if (next < PlayerSettings::kMinFov) next = PlayerSettings::kMaxFov;
    settings_.fieldOfView = next;
    Changed();
}

void SettingsPanel::ToggleReduceMotion() {
    settings_.reduceMotion = !settings_.reduceMotion;
    Changed();
}

void SettingsPanel::ToggleScopedMatchZoom() {
    settings_.scopedMatchZoom = !settings_.scopedMatchZoom;
    Changed();
}

// Ten percent at a time; a click at 100% goes to 0.
void SettingsPanel::StepEffectsVolume(int delta) {
    settings_.effectsVolume = Step(settings_.effectsVolume, 0.1f, 0, 1, delta);
    Changed();
}

void SettingsPanel::StepInterfaceVolume(int delta) {
    settings_.interfaceVolume = Step(settings_.interfaceVolume, 0.1f, 0, 1, delta);
    Changed();
}

// Moves by quarters from 0.75 to 2; a click at 2 returns to 0.75.
void SettingsPanel::StepTextScale(int delta) {
    settings_.textScale = Step(settings_.textScale, 0.25f, PlayerSettings::kMinScale, PlayerSettings::kMaxScale, delta);
    Changed();
}

void SettingsPanel::StepHudScale(int delta) {
    settings_.hudScale = Step(settings_.hudScale, 0.25f, PlayerSettings::kMinScale, PlayerSettings::kMaxScale, delta);
    Changed();
}

void SettingsPanel::ToggleColourBlindMarkers() {
    settings_.colourBlindMarkers = !settings_.colourBlindMarkers;
    Changed();
}

void SettingsPanel::ToggleCaptions() {
    settings_.captions = !settings_.captions;
    Changed();
}

// Stops a rebind in progress, so the next key press does not change the bindings just restored.
// The status is set before Changed, whose Refresh draws it.
void SettingsPanel::ResetControls() {
    bindings_.ResetToDefaults();
    listeningAction.clear();
    status = ui::Tr("settings.status_reset");
    Changed();
}

// The player may have changed device since the page was last laid out. On the first opening there
// may be no labels yet; Build then picks the layout itself.
void SettingsPanel::Open() {
    gameObject().SetActive(true);
    if (!labels_.empty() && touchLayout_ != TouchLayoutWanted()) Layout(!touchLayout_);
}

// Drops a rebind in progress, so the page does not open again still waiting for a key.
void SettingsPanel::Close() {
    listeningAction.clear();
    status.clear();
    gameObject().SetActive(false);
}

// Starts to listen for one action, on the keys or on the pad. Any conflict waiting for its second
// press is forgotten, and so is an earlier action still listening.
void SettingsPanel::StartRebind(std::string action, bool pad) {
    listeningAction = std::move(action);
    listeningPad = pad;
    pendingKey_ = Key::None;
    pendingPad_ = -1;
    // Update skips this frame, so the press that clicked the row is not taken as the new binding.
    listenFrame_ = time().frameCount();
    status = ui::Tr(pad ? "settings.status_press_pad" : "settings.status_press_key",
                    {{"action", ActionShownName(listeningAction)}});
    Refresh();
}

// Tries a key for the listening action. A key another action uses is not taken at once: the first
// press names that action and is remembered, and the same key pressed again confirms. A different
// key in between is judged afresh. After a conflict or a key that is not allowed the page goes on
// listening.
void SettingsPanel::Offer(Key key) {
    if (listeningAction.empty() || listeningPad) return;
    std::string other;
    bool confirm = key == pendingKey_;
    RebindResult r = bindings_.RebindKey(listeningAction, key, confirm, &other);
    if (r == RebindResult::Conflict) {
        pendingKey_ = key;
        status = ui::Tr("settings.status_conflict", {{"key", BindingLabel(key)}, {"other", ActionShownName(other)}});
        Refresh();
        return;
    }
    if (r == RebindResult::NotAllowed) {
        status = ui::Tr("settings.status_not_allowed", {{"key", BindingLabel(key)}});
        Refresh();
        return;
    }
    // Built before listeningAction is cleared, because the message names it. A key that was free
    // needs no message, so the status is emptied.
    status = r == RebindResult::Done && confirm ? Swapped(listeningAction, other) : "";
    listeningAction.clear();
    pendingKey_ = Key::None;
    Changed();
}

// The same two presses for a pad button, kept as a number so that -1 can mean none is waiting. Any
// result but a conflict ends the listening.
void SettingsPanel::OfferPad(PadButton pad) {
    if (listeningAction.empty() || !listeningPad) return;
    std::string other;
    bool confirm = static_cast<int>(pad) == pendingPad_;
    RebindResult r = bindings_.RebindPad(listeningAction, pad, confirm, &other);
    if (r == RebindResult::Conflict) {
        pendingPad_ = static_cast<int>(pad);
        status = ui::Tr("settings.status_conflict",
                        {{"key", std::string(InputBindings::PadName(pad))}, {"other", ActionShownName(other)}});
        Refresh();
        return;
    }
    status = r == RebindResult::Done && confirm ? Swapped(listeningAction, other) : "";
    listeningAction.clear();
    pendingPad_ = -1;
    listenFrame_ = time().frameCount();  // the press that was bound does not also close the page
    Changed();
}

void SettingsPanel::Update() {
    const engine::Input& in = input();
    // The rows follow the device played with: a first tap on the open page shows the touch rows.
    if (!labels_.empty() && touchLayout_ != TouchLayoutWanted()) Layout(!touchLayout_);
    // The pad's East backs out, as on every popup: closes the page, or stops listening for a key
    // (a pad player cannot press Escape). While listening for a pad button it is a button to bind.
    if (listeningAction.empty()) return;  // East closes in LateUpdate
    // Skips the frame in which listening began.
    if (time().frameCount() == listenFrame_) return;
    // Escape cancels both kinds of rebind and so cannot be bound here.
    if (in.GetKeyDown(Key::Escape) || (!listeningPad && in.GetPadButtonDown(PadButton::East))) {
        listeningAction.clear();
        // LateUpdate runs later in this same frame and finds nothing listening; this mark keeps
        // the East press that cancelled the rebind from closing the page as well.
        listenFrame_ = time().frameCount();
        status = "";
        Refresh();
        return;
    }
    if (!listeningPad) {
        // The first key found down is offered and the loop ends, so two keys pressed in one frame
        // do not count as two answers.
        for (int k = static_cast<int>(Key::A); k < static_cast<int>(Key::Count); ++k)
            if (in.GetKeyDown(static_cast<Key>(k))) {
                Offer(static_cast<Key>(k));
                return;
            }
    } else {
        // East is offered here like any other button, since the cancel above leaves it out while
        // the pad is being bound.
        for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
            if (in.GetPadButtonDown(static_cast<PadButton>(b))) {
                OfferPad(static_cast<PadButton>(b));
                return;
            }
    }
}

// Closes the page on East when no rebind is running and none began or ended on the pad this frame.
void SettingsPanel::LateUpdate() {
    // After every Update: a popup's own East shortcut under this page is still blocked by it this
    // frame, so one press backs out of one page only.
    if (listeningAction.empty() && time().frameCount() != listenFrame_ && input().GetPadButtonDown(PadButton::East))
        Close();
}

// The volume and scale ops keep the plain Step names but call the Up methods, so whoever uses them
// by name gives no delta.
void SettingsPanel::Describe(engine::Describer<SettingsPanel>& d) {
    d.field("rowHeight", &SettingsPanel::rowHeight);
    d.field("width", &SettingsPanel::width);
    d.field("fontSize", &SettingsPanel::fontSize);
    d.field("listeningAction", &SettingsPanel::listeningAction);
    d.field("status", &SettingsPanel::status);
    d.op("CycleDifficulty", &SettingsPanel::CycleDifficulty);
    d.op("ToggleInvertLook", &SettingsPanel::ToggleInvertLook);
    d.op("ToggleReduceMotion", &SettingsPanel::ToggleReduceMotion);
    d.op("ToggleScopedMatchZoom", &SettingsPanel::ToggleScopedMatchZoom);
    d.op("ResetControls", &SettingsPanel::ResetControls);
    d.op("ToggleColourBlindMarkers", &SettingsPanel::ToggleColourBlindMarkers);
    d.op("ToggleCaptions", &SettingsPanel::ToggleCaptions);
    d.op("ToggleAimToggle", &SettingsPanel::ToggleAimToggle);
    d.op("ToggleBreathToggle", &SettingsPanel::ToggleBreathToggle);
    d.op("CycleDisplayMode", &SettingsPanel::CycleDisplayMode);
    d.op("CycleWindowSize", &SettingsPanel::CycleWindowSize);
    d.op("ToggleVsync", &SettingsPanel::ToggleVsync);
    d.op("CycleFrameCap", &SettingsPanel::CycleFrameCap);
    d.op("CycleGraphics", &SettingsPanel::CycleGraphics);
    d.op("StepEffectsVolume", &SettingsPanel::StepEffectsVolumeUp);
    d.op("StepInterfaceVolume", &SettingsPanel::StepInterfaceVolumeUp);
    d.op("StepTextScale", &SettingsPanel::StepTextScaleUp);
    d.op("StepHudScale", &SettingsPanel::StepHudScaleUp);
    d.op("Open", &SettingsPanel::Open);
    d.op("Close", &SettingsPanel::Close);
}

}  // namespace kit
