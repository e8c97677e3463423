// Pictures uploaded as textures in both contexts the game runs in: the texels arrive where the
// picture has them, the mip chain is complete, and a picture the GPU cannot take gives 0 and a log
// line instead of a broken texture.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Log.h"
#include "platform/render/GlApi.h"
#include "platform/render/OffscreenGl.h"
#include "platform/render/Textures.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using engine::LogCapture;
using engine::LogLevel;

namespace {

class TextureTest : public ::testing::TestWithParam<render::OffscreenGl::Api> {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();  // the driver's own allocations as contexts come and go
#endif
        gl = std::make_unique<render::OffscreenGl>(GetParam());
        if (!gl->ok()) GTEST_SKIP() << "no such context here: " << gl->error();
    }
    void TearDown() override {
        gl.reset();
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    // The texels of `level` of `tex`, read back through a framebuffer (GL ES has no glGetTexImage).
    std::vector<std::uint8_t> Read(unsigned tex, int level, int w, int h) {
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, level);
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        else
            px.clear();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        return px;
    }
    std::unique_ptr<render::OffscreenGl> gl;
};

render::Image Checker(int w, int h) {
    render::Image im;
    im.width = w;
    im.height = h;
    im.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* t = im.Texel(x, y);
            const bool on = (x + y) % 2 == 0;
            t[0] = on ? 255 : 0;
            t[1] = static_cast<std::uint8_t>(x * 40);
            t[2] = static_cast<std::uint8_t>(y * 40);
            t[3] = 255;
        }
    return im;
}

TEST_P(TextureTest, TexelsArriveInPlaceInBothEncodingsAndTheSmallestMipIsTheAverage) {
    const render::Image im = Checker(6, 4);  // not a power of two: the upload must not assume one
    for (bool srgb : {false, true}) {
        SCOPED_TRACE(srgb ? "sRGB" : "linear");
        LogCapture log;
        const unsigned tex = render::UploadTexture(im, {.srgb = srgb});
        ASSERT_NE(tex, 0u);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
        // Stored bytes read back as given (an sRGB texture keeps the encoded values).
        EXPECT_EQ(Read(tex, 0, 6, 4), im.rgba);
        // The last level (1 x 1) holds the checker's mix of red, not either extreme: mips were made.
        const std::vector<std::uint8_t> last = Read(tex, 2, 1, 1);
        ASSERT_EQ(last.size(), 4u);
        EXPECT_GT(last[0], 40);
        EXPECT_LT(last[0], 230);
        render::DeleteTexture(tex);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(TextureTest, PicturesTheGpuCannotTakeGiveNoTextureAndALogLine) {
    render::Image empty;
    render::Image ragged = Checker(4, 4);
    ragged.rgba.resize(10);
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    render::Image tooWide;
    tooWide.width = most + 1;
    tooWide.height = 1;
    tooWide.rgba.assign(static_cast<std::size_t>(most + 1) * 4, 128);
    for (const render::Image* im : {&empty, &ragged, &tooWide}) {
        LogCapture log;
        EXPECT_EQ(render::UploadTexture(*im, {}, "pic"), 0u);
        EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "Texture pic: "));
    }
    LogCapture log;
    EXPECT_EQ(render::LoadTexture("/no/such/picture.png"), 0u);
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "Image /no/such/picture.png: file missing"));
}

INSTANTIATE_TEST_SUITE_P(Contexts, TextureTest,
                         ::testing::Values(render::OffscreenGl::Api::DesktopCore33, render::OffscreenGl::Api::Es30),
                         [](const auto& info) {
                             return info.param == render::OffscreenGl::Api::Es30 ? std::string("GlEs30")
                                                                                 : std::string("GlCore33");
                         });

}  // namespace
