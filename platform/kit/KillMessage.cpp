/*
 * Each frame looks for characters that have died and not been announced, and puts a line for them
 * on the Text beside this component. Photographs use the same display through Photographed. Start
 * records those already dead, so LateUpdate reports only later deaths.
 */
#include "platform/kit/KillMessage.h"

#include "platform/kit/CharacterHealth.h"
#include "platform/kit/MissionHooks.h"
#include "platform/ui/Text.h"

namespace kit {

std::string KillMessage::Compose(const std::string& name, int left) {
    if (left <= 0) return name + " down, all targets done";
    return name + " down, " + std::to_string(left) + " left";
}

std::string KillMessage::ComposePhoto(const std::string& name, int left) {
    if (left <= 0) return name + " photographed, all targets done";
    return name + " photographed, " + std::to_string(left) + " left";
}

int KillMessage::ReportsLeft() {
    // Adds up what the open objectives still need; without mission hooks the sum stays 0.
    int left = 0;
    if (MissionHooks* hooks = MissionHooks::Find())
        for (const auto& o : hooks->OpenObjectives()) left += o.needed;
    return left;
}

void KillMessage::Show(std::string line) {
    lastMessage = std::move(line);
    shownAt = time().time();
    if (auto text = GetComponent<ui::Text>()) text->text = lastMessage;
}

void KillMessage::Photographed(const std::string& name) { Show(ComposePhoto(name, ReportsLeft())); }

void KillMessage::Start() {
    // Whoever is dead already when the HUD starts is not news.
    for (auto& h : engine().FindObjectsOfType<CharacterHealth>(true))
        if (h->dead) RememberOnce(seenDead_, h);
    if (auto text = GetComponent<ui::Text>()) text->text.clear();
}

void KillMessage::LateUpdate() {
    auto text = GetComponent<ui::Text>();
    for (auto& h : healths_.Get(engine())) {
        // Remembering comes last in the test, so the living are not recorded. When several die in
        // one frame, the last one's line stays.
        if (!h || !h->dead || !RememberOnce(seenDead_, h)) continue;
        Show(Compose(h->gameObject().name, ReportsLeft()));
    }
    // Clears only the display; lastMessage keeps its words.
    if (text && !text->text.empty() && time().time() - shownAt >= showTime) text->text.clear();
}

void KillMessage::Describe(engine::Describer<KillMessage>& d) {
    d.field("showTime", &KillMessage::showTime);
    d.field("lastMessage", &KillMessage::lastMessage);
}

}  // namespace kit
