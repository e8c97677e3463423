/*
 * Finds or builds the popup's "Difficulty" child, then writes the saved difficulty into its text
 * on every call. Position and style are set only at creation, so a child already there keeps its
 * own.
 */
#include "mission/DifficultyLine.h"

#include "platform/kit/Difficulty.h"
#include "platform/ui/Style.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace mission {

void ShowDifficultyLine(engine::GameObject& popup) {
    engine::Engine& e = engine::Engine::Current();
    engine::Transform* found = popup.transform().Find("Difficulty");
    engine::GameObject* line = found ? &found->gameObject() : nullptr;
    if (!line) {
        line = &e.CreateObject("Difficulty", &popup.transform());
        auto rect = line->AddComponent<ui::UIRect>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->pivot = {0, 0};
        rect->sizeDelta = {300, 30};
        line->transform().localPosition = {20, 14, 0};
        auto text = line->AddComponent<ui::Text>();
        text->fontSize = ui::style::kLabel;
        text->alignment = ui::TextAlignment::MiddleLeft;
        text->color = ui::style::kMist;
    }
    // Runs for a found line too, so a difficulty changed since the last call shows; a child
    // without a Text is left alone.
    if (auto text = line->GetComponent<ui::Text>())
        text->SetKey("difficulty.line", {{"level", kit::DifficultyShownName(kit::LoadDifficulty(e.prefs))}});
}

}  // namespace mission
