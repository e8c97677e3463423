/*
 * Keeps a level's destruction score and asks the mission to complete once the target is met. Start
 * looks up the target by level id and zeroes the count, so points added earlier in a level with a
 * target are lost. The two methods that add points put a pop-up on the canvas, raise
 * `obtained_score` and end in ShowScore, which refreshes the text and compares with `totl_score`.
 * The gun bonus drops a star in the world instead and adds no points.
 */
#include "combat/experiencebase.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/kit/MissionHooks.h"
#include "rules/Quests.h"

namespace combat {

namespace {

// Hooks on the object itself win over the scene-wide search; the result can be null, so callers
// test it.
kit::MissionHooks* Mission(const engine::GameObject& o) {
    if (kit::MissionHooks* h = kit::MissionHooks::On(&o)) return h;
    return kit::MissionHooks::Find();
}

}  // namespace

int experiencebase::TargetFor(int levelID) {
    const rules::QuestRules* quest = rules::QuestFor(levelID);
    return quest ? quest->destructionTarget : -1;
}

void experiencebase::Start() {
    kit::MissionHooks* hooks = Mission(gameObject());
    int level = hooks ? hooks->levelId() : -1;
    engine::Log("level id " + std::to_string(level));
    // Set before the early return below, so the box is also switched off in a level without a
    // target, unless scoreQuests lists that level.
    if (scorePanel)
        scorePanel->SetActive(std::find(scoreQuests.begin(), scoreQuests.end(), level) != scoreQuests.end());
    int target = TargetFor(level);
    if (target < 0) return;
    obtained_score = 0;
    totl_score = target;
    if (total_test) total_test->text = std::to_string(totl_score);
    if (obtained_text) obtained_text->text = "0";
    // Level 7 shows indoor_buildings and hides indoor_buildingsuper, level 8 does the reverse; any
    // other level with a target hides both.
    if (indoor_buildings) indoor_buildings->SetActive(level == 6 || level == 7);
    if (indoor_buildingsuper) indoor_buildingsuper->SetActive(level == 8);
}

engine::GameObject* experiencebase::OnCanvas(const engine::GameObject& templ) {
    auto made = engine().Instantiate(templ, engine::Vec3::zero(), engine::Quat::identity());
    if (!made) return nullptr;
    // Local values taken over unchanged: it sits at the canvas's origin.
    if (canvas) made->transform().SetParent(&canvas->transform(), false);
    return made.get();
}

// Overshooting counts: with a target of 100, 95 points plus a hit of 10 gives 105 and completes.
// Later scoring calls pass the same test, so completion can be requested more than once.
void experiencebase::ShowScore() {
    if (obtained_text) obtained_text->text = std::to_string(obtained_score);
    if (obtained_score >= totl_score) shortsuccess();
}

// The label is optional: without a template, or a text inside it, the points still count.
void experiencebase::increasescore(int sc) {
    if (Text_pref)
        if (engine::GameObject* label = OnCanvas(*Text_pref))
            if (auto t = label->GetComponentInChildren<ui::Text>(true)) t->text = "+" + std::to_string(sc);
    obtained_score += sc;
    ShowScore();
}

void experiencebase::increasescore_bonus(int sc) {
    if (star_can_pref) OnCanvas(*star_can_pref);
    obtained_score += sc;
    ShowScore();
}

void experiencebase::increa_gun_sescore_bonus(engine::Ref<engine::Transform> pos) {
    int k = random().Range(0, 3);
    engine::Log(std::to_string(k));
    // The size test keeps a roll beyond a short list from indexing past its end. An empty slot or
    // a null `pos` also ends in the warning, and the canvas pop-up still follows.
    if (static_cast<std::size_t>(k) < starpref.size() && starpref[static_cast<std::size_t>(k)] && pos)
        engine().Instantiate(*starpref[static_cast<std::size_t>(k)], pos->position(), engine::Quat::identity());
    else
        engine::LogWarning("experiencebase: no star template " + std::to_string(k) + " to drop");
    if (gun_can_pref) OnCanvas(*gun_can_pref);
    if (obtained_score >= totl_score) shortsuccess();
}

void experiencebase::shortsuccess() {
    if (kit::MissionHooks* hooks = Mission(gameObject())) hooks->CompleteObjectives();
}

void experiencebase::PlayOnSource(const audio::AudioClipRef& clip) {
    if (!clip) return;
    if (auto src = GetComponent<audio::AudioSource>()) src->PlayOneShot(clip);
}

void experiencebase::playglasssound() { PlayOnSource(glass_break); }
void experiencebase::playwoodsound() { PlayOnSource(woodensound_small); }

void experiencebase::Describe(engine::Describer<experiencebase>& d) {
    d.field("starpref", &experiencebase::starpref);
    d.field("star_can_pref", &experiencebase::star_can_pref);
    d.field("gun_can_pref", &experiencebase::gun_can_pref);
    d.field("woodensound_small", &experiencebase::woodensound_small);
    d.field("glass_break", &experiencebase::glass_break);
    d.field("indoor_buildings", &experiencebase::indoor_buildings);
    d.field("indoor_buildingsuper", &experiencebase::indoor_buildingsuper);
    d.field("total_test", &experiencebase::total_test);
    d.field("obtained_text", &experiencebase::obtained_text);
    d.field("obtained_score", &experiencebase::obtained_score);
    d.field("totl_score", &experiencebase::totl_score);
    d.field("Text_pref", &experiencebase::Text_pref);
    d.field("canvas", &experiencebase::canvas);
    d.field("scorePanel", &experiencebase::scorePanel);
    d.field("scoreQuests", &experiencebase::scoreQuests);
    d.op("increasescore", &experiencebase::increasescore);
    d.op("increasescore_bonus", &experiencebase::increasescore_bonus);
    d.op("shortsuccess", &experiencebase::shortsuccess);
    d.op("playglasssound", &experiencebase::playglasssound);
    d.op("playwoodsound", &experiencebase::playwoodsound);
}

}  // namespace combat
