// What the UI pass draws, without a GPU: fills, text layout, draw order and visibility.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MenuIcons.h"
#include "platform/render/PlayerOverlay.h"
#include "platform/render/UiDraw.h"
#include "platform/touch/TouchControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIGroup.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiSetup.h"

using namespace engine;
using render::UiVertex;

namespace {

// Stands in for the player's controller: the renderer knows it only as an overlay source (its class
// name and fields mean nothing to it).
class ViewOwner : public Component, public render::PlayerOverlaySource {
    LS_COMPONENT(ViewOwner)
public:
    bool zoomed = false;
    float fadeAmount = 0;
    float hurt = 0;
    render::PlayerOverlay Overlay() const override { return {zoomed, fadeAmount, hurt}; }
};

float Area(const std::vector<UiVertex>& v) {
    float a = 0;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3)
        a += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) *
             0.5f;
    return a;
}

struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
Box Extent(const std::vector<UiVertex>& v) {
    Box b;
    for (const auto& p : v) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

TEST(UiShapes, RingFillIsAnArcNotASquare) {
    render::FontAtlas atlas;
    render::UiBuilder b(atlas);
    const ui::Rect r{100, 100, 40, 40};
    // Half a countdown ring from the bottom, clockwise: the left half of the ring, with nothing
    // drawn near the middle (a filled radial would cover the square).
    b.AddRadialRing(r, 0.5f, 0, Color::white());
    ASSERT_FALSE(b.vertices().empty());
    Box e = Extent(b.vertices());
    EXPECT_LT(e.x1, 122.5f);
    EXPECT_LT(e.x0, 104);
    for (const auto& v : b.vertices()) EXPECT_GT(std::hypot(v.x - 120, v.y - 120), 14) << v.x << "," << v.y;
    b.Clear();
    b.AddRadialRing(r, 0, 0, Color::white());
    EXPECT_TRUE(b.vertices().empty());
}

TEST(UiShapes, RadialFillCoversItsShareClockwiseFromTheOrigin) {
    render::FontAtlas atlas;
    render::UiBuilder b(atlas);
    const ui::Rect r{100, 100, 200, 100};
    // The fill goes by angle, so whole quarters cover whole quarters of the area.
    for (float amount : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        b.Clear();
        b.AddRadial(r, amount, 0, Color::white());
        EXPECT_NEAR(Area(b.vertices()), amount * r.width * r.height, 1) << amount;
    }
    // A tenth: 36 degrees clockwise from straight down, ending on the bottom edge.
    b.Clear();
    b.AddRadial(r, 0.1f, 0, Color::white());
    EXPECT_NEAR(Extent(b.vertices()).x0, 200 - 50 * std::tan(36 * Mathf::Deg2Rad), 0.5f);
    // A quarter from the bottom, clockwise, is the bottom-left quarter (the rectangle's diagonals
    // split it; a quarter turn from the bottom's middle reaches the left's middle).
    b.Clear();
    b.AddRadial(r, 0.25f, 0, Color::white());
    Box e = Extent(b.vertices());
    EXPECT_NEAR(e.x0, 100, 0.5f);
    EXPECT_NEAR(e.x1, 200, 0.5f);
    EXPECT_NEAR(e.y0, 100, 0.5f);
    EXPECT_NEAR(e.y1, 150, 0.5f);
    // From the top (origin 2) the same quarter is the top-right.
    b.Clear();
    b.AddRadial(r, 0.25f, 2, Color::white());
    e = Extent(b.vertices());
    EXPECT_NEAR(e.x0, 200, 0.5f);
    EXPECT_NEAR(e.y0, 150, 0.5f);
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        render::FontAtlas::FontDir() = LONGSHOT_ASSETS_DIR "/fonts";
        ASSERT_TRUE(atlas.Ready(render::FontAtlas::Regular)) << "the game's font is missing from its assets";
    }
    Box Lay(const std::string& s, ui::TextAlignment a, ui::Rect r = {0, 0, 400, 100}) {
        b.Clear();
        b.AddText(s, "DejaVuSans", 20, a, r, Color::white());
        return Extent(b.vertices());
    }
    render::FontAtlas atlas;
    render::UiBuilder b{atlas};
};

TEST_F(TextTest, AlignmentPlacesTheTextInItsRectangle) {
    Box left = Lay("Score 300", ui::TextAlignment::UpperLeft);
    Box right = Lay("Score 300", ui::TextAlignment::LowerRight);
    Box mid = Lay("Score 300", ui::TextAlignment::MiddleCenter);
    EXPECT_NEAR(left.x0, 0, 3);
    EXPECT_GT(left.y1, 80);
    EXPECT_LE(left.y1, 100);
    EXPECT_NEAR(right.x1, 400, 3);
    EXPECT_LT(right.y0, 20);
    EXPECT_GE(right.y0, -1);
    EXPECT_NEAR((mid.x0 + mid.x1) / 2, 200, 3);
    EXPECT_NEAR((mid.y0 + mid.y1) / 2, 50, 6);
    // Two glyph quads of six vertices; the space draws nothing.
    Lay("a b", ui::TextAlignment::UpperLeft);
    EXPECT_EQ(b.vertices().size(), 12u);
}

TEST_F(TextTest, LongTextWrapsAtSpacesAndBreaksOnNewlines) {
    Box one = Lay("one two three four five", ui::TextAlignment::UpperLeft, {0, 0, 1000, 200});
    Box wrapped = Lay("one two three four five", ui::TextAlignment::UpperLeft, {0, 0, 90, 200});
    EXPECT_LE(wrapped.x1, 91);
    EXPECT_LT(wrapped.y0, one.y0 - 30);  // three lines
    Box broken = Lay("one\ntwo", ui::TextAlignment::UpperLeft, {0, 0, 1000, 200});
    EXPECT_LT(broken.y0, one.y0 - 15);
}

TEST(UiText, MissingFontIsLoggedOnceAndDrawsNothing) {
    std::string saved = render::FontAtlas::FontDir();
    render::FontAtlas::FontDir() = "/nonexistent/fonts";
    render::FontAtlas atlas;
    render::UiBuilder b(atlas);
    LogCapture log;
    b.AddText("HEALTH", "DejaVuSans", 20, ui::TextAlignment::UpperLeft, {0, 0, 100, 30}, Color::white());
    b.AddText("AMMO", "DejaVuSans", 20, ui::TextAlignment::UpperLeft, {0, 0, 100, 30}, Color::white());
    render::FontAtlas::FontDir() = saved;
    EXPECT_TRUE(b.vertices().empty());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "Cannot read the font"));
}

TEST(UiText, Utf8DecodesAndReplacesBadBytes) {
    EXPECT_EQ(render::DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::vector<std::uint32_t>{'a', 0xE9, 0x20AC}));
    EXPECT_EQ(render::DecodeUtf8("\xFFx\xC3"), (std::vector<std::uint32_t>{0xFFFD, 'x', 0xFFFD}));
}

class UiPassTest : public ::testing::Test {
protected:
    UiPassTest() {
        ui::Install(e);
        touch::Register();
        e.screenWidth = 1280;
        e.screenHeight = 720;
    }
    ui::Image& Add(const char* name, int order, Color c) {
        GameObject& canvas = e.CreateObject(std::string(name) + "Canvas");
        canvas.AddComponent<ui::Canvas>()->sortingOrder = order;
        GameObject& o = e.CreateObject(name, &canvas.transform());
        o.AddComponent<ui::UIRect>()->sizeDelta = {100, 100};
        auto img = o.AddComponent<ui::Image>();
        img->color = c;
        return *img;
    }
    const std::vector<UiVertex>& Build() {
        b.Build(e);
        return b.vertices();
    }
    Engine e;
    render::FontAtlas atlas;
    render::UiBuilder b{atlas};
};

TEST_F(UiPassTest, CanvasesDrawBySortingOrderWithGroupAlpha) {
    Add("Top", 5, {1, 0, 0, 1});
    ui::Image& under = Add("Under", 1, {0, 1, 0, 0.8f});
    under.gameObject().AddComponent<ui::UIGroup>()->alpha = 0.5f;
    const auto& v = Build();
    ASSERT_FALSE(v.empty());
    // The lower sorting order first, with the group's alpha; a panel is lit from above, so its
    // colour may be a shade off its own.
    EXPECT_NEAR(v.front().g, 1, 0.15f);
    EXPECT_FLOAT_EQ(v.front().a, 0.4f);
    EXPECT_NEAR(v.back().r, 1, 0.15f);
    EXPECT_FLOAT_EQ(v.back().a, 1);
    // The image sits at the canvas's centre, 100 units wide, in pixels of this screen; the
    // translucent one casts no shadow, the solid one does, below and around it.
    std::vector<UiVertex> green, shadow;
    for (const UiVertex& x : v) {
        if (x.g > 0.5f) green.push_back(x);
        if (x.r == 0 && x.g == 0 && x.b == 0) shadow.push_back(x);
    }
    Box box = Extent(green);
    EXPECT_NEAR(box.x1 - box.x0, 100, 1);
    EXPECT_NEAR((box.x0 + box.x1) / 2, 640, 1);
    ASSERT_FALSE(shadow.empty());
    Box dark = Extent(shadow);
    EXPECT_GT(box.x0 - dark.x0, 1);
    EXPECT_GT(box.y0 - dark.y0, box.y1 - dark.y1);
}

TEST_F(UiPassTest, HiddenThingsDrawNothing) {
    ui::Image& off = Add("Off", 0, Color::white());
    off.enabled = false;
    ui::Image& inactive = Add("Inactive", 0, Color::white());
    inactive.gameObject().SetActive(false);
    ui::Image& canvasOff = Add("CanvasOff", 0, Color::white());
    canvasOff.gameObject().transform().parent()->gameObject().GetComponent<ui::Canvas>()->enabled = false;
    ui::Image& empty = Add("Empty", 0, Color::white());
    empty.fillMethod = ui::FillMethod::Vertical;
    empty.fillAmount = 0;
    EXPECT_TRUE(Build().empty());
}

TEST_F(UiPassTest, VisibleTouchZonesAreDrawnHiddenOnesAreNot) {
    GameObject& controls = e.CreateObject("TouchControls");
    controls.AddComponent<touch::TouchControls>();
    GameObject& fire = e.CreateObject("Fire", &controls.transform());
    auto zone = fire.AddComponent<touch::TouchZone>();
    zone->rectMin = {0.5f, 0.5f};
    zone->rectSize = {0.25f, 0.25f};
    EXPECT_TRUE(Build().empty());  // mouse and keys only so far: no on-screen sticks
    e.input.InjectTouch(0, {10, 10}, TouchPhase::Began);
    e.input.BeginFrame();
    Box box = Extent(Build());
    EXPECT_NEAR(box.x0, 640, 1);
    EXPECT_NEAR(box.y1, 540, 1);
    // Played with the keys again: the sticks go until the next touch.
    e.input.InjectKey(Key::W, true);
    for (int i = 0; i < 40; ++i) e.input.BeginFrame();
    EXPECT_TRUE(Build().empty());
    e.input.InjectTouch(0, {10, 10}, TouchPhase::Ended);
    e.input.BeginFrame();
    EXPECT_FALSE(Build().empty());
    zone->Hide(false);
    EXPECT_TRUE(Build().empty());
}

// A quest's target cards are drawn pictures, one backdrop shade per name, tinted by the image.
// A button's label that says what the button does is drawn with its icon just before it, the pair
// centred together; a label of no known kind, or one with no room for both, is drawn alone.
TEST_F(UiPassTest, ButtonLabelsGoWithTheIconOfWhatTheySay) {
    render::FontAtlas::FontDir() = LONGSHOT_ASSETS_DIR "/fonts";
    auto label = [&](const char* key, float width) {
        ui::Image& img = Add("Button", 0, {0.2f, 0.6f, 0.3f, 1});
        img.gameObject().GetComponent<ui::UIRect>()->sizeDelta = {width, 56};
        img.gameObject().AddComponent<ui::Button>();
        GameObject& l = e.CreateObject("Label", &img.transform());
        auto t = l.AddComponent<ui::Text>();
        t->key = key;
        t->text = "PLAY";
        t->fontSize = 24;
        t->alignment = ui::TextAlignment::MiddleCenter;
        t->color = Color::white();
        std::vector<UiVertex> v = Build();
        img.gameObject().transform().parent()->gameObject().SetActive(false);
        // White vertices off the atlas's white texel are glyphs; on it, the icon.
        std::vector<UiVertex> icon, glyphs;
        for (const UiVertex& x : v)
            if (x.r == 1 && x.g == 1 && x.b == 1)
                (x.u == atlas.whiteU() && x.v == atlas.whiteV() ? icon : glyphs).push_back(x);
        return std::make_pair(icon, glyphs);
    };
    auto [playIcon, playText] = label("common.play", 240);
    auto [noIcon, plainText] = label("no.such.key", 240);
    auto [narrowIcon, narrowText] = label("common.play", 80);
    ASSERT_FALSE(playIcon.empty());
    EXPECT_TRUE(noIcon.empty());
    EXPECT_TRUE(narrowIcon.empty());
    Box i = Extent(playIcon), words = Extent(playText), alone = Extent(plainText);
    EXPECT_LT(i.x1, words.x0);                                     // the icon comes first
    EXPECT_NEAR((i.x0 + words.x1) / 2, 640, 4);                    // the pair is centred
    EXPECT_NEAR((alone.x0 + alone.x1) / 2, 640, 2);                // words alone are centred
    EXPECT_NEAR((i.y0 + i.y1) / 2, (words.y0 + words.y1) / 2, 4);  // on the words' line
}

// Icons by meaning: the choices that leave things as they are go back, "not now" is a clock, a
// cross only refuses or closes; the two sound switches are a speaker and a note, slashed when off.
// Every icon the table names is one the drawing knows, and an image can show one alone.
TEST_F(UiPassTest, ButtonIconsAreChosenByWhatTheButtonDoes) {
    const std::pair<const char*, const char*> kCases[] = {
        {"menu.stay", "back"},        {"menu.keep", "back"},        {"menu.later", "clock"},
        {"common.close", "cross"},    {"privacy.decline", "cross"}, {"common.cancel", "cross"},
        {"privacy.accept", "check"},  {"menu.all_on", "sound"},     {"menu.all_off", "muted"},
        {"menu.sound", "music"},      {"menu.muted", "music_off"},  {"menu.erase", "trash"},
        {"shop.unlock", "unlock"},    {"photo.snap", "camera"},     {"common.play", "play"},
        {"reward.free_coins", "coin"}};
    for (const auto& [key, icon] : kCases) {
        SCOPED_TRACE(key);
        const char* chosen = render::ButtonIconFor(key);
        ASSERT_NE(chosen, nullptr);
        EXPECT_STREQ(chosen, icon);
        b.Clear();
        EXPECT_TRUE(render::AddButtonIcon(b, chosen, {100, 100}, 40, Color::white()));
        EXPECT_FALSE(b.vertices().empty());
    }
    EXPECT_EQ(render::ButtonIconFor("level.quest1"), nullptr);
    EXPECT_EQ(render::ButtonIconFor(""), nullptr);
    b.Clear();
    EXPECT_FALSE(render::AddButtonIcon(b, "no-such-icon", {100, 100}, 40, Color::white()));
    EXPECT_TRUE(b.vertices().empty());

    // Slashed means more drawn over the same picture, not a different one.
    auto drawn = [&](const char* sprite) {
        ui::Image& img = Add("Icon", 0, Color::white());
        img.sprite = sprite;
        std::vector<UiVertex> v = Build();
        img.gameObject().transform().parent()->gameObject().SetActive(false);
        return v;
    };
    auto on = drawn("icon:sound"), off = drawn("icon:muted");
    ASSERT_FALSE(on.empty());
    EXPECT_GT(off.size(), on.size());
    Box box = Extent(on);
    EXPECT_LE(box.x1 - box.x0, 101);  // inside the image's 100 units
    EXPECT_GE(box.x0, 589);
    // An unknown icon's image is drawn as a plain sprite, not dropped.
    EXPECT_FALSE(drawn("icon:no-such-icon").empty());
}

TEST_F(UiPassTest, TargetCardsAreDrawnAndTwoNamesReadApart) {
    auto backdrop = [&](const char* sprite) {
        ui::Image& img = Add("Card", 0, Color::white());
        img.sprite = sprite;
        std::vector<UiVertex> v = Build();
        img.gameObject().transform().parent()->gameObject().SetActive(false);
        return v;
    };
    const auto guard = backdrop("target_Sentry");
    const auto boss = backdrop("target_Boss1");
    ASSERT_GT(guard.size(), 60u);  // silhouette, ring and cross: far more than a plain quad
    ASSERT_GT(boss.size(), 60u);
    Box box = Extent(guard);
    EXPECT_NEAR(box.x1 - box.x0, 100, 2);
    // The outer disc comes first: its shade differs between the two names.
    const UiVertex& a = guard.front();
    const UiVertex& b2 = boss.front();
    EXPECT_TRUE(a.r != b2.r || a.g != b2.g || a.b != b2.b);
}

TEST_F(UiPassTest, ScopeMaskAndFadeFollowThePlayersOverlay) {
    auto pc = e.CreateObject("Player").AddComponent<ViewOwner>();
    EXPECT_TRUE(Build().empty());
    pc->zoomed = true;
    const auto& v = Build();
    ASSERT_FALSE(v.empty());
    // Black all round a clear circle in the middle.
    Box all = Extent(v);
    EXPECT_LE(all.x0, 0);
    EXPECT_GE(all.x1, 1280);
    // The opaque mask stays out of the circle; only the see-through reticle crosses it.
    int reticle = 0;
    for (const auto& p : v) {
        if (p.a < 0.95f) {
            ++reticle;
            continue;
        }
        EXPECT_GE(std::hypot(p.x - 640, p.y - 360), 0.46f * 720 - 1.5f) << p.x << "," << p.y;
    }
    EXPECT_GT(reticle, 0);
    pc->zoomed = false;
    pc->fadeAmount = 0.25f;
    const auto& f = Build();
    ASSERT_EQ(f.size(), 6u);
    EXPECT_FLOAT_EQ(f[0].a, 0.25f);
    EXPECT_FLOAT_EQ(f[0].r, 0);
    // A disabled source shows nothing.
    pc->SetEnabled(false);
    EXPECT_TRUE(Build().empty());
}

TEST_F(UiPassTest, HurtShowsAsARedEdgeThatLeavesTheMiddleClear) {
    auto pc = e.CreateObject("Player").AddComponent<ViewOwner>();
    pc->hurt = 1;
    const auto& v = Build();
    ASSERT_FALSE(v.empty());
    Box all = Extent(v);
    EXPECT_LE(all.x0, 0);
    EXPECT_GE(all.x1, 1280);
    EXPECT_LE(all.y0, 0);
    EXPECT_GE(all.y1, 720);
    float edge = 0;
    for (const auto& p : v) {
        EXPECT_GT(p.r, 5 * p.g) << "red";
        // Nothing shows in the middle of the view: only the outer fifth is tinted.
        if (std::fabs(p.x - 640) < 640 - 0.23f * 720 && std::fabs(p.y - 360) < 360 - 0.23f * 720)
            ADD_FAILURE() << "a vertex in the middle at " << p.x << "," << p.y;
        if (p.x <= 0 || p.y <= 0) edge = std::max(edge, p.a);
    }
    EXPECT_GT(edge, 0.5f) << "strong at the border";
    EXPECT_LT(edge, 1.0f) << "never opaque";
    pc->hurt = 0;
    EXPECT_TRUE(Build().empty());
}

TEST_F(UiPassTest, ScopeMaskGoesWhileACameraIsDrawnOverThePlayersView) {
    GameObject& eye = e.CreateObject("MainCamera");
    eye.tag = "MainCamera";
    eye.AddComponent<render::Camera>();
    auto pc = e.CreateObject("Player").AddComponent<ViewOwner>();
    pc->zoomed = true;
    EXPECT_FALSE(Build().empty());
    // The bullet's view, drawn over the main one: the whole screen shows it.
    GameObject& follow = e.CreateObject("Bullet View");
    follow.AddComponent<render::Camera>()->depth = 10;
    EXPECT_TRUE(Build().empty());
    e.Destroy(follow);
    e.Frame(0.02f);
    EXPECT_FALSE(Build().empty()) << "the scope is back with the player's view";
}

}  // namespace
