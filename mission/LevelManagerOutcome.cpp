/*
 * Ends the mission once and shows the result. StartSuccess and StartFailure launch routines that
 * claim outcome_, pause for effect, play a sound and call OnSuccess or OnFailed, which open the
 * popup and, on a win, pay the reward. A failure's reason has to be noted before its routine
 * claims the outcome, because NoteFailReason ignores later ones. StartOk is the other end of the
 * mission: it closes the briefing and begins play.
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
#include "platform/kit/PlayerInput.h"
#include "platform/ui/TextTable.h"
#include "rules/Progress.h"
#include "rules/Quests.h"
#include "rules/SavedKeys.h"
#include "rules/Wallet.h"

namespace mission {

// ---------------------------------------------------------------- outcome

bool LevelManager::ClaimOutcome(Outcome o) {
    // The first claim stands. If success has claimed and a failure routine then runs, it gets
    // false here and leaves before touching the screen.
    if (outcome_ != Outcome::None) return false;
    outcome_ = o;
    allowTimer = false;
    return true;
}

void LevelManager::StartSuccess() {
    // Spares starting a needless routine; the deciding check is ClaimOutcome inside the routine.
    if (outcome_ != Outcome::None) return;
    StartRoutine(missionSuccess(), "missionSuccess");
}

void LevelManager::StartFailure() {
    if (outcome_ != Outcome::None) return;
    StartRoutine(missionFailed(), "missionFailed");
}

Routine LevelManager::missionSuccess() {
    if (!ClaimOutcome(Outcome::Success)) co_return;
    ObjectOf(At(successImage, 0)).SetActive(true);
    hideGUI();
    // hideGUI has just cleared paused, so this flag is what keeps OnPause from opening the pause
    // popup during the success sequence.
    IsCutSceneRunning = true;
    co_await Wait(1);
    PlayOnce(gameObject(), Companion<SoundContainer>(*this).successSound);
    ObjectOf(At(successImage, 1)).SetActive(true);
    // With the first second, OnSuccess runs five seconds after the claim.
    co_await Wait(4);
    OnSuccess();
}

void LevelManager::OnSuccess() {
    if (const rules::QuestRules* quest = rules::QuestFor(levelID))
        rules::Wallet(prefs(), SendAnalyticsEvent).Change(quest->reward, rules::CoinReason::MissionWon);
    // The win unlocks the next quest now: HOME, a restart or closing the game keeps it.
    rules::UnlockAfter(prefs(), levelID);
    // Read after UnlockAfter, so any change made there already counts.
    const int level = rules::keys::Level.Get(prefs());
    if (level == 2 || level == 8) {
        // successPopUp stays closed in this case, so Finish gets nullptr instead of a popup, and
        // the banners are left as they are.
        ObjectOf(rateUsPopUp).SetActive(true);
        if (auto stars = GetComponent<MissionStars>()) stars->Finish(levelID, timeLeft, nullptr);
    } else {
        ObjectOf(successPopUp).SetActive(true);
        if (auto stars = GetComponent<MissionStars>()) stars->Finish(levelID, timeLeft, &ObjectOf(successPopUp));
        AdCalls::ShowNativeBanner();
        AdCalls::HideTopBanner();
    }
    ObjectOf(At(successImage, 0)).SetActive(false);
    ObjectOf(At(successImage, 1)).SetActive(false);
    hideGUI();
    RaiseRequest(*fpsPlayer, Request::stopped);
    SendAnalyticsEvent("Level Success" + std::to_string(levelID));
}

Routine LevelManager::missionFailed() {
    if (!ClaimOutcome(Outcome::Failure)) co_return;
    // The controls go at once; the rest of the HUD follows a second later through hideGUI in
    // OnFailed.
    cfpp->SetActive(false);
    co_await Wait(1);
    PlayOnce(gameObject(), Companion<SoundContainer>(*this).failSound);
    OnFailed();
}

void LevelManager::OnFailed() {
    // Every second failure offers a skip: the first makes the count 1 and opens failPopUp, the
    // second makes it 2, opens failWithSkipPopUp and resets it to 0. The popup must be picked
    // before that reset. Being static, the count survives a scene reload.
    ++SkipCounter;
    // A briefing still open when the mission fails closes first: the failure popup is not drawn
    // over it, and the briefing's START could not resume a mission already lost.
    ObjectOf(InfoPopUp).SetActive(false);
    hideGUI();
    RaiseRequest(*fpsPlayer, Request::stopped);
    engine::GameObject& popup = ObjectOf(SkipCounter > 1 ? failWithSkipPopUp : failPopUp);
    popup.SetActive(true);
    if (SkipCounter > 1) SkipCounter = 0;
    // The reason line, when the popup has one.
    if (engine::Transform* line = popup.transform().Find("Reason"))
        if (auto t = line->gameObject().GetComponent<ui::Text>()) {
            // Looked up again if the player changes the language while the popup is open.
            if (!failReasonKey_.empty())
                t->SetKey(failReasonKey_, failReasonArgs_);
            else if (failReason.empty())
                t->SetKey("fail.generic");
            else
                t->SetPlain(failReason);  // set from outside (a script)
        }
    AdCalls::ShowNativeBanner();
    AdCalls::HideTopBanner();
    SendAnalyticsEvent("Level Failed" + std::to_string(levelID));
}

void LevelManager::StartOk() {
    showGUI();
    ObjectOf(InfoPopUp).SetActive(false);
    // Lets OnPause open the pause popup again.
    IsCutSceneRunning = false;
    playStarted_ = true;
    AdCalls::HideNativeBanner();
    AdCalls::ShowTopBanner();
    AdCalls::ShowAdmobInterstial();
    SendAnalyticsEvent("Level Play" + std::to_string(levelID));
}

}  // namespace mission
