#include "mission/MissionStars.h"

#include <algorithm>

#include "mission/LevelManager.h"
#include "platform/kit/SniperAim.h"
#include "platform/ui/Style.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UIRect.h"
#include "rules/Stars.h"

namespace mission {

void MissionStars::Update() {
    // The time the player had is what the clock showed at START: reading the briefing costs no star.
    if (auto lm = LevelManager::levelManager) {
        if (!clockAtStartTaken_) timeLimit = std::max(timeLimit, lm->timeLeft);
        if (lm->playStarted() && !clockAtStartTaken_) {
            timeLimit = lm->timeLeft;
            clockAtStartTaken_ = true;
        }
    }
}

void MissionStars::OnHeadshot() { lastHeadHit_ = time().time(); }

void MissionStars::LateUpdate() {
    // Deaths are read off the people known from the last look-up, every frame: the one who dies is
    // swapped for a body at the end of that frame, so a later look-up would never see him dead.
    // A death within a moment of a head hit is a headshot kill (the bullet camera lands the blow a
    // little after the shot that reported it).
    for (auto& h : healths_.Get(engine()))
        if (h && h->dead && kit::RememberOnce(dead_, h)) OnKill(time().time() - lastHeadHit_ <= 0.25f);
}

MissionRecord MissionStars::Record(float timeLeft) const {
    MissionRecord r;
    r.timeLimit = std::max(timeLimit, timeLeft);
    r.timeLeft = timeLeft;
    r.kills = kills;
    r.headshots = headshots;
    if (auto aim = engine().FindObjectOfType<kit::SniperAim>(true)) r.alerts = aim->alerts;
    return r;
}

std::string MissionStars::StarsLine(int n) {
    n = std::clamp(n, 0, 3);
    return ui::Tr("rating.stars", {{"stars", rules::StarsText(n)}, {"count", std::to_string(n)}});
}

MissionRating MissionStars::Finish(int quest, float timeLeft, engine::GameObject* popup) {
    MissionRecord r = Record(timeLeft);
    MissionRating m = MissionRating::RateAndRecord(prefs(), quest, r);
    stars = m.stars();
    // Two lines under the popup's title: the stars, then the three parts of the breakdown.
    shown = StarsLine(stars) + "\n";
    std::vector<std::string> parts = m.Breakdown(r);
    for (size_t i = 0; i < parts.size(); ++i) shown += (i ? "   " : "") + parts[i];
    if (!popup) return m;
    engine::Transform* found = popup->transform().Find("Rating");
    engine::GameObject* box = found ? &found->gameObject() : nullptr;
    if (!box) {
        box = &engine().CreateObject("Rating", &popup->transform());
        auto rect = box->AddComponent<ui::UIRect>();
        rect->anchorMin = rect->anchorMax = {0.5f, 1};
        rect->pivot = {0.5f, 1};
        rect->sizeDelta = {620, 56};
        box->transform().localPosition = {0, -62, 0};
        auto text = box->AddComponent<ui::Text>();
        text->fontSize = ui::style::kLabel;
        text->alignment = ui::TextAlignment::MiddleCenter;
    }
    if (auto text = box->GetComponent<ui::Text>()) text->text = shown;
    return m;
}

void MissionStars::Describe(engine::Describer<MissionStars>& d) {
    d.field("timeLimit", &MissionStars::timeLimit);
    d.field("kills", &MissionStars::kills);
    d.field("headshots", &MissionStars::headshots);
    d.field("stars", &MissionStars::stars);
}

}  // namespace mission
