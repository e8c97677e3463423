/*
 * Handles the pause, settings and info popups, the target panel and short notifications. Button
 * methods set the HUD and raise a request on fpsPlayer; the toggles OnPause, OnChangeSettings and
 * OpenInfoPanel then open or close their popup according to paused, ChangeSettings and infoPause.
 * Since showGUI and hideGUI write paused, their order relative to a pause request matters.
 */
#include "mission/AdCalls.h"
#include "mission/CLProgress.h"
#include "mission/CameraSnap.h"
#include "mission/DifficultyLine.h"
#include "mission/GuiFunctions.h"
#include "mission/LevelManager.h"
#include "mission/LevelManagerDetail.h"
#include "mission/LevelMission.h"
#include "mission/MissionStars.h"
#include "mission/SoundAndSensitivityManager.h"
#include "mission/SoundContainer.h"
#include "mission/Tutorials.h"
#include "mission/watchvideo.h"
#include "platform/kit/PlayerInput.h"
#include "rules/SavedKeys.h"

namespace mission {

// ---------------------------------------------------------------- pause, settings, info

void LevelManager::playButtonSound() { PlayOnce(gameObject(), buttonSound); }

void LevelManager::BackBtn() {
    playButtonSound();
    // A non-zero time scale means the game is running, so the HUD goes away and paused becomes
    // false, ready for OnPause to open; at zero the opposite happens.
    if (time().timeScale() != 0)
        hideGUI();
    else
        showGUI();
    RaiseRequest(*fpsPlayer, Request::paused);
}

void LevelManager::PauseMenu() {
    playButtonSound();
    // Must come before the request: it clears paused, which OnPause needs to find false in order
    // to open the popup.
    hideGUI();
    RaiseRequest(*fpsPlayer, Request::paused);
}

void LevelManager::Resume() {
    playButtonSound();
    // Sets paused, so OnPause closes the popup instead of opening it.
    showGUI();
    RaiseRequest(*fpsPlayer, Request::paused);
    AdCalls::HideNativeBanner();
    AdCalls::ShowTopBanner();
}

void LevelManager::OnPause() {
    playButtonSound();
    // While IsCutSceneRunning is set, as during the info panel or the success sequence, the
    // closing branch runs even if paused is false, so the popup cannot open then.
    if (!paused && !IsCutSceneRunning) {
        ObjectOf(pausePopUp).SetActive(true);
        // Set again after hideGUI cleared it, so that the next call closes the popup.
        paused = true;
        RaiseRequest(*fpsPlayer, Request::paused);
        AdCalls::ShowNativeBanner();
        AdCalls::HideTopBanner();
    } else {
        RaiseRequest(*fpsPlayer, Request::paused);
        ObjectOf(pausePopUp).SetActive(false);
        AdCalls::HideNativeBanner();
        AdCalls::ShowTopBanner();
        paused = false;
    }
}

void LevelManager::Settings() {
    playButtonSound();
    // The HUD is left alone here, since OnChangeSettings shows or hides it with the popup.
    RaiseRequest(*fpsPlayer, Request::ChangeSettings);
}

void LevelManager::OnChangeSettings() {
    playButtonSound();
    // ChangeSettings is true while the popup is open, so each call does the reverse of the one
    // before.
    if (ChangeSettings) {
        Log("PLAY");
        ObjectOf(SettingsPopUp).SetActive(false);
        ChangeSettings = false;
        showGUI();
    } else {
        Log("PAUSED");
        ObjectOf(SettingsPopUp).SetActive(true);
        ChangeSettings = true;
        hideGUI();
    }
}

void LevelManager::SettingsOk() {
    playButtonSound();
    RaiseRequest(*fpsPlayer, Request::ChangeSettings);
    auto& s = Companion<SoundAndSensitivityManager>(*this);
    // OK is the point where the manager's current sensitivity and volume are written to the saved
    // settings.
    rules::keys::MouseSensitivity.Set(prefs(), s.Sensitivity);
    rules::keys::VolumeLevel.Set(prefs(), s.Volume);
    showGUI();
}

void LevelManager::InfoPanel() {
    playButtonSound();
    hideGUI();
    // Stays set until close clears it, which keeps the pause popup from opening over the quest
    // info.
    IsCutSceneRunning = true;
    RaiseRequest(*fpsPlayer, Request::infoPause);
}

void LevelManager::OpenInfoPanel() {
    playButtonSound();
    if (infoPause) {
        Log("PLAY");
        questInfoPanel->SetActive(false);
        infoPause = false;
        AdCalls::HideNativeBanner();
        AdCalls::ShowTopBanner();
    } else {
        Log("PAUSED");
        questInfoPanel->SetActive(true);
        const LevelMission& m = Companion<LevelMission>(*this);
        // Filled at each opening, so the panel shows the quest that LevelMission holds at that
        // moment.
        SetFirstTextToStatement(*questInfoPanel, m.statementKey(), m.quest);
        infoPause = true;
        AdCalls::ShowNativeBanner();
        AdCalls::HideTopBanner();
    }
}

void LevelManager::close(engine::Ref<engine::GameObject> /*panel: closed by the OpenInfoPanel that follows*/) {
    playButtonSound();
    // The HUD and the flag are restored before the request that lets OpenInfoPanel close the
    // panel.
    showGUI();
    IsCutSceneRunning = false;
    RaiseRequest(*fpsPlayer, Request::infoPause);
    AdCalls::HideNativeBanner();
    AdCalls::ShowTopBanner();
}

void LevelManager::RateUs() {
    ObjectOf(rateUsPopUp).SetActive(false);
    nextLevel();
}

void LevelManager::watchVideo() {
    AdCalls::HideNativeBanner();
    AdCalls::ShowTopBanner();
    AdCalls::ShowAdmobRewardedVideo();
    // The skip offer tells the player when no video comes up.
    if (auto offer = GetComponent<watchvideo>()) offer->watchVideo();
}

void LevelManager::zoom() { RaiseRequest(*fpsPlayer, Request::zoom); }

void LevelManager::openCloseTargetPanel() {
    // Presses are ignored until panelOnStart has finished, so they cannot cut into its opening and
    // closing animation.
    if (!allowInteraction) return;
    // open still holds the old state: false plays "openTargetPanel" and then becomes true.
    CrossFade(panel, open ? "closeTargetPanel" : "openTargetPanel");
    open = !open;
}

void LevelManager::panelAnimOnStart() { StartRoutine(panelOnStart(), "panelOnStart"); }

// Shows the targets briefly at the start. It ends with the panel closed, which agrees with open
// still being false, and only then, after six seconds, allows the player to toggle it.
Routine LevelManager::panelOnStart() {
    CrossFade(panel, "openTargetPanel");
    co_await Wait(3);
    CrossFade(panel, "closeTargetPanel");
    co_await Wait(3);
    allowInteraction = true;
}

void LevelManager::OpenPopUINotification(const std::string& msg) {
    popUINotification->SetActive(true);
    SetFirstText(*popUINotification, msg);
    PlayAnimState(*popUINotification, "Open");
    StartRoutine(ClosePopUINotification(), "ClosePopUINotification");
}

Routine LevelManager::ClosePopUINotification() {
    co_await Wait(8);
    PlayAnimState(*popUINotification, "Close");
    // Gives the "Close" state two seconds to play before the object is switched off, ten seconds
    // after the notification opened.
    co_await Wait(2);
    popUINotification->SetActive(false);
}

}  // namespace mission
