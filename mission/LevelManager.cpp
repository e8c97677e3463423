#include "mission/LevelManager.h"

#include "mission/AdCalls.h"
#include "mission/CLProgress.h"
#include "mission/CameraSnap.h"
#include "mission/DifficultyLine.h"
#include "mission/GuiFunctions.h"
#include "mission/LevelManagerDetail.h"
#include "mission/LevelMission.h"
#include "mission/MissionStars.h"
#include "mission/SoundAndSensitivityManager.h"
#include "mission/SoundContainer.h"
#include "mission/Tutorials.h"
#include "platform/kit/PlayerInput.h"
#include "rules/Quests.h"
#include "rules/SavedKeys.h"

namespace mission {

// Holds the manager that was enabled last, since OnEnable overwrites it.
engine::Ref<LevelManager> LevelManager::levelManager;
// Static, so the count outlives this component when a scene is loaded again; OnFailed raises it
// and puts it back to 0.
int LevelManager::SkipCounter = 0;

// ---------------------------------------------------------------- engine hooks

void LevelManager::OnEnable() {
    levelManager = ref<LevelManager>();
    kit::MissionHooks::SetLive(ref<engine::Component>());
}

void LevelManager::Start() {
    IsCutSceneRunning = true;
    time().SetTimeScale(1);
    ApplySoundSetting(gameObject());
    showGUI();
    HudPanel->SetActive(true);
    // Desktop and headless runs are always landscape; there is no orientation to set.
    questId = rules::keys::Quest.Get(prefs());
    Companion<GuiFunctions>(*this).panelAnimOnStart();
    cfpp->SetActive(false);
    initialSettings();
    ArmFromWeaponTable(playerWeapons);
    if (rules::keys::Tutorial.Get(prefs()) != 0) {
        questId = rules::keys::Quest.Get(prefs());
        setLevelID(questId);
    } else {
        Companion<Tutorials>(*this).tutorialOk();
    }
    for (auto& zone : zoneEnemies)
        if (zone) zone->SetActive(false);
    if (const rules::QuestRules* quest = rules::QuestFor(questId)) timeLeft = quest->timeLimit;
    // The rating's record keeper, unless the scene already carries one.
    if (!GetComponent<MissionStars>()) gameObject().AddComponent<MissionStars>();
}

void LevelManager::initialSettings() {
    for (ImageRef* p : {&pausePopUp, &successPopUp, &failPopUp, &InfoPopUp}) ObjectOf(*p).SetActive(false);
    questInfoPanel->SetActive(false);
    for (ImageRef* p : {&rateUsPopUp, &failWithSkipPopUp, &SettingsPopUp}) ObjectOf(*p).SetActive(false);
    buttonSound = Companion<SoundContainer>(*this).buttonSound;
    // The score label is the first child of ScorePanel, so the order of the children in the scene
    // matters. Update writes the saved total into it.
    Score = ScorePanel->transform().GetChild(0).gameObject().ref();
}

void LevelManager::Update() {
    auto& in = input();
    // The back key opens the pause popup only in play: not in the intro, not once the outcome is
    // decided (the result popup must not resume the game behind it), not over the settings popup.
    // Under a full-screen ad the key is the ad's alone.
    if (in.GetKeyDown(engine::Key::Escape) && !IsCutSceneRunning && !paused && outcome_ == Outcome::None &&
        !ChangeSettings && !AdCalls::FullScreenAdShowing()) {
        RaiseRequest(*fpsPlayer, Request::paused);
        BackBtn();
    }
    if (in.GetKeyDown(engine::Key::UpArrow)) StartOk();
    if (in.GetKeyDown(engine::Key::L)) {
        startLevel = true;
        counter = static_cast<int>(Amount.size());
    }
    if (Score) SetFirstText(*Score, std::to_string(rules::keys::TotalScores.Get(prefs())));

    const rules::QuestRules* quest = rules::QuestFor(levelID);
    const bool protect = quest && quest->protect;
    if (startLevel) {
        // A protect quest is won by the clock: its objectives only count down on the panel.
        if (!protect)
            for (int a : Amount)
                if (a == 0) ++counter;
        // A preset counter (the destruction score, the L key) wins even when some objective is
        // already complete, so the check asks for "at least" the number of objectives.
        if (counter >= static_cast<int>(Amount.size()) && (!protect || counter > 0) && quest) {
            startLevel = false;
            StartSuccess();
        }
        counter = 0;
    }

    if (allowTimer) {
        timeLeft -= time().deltaTime();
        if (timeLeft < 0) {
            timeLeft = 0;
            allowTimer = false;
            if (protect && !levelFail) {
                startLevel = false;
                StartSuccess();
            } else {
                Log("HEllo");
                NoteFailReason("fail.time_up");
                StartFailure();
            }
        }
    }
    if (timerLabel) SetText(timerLabel, FormatTimer(timeLeft));
    if (cameraSettings.timer && cameraStatus) cameraSettings.timer->text = FormatTimer(timeLeft);
}

}  // namespace mission
