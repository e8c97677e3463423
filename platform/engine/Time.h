#pragma once
// Game time. The pause belongs to time: while paused the scale reads 0 and any other write of the
// scale only changes the scale that Resume() restores, so nothing but the pause toggle can unpause
// the game. A scene load ends a pause.
// Suspension is separate from the pause, as a phone suspends the app under a full-screen ad: game
// time stands still (deltaTime 0) while the scale and the pause read and change as usual, and a
// scene load does not end it.
namespace engine {

class Time {
public:
    // Seconds of scaled game time since start.
    float time() const { return static_cast<float>(gameTime_); }
    double timeAsDouble() const { return gameTime_; }
    float deltaTime() const { return deltaTime_; }
    float unscaledTime() const { return static_cast<float>(realTime_); }
    double unscaledTimeAsDouble() const { return realTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float smoothDeltaTime() const { return smoothDeltaTime_; }
    float timeSinceLevelLoad() const { return static_cast<float>(gameTime_ - levelLoadTime_); }
    long long frameCount() const { return frameCount_; }
    float realtimeSinceStartup() const { return static_cast<float>(realTime_); }

    float timeScale() const { return paused_ ? 0.0f : scale_; }
    // While paused this sets the scale that resuming restores. Negative scales are taken as 0.
    void SetTimeScale(float scale);
    void Pause();
    void Resume();
    bool paused() const { return paused_; }
    // The scale in force once the pause ends.
    float scaleAfterPause() const { return scale_; }
    void SetSuspended(bool suspended) { suspended_ = suspended; }
    bool suspended() const { return suspended_; }

    float fixedDeltaTime = 1.0f / 60.0f;
    // Frame times above this are cut, so a stalled frame does not teleport the game.
    float maximumDeltaTime = 1.0f / 3.0f;

    // Engine side.
    void BeginFrame(float unscaledDt);
    void OnSceneLoaded();

private:
    double gameTime_ = 0, realTime_ = 0, levelLoadTime_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, smoothDeltaTime_ = 0;
    float scale_ = 1;
    bool paused_ = false;
    bool suspended_ = false;
    long long frameCount_ = 0;
};

}  // namespace engine
