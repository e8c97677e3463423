/*
 * Drives the mission's popups, target panel and score text from button and mission events. Start
 * first hides the popups and resolves the shared references, then takes the player and canvas
 * objects from the LevelManager on the same object. Pausing, zooming and stopping are only
 * requested, as flags on the player's input, while skipping and advancing are handed to the
 * LevelManager. The panel state lives in `open`, `paused` and `allowInteraction`, which the
 * toggling methods read and flip.
 */
#include "mission/GuiFunctions.h"

#include "mission/LevelManager.h"
#include "mission/LevelMission.h"
#include "mission/SoundContainer.h"
#include "rules/SavedKeys.h"

namespace mission {

using engine::Log;
using engine::Routine;
using engine::Wait;

int GuiFunctions::SkipCounter = 0;

namespace {
// Looked up on each call instead of being cached; the component must sit on the same object as a
// LevelManager, or the call ends in a script error.
LevelManager& Controller(const engine::Component& self) {
    auto c = self.GetComponent<LevelManager>();
    if (!c) throw engine::ScriptError("no LevelManager on " + self.ObjectPath());
    return *c;
}
}  // namespace

void GuiFunctions::Start() {
    initialSettings();
    LevelManager& lm = Controller(*this);
    // These replace whatever the scene put in the two fields, so hideLevelInfo switches on the
    // very objects the controller uses.
    cfpp = lm.cfpp;
    mainCanvas = lm.mainCanvas;
}

// Needs every popup reference filled in, a SoundContainer beside this component, and a ScorePanel
// whose first child holds the score text.
void GuiFunctions::initialSettings() {
    for (ImageRef* p : {&pausePopUp, &successPopUp, &failPopUp, &InfoPopUp}) ObjectOf(*p).SetActive(false);
    questInfoPanel->SetActive(false);
    for (ImageRef* p : {&rateUsPopUp, &failWithSkipPopUp}) ObjectOf(*p).SetActive(false);
    auto sounds = GetComponent<SoundContainer>();
    if (!sounds) throw engine::ScriptError("no SoundContainer on " + ObjectPath());
    buttonSound = sounds->buttonSound;
    Score = ScorePanel->transform().GetChild(0).gameObject().ref();
}

void GuiFunctions::Update() {
    // Read from the saved total every frame, so a change made anywhere shows without a
    // notification.
    if (Score) SetFirstText(*Score, std::to_string(rules::keys::TotalScores.Get(prefs())));
}

void GuiFunctions::panelAnimOnStart() { StartRoutine(panelOnStart(), "panelOnStart"); }

// The panel starts opening at 0 s and closing at 3 s, and the player may use it from 6 s. `open`
// is not touched and stays false, which matches the closed panel, so the first press afterwards
// opens it.
Routine GuiFunctions::panelOnStart() {
    CrossFade(panel, "openTargetPanel");
    co_await Wait(3);
    CrossFade(panel, "closeTargetPanel");
    co_await Wait(3);
    allowInteraction = true;
}

void GuiFunctions::openCloseTargetPanel() {
    // Until the opening slide is over, a press is dropped, not queued; otherwise two fades would
    // compete for the panel.
    if (!allowInteraction) return;
    CrossFade(panel, open ? "closeTargetPanel" : "openTargetPanel");
    open = !open;
}

void GuiFunctions::hideGUI() {
    cfpp->SetActive(false);
    canvas->gameObject().SetActive(false);
}

void GuiFunctions::showGUI() {
    cfpp->SetActive(true);
    canvas->gameObject().SetActive(true);
}

void GuiFunctions::playButtonSound() { PlayOnce(gameObject(), buttonSound); }

void GuiFunctions::Pause() {
    playButtonSound();
    // Only raises the request; the popup itself is switched by OnPause.
    RaiseRequest(*fpsPlayer, Request::paused);
}

void GuiFunctions::Resume() {
    playButtonSound();
    // The same flag as in Pause: there is no separate request for resuming.
    RaiseRequest(*fpsPlayer, Request::paused);
}

// A toggle: one call opens the popup and the next closes it, so an extra call would leave `paused`
// out of step with the game.
void GuiFunctions::OnPause() {
    playButtonSound();
    if (paused) {
        Log("PLAY");
        ObjectOf(pausePopUp).SetActive(false);
        paused = false;
    } else {
        Log("PAUSED");
        ObjectOf(pausePopUp).SetActive(true);
        paused = true;
    }
}

void GuiFunctions::Home() {
    playButtonSound();
    scenes().LoadScene("MainMenu");
}

void GuiFunctions::Restart() {
    playButtonSound();
    scenes().LoadScene("Loading");
}

void GuiFunctions::skipLevel() { Controller(*this).questProgression(); }
void GuiFunctions::nextLevel() { Controller(*this).openNextLevel(); }

// Moves on exactly as the next button does, since this popup stands in for the success popup.
void GuiFunctions::RateUs() {
    ObjectOf(rateUsPopUp).SetActive(false);
    nextLevel();
}

void GuiFunctions::zoom() { RaiseRequest(*fpsPlayer, Request::zoom); }

void GuiFunctions::OnSuccess() {
    const int level = rules::keys::Level.Get(prefs());
    // After levels 2 and 8 the rating popup appears instead of the success popup, never together
    // with it.
    if (level == 2 || level == 8)
        ObjectOf(rateUsPopUp).SetActive(true);
    else
        ObjectOf(successPopUp).SetActive(true);
    RaiseRequest(*fpsPlayer, Request::stopped);
}

void GuiFunctions::OnFailed() {
    // Being static, the count outlives a scene reload, so failures add up across restarts. The
    // first gives 1 and the plain popup, the second gives 2, the popup with the skip offer and a
    // reset to 0, and the third starts again at 1.
    ++SkipCounter;
    RaiseRequest(*fpsPlayer, Request::stopped);
    if (SkipCounter == 2) {
        ObjectOf(failWithSkipPopUp).SetActive(true);
        SkipCounter = 0;
    } else {
        ObjectOf(failPopUp).SetActive(true);
    }
}

void GuiFunctions::showLevelInfo(const std::string& mission) {
    ObjectOf(InfoPopUp).SetActive(true);
    // Text equal to the current quest is shown through its statement key; any other text, or a
    // missing LevelMission, falls back to the string as given.
    if (auto* m = GetComponent<LevelMission>().get(); m && mission == m->quest)
        SetFirstTextToStatement(ObjectOf(InfoPopUp), m->statementKey(), mission);
    else
        SetFirstText(ObjectOf(InfoPopUp), mission);
}

void GuiFunctions::hideLevelInfo() {
    ObjectOf(InfoPopUp).SetActive(false);
    // Brings back the player and canvas if they were off while the info was up; objects already
    // active are left untouched.
    if (!cfpp->activeSelf()) cfpp->SetActive(true);
    if (!mainCanvas->activeSelf()) mainCanvas->SetActive(true);
}

void GuiFunctions::OpenInfoPanel() {
    questInfoPanel->SetActive(true);
    auto m = GetComponent<LevelMission>();
    // Unlike showLevelInfo there is no text to fall back on, so a LevelMission is required.
    if (!m) throw engine::ScriptError("no LevelMission on " + ObjectPath());
    SetFirstTextToStatement(*questInfoPanel, m->statementKey(), m->quest);
}

void GuiFunctions::close(engine::Ref<engine::GameObject> p) { p->SetActive(false); }

// The static SkipCounter has no entry here; it belongs to the class, not to one component.
void GuiFunctions::Describe(engine::Describer<GuiFunctions>& d) {
    d.field("canvas", &GuiFunctions::canvas);
    d.field("panel", &GuiFunctions::panel);
    d.field("pausePopUp", &GuiFunctions::pausePopUp);
    d.field("InfoPopUp", &GuiFunctions::InfoPopUp);
    d.field("successPopUp", &GuiFunctions::successPopUp);
    d.field("rateUsPopUp", &GuiFunctions::rateUsPopUp);
    d.field("failPopUp", &GuiFunctions::failPopUp);
    d.field("fpsPlayer", &GuiFunctions::fpsPlayer);
    d.field("ScorePanel", &GuiFunctions::ScorePanel);
    d.field("questInfoPanel", &GuiFunctions::questInfoPanel);
    d.field("failWithSkipPopUp", &GuiFunctions::failWithSkipPopUp);
    d.field("open", &GuiFunctions::open);
    d.field("paused", &GuiFunctions::paused);
    d.field("allowInteraction", &GuiFunctions::allowInteraction);
    d.field("buttonSound", &GuiFunctions::buttonSound);
    d.field("Score", &GuiFunctions::Score);
    d.field("cfpp", &GuiFunctions::cfpp);
    d.field("mainCanvas", &GuiFunctions::mainCanvas);
    d.op("panelAnimOnStart", &GuiFunctions::panelAnimOnStart);
    d.op("panelOnStart", &GuiFunctions::panelOnStart);
    d.op("openCloseTargetPanel", &GuiFunctions::openCloseTargetPanel);
    d.op("hideGUI", &GuiFunctions::hideGUI);
    d.op("showGUI", &GuiFunctions::showGUI);
    d.op("playButtonSound", &GuiFunctions::playButtonSound);
    d.op("Pause", &GuiFunctions::Pause);
    d.op("Resume", &GuiFunctions::Resume);
    d.op("OnPause", &GuiFunctions::OnPause);
    d.op("Home", &GuiFunctions::Home);
    d.op("Restart", &GuiFunctions::Restart);
    d.op("skipLevel", &GuiFunctions::skipLevel);
    d.op("nextLevel", &GuiFunctions::nextLevel);
    d.op("RateUs", &GuiFunctions::RateUs);
    d.op("zoom", &GuiFunctions::zoom);
    d.op("OnSuccess", &GuiFunctions::OnSuccess);
    d.op("OnFailed", &GuiFunctions::OnFailed);
    d.op("showLevelInfo", &GuiFunctions::showLevelInfo);
    d.op("hideLevelInfo", &GuiFunctions::hideLevelInfo);
    d.op("OpenInfoPanel", &GuiFunctions::OpenInfoPanel);
    d.op("close", &GuiFunctions::close);
}

}  // namespace mission
