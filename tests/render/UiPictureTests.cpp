// The UI's pictures: reading them from the textures folder, what a missing or bad one does, and
// how an image with a picture is drawn (cropped, tinted, from the picture atlas).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/ImageFile.h"
#include "platform/render/UiDraw.h"
#include "platform/render/UiPictures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiSetup.h"

using namespace engine;
using render::UiPictures;
using render::UiVertex;

namespace {

// Alpha is fixed at 255, so a tint or blend seen in a test comes from the drawing and never from
// the picture. The loop steps over whole texels of four bytes, and the size is widened before
// multiplying so large pictures do not overflow int.
render::Image Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    render::Image im;
    im.width = w;
    im.height = h;
    im.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < im.rgba.size(); i += 4) {
        im.rgba[i] = r;
        im.rgba[i + 1] = g;
        im.rgba[i + 2] = b;
        im.rgba[i + 3] = 255;
    }
    return im;
}

TEST(UiPictureNames, OnlyWordsJoinedBySlashesName_APicture) {
    struct Case {
        const char* name;
        bool ok;
    };
    // A dot is refused anywhere, which rules out both parent folders and a typed extension: the
    // code asks for "levels/quest3" and the file on disk is levels/quest3.png. Empty parts are
    // refused too, hence the leading, doubled and trailing slashes.
    for (Case c :
         {Case{"levels/quest3", true}, Case{"quest_10-b", true}, Case{"a/b/c", true}, Case{"", false},
          Case{"../secret", false}, Case{"levels/../../etc/passwd", false}, Case{"/abs", false}, Case{"a//b", false},
          Case{"a/", false}, Case{"quest3.png", false}, Case{"a\\b", false}, Case{"a b", false}})
        EXPECT_EQ(UiPictures::IsPictureName(c.name), c.ok) << c.name;
}

// Points the process-wide picture folder at a temporary directory for one test. The log capture is
// a member, so it is already listening before SetUp runs and counts errors over the whole test.
class PictureFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name is part of the path, so tests of this fixture running at the same
        // time in separate processes do not delete each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("ls_uipictures_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "levels");
        saved = UiPictures::Folder();
        UiPictures::Folder() = dir.string();
    }
    void TearDown() override {
        // Put back before the delete, so later tests get the real folder even if remove_all
        // throws.
        UiPictures::Folder() = saved;
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::string saved;
    LogCapture log;
};

TEST_F(PictureFolder, APngIsReadOnceAndPlacedWithItsPixelsUntilTheScreenChanges) {
    render::Image im = Solid(6, 4, 200, 100, 50);
    im.Texel(5, 3)[0] = 7;  // the bottom right texel, to find it again in the atlas
    ASSERT_TRUE(render::SavePng((dir / "levels/quest3.png").string(), im));
    UiPictures pictures;
    EXPECT_EQ(pictures.version(), 0u);
    const UiPictures::Placed* p = pictures.Get("levels/quest3");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, 6);
    EXPECT_EQ(p->height, 4);
    EXPECT_GT(pictures.version(), 0u);
    // u1 and v1 mark the edge just past the picture, so one less is its last texel. A picture 6
    // wide starting at column 2 would have u1 at 8 / kSize, giving x = 7, its sixth column.
    const int x = static_cast<int>(p->u1 * UiPictures::kSize) - 1, y = static_cast<int>(p->v1 * UiPictures::kSize) - 1;
    const std::uint8_t* texel = &pictures.pixels()[(static_cast<std::size_t>(y) * UiPictures::kSize + x) * 4];
    EXPECT_EQ(texel[0], 7);
    EXPECT_EQ(texel[1], 100);
    // Its rim is copied outwards, so filtering at the edge reads the picture, not a neighbour.
    EXPECT_EQ(texel[4], 7);
    EXPECT_EQ(pictures.Get("levels/quest3"), p);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    // A new screen lets the pictures go; the next ask reads the file again. A name that failed
    // stays failed and is not reported twice.
    EXPECT_EQ(pictures.Get("levels/none"), nullptr);
    // Taken after both pictures were asked for, so only Clear can account for the growth. The
    // number must rise on Clear and not return to 0, or a holder of an older number could miss the
    // change.
    const std::uint64_t before = pictures.version();
    pictures.Clear();
    EXPECT_TRUE(pictures.pixels().empty());
    EXPECT_GT(pictures.version(), before);
    ASSERT_NE(pictures.Get("levels/quest3"), nullptr);
    EXPECT_EQ(pictures.Get("levels/none"), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

TEST_F(PictureFolder, AMissingBrokenOrBadlyNamedPictureIsReportedOnceAndDrawsTheSpriteInstead) {
    std::FILE* f = std::fopen((dir / "levels/broken.png").string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a picture", f);
    std::fclose(f);
    // Three different failures: no file, a file that is not a PNG, and a name refused by the
    // naming rule although it points outside the folder.
    for (const char* name : {"levels/missing", "levels/broken", "../levels/missing"}) {
        SCOPED_TRACE(name);
        log.Clear();
        // Engine, atlas and pictures are new for each name, so no remembered failure from an
        // earlier round can hide a missing report.
        Engine e;
        ui::Register();
        e.screenWidth = 1280;
        e.screenHeight = 720;
        GameObject& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<ui::Canvas>();
        GameObject& tile = e.CreateObject("Tile", &canvas.transform());
        tile.AddComponent<ui::UIRect>()->sizeDelta = {240, 135};
        auto img = tile.AddComponent<ui::Image>();
        img->sprite = "level3";
        img->texture = name;
        render::FontAtlas atlas;
        UiPictures pictures;
        render::UiBuilder b(atlas, &pictures);
        // Several frames, because the image asks for its picture on every build: the error must
        // come once, not once a frame.
        for (int frame = 0; frame < 3; ++frame) {
            b.Build(e);
            ASSERT_FALSE(b.vertices().empty());  // the drawn tile stands in
            for (const UiVertex& v : b.vertices()) EXPECT_EQ(v.picture, 0);
        }
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
        EXPECT_TRUE(log.HasSubstring(LogLevel::Error, name[0] == '.' ? "not a picture name" : name));
    }
}

TEST(UiPictureAtlas, APictureTooLargeOrPastAFullAtlasIsRefused) {
    LogCapture log;
    UiPictures pictures;
    // Only 8 high, but as wide as the atlas itself, which leaves no column for the copied rim.
    EXPECT_FALSE(pictures.Put("huge", Solid(UiPictures::kSize, 8, 1, 2, 3)));
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "larger than the picture atlas"));
    // Quarter-atlas pictures: fifteen of 320 x 180 fit (three a row, five rows), a sixteenth does not.
    int placed = 0;
    // Put's result counts as 0 or 1. Every name is new, so no picture can reuse a place; a fourth
    // in a row would need 1280 texels across and a sixth row 1080 down.
    for (int i = 0; i < 16; ++i) placed += pictures.Put("q" + std::to_string(i), Solid(320, 180, 9, 9, 9));
    EXPECT_EQ(placed, 15);
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "the picture atlas is full"));
    // Drawn again at its size, a picture takes its old place.
    const UiPictures::Placed before = *pictures.Get("q3");
    // The atlas is full by now, so this succeeds only by reusing the place q3 already has.
    EXPECT_TRUE(pictures.Put("q3", Solid(320, 180, 1, 1, 1)));
    EXPECT_EQ(pictures.Get("q3")->u0, before.u0);
    EXPECT_EQ(pictures.Get("q3")->v0, before.v0);
}

TEST(UiPictureDrawing, APictureFillsItsRectangleCroppedNotSqueezedAndTinted) {
    render::FontAtlas atlas;
    UiPictures pictures;
    ASSERT_TRUE(pictures.Put("wide", Solid(320, 180, 255, 255, 255)));
    const UiPictures::Placed p = *pictures.Get("wide");
    render::UiBuilder b(atlas, &pictures);
    struct Case {
        ui::Rect r;
        bool cropsWidth;  // a squarer rectangle than the picture loses its sides, a wider one top and foot
    };
    // The picture is 320 x 180. The square shows all 180 rows and 180 of the columns; the 4:1
    // rectangle shows all 320 columns and 80 of the rows.
    for (Case c : {Case{{10, 10, 100, 100}, true}, Case{{10, 10, 400, 100}, false}}) {
        b.Clear();
        ASSERT_TRUE(b.AddPicture("wide", c.r, 8, {0.5f, 0.5f, 0.5f, 1}));
        const auto& v = b.vertices();
        ASSERT_FALSE(v.empty());
        // Each range starts inside out, so the first vertex sets both ends.
        float u0 = 1, u1 = 0, v0 = 1, v1 = 0, x0 = 1e9f, x1 = -1e9f;
        for (const UiVertex& q : v) {
            EXPECT_EQ(q.picture, 1);
            EXPECT_FLOAT_EQ(q.r, 0.5f);
            u0 = std::min(u0, q.u), u1 = std::max(u1, q.u), v0 = std::min(v0, q.v), v1 = std::max(v1, q.v);
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        }
        EXPECT_FLOAT_EQ(x0, c.r.x);
        EXPECT_FLOAT_EQ(x1, c.r.xMax());
        // The texels shown keep the rectangle's shape (in picture pixels).
        const float shownW = (u1 - u0) * UiPictures::kSize, shownH = (v1 - v0) * UiPictures::kSize;
        EXPECT_NEAR(shownW / shownH, c.r.width / c.r.height, 0.02f);
        // Coordinates beyond the picture's own place would show its neighbours in the atlas; the
        // small allowance is for float rounding.
        EXPECT_GE(u0, p.u0 - 1e-6f);
        EXPECT_LE(u1, p.u1 + 1e-6f);
        EXPECT_GE(v0, p.v0 - 1e-6f);
        EXPECT_LE(v1, p.v1 + 1e-6f);
        // The limits sit one texel under the full size, so rounding is not taken for a crop.
        EXPECT_EQ(c.cropsWidth, shownW < 319);
        EXPECT_EQ(!c.cropsWidth, shownH < 179);
    }
    // A builder made without pictures answers false, which tells the caller that nothing was
    // drawn.
    EXPECT_FALSE(render::UiBuilder(atlas).AddPicture("wide", {0, 0, 10, 10}, 0, {1, 1, 1, 1}));
}

// A pad's choice among picture tiles wears a ring outside the picture; the others wear none.
TEST(UiPictureDrawing, TheFocusedPictureButtonWearsARing) {
    Engine e;
    ui::Register();
    e.screenWidth = 1280;
    e.screenHeight = 720;
    GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    GameObject& tile = e.CreateObject("Tile", &canvas.transform());
    tile.AddComponent<ui::UIRect>()->sizeDelta = {240, 135};
    tile.AddComponent<ui::Image>()->texture = "tile";
    auto button = tile.AddComponent<ui::Button>();
    render::FontAtlas atlas;
    UiPictures pictures;
    // Put under the name the image uses before the first build, so the test needs no file or
    // picture folder.
    ASSERT_TRUE(pictures.Put("tile", Solid(32, 18, 200, 200, 200)));
    render::UiBuilder b(atlas, &pictures);
    const ui::Rect r = ui::ScreenRectOf(tile);
    for (bool focused : {false, true}) {
        SCOPED_TRACE(focused);
        button->focused = focused;
        b.Build(e);
        int ring = 0, outside = 0;
        for (const UiVertex& v : b.vertices()) {
            // The tile is the only thing on the canvas and its own vertices carry picture 1, so
            // those with 0 belong to the ring.
            ring += v.picture == 0;
            // Half a pixel of slack keeps vertices lying on the tile's edge from counting as
            // outside.
            outside += v.x < r.x - 0.5f || v.x > r.xMax() + 0.5f || v.y < r.y - 0.5f || v.y > r.yMax() + 0.5f;
        }
        EXPECT_EQ(ring > 0, focused);
        EXPECT_EQ(outside > 0, focused);
    }
}

}  // namespace
