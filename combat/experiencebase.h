#pragma once
// The destruction score: every hit on a breakable adds to `obtained_score`, shown on the canvas
// with a floating "+points" label; reaching the level's `totl_score` completes the mission's
// objectives. On the object that carries the mission controller, next to an audio source.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

namespace combat {

class experiencebase : public engine::Component {
    LS_COMPONENT(experiencebase)
public:
    std::vector<engine::Ref<engine::GameObject>> starpref;  // three star pick-up templates
    engine::Ref<engine::GameObject> star_can_pref;
    engine::Ref<engine::GameObject> gun_can_pref;
    audio::AudioClipRef woodensound_small;
    audio::AudioClipRef glass_break;
    engine::Ref<engine::GameObject> indoor_buildings, indoor_buildingsuper;
    engine::Ref<ui::Text> total_test;
    engine::Ref<ui::Text> obtained_text;
    int obtained_score = 0;
    int totl_score = 0;
    engine::Ref<engine::GameObject> Text_pref;
    engine::Ref<engine::GameObject> canvas;
    // The HUD's score box, shown only in the quests played for the destruction score (elsewhere
    // the score still counts, but a box the briefing never mentions only puzzles the player).
    engine::Ref<engine::GameObject> scorePanel;
    std::vector<int> scoreQuests;

    void increasescore(int sc);
    void increasescore_bonus(int sc);
    void increa_gun_sescore_bonus(engine::Ref<engine::Transform> pos);
    void shortsuccess();
    void playglasssound();
    void playwoodsound();

    // Target score of a quest, or -1 for a quest outside the table.
    static int TargetFor(int levelID);

    void Start() override;
    static void Describe(engine::Describer<experiencebase>& d);

private:
    engine::GameObject* OnCanvas(const engine::GameObject& templ);
    void ShowScore();
    void PlayOnSource(const audio::AudioClipRef& clip);
};

}  // namespace combat
