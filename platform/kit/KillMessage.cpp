#include "platform/kit/KillMessage.h"

#include "platform/kit/CharacterHealth.h"
#include "platform/kit/Markers.h"
#include "platform/kit/MissionHooks.h"
#include "platform/ui/Text.h"

namespace kit {

std::string KillMessage::WhatIsLeft(const Open& open) {
    std::string line;
    for (const auto& o : open) {
        if (o.needed <= 0) continue;
        line += (line.empty() ? "left: " : ", ") + DisplayName(o.target) + " x" + std::to_string(o.needed);
    }
    return line.empty() ? "all targets done" : line;
}

std::string KillMessage::Compose(const std::string& name, const Open& open) {
    return DisplayName(name) + " down, " + WhatIsLeft(open);
}

std::string KillMessage::ComposePhoto(const std::string& name, const Open& open) {
    return DisplayName(name) + " photographed, " + WhatIsLeft(open);
}

KillMessage::Open KillMessage::OpenNow() {
    if (MissionHooks* hooks = MissionHooks::Find()) return hooks->OpenObjectives();
    return {};
}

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
        if (!h || !h->dead || !RememberOnce(seenDead_, h)) continue;
        Show(Compose(h->gameObject().name, OpenNow()));
    }
    if (text && !text->text.empty() && time().time() - shownAt >= showTime) text->text.clear();
}

void KillMessage::Describe(engine::Describer<KillMessage>& d) {
    d.field("showTime", &KillMessage::showTime);
    d.field("lastMessage", &KillMessage::lastMessage);
}

}  // namespace kit
