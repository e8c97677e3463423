// PNG files in and out: good pictures keep every byte, bad files are named in the log and give no
// image, and never crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Log.h"
#include "platform/render/ImageFile.h"

using engine::LogCapture;
using engine::LogLevel;
using render::Image;

namespace {

namespace fs = std::filesystem;

// A 5 x 3 picture with distinct texels and partial alpha: an odd width checks the row stride.
Image Sample() {
    Image im;
    im.width = 5;
    im.height = 3;
    im.rgba.resize(5 * 3 * 4);
    // Multiplying by the odd number 37 modulo 256 gives 60 bytes with no repeat (11, 48, 85, 122;
    // at i = 7, 270 wraps to 14), so swapped channels or rows change the picture.
    for (std::size_t i = 0; i < im.rgba.size(); ++i) im.rgba[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return im;
}

class ImageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the folder name, so tests run side by side in
        // separate processes keep out of each other's files.
        dir = fs::temp_directory_path() /
              ("longshot_image_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that died before TearDown may have left, which could otherwise pass
        // for a file saved now.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
    // A file that cannot be opened reads as an empty vector.
    std::vector<std::uint8_t> Bytes(const std::string& p) const {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The stream is a temporary that closes at the end of the statement, so the bytes are written
    // out before the caller loads them. An empty vector still creates the file, with length zero.
    void Write(const std::string& p, const std::vector<std::uint8_t>& b) const {
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
    }
    fs::path dir;
};

TEST_F(ImageFileTest, SavedPictureLoadsBackByteForByteWithNoTemporaryLeft) {
    const Image im = Sample();
    LogCapture log;
    ASSERT_TRUE(render::SavePng(Path("a.png"), im));
    std::optional<Image> back = render::LoadPng(Path("a.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 5);
    EXPECT_EQ(back->height, 3);
    EXPECT_EQ(back->rgba, im.rgba);
    EXPECT_FALSE(fs::exists(Path("a.png.part")));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(ImageFileTest, BadFilesAreLoggedByNameAndGiveNoImage) {
    ASSERT_TRUE(render::SavePng(Path("good.png"), Sample()));
    const std::vector<std::uint8_t> good = Bytes(Path("good.png"));
    // Keeps the offsets below in range: the flipping loop starts at 41 and stops 12 bytes short of
    // the end.
    ASSERT_GT(good.size(), 60u);

    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<std::uint8_t> corrupt = good;
    // The signature (8 bytes), the header chunk (25) and the next chunk's length and type (8) make
    // 41; the last 12 are the end chunk.
    for (std::size_t i = 41; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5A;  // the pixel data, not the header
    // A header that claims a picture of 100000 x 100000: refused before any pixels are decoded.
    std::vector<std::uint8_t> huge = good;
    // Width and height are big-endian at bytes 16 and 20: 00 01 86 A0 is 100000. The header's
    // checksum is left as it was, so the size has to be reported ahead of any complaint about
    // that.
    for (int at : {16, 20}) {
        huge[at] = 0;
        huge[at + 1] = 0x01;
        huge[at + 2] = 0x86;
        huge[at + 3] = 0xA0;
    }
    const std::string text = "this is a scene file, not a picture";
    const std::vector<std::uint8_t> notPng(text.begin(), text.end()), none;
    struct Case {
        const char* file;
        const std::vector<std::uint8_t>* bytes;  // null: the file is not there at all
        const char* reason;
    } cases[] = {
        {"missing.png", nullptr, "file missing"}, {"empty.png", &none, "empty file"},
        {"scene.png", &notPng, "not a PNG"},      {"truncated.png", &truncated, "corrupt PNG"},
        {"corrupt.png", &corrupt, "corrupt PNG"}, {"huge.png", &huge, "not between 1 and 8192"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.bytes) Write(Path(c.file), *c.bytes);
        // A new capture per case, so the count of 1 below belongs to this load alone.
        LogCapture log;
        std::string error;
        EXPECT_FALSE(render::LoadPng(Path(c.file), &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
        EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "Image " + Path(c.file) + ": "));
    }
    LogCapture log;
    // Passing null for the error text is allowed; the reason still reaches the log under the given
    // name.
    EXPECT_FALSE(render::DecodePng(notPng, "inline", nullptr));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Image inline: not a PNG file"));
}

TEST_F(ImageFileTest, WritingAnImpossiblePictureOrPlaceFailsAndLeavesTheOldFile) {
    ASSERT_TRUE(render::SavePng(Path("keep.png"), Sample()));
    const std::vector<std::uint8_t> before = Bytes(Path("keep.png"));
    Image wrong = Sample();
    // Leaves 59 bytes where 5 x 3 x 4 needs 60.
    wrong.rgba.pop_back();
    LogCapture log;
    EXPECT_FALSE(render::SavePng(Path("keep.png"), wrong));
    EXPECT_FALSE(render::SavePng(Path("no/such/folder/x.png"), Sample()));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
    EXPECT_EQ(Bytes(Path("keep.png")), before);
}

}  // namespace
