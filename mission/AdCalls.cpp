#include "mission/AdCalls.h"

#include "platform/engine/Engine.h"

namespace mission::AdCalls {

namespace {

// The ad layer is a component named "MediationManager" on an object that survives scene loads;
// it is found by its registered type name so the mission does not depend on the ad folder.
engine::Component* Instance() {
    engine::Engine* e = engine::Engine::TryCurrent();
    if (!e) return nullptr;
    for (engine::GameObject* o : e->FindByComponentType("MediationManager", true))
        if (engine::Component* c = o->GetComponentByType("MediationManager")) return c;
    return nullptr;
}

void Call(const char* op) {
    engine::Component* c = Instance();
    if (!c) return;
    try {
        engine::InvokeOperation(*c, op, {});
    } catch (const std::exception& ex) {
        // The ad layer's own fault stays with it; the mission step goes on.
        engine::LogError(std::string("ad layer ") + op + ": " + ex.what());
    }
}

}  // namespace

void ShowTopBanner() { Call("ShowTopBanner"); }
void HideTopBanner() { Call("HideTopBanner"); }
void ShowNativeBanner() { Call("ShowNativeBanner"); }
void HideNativeBanner() { Call("HideNativeBanner"); }
void ShowAdmobInterstial() { Call("ShowAdmobInterstial"); }
void ShowAdmobRewardedVideo() { Call("ShowAdmobRewardedVideo"); }
bool Available() { return Instance() != nullptr; }

}  // namespace mission::AdCalls
