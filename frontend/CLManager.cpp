/*
 * Fills the level selection screen and starts the chosen quest. Start sets `level`, the highest
 * open quest, from the saved progress and the number of tiles; locks, stars and backdrop follow
 * from it, and setLevel tests each press against it. Tiles are found by child order, so a tile's
 * position under the container is its quest number. A press that passes saves the quest and the
 * next scene's name before the loading screen is asked for.
 */
#include "frontend/CLManager.h"

#include <algorithm>

#include "platform/ui/Style.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimator.h"
#include "platform/ui/UIRect.h"
#include "rules/Quests.h"
#include "rules/SavedKeys.h"
#include "rules/Stars.h"

namespace frontend {

void CLManager::Awake() { time().SetTimeScale(1); }
void CLManager::OnEnable() { time().SetTimeScale(1); }

void CLManager::Start() {
    ApplySoundSetting(gameObject());
    if (!container) throw engine::ScriptError("container is not set");
    const int buttons = container->transform().childCount();
    // A tampered or stale "SavedQuest" must not reach past the quests or the buttons there are.
    level = std::clamp(rules::keys::SavedQuest.Get(prefs()), 0, std::min(rules::kLastQuest, std::max(buttons - 1, 0)));
    time().SetTimeScale(1);
    // With no tiles the clamp above still gives 0, because its inner max keeps the upper bound
    // from going negative. Past this check `level` is a valid child index (at most 4 with 5
    // tiles), so the GetChild(level) calls need no test of their own.
    if (buttons == 0) throw engine::ScriptError("'" + container->Path() + "' holds no level buttons");
    if (auto anim = container->transform().GetChild(level).gameObject().GetComponent<ui::UIAnimator>())
        anim->enabled = true;
    for (int i = 0; i < buttons; ++i) {
        engine::GameObject& button = container->transform().GetChild(i).gameObject();
        auto image = button.GetComponent<ui::Image>();
        // A child without an Image gets no icon, tint or lock here, yet setLevel still refuses its
        // number when it lies beyond `level`.
        if (!image) continue;
        if (i < static_cast<int>(levelIcons.size())) image->sprite = levelIcons[static_cast<std::size_t>(i)];
        // A locked quest keeps its picture, darkened, under a lock: the player sees what is ahead.
        const bool locked = i > level;
        image->color = locked ? kLockedTint : engine::Color{1, 1, 1, 1};
        ShowLock(button, locked);
    }
    for (int i = 0; i <= std::min(level, buttons - 1); ++i)
        ShowBestStars(container->transform().GetChild(i).gameObject(), i);
    // Behind it all, the quest the player is on: the same picture as its tile, dark and soft.
    if (backdrop) {
        // Only a tile with a texture feeds the backdrop; one that shows just its sprite leaves the
        // backdrop's picture and colour as they were.
        if (auto tile = container->transform().GetChild(level).gameObject().GetComponent<ui::Image>();
            tile && !tile->texture.empty()) {
            backdrop->texture = tile->texture;
            backdrop->color = kBackdropTint;
        }
    }
}

void CLManager::ShowLock(engine::GameObject& button, bool locked) {
    engine::Transform* found = button.transform().Find("Lock");
    // An open tile without a lock gains no object. One that already has a lock goes on to the last
    // line, which hides it.
    if (!found && !locked) return;
    engine::GameObject* lock = found ? &found->gameObject() : nullptr;
    if (!lock) {
        lock = &engine().CreateObject("Lock", &button.transform());
        auto rect = lock->AddComponent<ui::UIRect>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
        rect->sizeDelta = {64, 64};
        lock->transform().localPosition = {0, 12, 0};  // above the quest's label
        auto image = lock->AddComponent<ui::Image>();
        image->sprite = lockImage;
        image->color = {1, 1, 1, 0.95f};
    }
    lock->SetActive(locked);
}

void CLManager::ShowBestStars(engine::GameObject& button, int quest) {
    const int best = rules::BestStars(prefs(), quest);
    if (best <= 0) return;  // never won, or won before ratings: the button as it always was
    engine::Transform* found = button.transform().Find("Stars");
    engine::GameObject* box = found ? &found->gameObject() : nullptr;
    if (!box) {
        box = &engine().CreateObject("Stars", &button.transform());
        auto rect = box->AddComponent<ui::UIRect>();
        // In the picture's top right corner, clear of the quest's label.
        rect->anchorMin = rect->anchorMax = rect->pivot = {1, 1};
        rect->sizeDelta = {110, 28};
        box->transform().localPosition = {-6, -4, 0};
        auto text = box->AddComponent<ui::Text>();
        text->fontSize = ui::style::kBody;
        text->alignment = ui::TextAlignment::MiddleRight;
        text->shadow = true;
        text->color = ui::style::kGold;
    }
    // Set outside the creation branch, so a "Stars" child that already exists also gets the
    // current rating.
    if (auto text = box->GetComponent<ui::Text>()) text->text = rules::StarsText(best);
}

void CLManager::Update() {
    if (back_.Held()) scenes().LoadScene("InAppPurchase");
}

void CLManager::setLevel(int selectedLevel) {
    // The click comes before the lock test, so a locked tile sounds too. SourceOn throws when the
    // object has no audio source, and then nothing is saved or loaded.
    PlayClick(SourceOn(gameObject()), click);
    // With `level` at 3, quests 0 to 3 pass and 4 is refused.
    if (selectedLevel > level || selectedLevel < 0 || selectedLevel > rules::kLastQuest) {
        engine::Log("Level locked");
        return;
    }
    engine::SavedInt{levelKey, 0, 0, rules::kLastQuest}.Set(prefs(), selectedLevel);
    rules::keys::Scene.Set(prefs(), "MainScene");
    scenes().LoadScene("Loading");
}

void CLManager::GoBack() {
    PlayClick(SourceOn(gameObject()), click);
    scenes().LoadScene("InAppPurchase");
}

void CLManager::Describe(engine::Describer<CLManager>& d) {
    d.field("level", &CLManager::level);
    d.field("levelKey", &CLManager::levelKey);
    d.field("levelIcons", &CLManager::levelIcons);
    d.field("container", &CLManager::container);
    d.field("lockImage", &CLManager::lockImage);
    d.field("backdrop", &CLManager::backdrop);
    d.field("click", &CLManager::click);
    d.op("setLevel", &CLManager::setLevel);
    d.op("GoBack", &CLManager::GoBack);
}

}  // namespace frontend
