#pragma once
// The demo bot (`--bot`): plays the game the way a player would, headless or in a window. From the
// first scene it accepts the consent, claims a daily reward when one is due, goes through the shop
// with an owned weapon, picks the newest unlocked quest, waits out the loading screen and plays.
// Test ads are treated as a player treats them: an interstitial is closed as soon as it offers its
// close control, a rewarded video is watched until its countdown lets it close. In a mission it
// answers popups with their forward button and plays the quest through the player's controls:
// in the photo quest it walks to the spot where the camera comes out and takes a picture when the
// middle of the frame is on the character; in the others it scopes in, holds its breath, turns the
// view to the head of the nearest open objective in sight (leading it when it moves, holding over
// for a rifle's arc) and fires with a clear line. Whoever shoots at it is answered first; items an
// objective counts are walked up to and picked up with the use key; people of the quest not yet
// out are looked for by walking towards them.
// Everything it does goes through the same controls and player input a person uses; it never loads
// a scene itself.
#include <set>
#include <string>

#include "platform/engine/Engine.h"

namespace ui {
class Button;
}

namespace app {

class DemoBot : public engine::Component {
    LS_COMPONENT(DemoBot)
public:
    float thinkInterval = 0.75f;  // seconds of unscaled time between decisions
    float turnSpeed = 240.0f;     // degrees per second the bot may turn the view
    float fireCone = 1.5f;        // degrees of aim error at which it fires
    void Update() override;

private:
    bool ClickForward();
    bool HandleAd();
    void MainMenu();
    void Shop();
    void LevelSelection();
    void Aim();
    // Presses `key` (releasing the one held before) or lets go, like a finger on a key.
    void HoldKey(engine::Key key, bool down, engine::Key& held);
    void ReleaseKeys();
    // Called while walking towards something: taps `jump` when the last 0.6 s got it nowhere.
    void HopWhenStuck(engine::Vec3 at, double now, engine::Key jump);
    // An active button at `path` that takes input now, or nullptr.
    ui::Button* Usable(const std::string& path) const;
    bool ClickPath(const std::string& path);
    double nextThink_ = 1.0;
    double nextShot_ = 0;
    std::string scene_;
    std::set<std::string> tried_;  // buttons clicked on this visit that led nowhere
    bool saidStuck_ = false;
    std::string lastTarget_;
    engine::Key aimKey_ = engine::Key::None;     // the scope key the bot holds down
    engine::Key breathKey_ = engine::Key::None;  // the hold-breath key
    double zoomedSince_ = 0;
    double lastSeen_ = 0;                             // when an open target was last in sight
    double nextSwitch_ = 0;                           // earliest move to the other firing position
    bool leftNext_ = true;                            // the quest starts on the right-hand position
    engine::Key tapKey_ = engine::Key::None;          // pressed last frame, released this one
    const engine::GameObject* leadTarget_ = nullptr;  // the target whose motion is being followed
    engine::Vec3 lastRelative_;                       // its offset from the muzzle last frame
    engine::Vec3 walkFrom_;                           // where the last walking check stood
    double walkCheck_ = 0;                            // when the next one is due
};

}  // namespace app
