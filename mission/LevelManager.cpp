/*
 * Runs one quest from set-up to result. Start reads the saved quest number and, once the tutorial
 * is done, places the player, releases the enemies and arranges the briefing. Reports such as
 * targetKilled then lower the counts in Amount, and Update turns finished counts or an expired
 * timer into a success or failure routine. The first routine to claim outcome_ decides the result.
 * Popups work in two steps: a button method prepares the HUD and raises a request on the player
 * input, and OnPause, OnChangeSettings or OpenInfoPanel flips the popup according to its own flag.
 */
#include "mission/LevelManager.h"

#include "mission/AdCalls.h"
#include "mission/CLProgress.h"
#include "mission/CameraSnap.h"
#include "mission/DifficultyLine.h"
#include "mission/GuiFunctions.h"
#include "mission/LevelMission.h"
#include "mission/MissionStars.h"
#include "mission/SoundAndSensitivityManager.h"
#include "mission/SoundContainer.h"
#include "mission/Tutorials.h"
#include "platform/kit/PlayerInput.h"

namespace mission {

using engine::At;
using engine::Log;
using engine::LogError;
using engine::Routine;
using engine::Wait;

// Holds the manager that was enabled last, since OnEnable overwrites it.
engine::Ref<LevelManager> LevelManager::levelManager;
// Static, so the count outlives this component when a scene is loaded again; OnFailed raises it
// and puts it back to 0.
int LevelManager::SkipCounter = 0;

namespace {

// Fetches a component that must sit on the same object as `self`. A missing one throws with the
// type name and the object path, which is why callers use the result without a null check.
template <class T>
T& Companion(const engine::Component& self) {
    auto c = self.GetComponent<T>();
    if (!c) throw engine::ScriptError(std::string("no ") + T::kTypeName + " on " + self.ObjectPath());
    return *c;
}

void SetActive(const engine::Ref<engine::GameObject>& o, bool v) { o->SetActive(v); }

}  // namespace

// ---------------------------------------------------------------- engine hooks

void LevelManager::OnEnable() {
    levelManager = ref<LevelManager>();
    kit::MissionHooks::SetLive(ref<engine::Component>());
}

void LevelManager::Start() {
    IsCutSceneRunning = true;
    // BackBtn reads the time scale to tell play from pause, and the countdown uses deltaTime, so
    // the scene has to begin with a running clock.
    time().SetTimeScale(1);
    ApplySoundSetting(gameObject());
    // showGUI switches cfpp on, so the SetActive(false) on cfpp further down has to come after it.
    showGUI();
    HudPanel->SetActive(true);
    // Desktop and headless runs are always landscape; there is no orientation to set.
    questId = prefs().GetInt("Quest");
    Companion<GuiFunctions>(*this).panelAnimOnStart();
    cfpp->SetActive(false);
    // Must run before setLevelID, which opens InfoPopUp at once for a quest other than 0; in the
    // other order the briefing would be hidden again.
    initialSettings();
    if (prefs().GetInt("Tutorial") != 0) {
        questId = prefs().GetInt("Quest");
        setLevelID(questId);
    } else {
        Companion<Tutorials>(*this).tutorialOk();
    }
    // setLevelID has by now detached the children of the chosen zone, so switching the zone
    // objects off here does not take those enemies along.
    for (auto& zone : zoneEnemies)
        if (zone) zone->SetActive(false);
    // Comes after setLevelID, so for quest 9 this value replaces whatever the countdown held
    // before.
    if (questId == 9) timeLeft = 500;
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
    if (in.GetKeyDown(engine::Key::Escape) && !IsCutSceneRunning && !paused && outcome_ == Outcome::None &&
        !ChangeSettings) {
        // BackBtn raises the same flag again. The flag is merely set to true, so the two calls
        // amount to one request.
        RaiseRequest(*fpsPlayer, Request::paused);
        BackBtn();
    }
    if (in.GetKeyDown(engine::Key::UpArrow)) StartOk();
    if (in.GetKeyDown(engine::Key::L)) {
        // Presets a full count, so the check below passes in this same frame whatever Amount
        // holds, as long as levelID is 0 to 9. With three objectives the counter starts at 3, and
        // finished ones only push it higher.
        startLevel = true;
        counter = static_cast<int>(Amount.size());
    }
    if (Score) SetFirstText(*Score, std::to_string(prefs().GetInt("TotalScores")));

    if (startLevel) {
        // Counts the finished objectives. Amount {0, 2} gives 1 against a size of 2, so play goes
        // on; {0, 0} gives 2 and the quest succeeds. An empty list passes at once, because 0 >= 0.
        for (int a : Amount)
            if (a == 0) ++counter;
        // A preset counter (the destruction score, the L key) wins even when some objective is
        // already complete, so the check asks for "at least" the number of objectives.
        if (counter >= static_cast<int>(Amount.size()) && levelID >= 0 && levelID <= 9) {
            startLevel = false;
            StartSuccess();
        }
        // The count is rebuilt each frame; without this reset, one finished objective would be
        // counted again in the next frame and soon reach the total.
        counter = 0;
    }

    if (allowTimer) {
        timeLeft -= time().deltaTime();
        // The time is clamped to 0 so the label below shows no negative value, and clearing
        // allowTimer keeps this branch from running again next frame. The reason is noted before
        // the failure starts because NoteFailReason ignores calls once an outcome is claimed.
        if (timeLeft < 0) {
            timeLeft = 0;
            allowTimer = false;
            Log("HEllo");
            NoteFailReason("Time is up.");
            StartFailure();
        }
    }
    // Written whether or not the countdown is running, so a stopped timer keeps showing its last
    // value.
    if (timerLabel) SetText(timerLabel, FormatTimer(timeLeft));
}

// ---------------------------------------------------------------- quest start

void LevelManager::setLevelID(int id) {
    levelID = id;
    // Has to come before setLevelProperties, which for a quest other than 0 puts the quest text
    // held by LevelMission straight into the briefing.
    const bool ok = Companion<LevelMission>(*this).setQuest(levelID);
    setLevelProperties(levelID);
    // The weapon choice or the intro runs even when setQuest returned false. In that case the
    // method returns before startLevel is set and before the objectives are taken over, so this
    // call does not start the success check in Update.
    if (levelID != 0) {
        snapCollider->SetActive(false);
        SelectInAppWeapon(prefs().GetInt("SelectedWeapon"));
        if (!ok) return;
    } else {
        questZeroIntro();
        if (!ok) return;
    }
    startLevel = true;
    LevelMission& m = Companion<LevelMission>(*this);
    target = m.targets;
    Amount = m.Amount;
    restriction = m.restriction;
    showTargets();
}

int LevelManager::getLevelID() { return levelID; }

// Pairs target[i] with Amount[i] and stops at the shorter list. With targets {A, B} and amounts
// {0, 3} the result is just B with 3. Unnamed objectives are left out, and once an outcome is
// claimed the list is empty.
std::vector<kit::MissionHooks::OpenObjective> LevelManager::OpenObjectives() const {
    std::vector<OpenObjective> open;
    if (outcome_ != Outcome::None) return open;
    for (std::size_t i = 0; i < target.size() && i < Amount.size(); ++i) {
        const int needed = Amount[i];
        if (needed > 0 && !target[i].empty()) open.push_back({target[i], needed});
    }
    return open;
}

void LevelManager::setLevelProperties(int id) {
    // A quest without a start pose or an enemy zone skips that step (logged), not the whole start.
    if (player) {
        if (id >= 0 && static_cast<std::size_t>(id) < playerPositions.size() && playerPositions[id]) {
            player->SetPosition(playerPositions[id]->position());
            player->SetRotation(playerPositions[id]->rotation());
        } else {
            LogError("LevelManager: no start position for quest " + std::to_string(id));
        }
    }
    if (id >= 0 && static_cast<std::size_t>(id) < zoneEnemies.size() && zoneEnemies[id]) {
        activatingEnemies(id);
        // From here on the enemies stand on their own at the top level, so a later change to the
        // zone object no longer reaches them.
        separateChildEnemies(*zoneEnemies[id]);
    } else {
        LogError("LevelManager: no enemy zone for quest " + std::to_string(id));
    }
    // Quest 0 holds its briefing back for 12 seconds, the same wait that questZeroIntro gives the
    // cutscene, so the popup does not cover the shots.
    if (id != 0)
        showLevelInfo(Companion<LevelMission>(*this).quest);
    else
        StartRoutine(waitForCutScene(12), "waitForCutScene");
}

void LevelManager::activatingEnemies(int quest) { At(zoneEnemies, quest)->SetActive(true); }

void LevelManager::separateChildEnemies(engine::GameObject& enemies) {
    // Copy first: detaching edits the list being walked.
    std::vector<engine::GameObject*> children = enemies.transform().children();
    for (engine::GameObject* c : children) c->transform().SetParent(nullptr, true);
}

void LevelManager::showLevelInfo(std::string mission) {
    ObjectOf(InfoPopUp).SetActive(true);
    SetFirstText(ObjectOf(InfoPopUp), mission);
    ShowDifficultyLine(ObjectOf(InfoPopUp));
    AdCalls::ShowNativeBanner();
    AdCalls::HideTopBanner();
}

void LevelManager::SelectInAppWeapon(int index) {
    // Saved choices 0 to 4 map to slots 16, 7, 2, 3 and 1. Any other index, negative ones
    // included, selects slot 0.
    static constexpr int kSlots[] = {16, 7, 2, 3, 1};
    const int slot = index >= 0 && index < 5 ? kSlots[index] : 0;
    SelectWeaponSlot(playerWeapons, slot);
}

void LevelManager::showTargets() {
    // Finds the panel row whose object name equals the target name, shows it and moves it to the
    // next free position. panelPlace advances only on a match, so a target without a row leaves no
    // gap: if the first of three targets has none, the other two take positions 0 and 1. Rows that
    // match no target are left as they are.
    for (std::size_t i = 0; i < target.size(); ++i) {
        for (engine::GameObject* child : TargetPanel->transform().children()) {
            if (child->name != target[i]) continue;
            child->SetActive(true);
            child->transform().localPosition = At(targetPanelPositions, panelPlace)->localPosition;
            SetFirstText(*child, std::to_string(Amount.at(static_cast<long long>(i))));
            ++panelPlace;
        }
    }
    // Resetting the place lets a later call fill the positions from the top again.
    panelPlace = 0;
}

// ---------------------------------------------------------------- reports

void LevelManager::targetKilled(std::string targetName) {
    // The names in `target` are compared with the stripped form, so a report with stray blanks
    // still matches.
    const std::string name = StripWhitespace(targetName);
    Log(name);
    // Added for each report, including one that matches no objective.
    AddSavedIntSaturated("TotalScores", 100);
    // One report counts for every open objective of that name. A restricted quest fails when the
    // report matched no open objective at all (a stray report), once per report.
    bool matched = false;
    for (std::size_t i = 0; i < target.size(); ++i) {
        int& amount = Amount.at(static_cast<long long>(i));
        // With targets {A, B} and Amount {1, 2}, a report of B gives {1, 1}. The amount > 0 test
        // keeps counts from going below zero, which Update would not count as finished. It also
        // means that on a restricted quest a further A, once its count is 0, is a wrong target.
        if (target[i] == name && amount > 0) {
            --amount;
            matched = true;
        }
    }
    if (!matched && restriction) {
        NoteFailReason("Wrong target: " + name + " was not to be hit.");
        StartFailure();
        levelFail = true;
        Log("Mission Failed");
    }
}

void LevelManager::escapedTarget(std::string targetName) {
    if (levelFail) return;
    // Compares the name exactly as reported, without stripping blanks, and does not look at
    // Amount. An escaped name that is not a target is ignored.
    for (const std::string& t : target) {
        if (t == targetName) {
            NoteFailReason(targetName + " escaped.");
            StartFailure();
            levelFail = true;
            return;
        }
    }
}

void LevelManager::outOfAmmo() {
    if (levelFail) return;
    // The reason must be noted before StartFailure; once the failure routine has claimed the
    // outcome, NoteFailReason drops it.
    NoteFailReason("Out of ammunition.");
    StartFailure();
    levelFail = true;
}

void LevelManager::GameOver() {
    NoteFailReason("The mission is over.");
    StartFailure();
}

void LevelManager::NoteFailReason(const std::string& reason) {
    // The first reason wins: later ones are ignored, and so is one that arrives after the outcome
    // is settled. OnFailed shows the stored text.
    if (outcome_ == Outcome::None && failReason.empty()) failReason = reason;
}

void LevelManager::HeadShotFire() {
    // The stars record is optional here, so a missing one is skipped rather than reported as an
    // error.
    if (auto stars = GetComponent<MissionStars>()) stars->OnHeadshot();
    StartRoutine(HeadShotShhot(), "HeadShotShhot");
}

Routine LevelManager::HeadShotShhot() {
    headShot->SetActive(true);
    co_await Wait(3);
    headShot->SetActive(false);
}

// The fill image is the first child of healthBar, so that child order has to be kept.
void LevelManager::SetHealthFill(float fill) { SetFillAmount(healthBar->transform().GetChild(0).gameObject(), fill); }

// ---------------------------------------------------------------- outcome

bool LevelManager::ClaimOutcome(Outcome o) {
    // The one place where outcome_ leaves None, which makes the result final for this component.
    // It also stops the countdown, so the time left stays fixed for the stars record and cannot
    // cause a failure during the success sequence.
    if (outcome_ != Outcome::None) return false;
    outcome_ = o;
    allowTimer = false;
    return true;
}

void LevelManager::StartSuccess() {
    // A quick way out when the result is known. The routine still claims the outcome itself, so if
    // a success and a failure were both started before either had claimed, only one would go on.
    if (outcome_ != Outcome::None) return;
    StartRoutine(missionSuccess(), "missionSuccess");
}

void LevelManager::StartFailure() {
    if (outcome_ != Outcome::None) return;
    StartRoutine(missionFailed(), "missionFailed");
}

// The first image appears at once, the sound and the second image after 1 second, and the result
// popup after 5 seconds in total. hideGUI clears paused, so IsCutSceneRunning is set to keep
// OnPause from opening the pause popup in the meantime.
Routine LevelManager::missionSuccess() {
    if (!ClaimOutcome(Outcome::Success)) co_return;
    ObjectOf(At(successImage, 0)).SetActive(true);
    hideGUI();
    IsCutSceneRunning = true;
    co_await Wait(1);
    PlayOnce(gameObject(), Companion<SoundContainer>(*this).successSound);
    ObjectOf(At(successImage, 1)).SetActive(true);
    co_await Wait(4);
    OnSuccess();
}

void LevelManager::OnSuccess() {
    AddSavedIntSaturated("TotalScore", 500);
    const int level = prefs().GetInt("Level");
    // On these two saved levels the rating popup takes the place of the success popup, so the
    // stars are finished with nullptr, having no success popup to draw on.
    if (level == 2 || level == 8) {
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
    // Repeated from missionSuccess, so the HUD ends up hidden even if something showed it during
    // the waits.
    hideGUI();
    RaiseRequest(*fpsPlayer, Request::stopped);
    SendAnalyticsEvent("Level Success" + std::to_string(levelID));
}

Routine LevelManager::missionFailed() {
    if (!ClaimOutcome(Outcome::Failure)) co_return;
    // The touch controls go off before the wait, so they are already gone in the second before the
    // popup opens.
    cfpp->SetActive(false);
    co_await Wait(1);
    PlayOnce(gameObject(), Companion<SoundContainer>(*this).failSound);
    OnFailed();
}

void LevelManager::OnFailed() {
    ++SkipCounter;
    hideGUI();
    RaiseRequest(*fpsPlayer, Request::stopped);
    // Every second failure offers the skip. The first raises the count to 1 and shows failPopUp;
    // the second raises it to 2, shows failWithSkipPopUp and sets it back to 0. The popup must be
    // chosen before that reset. A success in between does not clear the count.
    engine::GameObject& popup = ObjectOf(SkipCounter > 1 ? failWithSkipPopUp : failPopUp);
    popup.SetActive(true);
    if (SkipCounter > 1) SkipCounter = 0;
    // The reason line, when the popup has one.
    if (engine::Transform* line = popup.transform().Find("Reason"))
        if (auto t = line->gameObject().GetComponent<ui::Text>())
            t->text = failReason.empty() ? "Mission failed." : failReason;
    AdCalls::ShowNativeBanner();
    AdCalls::HideTopBanner();
    SendAnalyticsEvent("Level Failed" + std::to_string(levelID));
}

// Leaves the briefing and begins play: clearing IsCutSceneRunning lifts the block that Start put
// on the Escape key and on OnPause.
void LevelManager::StartOk() {
    showGUI();
    ObjectOf(InfoPopUp).SetActive(false);
    IsCutSceneRunning = false;
    AdCalls::HideNativeBanner();
    AdCalls::ShowTopBanner();
    AdCalls::ShowAdmobInterstial();
    SendAnalyticsEvent("Level Play" + std::to_string(levelID));
}

// ---------------------------------------------------------------- leaving

void LevelManager::questProgression() {
    Log("from questProgression()");
    // updateLevel gets the quest just left, before the number goes up: from quest 8 it is passed 8
    // and then 9 is saved. At 9 neither step runs, so the last quest is saved again and the number
    // stays within 0 to 9. A skipped quest takes this path as well, so it advances like a won one.
    if (questId <= 8) {
        Companion<CLProgress>(*this).updateLevel("Quest", questId);
        ++questId;
    }
    prefs().SetInt("Quest", questId);
    scenes().LoadScene("CrazyLevelScene");
}

void LevelManager::openNextLevel() {
    questProgression();
    AdCalls::ShowAdmobInterstial();
}

void LevelManager::nextLevel() {
    Companion<LevelManager>(*this).openNextLevel();
    AdCalls::HideNativeBanner();
    AdCalls::ShowTopBanner();
}

void LevelManager::startNext() { questProgression(); }
void LevelManager::skipLevel() { questProgression(); }

// The saved quest number is left alone here, unlike in questProgression.
void LevelManager::Restart() {
    PlayOnce(gameObject(), buttonSound);
    scenes().LoadScene("Loading");
    AdCalls::HideNativeBanner();
    AdCalls::ShowTopBanner();
    AdCalls::ShowAdmobInterstial();
}

void LevelManager::Home() {
    PlayOnce(gameObject(), buttonSound);
    scenes().LoadScene("MainMenu");
    AdCalls::HideNativeBanner();
    AdCalls::ShowAdmobInterstial();
}

// ---------------------------------------------------------------- HUD

void LevelManager::showGUI() {
    // Besides showing the HUD this sets paused to true, which makes the next OnPause call take its
    // closing branch. A caller that wants the popup closed therefore calls showGUI before raising
    // the request.
    crosshair->SetActive(true);
    healthtext->SetActive(true);
    healthShadow->SetActive(true);
    cfpp->SetActive(true);
    SetTouchControllerEnabled(*cfpp, true);
    paused = true;
    SetCanvasEnabled(*mainCanvas, true);
}

// The counterpart of showGUI: paused becomes false, so the next OnPause call opens the popup
// unless IsCutSceneRunning is set. The flag thus tells OnPause which way to go, not whether the
// HUD is visible.
void LevelManager::hideGUI() {
    crosshair->SetActive(false);
    healthtext->SetActive(false);
    healthShadow->SetActive(false);
    SetTouchControllerEnabled(*cfpp, false);
    cfpp->SetActive(false);
    paused = false;
    SetCanvasEnabled(*mainCanvas, false);
}

void LevelManager::CfppControl(std::string button, bool status) {
    // The three spellings of "all" accept every zone but AIM and Use, which change only when named
    // themselves. Any other text must equal a zone name exactly, including case.
    const bool all = button == "all" || button == "All" || button == "ALL";
    SetTouchZones(
        *cfpp, [&](const std::string& n) { return all ? (n != "AIM" && n != "Use") : n == button; }, status);
}

void LevelManager::disableEnemies() {
    // Switches off the zone objects only; enemies that separateChildEnemies has detached are no
    // longer below them.
    for (auto& zone : zoneEnemies) zone->SetActive(false);
}

void LevelManager::resetEnemies(int id) {
    disableEnemies();
    activatingEnemies(id);
}

// ---------------------------------------------------------------- pause, settings, info

void LevelManager::playButtonSound() { PlayOnce(gameObject(), buttonSound); }

void LevelManager::BackBtn() {
    playButtonSound();
    // A time scale other than 0 means play is running, so the HUD is hidden for the pause; at 0
    // the press means resume. The HUD call has to precede the request, because it sets the paused
    // flag that OnPause reads.
    if (time().timeScale() != 0)
        hideGUI();
    else
        showGUI();
    RaiseRequest(*fpsPlayer, Request::paused);
}

void LevelManager::PauseMenu() {
    // Only prepares the pause: hideGUI leaves paused false and the request goes to the player
    // input. The popup itself is opened in OnPause.
    playButtonSound();
    hideGUI();
    RaiseRequest(*fpsPlayer, Request::paused);
}

void LevelManager::Resume() {
    playButtonSound();
    showGUI();
    RaiseRequest(*fpsPlayer, Request::paused);
    AdCalls::HideNativeBanner();
    AdCalls::ShowTopBanner();
}

void LevelManager::OnPause() {
    playButtonSound();
    // After hideGUI paused is false and the popup opens; after showGUI it is true and the popup
    // closes. While IsCutSceneRunning is set the closing branch is taken whatever paused holds.
    if (!paused && !IsCutSceneRunning) {
        ObjectOf(pausePopUp).SetActive(true);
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
    // Changes no popup itself; OnChangeSettings does that.
    RaiseRequest(*fpsPlayer, Request::ChangeSettings);
}

void LevelManager::OnChangeSettings() {
    playButtonSound();
    // ChangeSettings is true while the popup is open. Opening it calls hideGUI, which clears
    // paused, so the Escape check in Update has to test ChangeSettings separately.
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
    // The values come from the sound and sensitivity component, not from the popup, and are saved
    // only on this path; closing through OnChangeSettings alone writes nothing.
    prefs().SetFloat("MouseSensitivity", s.Sensitivity);
    prefs().SetFloat("VolumeLevel", s.Volume);
    showGUI();
}

void LevelManager::InfoPanel() {
    playButtonSound();
    hideGUI();
    // hideGUI has just cleared paused, so this flag is what blocks the Escape key and the pause
    // popup while the quest text is open. `close` clears it again.
    IsCutSceneRunning = true;
    RaiseRequest(*fpsPlayer, Request::infoPause);
}

void LevelManager::OpenInfoPanel() {
    playButtonSound();
    // Flips the panel on infoPause and reads the quest text afresh on opening. The HUD and
    // IsCutSceneRunning are left to InfoPanel and `close`.
    if (infoPause) {
        Log("PLAY");
        questInfoPanel->SetActive(false);
        infoPause = false;
        AdCalls::HideNativeBanner();
        AdCalls::ShowTopBanner();
    } else {
        Log("PAUSED");
        questInfoPanel->SetActive(true);
        SetFirstText(*questInfoPanel, Companion<LevelMission>(*this).quest);
        infoPause = true;
        AdCalls::ShowNativeBanner();
        AdCalls::HideTopBanner();
    }
}

void LevelManager::close(engine::Ref<engine::GameObject> /*panel: closed by the OpenInfoPanel that follows*/) {
    playButtonSound();
    // Undoes what InfoPanel set, HUD first and then the block on pausing, before the request is
    // raised.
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
}

void LevelManager::zoom() { RaiseRequest(*fpsPlayer, Request::zoom); }

void LevelManager::openCloseTargetPanel() {
    // Presses are ignored until allowInteraction is set, which panelOnStart does after its slide,
    // so a press cannot cut into it.
    if (!allowInteraction) return;
    CrossFade(panel, open ? "closeTargetPanel" : "openTargetPanel");
    open = !open;
}

void LevelManager::panelAnimOnStart() { StartRoutine(panelOnStart(), "panelOnStart"); }

// The slide takes 6 seconds in two waits. `open` is not touched: the panel ends closed, so a value
// of false still fits and the first press opens it.
Routine LevelManager::panelOnStart() {
    CrossFade(panel, "openTargetPanel");
    co_await Wait(3);
    CrossFade(panel, "closeTargetPanel");
    co_await Wait(3);
    allowInteraction = true;
}

void LevelManager::OpenPopUINotification(std::string msg) {
    popUINotification->SetActive(true);
    SetFirstText(*popUINotification, msg);
    PlayAnimState(*popUINotification, "Open");
    StartRoutine(ClosePopUINotification(), "ClosePopUINotification");
}

Routine LevelManager::ClosePopUINotification() {
    // The message stays for 8 seconds, then the closing animation gets 2 seconds before the object
    // is switched off; switching it off sooner would cut the animation short.
    co_await Wait(8);
    PlayAnimState(*popUINotification, "Close");
    co_await Wait(2);
    popUINotification->SetActive(false);
}

// ---------------------------------------------------------------- quest-0 intro

void LevelManager::SetHudPiecesForIntro(bool visible) {
    minimap->SetActive(visible);
    SetImageEnabled(border, visible);
    SetImageEnabled(inner, visible);
    for (GO* o : {&hitMark, &CamSetting, &pausebtn, &infobtn, &settingbtn}) SetActive(*o, visible);
    // settingBtnImages needs at least three entries.
    for (int i = 0; i < 3; ++i) At(settingBtnImages, i)->SetActive(visible);
    healthBar->SetActive(visible);
    timePanel->SetActive(visible);
}

void LevelManager::HoldPlayerForCutscene(bool hold) {
    // The player gets control only when the shots are over.
    if (!fpsPlayer) return;
    // Does nothing when the player or its input is missing, whereas RaiseRequest throws for a
    // missing input.
    if (auto in = fpsPlayer->GetComponent<kit::PlayerInput>()) in->heldByCutscene = hold;
}

void LevelManager::questZeroIntro() {
    cameraSettings.cameraSettingPanel->SetActive(false);
    // The order matters: "all" also covers RUN, so RUN has to be switched back on afterwards. Use
    // is not part of "all" and needs its own call.
    CfppControl("all", false);
    CfppControl("Use", false);
    CfppControl("RUN", true);
    snapCollider->SetActive(true);
    SetHudPiecesForIntro(false);
    CameracuScene->SetActive(true);
    ObjectOf(CutSceneText).SetActive(true);
    Enemies->SetActive(true);
    HoldPlayerForCutscene(true);
    StartRoutine(waitForCutscene(12), "waitForCutscene");
}

// Takes back what questZeroIntro set up, apart from snapCollider, which stays on. Of the touch
// zones only Use and RUN are switched on; AIM keeps its state because "all" skips it.
Routine LevelManager::waitForCutscene(float wait) {
    co_await Wait(wait);
    HoldPlayerForCutscene(false);
    SetHudPiecesForIntro(true);
    CameracuScene->SetActive(false);
    ObjectOf(CutSceneText).SetActive(false);
    Enemies->SetActive(false);
    cameraSettings.cameraSettingPanel->SetActive(true);
    CfppControl("all", false);
    CfppControl("Use", true);
    CfppControl("RUN", true);
    SelectWeaponSlot(playerWeapons, 15);
}

// Differs from waitForCutscene by one capital letter: this one only opens the briefing, while the
// other ends the intro. Quest 0 starts both with the same wait.
Routine LevelManager::waitForCutScene(float delay) {
    co_await Wait(delay);
    showLevelInfo(Companion<LevelMission>(*this).quest);
}

// ---------------------------------------------------------------- photo quest

void LevelManager::CameraSnapShot() {
    auto snap = fpsPlayer->GetComponent<CameraSnap>();
    if (!snap) throw engine::ScriptError("'" + fpsPlayer->Path() + "' has no CameraSnap");
    snap->TakeSnap();
}

void LevelManager::ToggleCameraSnap() {
    // The camera view and HudPanel swap places. With cameraStatus false, the snap button and
    // screen come on, HudPanel goes off and the flag becomes true; the next call reverses this.
    // The flag must flip last, since the three lines above read its old value.
    cameraSettings.snapButton->SetActive(!cameraStatus);
    cameraSettings.cameraScreen->SetActive(!cameraStatus);
    HudPanel->SetActive(cameraStatus);
    cameraStatus = !cameraStatus;
}

// ---------------------------------------------------------------- reflection

void LevelManager::Describe(engine::Describer<LevelManager>& d) {
    // Members are registered under plain strings, so renaming one does not change its registered
    // name. outcome_ and the two static members are not registered.
    d.field("CameracuScene", &LevelManager::CameracuScene);
    d.field("CutSceneText", &LevelManager::CutSceneText);
    d.field("Enemies", &LevelManager::Enemies);
    d.field("snapCollider", &LevelManager::snapCollider);
    d.field("hitMark", &LevelManager::hitMark);
    d.field("minimap", &LevelManager::minimap);
    d.field("pausebtn", &LevelManager::pausebtn);
    d.field("healthBar", &LevelManager::healthBar);
    d.field("infobtn", &LevelManager::infobtn);
    d.field("settingbtn", &LevelManager::settingbtn);
    d.field("timePanel", &LevelManager::timePanel);
    d.field("CamSetting", &LevelManager::CamSetting);
    d.field("border", &LevelManager::border);
    d.field("inner", &LevelManager::inner);
    d.field("settingBtnImages", &LevelManager::settingBtnImages);
    d.field("levelID", &LevelManager::levelID);
    d.field("player", &LevelManager::player);
    d.field("playerWeapons", &LevelManager::playerWeapons);
    d.field("startLevel", &LevelManager::startLevel);
    d.field("counter", &LevelManager::counter);
    d.field("Amount", &LevelManager::Amount);
    d.field("target", &LevelManager::target);
    d.field("TargetPanel", &LevelManager::TargetPanel);
    d.field("targetPanelPositions", &LevelManager::targetPanelPositions);
    d.field("zoneEnemies", &LevelManager::zoneEnemies);
    d.field("playerPositions", &LevelManager::playerPositions);
    d.field("panelPlace", &LevelManager::panelPlace);
    d.field("cfpp", &LevelManager::cfpp);
    d.field("restriction", &LevelManager::restriction);
    d.field("levelFail", &LevelManager::levelFail);
    d.field("mainCanvas", &LevelManager::mainCanvas);
    d.field("questId", &LevelManager::questId);
    d.field("HudPanel", &LevelManager::HudPanel);
    d.field("panel", &LevelManager::panel);
    d.field("pausePopUp", &LevelManager::pausePopUp);
    d.field("SettingsPopUp", &LevelManager::SettingsPopUp);
    d.field("InfoPopUp", &LevelManager::InfoPopUp);
    d.field("successPopUp", &LevelManager::successPopUp);
    d.field("rateUsPopUp", &LevelManager::rateUsPopUp);
    d.field("failPopUp", &LevelManager::failPopUp);
    d.field("failWithSkipPopUp", &LevelManager::failWithSkipPopUp);
    d.field("successImage", &LevelManager::successImage);
    d.field("headShot", &LevelManager::headShot);
    d.field("fpsPlayer", &LevelManager::fpsPlayer);
    d.field("ScorePanel", &LevelManager::ScorePanel);
    d.field("questInfoPanel", &LevelManager::questInfoPanel);
    d.field("popUINotification", &LevelManager::popUINotification);
    d.field("open", &LevelManager::open);
    d.field("ChangeSettings", &LevelManager::ChangeSettings);
    d.field("infoPause", &LevelManager::infoPause);
    d.field("cameraStatus", &LevelManager::cameraStatus);
    d.field("allowInteraction", &LevelManager::allowInteraction);
    d.field("paused", &LevelManager::paused);
    d.field("buttonSound", &LevelManager::buttonSound);
    d.field("Score", &LevelManager::Score);
    d.field("timeLeft", &LevelManager::timeLeft);
    d.field("allowTimer", &LevelManager::allowTimer);
    d.field("timerLabel", &LevelManager::timerLabel);
    d.field("healthShadow", &LevelManager::healthShadow);
    d.field("healthtext", &LevelManager::healthtext);
    d.field("crosshair", &LevelManager::crosshair);
    d.field("cameraSettings", &LevelManager::cameraSettings);
    d.field("IsCutSceneRunning", &LevelManager::IsCutSceneRunning);
    d.field("failReason", &LevelManager::failReason);

    d.op("setLevelID", &LevelManager::setLevelID);
    d.op("getLevelID", &LevelManager::getLevelID);
    d.op("targetKilled", &LevelManager::targetKilled);
    d.op("escapedTarget", &LevelManager::escapedTarget);
    d.op("outOfAmmo", &LevelManager::outOfAmmo);
    d.op("GameOver", &LevelManager::GameOver);
    d.op("HeadShotFire", &LevelManager::HeadShotFire);
    d.op("HeadShotShhot", &LevelManager::HeadShotShhot);
    d.op("StartOk", &LevelManager::StartOk);
    d.op("questProgression", &LevelManager::questProgression);
    d.op("openNextLevel", &LevelManager::openNextLevel);
    d.op("nextLevel", &LevelManager::nextLevel);
    d.op("startNext", &LevelManager::startNext);
    d.op("skipLevel", &LevelManager::skipLevel);
    d.op("Restart", &LevelManager::Restart);
    d.op("Home", &LevelManager::Home);
    d.op("OnSuccess", &LevelManager::OnSuccess);
    d.op("OnFailed", &LevelManager::OnFailed);
    d.op("showGUI", &LevelManager::showGUI);
    d.op("hideGUI", &LevelManager::hideGUI);
    d.op("showLevelInfo", &LevelManager::showLevelInfo);
    d.op("CfppControl", &LevelManager::CfppControl);
    d.op("disableEnemies", &LevelManager::disableEnemies);
    d.op("resetEnemies", &LevelManager::resetEnemies);
    d.op("missionSuccess", &LevelManager::missionSuccess);
    d.op("missionFailed", &LevelManager::missionFailed);
    d.op("BackBtn", &LevelManager::BackBtn);
    d.op("PauseMenu", &LevelManager::PauseMenu);
    d.op("Resume", &LevelManager::Resume);
    d.op("OnPause", &LevelManager::OnPause);
    d.op("Settings", &LevelManager::Settings);
    d.op("OnChangeSettings", &LevelManager::OnChangeSettings);
    d.op("SettingsOk", &LevelManager::SettingsOk);
    d.op("InfoPanel", &LevelManager::InfoPanel);
    d.op("OpenInfoPanel", &LevelManager::OpenInfoPanel);
    d.op("close", &LevelManager::close);
    d.op("RateUs", &LevelManager::RateUs);
    d.op("watchVideo", &LevelManager::watchVideo);
    d.op("zoom", &LevelManager::zoom);
    d.op("openCloseTargetPanel", &LevelManager::openCloseTargetPanel);
    d.op("panelAnimOnStart", &LevelManager::panelAnimOnStart);
    d.op("panelOnStart", &LevelManager::panelOnStart);
    d.op("OpenPopUINotification", &LevelManager::OpenPopUINotification);
    d.op("ClosePopUINotification", &LevelManager::ClosePopUINotification);
    d.op("playButtonSound", &LevelManager::playButtonSound);
    // These two names differ only in the case of one letter, so lookups must keep the exact
    // spelling.
    d.op("waitForCutscene", &LevelManager::waitForCutscene);
    d.op("waitForCutScene", &LevelManager::waitForCutScene);
    d.op("CameraSnapShot", &LevelManager::CameraSnapShot);
    d.op("ToggleCameraSnap", &LevelManager::ToggleCameraSnap);
}

}  // namespace mission
