/*
 * Writes a snapshot of what is on screen as one line of JSON on standard output, for a reader
 * outside the program. longshot_page_state finds the current engine and prints what PageStateJson
 * collects from it: buttons, texts, touch zones, camera view, scope, mission targets and saved
 * preferences. Nothing is kept between calls, so each line describes only the moment it was asked
 * for.
 */
#include "PageState.h"

#include <cstdio>

#include "platform/kit/CharacterHealth.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/SniperAim.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/touch/TouchControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// Emscripten's linker drops functions that no C++ code calls; this attribute keeps the function
// and exports it to JavaScript. Other builds need no marking, so there the macro is empty.
#define LONGSHOT_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define LONGSHOT_EXPORT
#endif

namespace app {

using namespace engine;
using namespace physics;

namespace {

json RectJson(const ui::Rect& r) { return json::array({r.x, r.y, r.width, r.height}); }
json VecJson(Vec3 v) { return json::array({v.x, v.y, v.z}); }

// A button's label: the first non-empty text on it or under it.
std::string LabelOf(const GameObject& o) {
    for (auto& t : o.GetComponentsInChildren<ui::Text>())
        if (t && !t->text.empty()) return t->text;
    // A button that has only a picture ends up here and reports an empty label.
    return "";
}

// Removes all whitespace, so an object named "Red Guard" can match an objective's target
// "RedGuard". The cast is needed because isspace is undefined for negative char values, which
// bytes of UTF-8 text can be.
std::string Stripped(const std::string& s) {
    std::string out;
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

}  // namespace

// Every top-level key is written on every call. Something absent shows as null (modal, view, aim)
// or as an empty array, so a reader can tell "none" from a missing field.
std::string PageStateJson(Engine& e) {
    json out;
    out["scene"] = e.scenes.activeScene();
    out["screen"] = json::array({e.screenWidth, e.screenHeight});
    out["paused"] = e.time.paused();
    ui::Modal* top = ui::Modal::Top(e);
    out["modal"] = top ? json(top->gameObject().Path()) : json(nullptr);

    json buttons = json::array();
    for (auto& b : e.FindObjectsOfType<ui::Button>()) {
        // Inactive buttons are left out, but an active one that cannot take input now is still
        // listed, with usable set to false.
        if (!b || !b->isActiveAndEnabled()) continue;
        auto image = b->GetComponent<ui::Image>();
        buttons.push_back({{"path", b->gameObject().Path()},
                           {"text", LabelOf(b->gameObject())},
                           {"rect", RectJson(ui::ScreenRectOf(b->gameObject()))},
                           {"usable", b->CanTakeInput()},
                           {"image", image ? json(image->sprite) : json(nullptr)}});
    }
    out["buttons"] = std::move(buttons);

    json texts = json::array();
    for (auto& t : e.FindObjectsOfType<ui::Text>()) {
        if (!t || !t->isActiveAndEnabled() || t->text.empty()) continue;
        texts.push_back({{"path", t->gameObject().Path()},
                         {"text", t->text},
                         {"rect", RectJson(ui::ScreenRectOf(t->gameObject()))}});
    }
    out["texts"] = std::move(texts);

    json zones = json::array();
    // Zone rectangles are stored as fractions of the screen and scaled here to its size: an x of
    // 0.5 on a screen 1280 wide becomes 640.
    const float sw = static_cast<float>(e.screenWidth), sh = static_cast<float>(e.screenHeight);
    for (auto& controls : e.FindObjectsOfType<touch::TouchControls>()) {
        if (!controls || !controls->isActiveAndEnabled()) continue;
        for (auto& z : controls->zones()) {
            if (!z || !z->gameObject().activeInHierarchy()) continue;
            // Indexed by the zone's kind, so the order must follow that enum. A value outside the
            // table is reported as "button".
            static const char* kinds[] = {"button", "stick", "area"};
            int k = static_cast<int>(z->kind);
            zones.push_back(
                {{"name", z->name()},
                 {"kind", k >= 0 && k < 3 ? kinds[k] : "button"},
                 {"rect", json::array({z->rectMin.x * sw, z->rectMin.y * sh, z->rectSize.x * sw, z->rectSize.y * sh})},
                 {"visible", z->visible && z->alpha > 0},
                 {"enabled", z->zoneEnabled},
                 {"held", z->held}});
        }
    }
    out["zones"] = std::move(zones);

    render::Camera* cam = render::Camera::main();
    if (cam) {
        const Transform& t = cam->transform();
        json centre = nullptr, centreTag = nullptr;
        RaycastHit hit;
        // The ray runs from the camera along its view for up to 500 units. A hit on a limb's
        // collider reports the name of the topmost object, hence the whole character, but the tag
        // of the very part that was hit. With no hit both stay null.
        if (Physics::Raycast(t.position(), t.forward(), hit, 500, kDefaultRaycastLayers) && hit.collider) {
            centre = hit.collider->gameObject().transform().root().gameObject().name;
            // A photograph counts only on a body ("Flesh"), not on what a person carries.
            centreTag = hit.collider->gameObject().tag;
        }
        out["view"] = {{"position", VecJson(t.position())},
                       {"forward", VecJson(t.forward())},
                       {"centre", centre},
                       {"centreTag", centreTag}};
    } else {
        out["view"] = nullptr;
    }

    // The sniper's scope and breath, for the pinch and the Breath button.
    if (auto aim = e.FindObjectOfType<kit::SniperAim>()) {
        out["aim"] = {{"scoped", aim->scoped},
                      {"magnification", aim->zoom.magnification()},
                      {"holdingBreath", aim->breath.holding},
                      {"breathGauge", aim->breath.gauge}};
    } else {
        out["aim"] = nullptr;
    }

    json targets = json::array();
    if (kit::MissionHooks* mission = kit::MissionHooks::Find()) {
        for (const auto& o : mission->OpenObjectives()) {
            for (auto& h : e.FindObjectsOfType<kit::CharacterHealth>()) {
                // Only living, active characters count, compared by name without spaces. Several
                // characters matching one objective each get an entry; an objective whose target
                // is not out yet gets none.
                if (!h || h->dead || !h->isActiveAndEnabled() || Stripped(h->gameObject().name) != o.target) continue;
                // The middle of the body is what a photograph or a shot aims for.
                Vec3 p = h->transform().position();
                // Without a child called "Torso" the character's own position stands.
                if (Transform* torso = h->transform().Find("Torso")) p = torso->position();
                // Stays null when there is no main camera; the world position is still reported.
                json screen = nullptr;
                if (cam) {
                    Vec3 s = cam->WorldToScreenPoint(p);
                    screen = VecJson(s);
                }
                targets.push_back(
                    {{"name", o.target}, {"needed", o.needed}, {"position", VecJson(p)}, {"screen", screen}});
            }
        }
    }
    out["targets"] = std::move(targets);

    json spots = json::array();
    // The list holds one entry at most, and stays empty in scenes without this object.
    if (GameObject* spot = e.FindPath("PhotoTrigger"))
        spots.push_back({{"name", spot->name},
                         {"position", VecJson(spot->transform().position())},
                         {"active", spot->activeInHierarchy()}});
    out["spots"] = std::move(spots);

    out["prefs"] = e.prefs.ToJson();
    // The indent of -1 keeps the output on one line, with line breaks inside strings escaped. The
    // replace handler swaps invalid UTF-8 for a substitute character; the default one would throw
    // on it.
    return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace app

// C linkage keeps the exported name unmangled, so it can be called by exactly this name.
extern "C" LONGSHOT_EXPORT void longshot_page_state() {
    // Before an engine exists the line still appears, with "null" after the prefix, so the caller
    // gets an answer either way.
    engine::Engine* e = engine::Engine::TryCurrent();
    std::string line = "[page-state] " + (e ? app::PageStateJson(*e) : std::string("null"));
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed at once, as a buffered line could otherwise reach the reader much later than the
    // state it describes.
    std::fflush(stdout);
}
