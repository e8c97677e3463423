/*
 * Lets the player past the consent screen once "PrivacyPolicy" is saved as 1, either found in
 * Awake or written by AcceptPolicy.
 */
#include "frontend/PrivacyPolicy.h"

#include "platform/services/Application.h"

namespace frontend {

void PrivacyPolicy::Awake() {
    if (prefs().GetInt("PrivacyPolicy") == 1) {
        Show(LoadingCanvas, true);
        gameObject().SetActive(false);
    }
}

void PrivacyPolicy::AcceptPolicy() {
    prefs().SetInt("PrivacyPolicy", 1);
    Show(LoadingCanvas, true);
    gameObject().SetActive(false);
    // Accepting also saves sound as on. This still runs after SetActive(false), which does not end
    // the current call.
    prefs().SetInt("Sound", 1);
}

void PrivacyPolicy::Exit() { services::Application::Quit(); }

void PrivacyPolicy::Update() {
    if (back_.Held()) services::Application::Quit();
}

void PrivacyPolicy::Describe(engine::Describer<PrivacyPolicy>& d) {
    d.field("LoadingCanvas", &PrivacyPolicy::LoadingCanvas);
    d.op("AcceptPolicy", &PrivacyPolicy::AcceptPolicy);
    d.op("Exit", &PrivacyPolicy::Exit);
}

}  // namespace frontend
