/*
 * Skips or shows the consent screen: when the saved consent is 1, Awake switches to LoadingCanvas
 * at once; AcceptPolicy saves that 1, makes the same switch and sets the saved sound setting to
 * on, while Exit and the back key quit.
 */
#include "frontend/PrivacyPolicy.h"

#include "platform/services/Application.h"
#include "rules/SavedKeys.h"

namespace frontend {

void PrivacyPolicy::Awake() {
    if (rules::keys::PrivacyPolicy.Get(prefs()) == 1) {
        Show(LoadingCanvas, true);
        gameObject().SetActive(false);
    }
}

void PrivacyPolicy::AcceptPolicy() {
    rules::keys::PrivacyPolicy.Set(prefs(), 1);
    Show(LoadingCanvas, true);
    gameObject().SetActive(false);
    rules::keys::Sound.Set(prefs(), 1);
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
