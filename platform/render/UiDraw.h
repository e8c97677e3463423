#pragma once
// The UI pass without the GPU: turns the visible canvases (in draw order) and the on-screen touch
// zones into one list of coloured, textured triangles in screen pixels (origin bottom-left). Text
// comes from glyphs baked on demand into a single-channel atlas that also holds a white texel,
// so the whole UI draws with one texture and one call.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/PlayerOverlay.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

namespace ui {
class Image;
}

namespace render {

struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
    float picture = 0;  // 1: u, v are in the picture atlas (colour times texel), 0: the font atlas
};

class UiPictures;

class FontAtlas {
public:
    static constexpr int kSize = 1024;
    enum Face { Regular = 0, Bold = 1 };
    struct Glyph {
        float u0, v0, u1, v1;  // atlas texture coordinates
        float x0, y0, x1, y1;  // quad relative to the pen on the baseline, pixels, y up
        float advance;
        bool empty;  // space and the like: advance only
    };
    struct Metrics {
        float ascent, descent, lineHeight;  // pixels; descent is negative
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Loads the faces from the system's font folder on first use; false (logged once) when missing.
    bool Ready(Face f);
    // The glyph at a pixel size, baked if needed; nullptr when the face is missing or the glyph
    // cannot fit even in an empty atlas. Baking into a full atlas empties it first (generation()
    // changes: anything laid out before must be laid out again).
    const Glyph* Get(Face f, int pixelSize, std::uint32_t codepoint);
    Metrics LineMetrics(Face f, int pixelSize);
    // Centre of the white texel, for untextured shapes.
    float whiteU() const { return 1.0f / kSize; }
    float whiteV() const { return 1.0f / kSize; }

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Bumped whenever pixels change; the renderer re-uploads when it differs from what it has.
    std::uint64_t version() const { return version_; }
    int generation() const { return generation_; }

    // Where the faces are read from (tests point elsewhere to check the missing-font path).
    static std::string& FontDir();

private:
    struct Face_;
    void Reset();
    std::vector<std::uint8_t> pixels_;
    std::map<std::tuple<int, int, std::uint32_t>, Glyph> glyphs_;
    Face_* faces_[2] = {nullptr, nullptr};
    bool tried_[2] = {false, false};
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    std::uint64_t version_ = 1;
    int generation_ = 0;
};

// Decodes UTF-8; invalid bytes come out as U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(const std::string& s);

class UiBuilder {
public:
    explicit UiBuilder(FontAtlas& atlas, UiPictures* pictures = nullptr) : atlas_(atlas), pictures_(pictures) {}
    // Everything the UI pass draws this frame, in order: root canvases by sorting order, then touch
    // zones. Replaces what vertices() held.
    void Build(const engine::Engine& e);
    const std::vector<UiVertex>& vertices() const { return out_; }
    void Clear() { out_.clear(); }

    // Pieces (public for tests and other overlays).
    void AddRect(const ui::Rect& r, engine::Color c);
    // The part of `r` a radial fill of `amount` shows, starting at quarter turn `origin` from the
    // bottom and going clockwise.
    void AddRadial(const ui::Rect& r, float amount, int origin, engine::Color c);
    void AddRadialRing(const ui::Rect& r, float amount, int origin, engine::Color c);
    void AddCircle(engine::Vec2 centre, float radius, engine::Color c);
    // A ring from radius r0 (colour c0) out to r1 (colour c1), the colour blended across it.
    void AddAnnulus(engine::Vec2 centre, float r0, float r1, engine::Color c0, engine::Color c1, int segments);
    void AddFrame(const ui::Rect& r, float thickness, engine::Color c);
    void AddLine(engine::Vec2 a, engine::Vec2 b, float thickness, engine::Color c);
    void AddTriangle(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Color col);
    // A named sprite. Sprites have no image files: the few whose shape matters to play (crosshair,
    // hit mark, viewfinder, borders) are drawn as that shape, the rest as a rectangle of the colour.
    void AddSprite(const std::string& sprite, const ui::Rect& r, engine::Color c);
    // A panel or a button as the menus draw them: corners rounded by `radius` pixels, lit a little
    // from above (lighter at the top edge, darker at the foot), and with `shadow` a soft shadow
    // falling just below it.
    void AddPanel(const ui::Rect& r, float radius, engine::Color c, bool shadow);
    // Picture `name` of the picture atlas filling `r` (cropped to keep its shape), corners rounded by
    // `radius` pixels, tinted by `c`. False when there are no pictures or that one cannot be had.
    bool AddPicture(const std::string& name, const ui::Rect& r, float radius, engine::Color c);
    // A ring `thickness` pixels wide just outside `r`, its corners rounded by `radius` like the
    // rectangle's own.
    void AddOutline(const ui::Rect& r, float radius, float thickness, engine::Color c);
    // Looking through a scope: black around a circle in the middle of the screen, with thin cross lines.
    void AddScopeMask(float screenW, float screenH);
    // Being hurt: the screen's edge glows red, strongest at the border and gone a fifth of the way
    // in, `strength` 0..1; the middle of the view stays clear.
    void AddHurtVignette(float screenW, float screenH, float strength);
    // The open sights' picture at the screen's middle: iron sights' rear notch and front post, or
    // a reflex sight's window and lit dot. The aim point is the middle in both.
    void AddOpenSight(OpenSight sight, float screenW, float screenH);
    // Text laid out in `r` (wrapped at spaces to its width), `pixelSize` pixels high.
    void AddText(const std::string& text, const std::string& font, float pixelSize, ui::TextAlignment align,
                 const ui::Rect& r, engine::Color c);

    // Rounding of the menus' panels and buttons, in canvas units, and of bars (a share of their height).
    static constexpr float kPanelRadius = 10, kBarRounding = 0.5f;
    // How long a new scene takes to come up out of black.
    static constexpr float kScreenFadeSeconds = 0.25f;

private:
    float LineWidth(const std::string& text, const std::string& font, float pixelSize);
    void ButtonIcon(const ui::Text& t, float size, ui::Rect& at, engine::Color c);
    void AddPlainImage(const ui::Image& img, const ui::Rect& r, float unitPixels, engine::Color c, float sw, float sh);
    void Tri(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Color col);
    void BuildOnce(const engine::Engine& e);
    FontAtlas& atlas_;
    UiPictures* pictures_;
    std::vector<UiVertex> out_;
    std::string fadeScene_;  // the scene whose fade-in has begun
    float fadeStart_ = -1;
};

}  // namespace render
