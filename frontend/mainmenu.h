#pragma once
// The main menu: coins, play, rate-us with its stars and mail, reset, exit screen, video channel.
#include <string>
#include <vector>

#include "frontend/MenuUi.h"

namespace frontend {

class mainmenu : public engine::Component {
    LS_COMPONENT(mainmenu)
public:
    ObjectRef RateUsPanel, ResetPanel, exitscreen;
    ClipRef sound_touch;
    engine::Ref<audio::AudioSource> audio;
    TextRef score;
    ObjectRef soundOn;
    std::vector<ObjectRef> stars;
    ObjectRef buttonRateUs, buttonWriteUs;
    // Settings of the menu: the write-to-us mail and the maker's video-channel page.
    std::string mailto;
    std::string subject;
    std::string body;
    std::string channelURL;

    void Start() override;
    void Update() override;

    void Play_ButtonClickSound();
    void PlayLevel();
    void Exiitscreen();
    void Exit();
    void noexit();
    void Resetpanel();
    void Reset(engine::Ref<engine::GameObject> obj);
    void Resume();
    void Rateus(int index);
    void Rateus();
    void StarsSelection(int number);
    void SendEmail();
    void yt();
    void more();
    void fb();
    void twitter();

    // The mail link, its subject and body percent-encoded.
    std::string MailLink() const;

    static void Describe(engine::Describer<mainmenu>& d);

private:
    BackKeyGate back_;
};

// Percent-encodes everything but the unreserved characters of a URL.
std::string PercentEncode(const std::string& text);

}  // namespace frontend
