/*
 * Turns the state that SniperAim::Update leaves behind into what the player sees of it on the HUD.
 * Each LateUpdate looks the SniperAim up afresh, treats a missing one as nothing to show, and then
 * writes a text, a fill, a position or a visibility. The text pieces build their words in a static
 * Line method that depends only on its arguments and pass the result through SetText. The pieces
 * share no state with each other and change nothing on SniperAim, so their order among themselves
 * does not matter.
 */
#include "platform/kit/SniperHud.h"

#include <cmath>
#include <cstdio>

#include "platform/kit/HudReadouts.h"
#include "platform/kit/Markers.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/SightsController.h"
#include "platform/kit/SniperAim.h"
#include "platform/touch/TouchZone.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UIRect.h"

namespace kit {

using engine::Vec3;

SniperAim* SceneSniperAim(const engine::Engine& e) { return e.FindObjectOfType<SniperAim>().get(); }

namespace {
// Writes only when the line differs, so an unchanged readout leaves the Text untouched. An object
// without a Text is skipped.
void SetText(engine::Component& c, const std::string& line) {
    if (auto text = c.GetComponent<ui::Text>(); text && text->text != line) text->text = line;
}
}  // namespace

// Splits the wind into a sideways and a forward part of the view and names the larger. With wind
// (3, 0, 0), right (1, 0, 0) and forward (0, 0, 1), `from` is (-3, 0, 0), so side is -3, ahead is
// 0, and the line says 3.0 from the left.
std::string WindReadout::Line(Vec3 wind, Vec3 right, Vec3 forward) {
    Vec3 flat{wind.x, 0, wind.z};
    float speed = flat.magnitude();
    if (speed < 0.3f) return ui::Tr("hud.wind_calm");
    // Where it blows from, as the player sees it.
    Vec3 from = flat * -1.0f;
    // The view axes are flattened first and normalized after. Looking 60 degrees down leaves a
    // flattened forward of length 0.5, which would halve `ahead` and let a weaker side wind win.
    float side = Vec3::Dot(from, Vec3{right.x, 0, right.z}.normalized());
    float ahead = Vec3::Dot(from, Vec3{forward.x, 0, forward.z}.normalized());
    // A tie goes to the side, so wind at exactly 45 degrees reads as left or right.
    const char* key = std::fabs(side) >= std::fabs(ahead) ? (side > 0 ? "hud.wind_from_right" : "hud.wind_from_left")
                                                          : (ahead > 0 ? "hud.wind_head" : "hud.wind_tail");
    return ui::Tr(key, {{"speed", ui::Decimal(speed, 1)}});
}

void WindReadout::LateUpdate() {
    SniperAim* aim = SceneSniperAim(engine());
    PlayerController* pc = ScenePlayer(engine());
    std::string line;
    // Without an aim, a player or a camera the line stays empty, which clears the old text.
    if (aim && pc && pc->mainCamera) line = Line(aim->wind, pc->mainCamera->right(), pc->mainCamera->forward());
    SetText(*this, line);
}

void WindReadout::Describe(engine::Describer<WindReadout>&) {}

std::string ScopeReadout::Line(const SniperAim* aim) {
    if (!aim || !aim->scoped) return "";
    char buf[48];
    // SniperAim resets the range to -1 each frame before measuring, so a negative value means no
    // hit. A range of 244.6 is rounded to 245.
    if (aim->rangeMeters >= 0)
        std::snprintf(buf, sizeof buf, "%s  %d m", aim->zoomLabel.c_str(),
                      static_cast<int>(std::lround(aim->rangeMeters)));
    else
        std::snprintf(buf, sizeof buf, "%s  --- m", aim->zoomLabel.c_str());
    return buf;
}

void ScopeReadout::LateUpdate() { SetText(*this, Line(SceneSniperAim(engine()))); }

void ScopeReadout::Describe(engine::Describer<ScopeReadout>&) {}

namespace {
std::string ScopeKeyLabel(engine::Key k) { return DisplayName(std::string(engine::KeyName(k))); }
}  // namespace

std::string ScopeHint::Line(const SniperAim* aim, bool touch) {
    if (!aim || !aim->scoped) return "";
    if (touch) return ui::Tr("hud.scope_hint_touch");
    // Two hints side by side; each is the table's, with the keys as the player's layout names them.
    std::string zoom = ui::Tr("hud.scope_wheel");
    const engine::Key in = aim->bindings.KeyFor(Action::ZoomIn), out = aim->bindings.KeyFor(Action::ZoomOut);
    // The two zoom keys are named only as a pair; with either one unbound the hint mentions just
    // the wheel.
    if (in != engine::Key::None && out != engine::Key::None)
        zoom += ", " + ScopeKeyLabel(in) + " / " + ScopeKeyLabel(out);
    std::string line = ui::Tr("hud.scope_zoom", {{"keys", zoom}});
    const engine::Key breath = aim->bindings.KeyFor(Action::HoldBreath);
    // An unbound breath key drops this half of the hint altogether.
    if (breath != engine::Key::None) line += "   " + ui::Tr("hud.scope_breath", {{"key", ScopeKeyLabel(breath)}});
    return line;
}

void ScopeHint::LateUpdate() {
    // The device is asked for each frame, so the hint changes form when the player moves between
    // touch and keys.
    SetText(*this, Line(SceneSniperAim(engine()), engine().input.lastDevice() == engine::InputDevice::Touch));
}

void ScopeHint::Describe(engine::Describer<ScopeHint>&) {}

void BreathGauge::LateUpdate() {
    SniperAim* aim = SceneSniperAim(engine());
    bool show = aim && aim->scoped;
    ShowGraphics(gameObject(), show);
    if (!show) return;
    if (auto img = GetComponent<ui::Image>()) {
        img->fillAmount = aim->breath.gauge;
        img->color = aim->breath.exhausted ? exhaustedColor : normalColor;
    }
}

void BreathGauge::Describe(engine::Describer<BreathGauge>& d) {
    d.field("normalColor", &BreathGauge::normalColor);
    d.field("exhaustedColor", &BreathGauge::exhaustedColor);
}

void HoldOverMark::LateUpdate() {
    SniperAim* aim = SceneSniperAim(engine());
    PlayerController* pc = ScenePlayer(engine());
    auto sights = pc ? pc->GetComponent<SightsController>() : engine::Ref<SightsController>();
    bool show = aim && aim->holdOverMark && sights;
    // Graphics are switched only on a change, unlike in BreathGauge. `showing` therefore has to
    // match what is really drawn, or the mark stays in the wrong state.
    if (show != showing) {
        showing = show;
        ShowGraphics(gameObject(), show);
    }
    if (!show) return;
    // The mark sits where the bullet will land relative to the crosshair: below it by the drop and
    // downwind by the drift, so putting the target on the mark is the hold-over.
    float half = sights->currentFov * 0.5f * engine::Mathf::Deg2Rad;
    // Canvas units per unit of tangent. With canvasHeight 720 and a field of view of 10 degrees
    // this is 360 / tan(5 degrees), about 4115, so a drop of 5 mils puts the mark about 20.6 units
    // below the centre.
    float perRad = canvasHeight * 0.5f / std::tan(half);
    float x = std::tan(aim->holdOverMils.x / 1000) * perRad;
    // Mils are thousandths of a radian, hence the division. The sign flips because holdOverMils
    // counts drop as positive downward.
    float y = -std::tan(aim->holdOverMils.y / 1000) * perRad;
    if (auto rect = GetComponent<ui::UIRect>())
        rect->SetAnchoredPosition({x, y});
    else
        transform().localPosition = {x, y, 0};
}

void HoldOverMark::Describe(engine::Describer<HoldOverMark>& d) {
    d.field("canvasHeight", &HoldOverMark::canvasHeight);
    d.field("showing", &HoldOverMark::showing);
}

void ShowWhileScoped::LateUpdate() {
    auto zone = GetComponent<touch::TouchZone>();
    if (!zone) return;
    SniperAim* aim = SceneSniperAim(engine());
    showing = aim && aim->scoped;
    // Checked against the zone itself each frame: the mission's show and hide of the touch
    // controls would otherwise bring the button back while unscoped.
    if (zone->visible != showing) showing ? zone->Show() : zone->Hide();
    // Being visible and accepting touches are separate states of the zone, so each is compared and
    // corrected on its own.
    if (zone->zoneEnabled != showing) zone->SetZoneEnabled(showing);
}

void ShowWhileScoped::Describe(engine::Describer<ShowWhileScoped>& d) { d.field("showing", &ShowWhileScoped::showing); }

}  // namespace kit
