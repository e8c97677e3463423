/*
 * Draws the menus' pictures from circles, rectangles, lines and triangles added to a UiBuilder.
 * AddMenuIcon is the way in for an image: it picks a drawing by sprite name and hands "icon:"
 * names on to AddButtonIcon, whose names are also what ButtonIconFor returns for a label's key.
 * Sizes are fractions of one side length `s`, so a picture keeps its proportions at any size, with
 * minimum line widths for small ones. Nothing is kept between calls. The order of the calls is the
 * layering: details are added after the shapes they sit on.
 */
#include "platform/render/MenuIcons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/render/UiDraw.h"
#include "platform/ui/Image.h"

namespace render {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float kFullTurn = 2 * engine::Mathf::PI;

// Alpha is left alone, so shading a colour does not change its fade. Nothing is clamped: the
// badge's frame passes 1.6, which can push a channel above 1.
Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }
// Angle 0 points along +x and a quarter turn points to +y, which is up on the screen here.
Vec2 Polar(Vec2 m, float radius, float angle) { return m + Vec2{std::cos(angle), std::sin(angle)} * radius; }

void Ring(UiBuilder& b, Vec2 m, float radius, float t, Color c) {
    constexpr int kSeg = 32;
    // The last chord ends at i + 1 = 32, a full turn, so the ring closes. The float kFullTurn is
    // multiplied first, which keeps the division by kSeg out of integer arithmetic.
    for (int i = 0; i < kSeg; ++i)
        b.AddLine(Polar(m, radius, kFullTurn * i / kSeg), Polar(m, radius, kFullTurn * (i + 1) / kSeg), t, c);
}

void Coin(UiBuilder& b, Vec2 m, float s, Color c) {
    // The darker disc goes first and shows only as a rim: at s = 100 it has radius 50 under a face
    // of radius 42, leaving 8 all round.
    b.AddCircle(m, s * 0.5f, Scale(c, 0.75f));
    b.AddCircle(m, s * 0.42f, c);
    Ring(b, m, s * 0.32f, std::max(1.5f, s * 0.05f), Scale(c, 0.7f));
    b.AddRect({m.x - s * 0.05f, m.y - s * 0.18f, s * 0.1f, s * 0.36f}, Scale(c, 0.7f));
}

void Star(UiBuilder& b, Vec2 m, float s, Color c) {
    float outer = s * 0.5f, inner = s * 0.2f;
    for (int i = 0; i < 5; ++i) {
        // Starting at a quarter turn puts the first tip straight up; the others follow 72 degrees
        // apart.
        float a = engine::Mathf::PI / 2 + kFullTurn * i / 5;
        Vec2 tip = Polar(m, outer, a);
        // The notches lie 36 degrees either side of the tip, halfway to its neighbours, so
        // adjoining points share them.
        Vec2 l = Polar(m, inner, a - kFullTurn / 10), r = Polar(m, inner, a + kFullTurn / 10);
        b.AddTriangle(tip, l, r, c);
        // The five triangles from the centre fill the pentagon that the points leave open between
        // the notches.
        b.AddTriangle(m, l, r, c);
    }
}

void Lock(UiBuilder& b, const ui::Rect& r, Vec2 m, float s, Color c) {
    float w = s * 0.7f, h = s * 0.5f;
    // Height comes from `r` and the sideways position from `m`. In a 100 by 100 rect the body runs
    // from y 5 to 55 and the shackle's half ring is centred at y 67 with radius 21, so the whole
    // lock stays inside.
    ui::Rect body{m.x - w / 2, r.y + (r.height - s) / 2 + s * 0.05f, w, h};
    float t = std::max(2.0f, s * 0.1f);
    // The shackle: a half ring on two legs.
    Vec2 top{m.x, body.yMax() + s * 0.12f};
    float rad = w * 0.3f;
    constexpr int kSeg = 12;
    for (int i = 0; i < kSeg; ++i)
        b.AddLine(Polar(top, rad, engine::Mathf::PI * i / kSeg), Polar(top, rad, engine::Mathf::PI * (i + 1) / kSeg), t,
                  Scale(c, 0.85f));
    // The legs bridge the gap between the body's top and the ends of the half ring, each centred
    // on one end by the t / 2 shift.
    b.AddRect({top.x - rad - t / 2, body.yMax(), t, top.y - body.yMax()}, Scale(c, 0.85f));
    b.AddRect({top.x + rad - t / 2, body.yMax(), t, top.y - body.yMax()}, Scale(c, 0.85f));
    b.AddRect(body, c);
    Color hole{0.1f, 0.1f, 0.12f, c.a};
    b.AddCircle({m.x, body.y + h * 0.6f}, s * 0.07f, hole);
    // The slot's top, 0.2 + 0.4 of the body's height, is the centre of the round hole above, so
    // the two read as one keyhole.
    b.AddRect({m.x - s * 0.03f, body.y + h * 0.2f, s * 0.06f, h * 0.4f}, hole);
}

// The game's mark: a scope reticle over a sunset disc.
void Logo(UiBuilder& b, Vec2 m, float s, Color c) {
    // The logo has fixed colours; of `c` only the alpha is used, so tinting the image does not
    // change it but fading does.
    b.AddCircle(m, s * 0.5f, WithAlpha(Color{0.85f, 0.35f, 0.15f, 1}, c.a));
    b.AddCircle(m, s * 0.42f, WithAlpha(Color{0.98f, 0.62f, 0.2f, 1}, c.a));
    b.AddRect({m.x - s * 0.42f, m.y - s * 0.42f, s * 0.84f, s * 0.22f}, WithAlpha(Color{0.2f, 0.12f, 0.1f, 1}, c.a));
    Color ink = WithAlpha(Color{0.05f, 0.05f, 0.06f, 1}, c.a);
    float t = std::max(2.0f, s * 0.035f);
    Ring(b, m, s * 0.46f, t * 1.6f, ink);
    Ring(b, m, s * 0.16f, t, ink);
    // Each hair fills just the space between the two rings, from 0.46 s in to 0.16 s, which leaves
    // the middle open for the red dot.
    b.AddRect({m.x - s * 0.46f, m.y - t / 2, s * 0.3f, t}, ink);
    b.AddRect({m.x + s * 0.16f, m.y - t / 2, s * 0.3f, t}, ink);
    b.AddRect({m.x - t / 2, m.y - s * 0.46f, t, s * 0.3f}, ink);
    b.AddRect({m.x - t / 2, m.y + s * 0.16f, t, s * 0.3f}, ink);
    b.AddCircle(m, s * 0.035f, WithAlpha(Color{0.9f, 0.1f, 0.1f, 1}, c.a));
}

// Eight dots round a circle, fading behind the leading one; `turn` in degrees (about z).
void Spinner(UiBuilder& b, Vec2 m, float s, float turn, Color c) {
    constexpr int kDots = 8;
    float lead = turn * engine::Mathf::Deg2Rad;
    for (int i = 0; i < kDots; ++i) {
        float a = lead + kFullTurn * i / kDots;
        // Dividing by kDots - 1 makes the last dot reach full strength: i = 0 gives 0.15 and i = 7
        // gives 1. The brightest dot thus has the largest angle and leads when `turn` grows. The
        // same value also swells the dots from about 0.076 s to 0.11 s in radius.
        float fade = 0.15f + 0.85f * static_cast<float>(i) / (kDots - 1);
        b.AddCircle(Polar(m, s * 0.38f, a), s * 0.07f + s * 0.04f * fade, WithAlpha(c, fade));
    }
}

// Level icon: a landscape in the quest's own colours with a target on it.
void LevelIcon(UiBuilder& b, const ui::Rect& r, int level, Color c) {
    static const Color kSky[10] = {{0.35f, 0.55f, 0.8f, 1}, {0.8f, 0.5f, 0.3f, 1},  {0.3f, 0.3f, 0.5f, 1},
                                   {0.5f, 0.7f, 0.85f, 1},  {0.7f, 0.35f, 0.4f, 1}, {0.25f, 0.45f, 0.4f, 1},
                                   {0.85f, 0.7f, 0.4f, 1},  {0.4f, 0.3f, 0.6f, 1},  {0.3f, 0.5f, 0.6f, 1},
                                   {0.6f, 0.25f, 0.2f, 1}};
    // The remainder keeps the sign of `level` in C++, so 10 is added and the remainder taken again
    // to stay inside the table: 12 gives 2, and -3 gives -3, then 7.
    Color sky = kSky[((level % 10) + 10) % 10];
    sky = {sky.r * c.r, sky.g * c.g, sky.b * c.b, c.a};
    b.AddRect(r, sky);
    // The ground takes the lowest 35 percent of the rect, and the hill's base lies along its upper
    // edge.
    b.AddRect({r.x, r.y, r.width, r.height * 0.35f}, Scale(sky, 0.55f));
    b.AddTriangle({r.x, r.y + r.height * 0.35f}, {r.x + r.width * 0.35f, r.y + r.height * 0.75f},
                  {r.x + r.width * 0.7f, r.y + r.height * 0.35f}, Scale(sky, 0.7f));
    Vec2 m{r.x + r.width * 0.68f, r.y + r.height * 0.6f};
    float s = std::min(r.width, r.height) * 0.36f;
    // Discs from the largest to the smallest, white and red in turn; each leaves a band of the one
    // before it showing.
    b.AddCircle(m, s * 0.5f, WithAlpha(Color{0.95f, 0.95f, 0.95f, 1}, c.a));
    b.AddCircle(m, s * 0.36f, WithAlpha(Color{0.85f, 0.15f, 0.15f, 1}, c.a));
    b.AddCircle(m, s * 0.22f, WithAlpha(Color{0.95f, 0.95f, 0.95f, 1}, c.a));
    b.AddCircle(m, s * 0.1f, WithAlpha(Color{0.85f, 0.15f, 0.15f, 1}, c.a));
    b.AddFrame(r, std::max(2.0f, r.height * 0.03f), WithAlpha(Color{1, 1, 1, 0.6f}, c.a));
}

// A target's card on the quest's panel: a head-and-shoulders silhouette on a backdrop in the
// target's own shade (taken from its name, so two targets of one quest read apart), inside a
// scope's ring and cross. The image's colour tints the silhouette.
void TargetIcon(UiBuilder& b, const ui::Rect& r, const std::string& name, Color c) {
    // The name's bytes are folded into a 32-bit hash that wraps on overflow, so a name gets the
    // same card every time. Reading them as unsigned char keeps bytes above 127 from depending on
    // whether plain char is signed.
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    static const Color kShade[6] = {{0.22f, 0.3f, 0.45f, 1},  {0.4f, 0.22f, 0.22f, 1}, {0.22f, 0.38f, 0.28f, 1},
                                    {0.38f, 0.32f, 0.18f, 1}, {0.32f, 0.22f, 0.4f, 1}, {0.2f, 0.36f, 0.4f, 1}};
    // Bit 1 up keeps the targets that share a quest on different shades.
    const Color shade = kShade[(h >> 1) % 6];
    float s = std::min(r.width, r.height);
    Vec2 m = r.center();
    b.AddCircle(m, s * 0.5f, WithAlpha(Scale(shade, 0.6f), c.a));
    b.AddCircle(m, s * 0.46f, WithAlpha(shade, c.a));
    // Shoulders: a wedge from the neck out to the card's foot, broader for some builds.
    float broad = 0.3f + 0.08f * static_cast<float>((h >> 8) % 3);
    // The body below is a four-sided shape made of two triangles, 0.16 s wide at the neck. Its
    // half width at the foot is 0.30, 0.38 or 0.46 of s, chosen by other bits of the hash than the
    // shade.
    Vec2 neck{m.x, m.y - s * 0.02f};
    float foot = m.y - s * 0.4f;
    b.AddTriangle({neck.x - s * 0.08f, neck.y}, {m.x - s * broad, foot}, {m.x + s * broad, foot}, c);
    b.AddTriangle({neck.x - s * 0.08f, neck.y}, {m.x + s * broad, foot}, {neck.x + s * 0.08f, neck.y}, c);
    b.AddCircle({m.x, m.y + s * 0.14f}, s * 0.15f, c);
    Color ink = WithAlpha(Color{0.9f, 0.12f, 0.1f, 1}, c.a);
    float t = std::max(1.5f, s * 0.03f);
    Ring(b, m, s * 0.44f, t, ink);
    // The marks line up with the head, 0.14 s above the centre, not with the middle of the card.
    // The side ones stop 0.24 s from the axis while the head's radius is 0.15 s, so they do not
    // cover the face.
    b.AddRect({m.x - s * 0.44f, m.y + s * 0.14f - t / 2, s * 0.2f, t}, ink);
    b.AddRect({m.x + s * 0.24f, m.y + s * 0.14f - t / 2, s * 0.2f, t}, ink);
    b.AddRect({m.x - t / 2, m.y + s * 0.24f, t, s * 0.2f}, ink);
}

// `dir` is 1 for an arrow to the left and -1 for one to the right, because it is subtracted at the
// tip. With s = 100 and dir = 1 the tip is at x -42, the head's base at -6 and the shaft runs from
// -36 to 20, overlapping the head so no gap shows.
void Arrow(UiBuilder& b, Vec2 m, float s, float dir, Color c) {
    float t = std::max(2.0f, s * 0.14f);
    b.AddLine({m.x - dir * s * 0.36f, m.y}, {m.x + dir * s * 0.2f, m.y}, t, c);
    b.AddTriangle({m.x - dir * s * 0.42f, m.y}, {m.x - dir * s * 0.06f, m.y + s * 0.32f},
                  {m.x - dir * s * 0.06f, m.y - s * 0.32f}, c);
}

void Speaker(UiBuilder& b, Vec2 m, float s, Color c) {
    b.AddRect({m.x - s * 0.38f, m.y - s * 0.12f, s * 0.18f, s * 0.24f}, c);
    // Two triangles make the cone, 0.24 s high at the box and 0.76 s at the mouth. It begins 0.02
    // s inside the box, which hides the join.
    b.AddTriangle({m.x - s * 0.22f, m.y - s * 0.12f}, {m.x + s * 0.06f, m.y - s * 0.38f},
                  {m.x + s * 0.06f, m.y + s * 0.38f}, c);
    b.AddTriangle({m.x - s * 0.22f, m.y - s * 0.12f}, {m.x + s * 0.06f, m.y + s * 0.38f},
                  {m.x - s * 0.22f, m.y + s * 0.12f}, c);
}

// Angles are in radians and are not wrapped, so `from` may be negative and `to` may pass a full
// turn. Any span is cut into the same 16 chords.
void Arc(UiBuilder& b, Vec2 m, float radius, float from, float to, float t, Color c) {
    constexpr int kSeg = 16;
    for (int i = 0; i < kSeg; ++i)
        b.AddLine(Polar(m, radius, from + (to - from) * i / kSeg),
                  Polar(m, radius, from + (to - from) * (i + 1) / kSeg), t, c);
}

// "Off": a stroke corner to corner over the icon, with a dark edge so it reads on the icon itself.
void Slash(UiBuilder& b, Vec2 m, float s, float t, Color c) {
    Vec2 a{m.x - s * 0.42f, m.y + s * 0.42f}, z{m.x + s * 0.42f, m.y - s * 0.42f};
    // The dark stroke must come first, as the wider one: with t = 10 it is 15 wide under 8,
    // showing 3.5 on either side.
    b.AddLine(a, z, t * 1.5f, {0.1f, 0.1f, 0.12f, c.a * 0.8f});
    b.AddLine(a, z, t * 0.8f, c);
}

}  // namespace

const char* ButtonIconFor(const std::string& key) {
    // By what the button does: a way back for the choices that leave things as they are (stay,
    // keep), a cross only for refusing or closing, a clock for "not now".
    static const std::pair<const char*, const char*> kIcons[] = {
        {"common.play", "play"},       {"pause.resume", "play"},        {"mission.start", "play"},
        {"common.back", "back"},       {"common.next", "next"},         {"common.buy", "coin"},
        {"reward.free_coins", "coin"}, {"common.cancel", "cross"},      {"menu.keep", "back"},
        {"privacy.decline", "cross"},  {"menu.later", "clock"},         {"menu.stay", "back"},
        {"common.ok", "check"},        {"common.close", "cross"},       {"privacy.accept", "check"},
        {"menu.settings", "gear"},     {"settings.more", "gear"},       {"menu.share", "share"},
        {"common.rate_us", "star"},    {"menu.reset", "restart"},       {"menu.erase", "trash"},
        {"common.restart", "restart"}, {"menu.exit", "power"},          {"menu.quit", "power"},
        {"menu.videos", "video"},      {"common.watch_video", "video"}, {"common.home", "home"},
        {"menu.sound", "music"},       {"menu.all_on", "sound"},        {"menu.muted", "music_off"},
        {"menu.all_off", "muted"},     {"menu.write_us", "mail"},       {"mission.skip", "skip"},
        {"shop.unlock", "unlock"},     {"photo.snap", "camera"}};
    // Compares whole keys by content, in order. The result points at a string literal, so it stays
    // valid and must not be freed. A new icon name in the table also needs a branch in
    // AddButtonIcon.
    for (const auto& [k, icon] : kIcons)
        if (key == k) return icon;
    return nullptr;
}

bool AddButtonIcon(UiBuilder& b, const std::string& icon, Vec2 m, float s, Color c) {
    // The floor of 2 takes over below a size of about 15, so strokes do not thin out on small
    // buttons.
    const float t = std::max(2.0f, s * 0.13f);
    if (icon == "play") {
        b.AddTriangle({m.x - s * 0.3f, m.y - s * 0.38f}, {m.x + s * 0.4f, m.y}, {m.x - s * 0.3f, m.y + s * 0.38f}, c);
    } else if (icon == "back" || icon == "next") {
        // The sign looks reversed because Arrow points left for a positive `dir`.
        Arrow(b, m, s, icon == "back" ? 1.0f : -1.0f, c);
    } else if (icon == "coin") {
        // Coin and star keep their own gold and take only the alpha from `c`.
        Coin(b, m, s * 0.9f, {1, 0.8f, 0.2f, c.a});
    } else if (icon == "cross") {
        b.AddLine(m + Vec2{-1, -1} * (s * 0.3f), m + Vec2{1, 1} * (s * 0.3f), t, c);
        b.AddLine(m + Vec2{-1, 1} * (s * 0.3f), m + Vec2{1, -1} * (s * 0.3f), t, c);
    } else if (icon == "check") {
        b.AddLine({m.x - s * 0.36f, m.y}, {m.x - s * 0.1f, m.y - s * 0.28f}, t, c);
        // The long stroke starts 0.04 s to the left of where the short one ends, so the thick
        // lines overlap at the corner.
        b.AddLine({m.x - s * 0.14f, m.y - s * 0.28f}, {m.x + s * 0.38f, m.y + s * 0.3f}, t, c);
    } else if (icon == "gear") {
        // This icon is a sprite rather than drawn shapes, so it relies on "icon_settings" being
        // available to the builder.
        b.AddSprite("icon_settings", {m.x - s * 0.5f, m.y - s * 0.5f, s, s}, c);
    } else if (icon == "share") {
        Vec2 a{m.x + s * 0.28f, m.y + s * 0.28f}, d{m.x - s * 0.28f, m.y}, e{m.x + s * 0.28f, m.y - s * 0.28f};
        b.AddLine(a, d, t * 0.7f, c);
        b.AddLine(d, e, t * 0.7f, c);
        for (Vec2 p : {a, d, e}) b.AddCircle(p, s * 0.13f, c);
    } else if (icon == "star") {
        Star(b, m, s, {1, 0.8f, 0.2f, c.a});
    } else if (icon == "restart") {
        // The arc runs from 36 to 324 degrees, leaving a 72 degree gap on the right; the arrowhead
        // sits on its upper end, pointing up.
        Arc(b, m, s * 0.32f, kFullTurn * 0.1f, kFullTurn * 0.9f, t, c);
        Vec2 tip = Polar(m, s * 0.32f, kFullTurn * 0.1f);
        b.AddTriangle(tip + Vec2{-s * 0.18f, 0}, tip + Vec2{s * 0.18f, 0}, tip + Vec2{0, s * 0.2f}, c);
    } else if (icon == "power") {
        // From about 115 degrees round past the full turn to about 65, so the gap is centred at
        // the top, where the upright stroke passes through.
        Arc(b, m, s * 0.32f, kFullTurn * 0.32f, kFullTurn * 1.18f, t, c);
        b.AddLine({m.x, m.y}, {m.x, m.y + s * 0.42f}, t, c);
    } else if (icon == "video") {
        ui::Rect r{m.x - s * 0.42f, m.y - s * 0.3f, s * 0.84f, s * 0.6f};
        b.AddFrame(r, t * 0.8f, c);
        b.AddTriangle({m.x - s * 0.12f, m.y - s * 0.16f}, {m.x + s * 0.18f, m.y}, {m.x - s * 0.12f, m.y + s * 0.16f},
                      c);
    } else if (icon == "home") {
        // The roof's base and the top of the walls share the height m.y + 0.02 s, so they meet
        // without a gap.
        b.AddTriangle({m.x - s * 0.42f, m.y + s * 0.02f}, {m.x + s * 0.42f, m.y + s * 0.02f}, {m.x, m.y + s * 0.4f}, c);
        b.AddRect({m.x - s * 0.28f, m.y - s * 0.38f, s * 0.56f, s * 0.4f}, c);
    } else if (icon == "sound" || icon == "muted") {
        Speaker(b, {m.x - s * 0.08f, m.y}, s, c);
        // Both waves open 43 degrees above and below the horizontal. "muted" is the same picture
        // with the slash added last, on top.
        Arc(b, {m.x - s * 0.02f, m.y}, s * 0.22f, -kFullTurn * 0.12f, kFullTurn * 0.12f, t * 0.6f, c);
        Arc(b, {m.x - s * 0.02f, m.y}, s * 0.38f, -kFullTurn * 0.12f, kFullTurn * 0.12f, t * 0.6f, c);
        if (icon == "muted") Slash(b, m, s, t, c);
    } else if (icon == "music" || icon == "music_off") {
        // Two quavers joined by a beam.
        const float stem = std::max(1.5f, t * 0.55f);
        for (float dx : {-0.22f, 0.22f}) {
            Vec2 head{m.x + (dx - 0.1f) * s, m.y - s * 0.26f};
            b.AddCircle(head, s * 0.12f, c);
            // The stem's right side is flush with the edge of the note's head. It ends 0.3 s above
            // the centre, where the beam crosses it.
            b.AddRect({head.x + s * 0.12f - stem, head.y, stem, s * 0.56f}, c);
        }
        b.AddLine({m.x - s * 0.2f + s * 0.02f - stem / 2, m.y + s * 0.28f},
                  {m.x + s * 0.24f + s * 0.02f - stem / 2, m.y + s * 0.34f}, t * 0.9f, c);
        if (icon == "music_off") Slash(b, m, s, t, c);
    } else if (icon == "clock") {
        Ring(b, m, s * 0.36f, t * 0.7f, c);
        // The long hand points to twelve and the short one to about four.
        b.AddLine(m, {m.x, m.y + s * 0.24f}, t * 0.7f, c);
        b.AddLine(m, {m.x + s * 0.17f, m.y - s * 0.08f}, t * 0.7f, c);
    } else if (icon == "trash") {
        b.AddRect({m.x - s * 0.24f, m.y - s * 0.36f, s * 0.48f, s * 0.5f}, c);
        // The lid starts 0.06 s above the bin, whose top is at 0.14 s, so a gap separates them.
        b.AddRect({m.x - s * 0.34f, m.y + s * 0.2f, s * 0.68f, t * 0.8f}, c);
        b.AddRect({m.x - s * 0.1f, m.y + s * 0.2f, s * 0.2f, s * 0.14f}, c);
    } else if (icon == "unlock") {
        const float w = s * 0.56f, h = s * 0.4f;
        b.AddRect({m.x - w / 2, m.y - s * 0.38f, w, h}, c);
        // The shackle swung open: one leg on the body, the other lifted clear.
        Vec2 top{m.x + s * 0.12f, m.y + s * 0.14f};
        Arc(b, top, s * 0.16f, 0, kFullTurn / 2, t * 0.7f, c);
        // This leg joins the body's top, at 0.02 s, to the arc's left end at 0.14 s. The arc's
        // right end has no leg and hangs over the body's edge.
        b.AddRect({top.x - s * 0.16f - t * 0.35f, m.y + s * 0.02f, t * 0.7f, s * 0.12f}, c);
    } else if (icon == "camera") {
        b.AddRect({m.x - s * 0.42f, m.y - s * 0.26f, s * 0.84f, s * 0.52f}, c);
        b.AddRect({m.x - s * 0.16f, m.y + s * 0.26f, s * 0.32f, s * 0.1f}, c);
        // A dark disc under a smaller one in the icon's colour leaves a ring 0.07 s wide as the
        // lens.
        b.AddCircle(m, s * 0.17f, Scale(c, 0.35f));
        b.AddCircle(m, s * 0.1f, c);
    } else if (icon == "mail") {
        ui::Rect r{m.x - s * 0.42f, m.y - s * 0.28f, s * 0.84f, s * 0.56f};
        b.AddFrame(r, t * 0.7f, c);
        b.AddLine({r.x, r.yMax()}, {m.x, m.y - s * 0.04f}, t * 0.7f, c);
        b.AddLine({m.x, m.y - s * 0.04f}, {r.xMax(), r.yMax()}, t * 0.7f, c);
    } else if (icon == "skip") {
        // Each triangle is 0.36 s wide and the centres are 0.36 s apart, so the first one's tip
        // touches the back of the second.
        for (float dx : {-0.2f, 0.16f})
            b.AddTriangle({m.x + (dx - 0.18f) * s, m.y - s * 0.3f}, {m.x + (dx + 0.18f) * s, m.y},
                          {m.x + (dx - 0.18f) * s, m.y + s * 0.3f}, c);
    } else {
        // Nothing has been added to the builder at this point, so the caller is free to draw
        // something else.
        return false;
    }
    return true;
}

// The icons pass corners in both windings, the play triangle anticlockwise and the star's tips
// clockwise, so dropping triangles by winding would lose some of them.
void UiBuilder::AddTriangle(Vec2 a, Vec2 b, Vec2 c, Color col) { Tri(a, b, c, col); }

bool AddMenuIcon(UiBuilder& b, const ui::Image& image, const ui::Rect& r, Color c) {
    const std::string& sprite = image.sprite;
    // Images without a sprite or with a partial fill are refused here, whatever their name, and
    // left to the caller.
    if (sprite.empty() || image.fillMethod != ui::FillMethod::None) return false;
    // True with nothing drawn: an empty or fully transparent image counts as handled. This comes
    // before the name is looked at, so it holds for unknown sprites too.
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return true;
    // The smaller side sets the size, so pictures stay undistorted and centred in an oblong rect.
    // The "ring" has radius 0.45 s and, from s = 20 up, thickness 0.1 s, so its outer edge just
    // reaches the side.
    float s = std::min(r.width, r.height);
    Vec2 m = r.center();
    // Whole names are tried first, then prefixes: rfind(prefix, 0) == 0 tests only the start of
    // the string. The size checks demand something after the prefix, so a bare "icon:" or
    // "target_" ends in false. "level12" draws level 12, while "level" followed by a non-digit is
    // refused.
    if (sprite == "coin")
        Coin(b, m, s, c);
    else if (sprite == "star")
        Star(b, m, s, c);
    else if (sprite == "lock")
        Lock(b, r, m, s, c);
    else if (sprite == "logo")
        Logo(b, m, s, c);
    else if (sprite == "spinner")
        Spinner(b, m, s, image.transform().localEulerAngles().z, c);
    else if (sprite == "ring")
        Ring(b, m, s * 0.45f, std::max(2.0f, s * 0.1f), c);
    else if (sprite == "badge") {
        b.AddRect(r, c);
        b.AddFrame(r, std::max(2.0f, s * 0.06f), Scale(c, 1.6f));
    } else if (sprite.rfind("icon:", 0) == 0 && sprite.size() > 5) {
        // A button that shows only its icon (the sound switches).
        if (!AddButtonIcon(b, sprite.substr(5), m, s, c)) return false;
    } else if (sprite.rfind("target_", 0) == 0 && sprite.size() > 7)
        TargetIcon(b, r, sprite.substr(7), c);
    else if (sprite.rfind("level", 0) == 0 && sprite.size() > 5 && std::isdigit(static_cast<unsigned char>(sprite[5])))
        LevelIcon(b, r, std::atoi(sprite.c_str() + 5), c);
    else
        return false;
    return true;
}

}  // namespace render
