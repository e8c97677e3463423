/*
 * Announces deaths and photographs on the HUD. LateUpdate polls the cached healths and compares
 * them with the list of deaths already seen, so each death is announced once. Both kinds of news
 * take the open objectives from the mission hooks, are composed into a line and go through Show,
 * which starts the display time.
 */
#include "platform/kit/KillMessage.h"

#include "platform/kit/CharacterHealth.h"
#include "platform/kit/Markers.h"
#include "platform/kit/MissionHooks.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"

namespace kit {

std::string KillMessage::WhatIsLeft(const Open& open) {
    // The targets are a list, joined as lists are; the sentence around it is the table's.
    std::string list;
    for (const auto& o : open) {
        // Finished objectives are left out; when none remain the list stays empty and the "all
        // done" text is used.
        if (o.needed <= 0) continue;
        list += (list.empty() ? "" : ", ") +
                ui::Tr("hud.kill_target", {{"name", PersonName(o.target)}, {"count", std::to_string(o.needed)}});
    }
    return list.empty() ? ui::Tr("hud.kill_all_done") : ui::Tr("hud.kill_left", {{"targets", list}});
}

std::string KillMessage::Compose(const std::string& name, const Open& open) {
    return ui::Tr("hud.kill_down", {{"name", PersonName(name)}, {"left", WhatIsLeft(open)}});
}

std::string KillMessage::ComposePhoto(const std::string& name, const Open& open) {
    return ui::Tr("hud.kill_photographed", {{"name", PersonName(name)}, {"left", WhatIsLeft(open)}});
}

// Without mission hooks the list is empty, so the line reads as if all targets were done.
KillMessage::Open KillMessage::OpenNow() {
    if (MissionHooks* hooks = MissionHooks::Find()) return hooks->OpenObjectives();
    return {};
}

// The line and its time are kept even when the object has no Text.
void KillMessage::Show(std::string line) {
    lastMessage = std::move(line);
    shownAt = time().time();
    if (auto text = GetComponent<ui::Text>()) text->text = lastMessage;
}

void KillMessage::Photographed(const std::string& name) { Show(ComposePhoto(name, OpenNow())); }

void KillMessage::Start() {
    // Whoever is dead already when the HUD starts is not news.
    for (auto& h : engine().FindObjectsOfType<CharacterHealth>(true))
        if (h->dead) RememberOnce(seenDead_, h);
    if (auto text = GetComponent<ui::Text>()) text->text.clear();
}

void KillMessage::LateUpdate() {
    auto text = GetComponent<ui::Text>();
    for (auto& h : healths_.Get(engine())) {
        // The test for death comes first because RememberOnce records what it is given; a living
        // character recorded here would never be announced.
        if (!h || !h->dead || !RememberOnce(seenDead_, h)) continue;
        // When several die in one frame, each call replaces the line before it and the last one
        // stays.
        Show(Compose(h->gameObject().name, OpenNow()));
    }
    // Only the Text is cleared; `lastMessage` keeps the line. Shown at 10 with showTime 3, it goes
    // at 13.
    if (text && !text->text.empty() && time().time() - shownAt >= showTime) text->text.clear();
}

void KillMessage::Describe(engine::Describer<KillMessage>& d) {
    d.field("showTime", &KillMessage::showTime);
    d.field("lastMessage", &KillMessage::lastMessage);
}

}  // namespace kit
