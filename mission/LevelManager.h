#pragma once
// The mission controller of the gameplay scene: reads the quest chosen in the menus, loads its
// objectives, places the player, wakes the quest's enemies, runs the timer, counts target reports
// and ends the mission in success or failure. It also carries the operations behind the in-mission
// popups, the quest-0 intro routines and the photo quest's camera view.
//
// A mission has one outcome: whichever of the success and failure routines starts first decides
// it; later starts of either are ignored and the timer stops when the outcome is decided.
#include <string>
#include <vector>

#include "mission/CameraSettings.h"
#include "mission/KitAccess.h"
#include "mission/MissionTypes.h"
#include "mission/MissionUi.h"
#include "platform/engine/Engine.h"

namespace mission {

class LevelManager : public engine::Component, public MissionHooksBase {
    LS_COMPONENT(LevelManager)
public:
    using GO = engine::Ref<engine::GameObject>;

    // The live controller; set whenever one is enabled. Lives for the run of the application.
    static engine::Ref<LevelManager> levelManager;

    GO CameracuScene;
    TextRef CutSceneText;
    GO Enemies;
    GO snapCollider;
    GO hitMark, minimap, pausebtn, healthBar, infobtn, settingbtn, timePanel, CamSetting;
    ImageRef border, inner;
    std::vector<GO> settingBtnImages;
    int levelID = 0;
    engine::Ref<engine::Transform> player;
    WeaponsRef playerWeapons;
    bool startLevel = true;
    int counter = 0;
    SharedList<int> Amount{std::vector<int>(12, 0)};
    SharedList<std::string> target{std::vector<std::string>(9)};
    GO TargetPanel;
    std::vector<engine::Ref<engine::Transform>> targetPanelPositions;
    std::vector<GO> zoneEnemies;
    std::vector<engine::Ref<engine::Transform>> playerPositions;
    int panelPlace = 0;
    GO cfpp;
    bool restriction = false;
    bool levelFail = false;
    GO mainCanvas;
    int questId = 0;
    GO HudPanel;
    ImageRef panel;
    ImageRef pausePopUp, SettingsPopUp, InfoPopUp, successPopUp, rateUsPopUp, failPopUp, failWithSkipPopUp;
    std::vector<ImageRef> successImage;
    GO headShot;
    GO fpsPlayer;
    GO ScorePanel;
    GO questInfoPanel;
    GO popUINotification;
    bool open = false, ChangeSettings = false, infoPause = false, cameraStatus = false, allowInteraction = false;
    bool paused = false;
    ClipRef buttonSound;
    GO Score;
    // Failures since the last skip offer; lives for the run of the application, never saved.
    static int SkipCounter;
    float timeLeft = 200;
    bool allowTimer = true;
    TextRef timerLabel;
    GO healthShadow, healthtext, crosshair;
    CameraSettings cameraSettings;
    bool IsCutSceneRunning = false;
    // Why the mission failed, in the player's words ("Time is up."); shown on the failure popups in
    // their child text named "Reason" (in the language shown then). The first failure's reason stands.
    std::string failReason;

    // ---- engine hooks ----
    void OnEnable() override;
    void Start() override;
    void Update() override;

    // ---- mission logic ----
    void setLevelID(int levelID);
    int getLevelID();
    void targetKilled(std::string targetName) override;
    void escapedTarget(std::string targetName) override;
    void outOfAmmo();
    void GameOver();
    void HeadShotFire() override;
    engine::Routine HeadShotShhot();
    void StartOk();
    void questProgression();
    void openNextLevel();
    void nextLevel();
    void startNext();
    void skipLevel();
    void Restart();
    void Home();
    void OnSuccess();
    void OnFailed();
    void showGUI() override;
    void hideGUI() override;
    void showLevelInfo(const std::string& mission);
    void CfppControl(std::string button, bool status);
    void disableEnemies();
    void resetEnemies(int questId);
    engine::Routine missionSuccess();
    engine::Routine missionFailed();

    // ---- screens and popups ----
    void BackBtn();
    void PauseMenu();
    void Resume();
    void OnPause() override;
    void Settings();
    void OnChangeSettings() override;
    void SettingsOk();
    void InfoPanel();
    void OpenInfoPanel() override;
    void close(engine::Ref<engine::GameObject> panel);
    void RateUs();
    void watchVideo();
    void zoom();
    void openCloseTargetPanel();
    void panelAnimOnStart();
    engine::Routine panelOnStart();
    void OpenPopUINotification(const std::string& msg);
    engine::Routine ClosePopUINotification();
    void playButtonSound();

    // ---- quest-0 intro ----
    engine::Routine waitForCutscene(float wait);
    engine::Routine waitForCutScene(float delay);

    // ---- photo quest ----
    void CameraSnapShot();
    void ToggleCameraSnap();

    // ---- hooks the player side calls ----
    void SetTimeLeft(float seconds) override {
        // Only the player's death sets the timer to 0 from outside.
        if (seconds <= 0 && timeLeft > 0) NoteFailReason("fail.killed");
        timeLeft = seconds;
    }
    void SetHealthFill(float fill) override;
    int levelId() const override { return levelID; }
    void CompleteObjectives() override { counter = static_cast<int>(Amount.size()); }
    std::vector<OpenObjective> OpenObjectives() const override;
    bool playStarted() const override { return playStarted_; }

    // Which outcome the mission has taken, if any.
    enum class Outcome { None, Success, Failure };
    Outcome outcome() const { return outcome_; }

    static void Describe(engine::Describer<LevelManager>& d);

private:
    bool playStarted_ = false;  // START pressed on the briefing
    void activatingEnemies(int quest);
    void separateChildEnemies(engine::GameObject& enemies);
    void setLevelProperties(int questId);
    void showTargets();
    void SelectInAppWeapon(int index);
    void initialSettings();
    void questZeroIntro();
    void SetHudPiecesForIntro(bool visible);
    void HoldPlayerForCutscene(bool hold);
    void StartSuccess();
    void StartFailure();
    // Claims the mission's outcome; false when it is already decided.
    bool ClaimOutcome(Outcome o);
    // Keeps the text `key` (with `args`) as the failure's reason unless the outcome or an earlier
    // reason is decided.
    void NoteFailReason(const char* key, std::vector<std::pair<std::string, std::string>> args = {});
    std::string failReasonKey_;
    std::vector<std::pair<std::string, std::string>> failReasonArgs_;

    Outcome outcome_ = Outcome::None;
};

}  // namespace mission
