/*
 * Builds two overlays in code, without a scene file: a banner about the save and a panel for a
 * failed scene load. Both create a canvas root and hang rectangles and text under it through the
 * helpers Rect and Label. The panel sorts one step above the banner, so it covers it when both are
 * up. The banner is kept across scene loads, while the panel belongs to the scene it was made in.
 */
#include "Notices.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Style.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UIRect.h"

namespace app {

namespace {

// Above the game's own canvases and popups.
constexpr int kNoticeOrder = 1000;

// The anchors are fractions of the parent and size is added to the span between them. Anchors {0,
// 0} to {1, 1} with size {-40, 0} therefore give the parent's full height and its width less 40;
// equal anchors make size the plain width and height.
engine::GameObject& Rect(engine::Engine& e, const std::string& name, engine::Transform* parent, engine::Vec2 anchorMin,
                         engine::Vec2 anchorMax, engine::Vec2 size, engine::Vec2 at) {
    engine::GameObject& o = e.CreateObject(name, parent);
    auto r = o.AddComponent<ui::UIRect>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->sizeDelta = size;
    o.transform().localPosition = {at.x, at.y, 0};
    return o;
}

ui::Text& Label(engine::GameObject& o, const std::string& text, int size) {
    auto t = o.AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = ui::TextAlignment::MiddleCenter;
    t->color = engine::Color{1, 1, 1, 1};
    return *t;
}

}  // namespace

// The returned root is the caller's handle: destroying it is what takes the banner down, since no
// scene load will.
engine::GameObject& ShowSaveNotice(engine::Engine& e, const std::string& text) {
    engine::GameObject& root = e.CreateObject("Save Notice");
    root.AddComponent<ui::Canvas>()->sortingOrder = kNoticeOrder;
    e.DontDestroyOnLoad(root);
    // The bar is 56 high with its centre 28 below the top edge, so it sits flush with the top of
    // the screen.
    engine::GameObject& bar = Rect(e, "Bar", &root.transform(), {0, 1}, {1, 1}, {0, 56}, {0, -28});
    auto back = bar.AddComponent<ui::Image>();
    back->color = engine::Color{0.45f, 0.08f, 0.05f, 0.88f};
    // The banner may stay up for a whole session, so it must not catch clicks meant for the
    // controls beneath it.
    back->raycastTarget = false;
    engine::GameObject& line = Rect(e, "Text", &bar.transform(), {0, 0}, {1, 1}, {-40, 0}, {0, 0});
    Label(line, text, ui::style::kLabel).scaleLimit = 1;
    return root;
}

void ShowLoadFailure(engine::Engine& e, const std::string& scene, const std::string& reason) {
    // The menu is offered only if it can be a way out. A failure of "Loading" leads back to it; a
    // failure of "MainMenu", or a menu that was never registered, leaves quitting.
    bool toMenu = scene != "MainMenu" && e.scenes.IsRegistered("MainMenu");
    engine::GameObject& root = e.CreateObject("Load Failure");
    root.AddComponent<ui::Canvas>()->sortingOrder = kNoticeOrder + 1;
    engine::GameObject& shade = Rect(e, "Shade", &root.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    shade.AddComponent<ui::Image>()->color = engine::Color{0, 0, 0, 0.85f};  // takes the clicks meant for below
    engine::GameObject& title = Rect(e, "Title", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {1100, 60}, {0, 110});
    Label(title, ui::Tr("notice.load_failed", {{"scene", scene}}), ui::style::kTitle);
    engine::GameObject& why = Rect(e, "Reason", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {1100, 80}, {0, 40});
    // The reason is the loader's own line (as logged); the advice under it is the player's language.
    Label(why, reason + "\n" + ui::Tr("notice.files_damaged"), ui::style::kLabel).scaleLimit = 1;
    engine::GameObject& button = Rect(e, "Button", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {320, 64}, {0, -70});
    button.AddComponent<ui::Image>()->color = engine::Color{0.2f, 0.45f, 0.8f, 1};
    auto b = button.AddComponent<ui::Button>();
    // The listeners run long after this call returns, so they carry a plain pointer to the engine,
    // which has to outlive the button.
    engine::Engine* engine = &e;
    if (toMenu)
        b->AddListener([engine] { engine->scenes.LoadScene("MainMenu"); });
    else
        b->AddListener([engine] { engine->quitRequested = true; });
    button.AddComponent<ui::KeyShortcut>()->key = "Escape";
    engine::GameObject& label = Rect(e, "Label", &button.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Label(label, ui::Tr(toMenu ? "notice.back_to_menu" : "notice.quit"), ui::style::kBody);
}

}  // namespace app
