/*
 * Keeps a list of slow-down requests on one scene object and sets the time scale to the lowest
 * factor among them. Request adds an entry; End, or Update once the deadline passes, removes it,
 * and each such change recomputes the scale. The static calls find the object themselves, and only
 * Request creates it, so asking or ending never leaves a new object behind.
 */
#include "platform/kit/SlowMotion.h"

#include <algorithm>

namespace kit {

SlowMotion* SlowMotion::Instance(bool create) {
    engine::Engine* e = engine::Engine::TryCurrent();
    if (!e) return nullptr;
    if (auto s = e->FindObjectOfType<SlowMotion>(true)) return s.get();
    if (!create) return nullptr;
    return e->CreateObject("SlowMotion").AddComponent<SlowMotion>().get();
}

int SlowMotion::Request(float factor, float seconds) {
    SlowMotion* s = Instance(true);
    if (!s) return 0;
    if (!(factor >= 0)) factor = 1;  // a non-number asks for nothing
    // The deadline is in game time, which itself runs slowed: 2 s at a scale of 0.5 last about 4 s
    // on the clock.
    Entry entry{s->nextId_++, std::clamp(factor, 0.0f, 1.0f), time().timeAsDouble() + std::max(0.0f, seconds)};
    s->requests.push_back(entry);
    s->Apply();
    return entry.id;
}

void SlowMotion::End(int id) {
    SlowMotion* s = Instance(false);
    if (!s) return;
    auto before = s->requests.size();
    std::erase_if(s->requests, [id](const Entry& e) { return e.id == id; });
    if (s->requests.size() != before) s->Apply();
}

void SlowMotion::ClearAll() {
    if (SlowMotion* s = Instance(false)) s->requests.clear();
    // Set even when no object exists, so a scale written by other code is also put back to 1.
    time().SetTimeScale(1);
}

bool SlowMotion::Active(int id) {
    SlowMotion* s = Instance(false);
    return s && std::any_of(s->requests.begin(), s->requests.end(), [id](const Entry& e) { return e.id == id; });
}

float SlowMotion::Factor() {
    SlowMotion* s = Instance(false);
    float f = 1;
    if (s)
        for (const Entry& e : s->requests) f = std::min(f, e.factor);
    // With 0.5 and 0.2 both running the result is 0.2; when the 0.2 request ends it rises to 0.5,
    // not straight to 1.
    return f;
}

int SlowMotion::ActiveCount() {
    SlowMotion* s = Instance(false);
    return s ? static_cast<int>(s->requests.size()) : 0;
}

void SlowMotion::Expire() {
    double now = time().timeAsDouble();
    auto before = requests.size();
    std::erase_if(requests, [now](const Entry& e) { return now >= e.deadline; });
    if (requests.size() != before) Apply();
}

void SlowMotion::Apply() {
    // Only written when the set of requests changes, so other writers (a mission start) are not fought.
    time().SetTimeScale(Factor());
}

void SlowMotion::Update() { Expire(); }

void SlowMotion::Describe(engine::Describer<SlowMotion>&) {}

}  // namespace kit
