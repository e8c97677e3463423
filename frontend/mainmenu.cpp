/*
 * Drives the main menu's buttons and panels. Start requires an audio source on its own object and
 * keeps it for the click sound that the button handlers share. Update rewrites the coin total
 * every frame and treats the back key like the exit button, opening the exit panel instead of
 * quitting. The star rating decides between a rate button and a write-to-us button, and SendEmail
 * builds a mailto link from the configured address, subject and body.
 */
#include "frontend/mainmenu.h"

#include "frontend/vidmngr.h"
#include "platform/services/AdService.h"
#include "platform/services/Analytics.h"
#include "platform/services/Application.h"
#include "rules/SavedKeys.h"

namespace frontend {

// Encodes byte by byte, so "a b&" becomes "a%20b%26" and a character of several bytes becomes
// several escapes. Reading the bytes as unsigned char keeps c >> 4 within 0 to 15; a negative
// value would index outside kHex.
std::string PercentEncode(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

void mainmenu::Start() {
    time().SetTimeScale(1);
    audio = gameObject().GetComponent<audio::AudioSource>();
    if (!audio) throw engine::ScriptError("'" + ObjectPath() + "' has no audio source");
    audio->volume = 1;
    // Landscape-left: a desktop window is landscape already.
    const int sound = rules::keys::Sound.Get(prefs());
    // A value other than 0 or 1 leaves soundOn as it was.
    if (sound == 1)
        Show(soundOn, true);
    else if (sound == 0)
        Show(soundOn, false);
    if (auto* ads = services::AdService::Instance()) ads->ShowTopBanner();
}

void mainmenu::Update() {
    if (back_.Held()) Exiitscreen();
    // Because this is polled, a coin change made elsewhere, such as a timed reward, shows without
    // a call to the menu.
    score->SetPlain(std::to_string(Wallet().coins()));
}

void mainmenu::Play_ButtonClickSound() { PlayClick(*audio, sound_touch); }

void mainmenu::PlayLevel() {
    Play_ButtonClickSound();
    vidmngr::allowLogo = false;
    scenes().LoadScene("InAppPurchase");
    services::Analytics::Event("Game Play");
}

void mainmenu::Exiitscreen() {
    Play_ButtonClickSound();
    Show(exitscreen, true);
    if (auto* ads = services::AdService::Instance()) ads->ShowAdmobInterstial();
}

void mainmenu::Exit() {
    Play_ButtonClickSound();
    services::Application::Quit();
    services::Analytics::Event("Game Exit");
}

void mainmenu::noexit() {
    Play_ButtonClickSound();
    Show(exitscreen, false);
}

void mainmenu::Resetpanel() { Show(ResetPanel, true); }

// Empties the whole saved store, not just progress: the privacy consent, the sound setting and
// weapon ownership go too. The shop grants its first weapon again at its next Start. The argument
// is ignored; ResetPanel is the one closed.
void mainmenu::Reset(engine::Ref<engine::GameObject>) {
    Play_ButtonClickSound();
    prefs().DeleteAll();
    Show(ResetPanel, false);
}

void mainmenu::Resume() {
    Show(RateUsPanel, false);
    Show(ResetPanel, false);
}

// Index 0 opens the rating panel; any other value closes it.
void mainmenu::Rateus(int index) {
    Play_ButtonClickSound();
    if (index == 0) {
        Show(RateUsPanel, true);
    } else {
        engine::Log("Rate Us");
        Show(RateUsPanel, false);
    }
}

void mainmenu::Rateus() { Play_ButtonClickSound(); }

// The number counts from 0: 2 lights three stars and offers writing to us, 3 lights four and
// offers rating. All stars are hidden first so that a lower choice puts out the extra ones, and a
// number past the list lights only those that exist.
void mainmenu::StarsSelection(int number) {
    for (auto& s : stars) Show(s, false);
    for (int i = 0; i <= number && i < static_cast<int>(stars.size()); ++i)
        Show(stars[static_cast<std::size_t>(i)], true);
    Show(buttonRateUs, number > 2);
    Show(buttonWriteUs, number <= 2);
}

// The address goes in unencoded, which is why SendEmail checks it first; a subject "Hi there"
// gives "?subject=Hi%20there".
std::string mainmenu::MailLink() const {
    return "mailto:" + mailto + "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

void mainmenu::SendEmail() {
    // The address is a setting with no default; an empty or odd one never reaches the mail program.
    bool plain = !mailto.empty();
    // A '?', '&' or '#' could be read as link syntax instead of address, and the last test rejects
    // spaces and control characters. Without the unsigned cast, bytes above 0x7F could compare as
    // negative and be rejected too.
    for (char c : mailto) plain = plain && c != '?' && c != '&' && c != '#' && static_cast<unsigned char>(c) > 0x20;
    if (!plain) {
        engine::LogError("SendEmail: the write-to-us address is not set or is not a plain address");
        return;
    }
    std::string url = MailLink();
    engine::Log("url to open : " + url);
    services::Application::OpenURL(url);
}

void mainmenu::yt() {
    Play_ButtonClickSound();
    if (channelURL.empty()) {
        engine::LogError("yt: the video-channel address is not set");
        return;
    }
    services::Application::OpenURL(channelURL);
}

void mainmenu::more() { Play_ButtonClickSound(); }
void mainmenu::fb() { Play_ButtonClickSound(); }
void mainmenu::twitter() { Play_ButtonClickSound(); }

void mainmenu::Describe(engine::Describer<mainmenu>& d) {
    d.field("RateUsPanel", &mainmenu::RateUsPanel);
    d.field("ResetPanel", &mainmenu::ResetPanel);
    d.field("exitscreen", &mainmenu::exitscreen);
    d.field("sound_touch", &mainmenu::sound_touch);
    // Start replaces any value set here with the source on its own object.
    d.field("audio", &mainmenu::audio);
    d.field("score", &mainmenu::score);
    d.field("soundOn", &mainmenu::soundOn);
    d.field("stars", &mainmenu::stars);
    d.field("buttonRateUs", &mainmenu::buttonRateUs);
    d.field("buttonWriteUs", &mainmenu::buttonWriteUs);
    d.field("mailto", &mainmenu::mailto);
    d.field("subject", &mainmenu::subject);
    d.field("body", &mainmenu::body);
    d.field("channelURL", &mainmenu::channelURL);
    d.op("Play_ButtonClickSound", &mainmenu::Play_ButtonClickSound);
    d.op("PlayLevel", &mainmenu::PlayLevel);
    d.op("Exiitscreen", &mainmenu::Exiitscreen);
    d.op("Exit", &mainmenu::Exit);
    d.op("noexit", &mainmenu::noexit);
    d.op("Resetpanel", &mainmenu::Resetpanel);
    d.op("Reset", &mainmenu::Reset);
    d.op("Resume", &mainmenu::Resume);
    // Two operations of one name, told apart by their argument count.
    d.op("Rateus", static_cast<void (mainmenu::*)(int)>(&mainmenu::Rateus));
    d.op("Rateus", static_cast<void (mainmenu::*)()>(&mainmenu::Rateus));
    d.op("StarsSelection", &mainmenu::StarsSelection);
    d.op("SendEmail", &mainmenu::SendEmail);
    d.op("yt", &mainmenu::yt);
    d.op("more", &mainmenu::more);
    d.op("fb", &mainmenu::fb);
    d.op("twitter", &mainmenu::twitter);
}

}  // namespace frontend
