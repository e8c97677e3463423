/*
 * Lays out one frame of the interface as a flat list of coloured triangles in screen pixels, with
 * y upwards. Build clears the list and BuildOnce appends to it from back to front: sights and
 * screen tints, the UI graphics, a new screen's fade, then touch controls. Plain shapes and glyphs
 * both sample the glyph atlas, the shapes at its white block, while pictures mark their vertices
 * with a last field of 1. Glyphs are baked when first asked for, and a full atlas empties itself,
 * so Build compares the atlas's generation and lays the frame out again if it changed.
 */
#include "UiDraw.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/render/Camera.h"
#include "platform/render/MenuIcons.h"
#include "platform/render/PlayerOverlay.h"
#include "platform/render/UiPictures.h"
#include "platform/touch/TouchControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UIRect.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace render {

using engine::Color;
using engine::Vec2;

// ---------------------------------------------------------------- fonts

struct FontAtlas::Face_ {
    // The font info keeps pointers into these bytes, so they must outlive it and must not be
    // resized once stbtt_InitFont has run.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

// Hands out a reference to one shared string. Ready reads it when a face is first tried, so a new
// folder must be set before the first text: a face already loaded or refused does not look again.
std::string& FontAtlas::FontDir() {
    // The game's own copy (assets/fonts); the renderer's set-up points it at the run's assets.
    static std::string dir = "assets/fonts";
    return dir;
}

FontAtlas::FontAtlas() { Reset(); }

FontAtlas::~FontAtlas() {
    // The atlas owns its faces. A slot whose face was not loaded holds null, which delete accepts.
    for (Face_* f : faces_) delete f;
}

void FontAtlas::Reset() {
    pixels_.assign(static_cast<std::size_t>(kSize) * kSize, 0);
    // A 3 x 3 white block at the corner: its centre texel stays white under linear filtering.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) pixels_[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)] = 255;
    // Glyph pointers handed out by Get dangle from here on, and texture coordinates already copied
    // into vertices point at wiped pixels. That is why generation_ goes up below.
    glyphs_.clear();
    // The first shelf begins at x = 4, one column clear of the 3 x 3 white block, and counts as 4
    // high from the start, so the next shelf cannot begin above y = 5 and run into the block.
    shelfX_ = 4;
    shelfY_ = 0;
    shelfH_ = 4;
    // Two counters for two questions: version_ rises whenever the pixels change, also for a single
    // new glyph, while generation_ rises only when the atlas is emptied and earlier coordinates
    // are lost.
    ++version_;
    ++generation_;
}

// Loads a face on its first use and answers from memory afterwards. Text methods call it freely,
// since a repeated call costs two array look-ups at most.
bool FontAtlas::Ready(Face f) {
    int i = f == Bold ? 1 : 0;
    if (faces_[i]) return true;
    // A face that failed once is not tried again, so a missing font costs one file access and one
    // log line instead of one for each text in each frame.
    if (tried_[i]) return false;
    tried_[i] = true;
    std::string path = FontDir() + (f == Bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    // Read whole: the menu's first frame waits on it (byte by byte took milliseconds).
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    auto* face = new Face_;
    // The stream was opened at its end, so its position is the file's size. A file that did not
    // open counts as 0 bytes and falls through to the shared error path below.
    std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    if (size > 0) {
        face->data.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(face->data.data()), size)) face->data.clear();
    }
    // Emptiness is tested first because the stb calls after it read from the data straight away.
    if (face->data.empty() || stbtt_GetNumberOfFonts(face->data.data()) < 1 ||
        !stbtt_InitFont(&face->info, face->data.data(), stbtt_GetFontOffsetForIndex(face->data.data(), 0))) {
        engine::LogError("Cannot read the font " + path + ": texts in it are not drawn");
        delete face;
        return false;
    }
    faces_[i] = face;
    return true;
}

FontAtlas::Metrics FontAtlas::LineMetrics(Face f, int px) {
    if (!Ready(f)) return {0, 0, 0};
    const stbtt_fontinfo& info = faces_[f == Bold ? 1 : 0]->info;
    float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(px));
    int asc = 0, desc = 0, gap = 0;
    // The descent is negative, as it lies below the baseline, so ascent minus descent is the full
    // height, which the scale maps to px. At px = 10, with 8 above and 2 below the baseline and a
    // gap of 1, the result is {8, -2, 11}.
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    return {asc * scale, desc * scale, (asc - desc + gap) * scale};
}

// Finds a glyph in the cache or bakes it into the atlas. Null means the font cannot be read or the
// glyph finds no room. The pointer holds until the next Reset, which any later Get for a new glyph
// may cause, so use it at once and do not store it.
const FontAtlas::Glyph* FontAtlas::Get(Face f, int px, std::uint32_t cp) {
    int fi = f == Bold ? 1 : 0;
    auto key = std::make_tuple(fi, px, cp);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (!Ready(f)) return nullptr;
    const stbtt_fontinfo& info = faces_[fi]->info;
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    // A character the font lacks is shown as the replacement character. If the font lacks that
    // too, index 0 stays, the font's own missing-glyph shape. The result is cached under the
    // character asked for, so the search is not repeated.
    if (index == 0 && cp != 0xFFFD) index = stbtt_FindGlyphIndex(&info, 0xFFFD);
    float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(px));
    int adv = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&info, index, &adv, &lsb);
    stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
    Glyph g{};
    g.advance = adv * scale;
    int w = x1 - x0, h = y1 - y0;
    // A space has an advance but no box. It is still cached, so the pen moves on, but it takes no
    // room in the atlas.
    g.empty = w <= 0 || h <= 0 || stbtt_IsGlyphEmpty(&info, index);
    if (!g.empty) {
        // Turned away before the loop below, where an oversized glyph would make the atlas empty
        // itself and lose the other glyphs in vain.
        if (w + 2 > kSize || h + 2 > kSize) return nullptr;
        // The first attempt uses the current shelf, or a new one below it when the row is full. If
        // the height runs out too, the atlas is emptied and the second attempt starts from the
        // top. A shelf at y = 0 whose tallest glyph is 20 high puts the next one at y = 21.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (shelfX_ + w + 1 > kSize) {  // next shelf
                shelfY_ += shelfH_ + 1;
                shelfX_ = 0;
                shelfH_ = 0;
            }
            if (shelfY_ + h + 1 <= kSize) break;
            if (attempt == 1) return nullptr;
            Reset();
        }
        unsigned char* dst = pixels_.data() + static_cast<std::size_t>(shelfY_) * kSize + shelfX_;
        stbtt_MakeGlyphBitmap(&info, dst, w, h, kSize, scale, scale, index);
        const float inv = 1.0f / kSize;
        g.u0 = shelfX_ * inv;
        g.u1 = (shelfX_ + w) * inv;
        g.v0 = shelfY_ * inv;  // bitmap rows run downward: v0 is the glyph's top
        g.v1 = (shelfY_ + h) * inv;
        g.x0 = static_cast<float>(x0);
        g.x1 = static_cast<float>(x1);
        // stb measures its box downwards from the baseline, the UI upwards, so the two ends swap
        // as well as change sign. A box from y0 = -12 to y1 = 3 becomes -3 at the bottom and 12 at
        // the top.
        g.y0 = static_cast<float>(-y1);  // y up: the bottom of the box
        g.y1 = static_cast<float>(-y0);
        // One empty column stays between neighbours, as one empty row does between shelves, so
        // linear filtering at a glyph's edge does not pick up the next one.
        shelfX_ += w + 1;
        shelfH_ = std::max(shelfH_, h);
        ++version_;
    }
    return &glyphs_.emplace(key, g).first->second;
}

// Turns UTF-8 bytes into code points and does not fail: a bad byte becomes U+FFFD and reading goes
// on at the next. The two bytes C3 A9 give 3 and 0x29, joined as 3 * 64 + 41 = 0xE9.
std::vector<std::uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The leading bits tell how many bytes follow: 110 one, 1110 two, 11110 three. A
        // continuation byte standing alone fits none of them and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The second test catches a sequence cut short by the end of the string, before the loop
        // below would read beyond it.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        std::uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Moves on by one byte, not by the length the lead byte promised, so a good character
            // behind a broken one survives: C3 41 gives U+FFFD and then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// ---------------------------------------------------------------- shapes

void UiBuilder::Tri(Vec2 a, Vec2 b, Vec2 c, Color col) {
    // Each corner samples the same white texel, so the vertex colour comes through untinted and
    // shapes need no texture of their own beside the glyphs.
    float u = atlas_.whiteU(), v = atlas_.whiteV();
    for (Vec2 p : {a, b, c}) out_.push_back({p.x, p.y, u, v, col.r, col.g, col.b, col.a});
}

// Draws a ring as quads of two triangles each. c0 sits on the inner circle and c1 on the outer, so
// the colour blends across the width, which the scope's lens shading relies on. Radii and alpha
// are not checked here.
void UiBuilder::AddAnnulus(Vec2 centre, float r0, float r1, Color c0, Color c1, int segments) {
    const float u = atlas_.whiteU(), v = atlas_.whiteV();
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * engine::Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(segments);
        Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        Vec2 p00 = centre + d0 * r0, p01 = centre + d1 * r0, p10 = centre + d0 * r1, p11 = centre + d1 * r1;
        UiVertex a{p00.x, p00.y, u, v, c0.r, c0.g, c0.b, c0.a}, b{p01.x, p01.y, u, v, c0.r, c0.g, c0.b, c0.a};
        UiVertex c{p10.x, p10.y, u, v, c1.r, c1.g, c1.b, c1.a}, d{p11.x, p11.y, u, v, c1.r, c1.g, c1.b, c1.a};
        out_.insert(out_.end(), {a, c, d, a, d, b});
    }
}

void UiBuilder::AddRect(const ui::Rect& r, Color c) {
    // Dropping empty and negative sizes here lets callers pass the outcome of a subtraction
    // unchecked, as AddFrame does for its sides.
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    Vec2 a{r.x, r.y}, b{r.xMax(), r.y}, d{r.xMax(), r.yMax()}, e{r.x, r.yMax()};
    Tri(a, b, d, c);
    Tri(a, d, e, c);
}

void UiBuilder::AddFrame(const ui::Rect& r, float t, Color c) {
    AddRect({r.x, r.y, r.width, t}, c);
    AddRect({r.x, r.yMax() - t, r.width, t}, c);
    // The sides stop short of the top and bottom bars, so a translucent colour is not laid twice
    // in the corners. A frame 40 high and 2 thick has sides 36 high.
    AddRect({r.x, r.y + t, t, r.height - 2 * t}, c);
    AddRect({r.xMax() - t, r.y + t, t, r.height - 2 * t}, c);
}

void UiBuilder::AddLine(Vec2 a, Vec2 b, float t, Color c) {
    Vec2 d = (b - a).normalized();
    // Two points in one place give no direction to lay the thickness across, so nothing is drawn.
    if (d.x == 0 && d.y == 0) return;
    Vec2 n = Vec2{-d.y, d.x} * (t * 0.5f);
    Tri(a + n, b + n, b - n, c);
    Tri(a + n, b - n, a - n, c);
}

// Draws a named shape from triangles. Most are centred and sized by the rectangle's shorter side,
// so they keep their proportions; viewfinder corners, frames and the fallback use the whole
// rectangle. The order of tests matters: exact names come before the searches for a part of a
// name, and a name nothing matches fills the rectangle.
void UiBuilder::AddSprite(const std::string& sprite, const ui::Rect& r, Color c) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    float s = std::min(r.width, r.height);
    Vec2 m = r.center();
    if (sprite == "crosshair") {
        // With s = 100 each arm runs from 14 to 50 off the middle, and the dot between them is 6
        // wide. The floor of 2 pixels keeps a small crosshair visible.
        float t = std::max(2.0f, s * 0.06f), gap = s * 0.14f, len = s * 0.5f;
        AddRect({m.x - len, m.y - t * 0.5f, len - gap, t}, c);
        AddRect({m.x + gap, m.y - t * 0.5f, len - gap, t}, c);
        AddRect({m.x - t * 0.5f, m.y - len, t, len - gap}, c);
        AddRect({m.x - t * 0.5f, m.y + gap, t, len - gap}, c);
        AddRect({m.x - t * 0.5f, m.y - t * 0.5f, t, t}, c);
    } else if (sprite == "hitmark") {
        float t = std::max(2.0f, s * 0.08f), in = s * 0.15f, out = s * 0.5f;
        // The directions are not of unit length: with s = 100 a stroke runs from (15, 15) to (50,
        // 50) off the middle, so it ends exactly in the corner of the square.
        for (Vec2 d : {Vec2{1, 1}, Vec2{-1, 1}, Vec2{1, -1}, Vec2{-1, -1}}) AddLine(m + d * in, m + d * out, t, c);
    } else if (sprite == "viewfinder") {
        // Corner brackets of a camera's frame.
        float t = std::max(2.0f, s * 0.01f), arm = s * 0.12f;
        for (Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.xMax(), r.y}, Vec2{r.x, r.yMax()}, Vec2{r.xMax(), r.yMax()}}) {
            // sx and sy point from the corner into the picture. Comparing floats for equality
            // holds here because each corner was copied from the very value it is compared with.
            float sx = corner.x == r.x ? 1.0f : -1.0f, sy = corner.y == r.y ? 1.0f : -1.0f;
            AddRect({sx > 0 ? corner.x : corner.x - arm, sy > 0 ? corner.y : corner.y - t, arm, t}, c);
            AddRect({sx > 0 ? corner.x : corner.x - t, sy > 0 ? corner.y : corner.y - arm, t, arm}, c);
        }
        AddRect({m.x - s * 0.02f, m.y - t * 0.5f, s * 0.04f, t}, c);
        AddRect({m.x - t * 0.5f, m.y - s * 0.02f, t, s * 0.04f}, c);
    } else if (sprite == "dot") {
        AddCircle(m, s * 0.5f, c);
    } else if (sprite == "ring") {  // a place on the map (a spot or zone), apart from every person's mark
        constexpr int kSeg = 20;
        // The radius and half the stroke add up to half the box: with s = 100 the ring covers 30
        // to 50 from the middle. Below s = 10 the 2 pixel floor makes the stroke reach a little
        // past the box.
        float rr = s * 0.4f, t = std::max(2.0f, s * 0.2f);
        for (int i = 0; i < kSeg; ++i) {
            float a0 = 2 * engine::Mathf::PI * static_cast<float>(i) / kSeg;
            float a1 = 2 * engine::Mathf::PI * static_cast<float>(i + 1) / kSeg;
            AddLine(m + Vec2{std::cos(a0), std::sin(a0)} * rr, m + Vec2{std::cos(a1), std::sin(a1)} * rr, t, c);
        }
    } else if (sprite == "triangle") {  // map and tag markers that differ by shape, not only colour
        Tri({m.x - s * 0.5f, m.y - s * 0.42f}, {m.x + s * 0.5f, m.y - s * 0.42f}, {m.x, m.y + s * 0.5f}, c);
    } else if (sprite == "diamond") {
        Tri({m.x, m.y - s * 0.5f}, {m.x + s * 0.5f, m.y}, {m.x, m.y + s * 0.5f}, c);
        Tri({m.x, m.y - s * 0.5f}, {m.x, m.y + s * 0.5f}, {m.x - s * 0.5f, m.y}, c);
    } else if (sprite == "focus") {
        // A camera's focus mark: four small corner brackets around the middle and a ring in it.
        float t = std::max(2.0f, s * 0.05f), half = s * 0.5f, arm = s * 0.22f;
        for (Vec2 d : {Vec2{1, 1}, Vec2{-1, 1}, Vec2{1, -1}, Vec2{-1, -1}}) {
            Vec2 corner = m + d * half;
            AddLine(corner, corner - Vec2{d.x * arm, 0}, t, c);
            AddLine(corner, corner - Vec2{0, d.y * arm}, t, c);
        }
        constexpr int kSeg = 24;
        float rr = s * 0.12f;
        for (int i = 0; i < kSeg; ++i) {
            float a0 = 2 * engine::Mathf::PI * static_cast<float>(i) / kSeg;
            float a1 = 2 * engine::Mathf::PI * static_cast<float>(i + 1) / kSeg;
            AddLine(m + Vec2{std::cos(a0), std::sin(a0)} * rr, m + Vec2{std::cos(a1), std::sin(a1)} * rr, t * 0.7f, c);
        }
    } else if (sprite == "icon_pause") {
        // The second bar starts at 0.04 because the first ends there on the other side: they cover
        // -0.2 to -0.04 and 0.04 to 0.2 of s, even about the middle.
        float bw = s * 0.16f, bh = s * 0.56f;
        AddRect({m.x - s * 0.2f, m.y - bh * 0.5f, bw, bh}, c);
        AddRect({m.x + s * 0.04f, m.y - bh * 0.5f, bw, bh}, c);
    } else if (sprite == "icon_info") {
        float t = s * 0.14f;
        AddCircle({m.x, m.y + s * 0.26f}, t * 0.6f, c);
        AddRect({m.x - t * 0.5f, m.y - s * 0.3f, t, s * 0.4f}, c);
        AddRect({m.x - t * 1.1f, m.y - s * 0.3f, t * 2.2f, t * 0.5f}, c);
    } else if (sprite.rfind("gear", 0) == 0 || sprite == "icon_settings") {
        // A cog: eight teeth around a ring.
        float ro = s * 0.36f, tooth = s * 0.14f;
        // The teeth come first so that the disc covers their inner ends. The hub drawn last is a
        // darker disc over the cog, not a hole through it.
        for (int i = 0; i < 8; ++i) {
            float a = 2 * engine::Mathf::PI * static_cast<float>(i) / 8;
            Vec2 d{std::cos(a), std::sin(a)};
            AddLine(m + d * (ro * 0.7f), m + d * (ro + tooth * 0.6f), tooth, c);
        }
        AddCircle(m, ro, c);
        AddCircle(m, ro * 0.42f, {0, 0, 0, c.a * 0.55f});
    } else if (sprite.find("border") != std::string::npos || sprite.find("frame") != std::string::npos) {
        AddFrame(r, std::max(2.0f, s * 0.03f), c);
    } else {
        AddRect(r, c);
    }
}

namespace {
// The outline of a rounded rectangle, counter-clockwise from the bottom-right corner's arc.
std::vector<Vec2> RoundedOutline(const ui::Rect& r, float radius) {
    // The number of points is fixed at 4 x 7 = 28, whatever the size or radius. AddPanel's shadow
    // and AddOutline depend on it: they join two outlines point by point, by the same index.
    constexpr int kArc = 6;
    // Half the shorter side is the most a corner can take; beyond it the arcs would cross. A
    // larger radius therefore gives a pill. The rectangle must have a positive size, which the
    // calling methods check first.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    const Vec2 centres[4] = {{r.xMax() - radius, r.y + radius},
                             {r.xMax() - radius, r.yMax() - radius},
                             {r.x + radius, r.yMax() - radius},
                             {r.x + radius, r.y + radius}};
    std::vector<Vec2> out;
    out.reserve(std::size_t{4} * (kArc + 1));
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= kArc; ++i) {
            // Corner c sweeps the quarter turn from (c - 1) * 90 to c * 90 degrees: -90 to 0 for
            // the bottom right, 0 to 90 for the top right, and so on. With a radius of 0 the seven
            // points of a corner fall together.
            float a = engine::Mathf::PI * 0.5f * (static_cast<float>(c) - 1 + static_cast<float>(i) / kArc);
            out.push_back(centres[c] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
    return out;
}
}  // namespace

// Draws a rounded panel as a fan round its centre, which works because the outline is convex. The
// shadow goes into the list first, so the panel covers the part of it that lies beneath.
void UiBuilder::AddPanel(const ui::Rect& r, float radius, Color c, bool shadow) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    const float u = atlas_.whiteU(), v = atlas_.whiteV();
    if (shadow) {
        // A ring from the panel's edge outwards whose alpha falls to nothing, a little lower down.
        const float spread = std::max(3.0f, radius * 0.9f), drop = spread * 0.4f;
        ui::Rect at{r.x, r.y - drop, r.width, r.height};
        // Growing the rectangle and the radius by the same spread keeps both corner arcs round one
        // centre, so the shadow is equally wide all the way round. A radius of 10 gives a spread
        // of 9 and a drop of 3.6.
        ui::Rect grown{at.x - spread, at.y - spread, at.width + 2 * spread, at.height + 2 * spread};
        std::vector<Vec2> in = RoundedOutline(at, radius), out = RoundedOutline(grown, radius + spread);
        // Tied to the panel's own alpha, so a panel that fades takes its shadow with it.
        const float a = 0.38f * c.a;
        for (std::size_t i = 0; i < in.size(); ++i) {
            std::size_t n = (i + 1) % in.size();
            UiVertex ia{in[i].x, in[i].y, u, v, 0, 0, 0, a}, ib{in[n].x, in[n].y, u, v, 0, 0, 0, a};
            UiVertex oa{out[i].x, out[i].y, u, v, 0, 0, 0, 0}, ob{out[n].x, out[n].y, u, v, 0, 0, 0, 0};
            out_.insert(out_.end(), {ia, oa, ob, ia, ob, ib});
        }
    }
    // Lit from above: the colour runs from a touch lighter at the top to a touch darker at the foot.
    auto shade = [&](Vec2 p) {
        float t = (p.y - r.y) / r.height;  // 0 at the foot, 1 at the top
        // Runs from 0.9 at the foot to 1.08 at the top, with 0.99 in the middle. The caps at 1
        // below matter for light colours: 0.95 at the top would come to 1.026.
        float k = 0.9f + 0.18f * t;
        return UiVertex{p.x, p.y, u, v, std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
    };
    std::vector<Vec2> ring = RoundedOutline(r, radius);
    UiVertex mid = shade(r.center());
    for (std::size_t i = 0; i < ring.size(); ++i) {
        std::size_t n = (i + 1) % ring.size();
        out_.insert(out_.end(), {mid, shade(ring[i]), shade(ring[n])});
    }
}

void UiBuilder::AddOutline(const ui::Rect& r, float radius, float thickness, Color c) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0 || thickness <= 0) return;
    const float u = atlas_.whiteU(), v = atlas_.whiteV();
    // The line grows outwards from the rectangle's edge and leaves what is inside uncovered, so it
    // can be drawn after a picture without hiding its border.
    const ui::Rect grown{r.x - thickness, r.y - thickness, r.width + 2 * thickness, r.height + 2 * thickness};
    std::vector<Vec2> in = RoundedOutline(r, radius), out = RoundedOutline(grown, radius + thickness);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const std::size_t n = (i + 1) % in.size();
        UiVertex ia{in[i].x, in[i].y, u, v, c.r, c.g, c.b, c.a}, ib{in[n].x, in[n].y, u, v, c.r, c.g, c.b, c.a};
        UiVertex oa{out[i].x, out[i].y, u, v, c.r, c.g, c.b, c.a}, ob{out[n].x, out[n].y, u, v, c.r, c.g, c.b, c.a};
        out_.insert(out_.end(), {ia, oa, ob, ia, ob, ib});
    }
}

// Draws a named picture with rounded corners. False means that there is no such picture to draw
// and the caller should fall back to something else.
bool UiBuilder::AddPicture(const std::string& name, const ui::Rect& r, float radius, Color c) {
    if (!pictures_) return false;
    const UiPictures::Placed* p = pictures_->Get(name);
    if (!p) return false;
    // An invisible picture still counts as drawn: false would make the caller put a plain panel or
    // a sprite in its place.
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return true;
    // Cropped, never squeezed: the picture's middle fills the rectangle.
    float u0 = p->u0, u1 = p->u1, v0 = p->v0, v1 = p->v1;
    const float shape = static_cast<float>(p->width) / static_cast<float>(p->height), want = r.width / r.height;
    // A rectangle wider in shape than the picture loses rows at top and bottom, a narrower one
    // loses columns at the sides. A 200 x 100 picture in a square has shape 2 against want 1, so a
    // quarter is cut from each side and the middle half remains.
    if (want > shape) {
        const float cut = (v1 - v0) * (1 - shape / want) * 0.5f;
        v0 += cut;
        v1 -= cut;
    } else {
        const float cut = (u1 - u0) * (1 - want / shape) * 0.5f;
        u0 += cut;
        u1 -= cut;
    }
    auto at = [&](Vec2 q) {
        const float s = (q.x - r.x) / r.width, t = (q.y - r.y) / r.height;  // t: 0 at the foot
        // The picture's v runs downwards while the screen's y runs up, so the foot takes v1 and
        // the top v0. The closing 1 sets these vertices apart from shapes and glyphs, which leave
        // that field out.
        return UiVertex{q.x, q.y, u0 + (u1 - u0) * s, v1 - (v1 - v0) * t, c.r, c.g, c.b, c.a, 1};
    };
    std::vector<Vec2> ring = RoundedOutline(r, radius);
    const UiVertex mid = at(r.center());
    for (std::size_t i = 0; i < ring.size(); ++i)
        out_.insert(out_.end(), {mid, at(ring[i]), at(ring[(i + 1) % ring.size()])});
    return true;
}

void UiBuilder::AddScopeMask(float w, float h) {
    Vec2 m{w * 0.5f, h * 0.5f};
    // The outer radius is the whole diagonal, twice the distance from the middle to a corner, so
    // the black covers the corners even where the 64 flat sides cut inside the true circle.
    float inner = ScopeViewRadius(h), outer = std::sqrt(w * w + h * h);
    constexpr int kSteps = 64;
    AddAnnulus(m, inner, outer, {0, 0, 0, 1}, {0, 0, 0, 1}, kSteps);
    // The lens: the view darkens slightly towards its edge and falls off into a dark rim, with a
    // faint cool glint where the glass meets the tube, as a real eyepiece shows it.
    auto band = [&](float r0, float r1, Color c0, Color c1) { AddAnnulus(m, r0, r1, c0, c1, kSteps); };
    band(inner * 0.55f, inner * 0.9f, {0, 0, 0, 0}, {0, 0, 0, 0.22f});
    // Starts at the radius and alpha where the band before it ended (0.9 and 0.22), so no step
    // shows between the two. Change such a pair together.
    band(inner * 0.9f, inner * 0.985f, {0, 0, 0, 0.22f}, {0, 0, 0, 0.85f});
    band(inner * 0.985f, inner, {0.55f, 0.7f, 0.8f, 0.35f}, {0.02f, 0.02f, 0.03f, 1});
    // The reticle: thin cross hairs through the middle, heavy posts from the rim, range dots.
    Color line{0, 0, 0, 0.9f};
    AddRect({m.x - inner, m.y - 0.75f, inner * 2, 1.5f}, line);
    AddRect({m.x - 0.75f, m.y - inner, 1.5f, inner * 2}, line);
    // The posts begin at 0.55 of the lens radius and run to its rim, on the left, the right and
    // below, while above the middle there is only the thin hair.
    float post = inner * 0.55f, pt = std::max(4.0f, h * 0.008f);
    AddRect({m.x - inner, m.y - pt * 0.5f, inner - post, pt}, line);
    AddRect({m.x + post, m.y - pt * 0.5f, inner - post, pt}, line);
    AddRect({m.x - pt * 0.5f, m.y - inner, pt, inner - post}, line);
    for (int k = 1; k <= 4; ++k) {
        // The four dots divide the way to the post into fifths. With a lens radius of 400 the post
        // starts at 220 and the dots sit at 44, 88, 132 and 176, so none touches it.
        float step = post * static_cast<float>(k) / 5;
        for (Vec2 d : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, -1}})
            AddCircle(m + d * step, std::max(1.5f, h * 0.0025f), line);
    }
}

void UiBuilder::AddHurtVignette(float w, float h, float strength) {
    strength = engine::Mathf::Clamp01(strength);
    if (strength <= 0 || w <= 0 || h <= 0) return;
    // Bands from the border inward, each a frame of four quads whose colour falls off across it:
    // a smooth glow from per-vertex colours, no texture needed.
    const float u = atlas_.whiteU(), v = atlas_.whiteV();
    const float depth = std::min(w, h) * 0.22f;
    constexpr int kBands = 3;
    auto alphaAt = [&](float t) {  // t: 0 at the border, 1 at the band's inner end
        float k = 1 - t;
        // Falls with the square of the distance from the border. At full strength the edges of the
        // three bands get 0.75, 0.33, 0.08 and 0; within a band the blend is linear, so more bands
        // would follow the curve more closely.
        return strength * 0.75f * k * k;
    };
    for (int b = 0; b < kBands; ++b) {
        float t0 = static_cast<float>(b) / kBands, t1 = static_cast<float>(b + 1) / kBands;
        float i0 = depth * t0, i1 = depth * t1;
        float a0 = alphaAt(t0), a1 = alphaAt(t1);
        // Both corner lists run in the same order from the bottom left, so corner k of one belongs
        // to corner k of the other and each side of the frame becomes one quad.
        Vec2 o[4] = {{i0, i0}, {w - i0, i0}, {w - i0, h - i0}, {i0, h - i0}};
        Vec2 in[4] = {{i1, i1}, {w - i1, i1}, {w - i1, h - i1}, {i1, h - i1}};
        for (int k = 0; k < 4; ++k) {
            int n = (k + 1) % 4;
            UiVertex oa{o[k].x, o[k].y, u, v, 0.75f, 0.02f, 0.02f, a0},
                ob{o[n].x, o[n].y, u, v, 0.75f, 0.02f, 0.02f, a0};
            UiVertex ia{in[k].x, in[k].y, u, v, 0.75f, 0.02f, 0.02f, a1},
                ib{in[n].x, in[n].y, u, v, 0.75f, 0.02f, 0.02f, a1};
            out_.insert(out_.end(), {oa, ob, ib, oa, ib, ia});
        }
    }
}

// Draws the aiming aid for a view without a scope, centred on the screen's middle. Its sizes
// derive from the height alone, so a wider screen does not stretch it.
void UiBuilder::AddOpenSight(OpenSight sight, float w, float h) {
    if (sight == OpenSight::None) return;
    Vec2 m{w * 0.5f, h * 0.5f};
    float u = h * 0.01f;  // one hundredth of the screen's height
    if (sight == OpenSight::Viewfinder) {
        // A camera's finder: a focus box on the aim point (the photo screen frames the picture).
        const Color mark{1, 1, 1, 0.85f};
        const float t = std::max(2.0f, u * 0.3f), halfW = u * 4, halfH = u * 3, arm = u * 1.5f;
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                Vec2 c{m.x + sx * halfW, m.y + sy * halfH};
                AddLine(c, {c.x - sx * arm, c.y}, t, mark);
                AddLine(c, {c.x, c.y - sy * arm}, t, mark);
            }
        AddCircle(m, std::max(1.5f, u * 0.25f), mark);
        return;
    }
    if (sight == OpenSight::RedDot) {
        // The sight's housing: a dark ring round a faintly tinted window, the dot lit in its middle.
        float inner = u * 9, outer = u * 10.5f;
        Color rim{0.08f, 0.08f, 0.09f, 0.92f};
        AddAnnulus(m, inner, outer, rim, rim, 48);
        AddCircle(m, inner, {0.55f, 0.75f, 0.7f, 0.08f});
        AddRect({m.x - u * 2, m.y - inner - u * 4, u * 4, u * 4}, rim);  // the mount under the window
        // A wide, half-transparent disc goes under the small solid one, so the dot appears to
        // glow. Drawn the other way round, the glow would tint the bright middle.
        AddCircle(m, std::max(2.5f, u * 0.55f), {1, 0.12f, 0.08f, 0.5f});
        AddCircle(m, std::max(1.5f, u * 0.3f), {1, 0.25f, 0.2f, 1});
        return;
    }
    // Iron sights: the front post's tip on the aim point, framed by the rear notch below it.
    Color metal{0.06f, 0.06f, 0.07f, 0.95f};
    float postW = u * 0.9f, postH = u * 6;
    AddRect({m.x - postW * 0.5f, m.y - postH, postW, postH}, metal);
    // The gap of 2.6 units leaves 0.85 on each side of the 0.9 wide post, and the blades end 2.2
    // below the aim point, so the post's tip stands clear above the notch.
    float notchGap = u * 2.6f, blade = u * 9, bladeH = u * 4.5f, top = m.y - u * 2.2f;
    AddRect({m.x - notchGap * 0.5f - blade, top - bladeH, blade, bladeH}, metal);
    AddRect({m.x + notchGap * 0.5f, top - bladeH, blade, bladeH}, metal);
    AddRect({m.x - notchGap * 0.5f - blade, top - bladeH - u * 3, notchGap + blade * 2, u * 3}, metal);
    // A faint dot on each blade's top, as the sights are painted, to find the notch quickly.
    for (float dx : {-1.0f, 1.0f})
        AddCircle({m.x + dx * (notchGap * 0.5f + blade * 0.5f), top - u * 0.8f}, u * 0.5f, {0.9f, 0.9f, 0.85f, 0.8f});
    AddCircle({m.x, m.y - u * 0.6f}, u * 0.35f, {0.9f, 0.9f, 0.85f, 0.85f});
}

void UiBuilder::AddRadialRing(const ui::Rect& r, float amount, int origin, Color c) {
    // A countdown ring: the arc of the "ring" icon, as far round as the amount, from the same
    // origin and in the same direction as a filled radial.
    amount = engine::Mathf::Clamp01(amount);
    if (r.width <= 0 || r.height <= 0 || c.a <= 0 || amount <= 0) return;
    constexpr float kDeg = engine::Mathf::Deg2Rad;
    // The radius and half the stroke make 0.5 of s, so the ring just fills its box. For s below 20
    // the floor of 2 pixels takes over and it reaches slightly beyond.
    float s = std::min(r.width, r.height), radius = s * 0.45f, t = std::max(2.0f, s * 0.1f);
    Vec2 m = r.center();
    // Origin 0 starts at the foot, 1 at the left, 2 at the top and 3 at the right. The double
    // remainder brings negative numbers into range too: -1 becomes 3.
    float start = -90.0f - 90.0f * static_cast<float>(((origin % 4) + 4) % 4);
    // A full ring has 32 pieces and a quarter has 8, so a piece spans about the same angle however
    // far the countdown is. Rounding up keeps at least one piece for a tiny amount.
    int segments = std::max(1, static_cast<int>(std::ceil(32 * amount)));
    auto at = [&](int i) {
        float a = (start - 360.0f * amount * static_cast<float>(i) / static_cast<float>(segments)) * kDeg;
        return Vec2{m.x + std::cos(a) * radius, m.y + std::sin(a) * radius};
    };
    for (int i = 0; i < segments; ++i) AddLine(at(i), at(i + 1), t, c);
}

// Fills a rectangle like a clock's hand sweeping over it: a fan from the centre whose outer points
// lie on the rectangle's edge, not on a circle.
void UiBuilder::AddRadial(const ui::Rect& r, float amount, int origin, Color c) {
    amount = engine::Mathf::Clamp01(amount);
    if (r.width <= 0 || r.height <= 0 || c.a <= 0 || amount <= 0) return;
    constexpr float kDeg = engine::Mathf::Deg2Rad;
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    Vec2 centre = r.center();
    // Angles counter-clockwise from +x; the fill runs clockwise, so they decrease.
    float start = -90.0f - 90.0f * static_cast<float>(((origin % 4) + 4) % 4);
    float end = start - 360.0f * amount;
    std::vector<float> angles;
    // The end is left out of the loop and added once after it, so the sweep stops exactly there.
    // From -90, an amount of 0.25 gives -90, -100 and so on to -170, then -180.
    for (float a = start; a > end; a -= 10.0f) angles.push_back(a);
    angles.push_back(end);
    // The rectangle's corners, so the fan follows its edges exactly.
    float ca = std::atan2(hh, hw) / kDeg;
    // Each corner's angle is tried at several full turns because the sweep uses negative angles,
    // down to -720. In a square, a quarter sweep from -90 to -180 picks up the bottom left corner
    // as 225 - 360 = -135.
    for (float base : {ca, 180 - ca, 180 + ca, 360 - ca})
        for (float k = -2; k <= 1; ++k) {
            float a = base + 360 * k;
            if (a < start && a > end) angles.push_back(a);
        }
    // The corners were added behind the steps. Sorted downwards, neighbours in the list are
    // neighbours on the edge again, as the fan below needs.
    std::sort(angles.begin(), angles.end(), std::greater<float>());
    auto edge = [&](float deg) {
        float x = std::cos(deg * kDeg), y = std::sin(deg * kDeg);
        float s = std::min(std::fabs(x) > 1e-6f ? hw / std::fabs(x) : 1e30f,
                           std::fabs(y) > 1e-6f ? hh / std::fabs(y) : 1e30f);
        return Vec2{centre.x + x * s, centre.y + y * s};
    };
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) Tri(centre, edge(angles[i]), edge(angles[i + 1]), c);
}

void UiBuilder::AddCircle(Vec2 centre, float radius, Color c) {
    if (radius <= 0 || c.a <= 0) return;
    constexpr int kSteps = 24;
    for (int i = 0; i < kSteps; ++i) {
        float a0 = 2 * engine::Mathf::PI * static_cast<float>(i) / kSteps;
        float a1 = 2 * engine::Mathf::PI * static_cast<float>(i + 1) / kSteps;
        Tri(centre, {centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)},
            {centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)}, c);
    }
}

// ---------------------------------------------------------------- text

void UiBuilder::AddText(const std::string& text, const std::string& font, float pixelSize, ui::TextAlignment align,
                        const ui::Rect& r, Color c) {
    // Written as a negated comparison so that a size that is not a number is refused as well,
    // before it reaches the rounding.
    if (text.empty() || c.a <= 0 || !(pixelSize >= 1)) return;
    FontAtlas::Face face = font.find("Bold") != std::string::npos ? FontAtlas::Bold : FontAtlas::Regular;
    // Glyphs are baked for whole pixel sizes, so 17.6 is drawn as 18 and nearby sizes share their
    // entries. LineWidth must round and clamp in the same way to agree with what is drawn here.
    int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 256);
    if (!atlas_.Ready(face)) return;
    FontAtlas::Metrics m = atlas_.LineMetrics(face, px);

    // Lines: explicit breaks, then wrapping at spaces where a line outgrows the rectangle.
    struct Line {
        std::vector<std::uint32_t> cps;
        float width = 0;
    };
    std::vector<Line> lines(1);
    auto advance = [&](std::uint32_t cp) {
        const FontAtlas::Glyph* g = atlas_.Get(face, px, cp);
        return g ? g->advance : 0.0f;
    };
    // A rectangle without width does not wrap: its text breaks at explicit line ends alone.
    float maxWidth = r.width > 0 ? r.width : 1e30f;
    for (std::uint32_t cp : DecodeUtf8(text)) {
        if (cp == '\n') {
            lines.emplace_back();
            continue;
        }
        if (cp == '\r') continue;
        Line& line = lines.back();
        float a = advance(cp);
        // When a character no longer fits, the unfinished word moves down. With room for five
        // equal letters, "go home" has reached "go ho" when the m arrives: "go" stays, "ho" starts
        // the next line and the m joins it. Spaces may hang over the edge, and a word with no
        // space before it runs on past it.
        if (line.width + a > maxWidth && cp != ' ' && !line.cps.empty()) {
            auto space = std::find(line.cps.rbegin(), line.cps.rend(), static_cast<std::uint32_t>(' '));
            if (space != line.cps.rend()) {
                std::size_t cut = static_cast<std::size_t>(line.cps.rend() - space);  // index after the space
                Line next;
                next.cps.assign(line.cps.begin() + static_cast<std::ptrdiff_t>(cut), line.cps.end());
                line.cps.resize(cut - 1);
                line.width = 0;
                for (auto k : line.cps) line.width += advance(k);
                for (auto k : next.cps) next.width += advance(k);
                // Adding to the vector can move its elements, after which the reference `line` is
                // no longer valid. The lines after this block therefore go through lines.back()
                // anew.
                lines.push_back(std::move(next));
            }
        }
        lines.back().cps.push_back(cp);
        lines.back().width += a;
    }

    // The alignment counts through three columns within three rows: 0 is left and top, 4 the
    // middle of both, 8 right and bottom. Reordering that enum would break this arithmetic.
    int col = static_cast<int>(align) % 3, row = static_cast<int>(align) / 3;
    // The last line needs its letters' height but no gap after it. Two lines with an ascent of 8,
    // a descent of -2 and a line height of 11 take 11 + 10 = 21.
    float blockH = m.lineHeight * static_cast<float>(lines.size() - 1) + (m.ascent - m.descent);
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + blockH * 0.5f : r.y + blockH;
    float baseline = top - m.ascent;
    for (const Line& line : lines) {
        // Trailing spaces do not push right- or centre-aligned text.
        float w = line.width;
        for (auto it = line.cps.rbegin(); it != line.cps.rend() && *it == ' '; ++it) w -= advance(' ');
        float pen = col == 0 ? r.x : col == 1 ? r.center().x - w * 0.5f : r.xMax() - w;
        // Each line starts on a whole pixel, across and on its baseline, to keep the letters
        // crisp. The pen then advances by unrounded widths, so rounding errors do not add up along
        // the line.
        pen = std::round(pen);
        float by = std::round(baseline);
        for (std::uint32_t cp : line.cps) {
            // Looked up again, not kept from the measuring above: baking a later glyph may have
            // emptied the atlas in between and left the earlier pointers dangling.
            const FontAtlas::Glyph* g = atlas_.Get(face, px, cp);
            if (!g) continue;
            if (!g->empty) {
                float x0 = pen + g->x0, x1 = pen + g->x1, y0 = by + g->y0, y1 = by + g->y1;
                // The atlas keeps a glyph's top row first, so the bottom corners take v1 and the
                // top ones v0.
                UiVertex a{x0, y0, g->u0, g->v1, c.r, c.g, c.b, c.a}, b{x1, y0, g->u1, g->v1, c.r, c.g, c.b, c.a},
                    d{x1, y1, g->u1, g->v0, c.r, c.g, c.b, c.a}, e{x0, y1, g->u0, g->v0, c.r, c.g, c.b, c.a};
                out_.insert(out_.end(), {a, b, d, a, d, e});
            }
            pen += g->advance;
        }
        baseline -= m.lineHeight;
    }
}

// ---------------------------------------------------------------- the pass

namespace {

// Every camera fills the screen, so one of higher depth than the main one hides its view.
bool MainViewCovered() {
    const Camera* main = Camera::main();
    if (!main) return false;
    for (const Camera* c : Camera::allCameras())
        if (c != main && c->depth > main->depth) return true;
    return false;
}

}  // namespace

void UiBuilder::AddPlainImage(const ui::Image& img, const ui::Rect& r, float unitPixels, Color c, float sw, float sh) {
    // A veil over the whole screen stays a plain rectangle; a panel or a button is rounded, and one
    // that stands solid over the screen casts a shadow. A popup dims what lies beneath it.
    if (r.width >= sw * 0.98f && r.height >= sh * 0.98f) {
        AddRect(r, c);
        return;
    }
    // Added before the panel, so it darkens what is already in the list and not the popup itself.
    // Its alpha follows the popup's, so both fade together.
    if (img.GetComponent<ui::Modal>()) AddRect({0, 0, sw, sh}, {0, 0, 0, 0.45f * c.a});
    float radius = std::min(kPanelRadius * unitPixels, std::min(r.width, r.height) * 0.5f);
    // A see-through panel would look wrong with a solid one's shadow, and small items are left
    // flat: at 2 pixels a unit the shorter side must be at least 32 pixels.
    bool shadow = c.a >= 0.9f && std::min(r.width, r.height) >= 16 * unitPixels;
    AddPanel(r, radius, c, shadow);
}

// Gives the widest explicit line's width, with the face and the size chosen as in AddText. It does
// not wrap, which suits the one-line labels ButtonIcon measures.
float UiBuilder::LineWidth(const std::string& text, const std::string& font, float pixelSize) {
    FontAtlas::Face face = font.find("Bold") != std::string::npos ? FontAtlas::Bold : FontAtlas::Regular;
    int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 256);
    float widest = 0, w = 0;
    for (std::uint32_t cp : DecodeUtf8(text)) {
        if (cp == '\n') {
            widest = std::max(widest, w);
            w = 0;
            continue;
        }
        if (const FontAtlas::Glyph* g = atlas_.Get(face, px, cp)) w += g->advance;
    }
    return std::max(widest, w);
}

// Adds an icon before a button's label and shifts `at` to make room. The caller draws the label
// and its shadow with the changed rectangle.
void UiBuilder::ButtonIcon(const ui::Text& t, float size, ui::Rect& at, Color c) {
    // A button's label, centred on one line, gets the icon of what it says just before it; the
    // pair is centred together. A label without room for both keeps the words alone.
    if (t.key.empty() || t.alignment != ui::TextAlignment::MiddleCenter || t.text.find('\n') != std::string::npos)
        return;
    const engine::Transform* parent = t.transform().parent();
    // The button may be on the text's own object or on its direct parent; one further up does not
    // count.
    if (!t.GetComponent<ui::Button>() && !(parent && parent->gameObject().GetComponent<ui::Button>())) return;
    const char* icon = ButtonIconFor(t.key);
    if (!icon) return;
    const float iconSize = size * 1.1f, gap = size * 0.45f, w = LineWidth(t.text, t.font, size);
    // At size 20 the icon takes 22, the gap 9 and the margin 12, so a label 80 wide needs a
    // rectangle of at least 123.
    if (at.width < w + iconSize + gap + size * 0.6f) return;
    // Moving the words right by half of what was added centres the pair. With the sizes above they
    // shift by 15.5 and cover -24.5 to 55.5 from the old middle, and the icon covers -55.5 to
    // -33.5.
    at.x += (iconSize + gap) * 0.5f;
    AddButtonIcon(*this, icon, {at.center().x - w * 0.5f - gap - iconSize * 0.5f, at.center().y}, iconSize, c);
}

// Appends one frame's layers in painting order, so moving a block changes what covers what. It
// does not clear the list; Build does that before each call.
void UiBuilder::BuildOnce(const engine::Engine& e) {
    float sw = static_cast<float>(e.screenWidth), sh = static_cast<float>(e.screenHeight);
    // Under the HUD: the scope's view and the player's fade to black.
    PlayerOverlay overlay = CurrentPlayerOverlay(e);
    // The scope's mask and the open sights belong to the player's own view: a camera drawn over it
    // (the bullet's) shows the whole screen.
    if (!MainViewCovered()) {
        if (overlay.scopeMask)
            AddScopeMask(sw, sh);
        else
            AddOpenSight(overlay.openSight, sw, sh);
    }
    if (overlay.hurt > 0) AddHurtVignette(sw, sh, overlay.hurt);
    if (overlay.fade > 0) AddRect({0, 0, sw, sh}, {0, 0, 0, engine::Mathf::Clamp01(overlay.fade)});
    const double now = e.time.unscaledTimeAsDouble();
    for (ui::Graphic* g : ui::GraphicsInDrawOrder(e)) {
        if (!g->drawn()) continue;
        Color c = g->drawColor();
        if (c.a <= 0) continue;
        // A popup coming in, a canvas fading up, a button held down (drawing only).
        const ui::transition::Pose pose = ui::transition::PoseOf(g->gameObject(), now);
        c.a *= pose.alpha;
        // Tested a second time because the transition may have brought a visible graphic down to
        // nothing.
        if (c.a <= 0) continue;
        const float grow = pose.scale();
        if (auto* img = dynamic_cast<ui::Image*>(g)) {
            // The ring sprite must be caught before the general radial case, which would fill it
            // as a solid wedge.
            if (img->fillMethod == ui::FillMethod::Radial360 && img->sprite == "ring")
                AddRadialRing(pose.Apply(ui::ScreenRectOf(img->gameObject())), img->fillAmount, img->fillOrigin, c);
            else if (img->fillMethod == ui::FillMethod::Radial360)
                AddRadial(pose.Apply(ui::ScreenRectOf(img->gameObject())), img->fillAmount, img->fillOrigin, c);
            else if (img->fillMethod == ui::FillMethod::None) {
                ui::UIFrame f;
                if (!ui::ComputeFrame(img->gameObject(), f)) continue;
                ui::Rect r = pose.Apply(f.ToScreen());
                // A picture over the whole screen (a backdrop) keeps square corners, as a veil does.
                const bool whole = r.width >= sw * 0.98f && r.height >= sh * 0.98f;
                // The radius follows both the canvas scale and the transition's growth, so corners
                // keep their look while a panel grows. The absolute value allows for a mirrored,
                // negative scale.
                const float round =
                    whole ? 0
                          : std::min(kPanelRadius * std::fabs(f.scale.y) * grow, std::min(r.width, r.height) * 0.5f);
                // When the picture is not to be had, AddPicture returns false and the code below
                // draws the sprite or the plain panel instead.
                if (!img->texture.empty() && AddPicture(img->texture, r, round, c)) {
                    // The pad's choice wears a gold ring: a tint alone is hard to see on a picture.
                    if (auto s = img->GetComponent<ui::Selectable>(); s && s->focused)
                        AddOutline(r, round, std::max(2.0f, 3 * std::fabs(f.scale.y)), s->focusColor);
                    continue;
                }
                if (img->sprite.empty())
                    AddPlainImage(*img, r, std::fabs(f.scale.y) * grow, c, sw, sh);
                else if (!AddMenuIcon(*this, *img, r, c))
                    AddSprite(img->sprite, r, c);
            } else {
                ui::UIFrame f;
                if (!ui::ComputeFrame(img->gameObject(), f)) continue;
                ui::Rect full = pose.Apply(f.ToScreen());
                // The rounding is taken from the whole bar, not its filled part, so the corners
                // stay the same as it empties. Once the filled part is too narrow for them,
                // RoundedOutline reduces the radius.
                AddPanel(pose.Apply(img->FilledScreenRect()), std::min(full.width, full.height) * 0.5f * kBarRounding,
                         c, false);
            }
        } else if (auto* t = dynamic_cast<ui::Text*>(g)) {
            ui::UIFrame f;
            if (!ui::ComputeFrame(t->gameObject(), f)) continue;
            // Growth is applied after the readable size is settled, so the letters scale along
            // with their rectangle during a transition.
            const float size = ui::Canvas::ReadableTextPixels(t->drawnFontSize() * std::fabs(f.scale.y)) * grow;
            ui::Rect at = pose.Apply(f.ToScreen());
            // Has to come before the shadow's rectangle is copied from `at`, or the shadow would
            // stay where the label was before the icon moved it.
            ButtonIcon(*t, size, at, c);
            if (t->shadow) {
                ui::Rect under = at;
                float off = std::max(1.0f, size * 0.07f);
                under.x += off;
                under.y -= off;
                AddText(t->text, t->font, size, t->alignment, under, {0, 0, 0, 0.8f * c.a});
            }
            AddText(t->text, t->font, size, t->alignment, at, c);
        }
    }
    // A new screen comes up out of black in a quarter of a second instead of cutting in.
    if (e.sceneName != fadeScene_) {
        // Both values outlive the frame. If Build has to lay it out a second time, the name
        // already matches and the fade keeps its start.
        fadeScene_ = e.sceneName;
        fadeStart_ = e.time.unscaledTime();
    }
    // The veil's alpha is the square of the time left: 1 at the start, 0.25 halfway, 0 at the end,
    // so most of the dark lifts early.
    if (float t = (e.time.unscaledTime() - fadeStart_) / kScreenFadeSeconds; t >= 0 && t < 1)
        AddRect({0, 0, sw, sh}, {0.02f, 0.03f, 0.05f, (1 - t) * (1 - t)});
    // Touch controls sit over everything, faint enough to see the game through. They show while the
    // player plays by touch: mouse, keys and pads need no on-screen sticks.
    if (!e.input.touchSeen() || e.input.lastDevice() != engine::InputDevice::Touch) return;
    for (auto& controls : e.FindObjectsOfType<touch::TouchControls>()) {
        if (!controls->isEnabled()) continue;
        for (auto& z : controls->zones()) {
            if (!z || !z->gameObject().activeInHierarchy() || !z->visible || z->alpha <= 0) continue;
            // Zones are stored as fractions of the screen: 0.75 across a width of 1000 is pixel
            // 750.
            ui::Rect r{z->rectMin.x * sw, z->rectMin.y * sh, z->rectSize.x * sw, z->rectSize.y * sh};
            // A zone that is switched off stays on screen at half strength, so its place can still
            // be seen.
            float a = engine::Mathf::Clamp01(z->alpha) * (z->zoneEnabled ? 1.0f : 0.5f);
            switch (z->kind) {
                case touch::ZoneKind::Button: {
                    AddRect(r, {1, 1, 1, (z->held ? 0.35f : 0.16f) * a});
                    AddFrame(r, 2, {1, 1, 1, 0.35f * a});
                    // Its name on it: a new player must see which box aims, runs or fires.
                    std::string label = z->name();
                    // The cast matters: toupper is undefined for negative values, which a plain
                    // char can hold for bytes above 127.
                    for (char& ch : label) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                    label = ui::TrOr("touch." + z->name(), label);  // in the player's language
                    // The height sets the size until a long label would outgrow the width. In a
                    // box 120 x 100, six letters get 30 from the height, while eight get 120 * 1.6
                    // / 8 = 24. The length is in bytes, so accented letters count for more.
                    float size = std::min(r.height * 0.3f,
                                          r.width * 1.6f / static_cast<float>(std::max<std::size_t>(label.size(), 3)));
                    AddText(label, "DejaVuSans", size, ui::TextAlignment::MiddleCenter, r, {1, 1, 1, 0.8f * a});
                    break;
                }
                case touch::ZoneKind::Stick: {
                    float rad = std::min(r.width, r.height) * 0.5f;
                    AddCircle(r.center(), rad, {1, 1, 1, 0.12f * a});
                    // At full deflection along one axis the knob's centre moves 0.6 of the radius.
                    // With its own 0.35 it reaches 0.95 and stays within the base.
                    Vec2 knob = r.center() + Vec2{z->axis.x, z->axis.y} * (rad * 0.6f);
                    AddCircle(knob, rad * 0.35f, {1, 1, 1, 0.3f * a});
                    break;
                }
                case touch::ZoneKind::Area:
                    AddFrame(r, 1, {1, 1, 1, 0.1f * a});
                    break;
            }
        }
    }
}

void UiBuilder::Build(const engine::Engine& e) {
    // Baking into a full atlas empties it; what was laid out before then points at lost glyphs.
    for (int attempt = 0; attempt < 2; ++attempt) {
        out_.clear();
        int gen = atlas_.generation();
        BuildOnce(e);
        // An unchanged generation means that the coordinates laid out still hold. After a reset
        // the second round starts with a fresh atlas holding this frame's latest glyphs; its
        // result is kept whatever happens, so a frame with too many glyphs cannot loop for ever.
        if (atlas_.generation() == gen) break;
    }
}

}  // namespace render
