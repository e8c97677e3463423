/*
 * Turns pictures held in memory into 2D GL textures and asks the current context what it can do.
 * LoadTexture reads a PNG and passes it to UploadTexture, which checks the picture, fills a new
 * texture, sets its sampling and reports a failure as 0. Anisotropy goes through ApplyAnisotropy
 * to GlUsableAnisotropy, which first consults the extension and renderer queries. No state is kept
 * here between calls, so a context must be current before any of the GL calls.
 */
#include "platform/render/Textures.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/GlApi.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace render {

namespace {

// The extension's names: not in every GL ES header.
constexpr GLenum kMaxAnisotropy = 0x84FF;
constexpr GLenum kAnisotropy = 0x84FE;

}  // namespace

// Walks the indexed list, since a core profile has no single extension string to search. The whole
// name must match, so a longer name that merely begins alike is not taken for it.
bool GlHasExtension(const char* name) {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i)
        if (const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i))))
            if (std::strcmp(e, name) == 0) return true;
    return false;
}

bool GlIsSoftwareRasteriser() {
#ifdef __EMSCRIPTEN__
    // WebGL names itself only "WebKit WebGL"; the browser tells the real renderer through an extension.
    // clang-format off
    return EM_ASM_INT({
        var gl = typeof GLctx !== 'undefined' ? GLctx : null;
        var info = gl && gl.getExtension('WEBGL_debug_renderer_info');
        var r = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : String();
        return /llvmpipe|softpipe|SwiftShader/.test(r) ? 1 : 0;
    }) != 0;
    // clang-format on
#else
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!r) return false;
    return std::strstr(r, "llvmpipe") || std::strstr(r, "softpipe") || std::strstr(r, "SwiftShader");
#endif
}

float GlUsableAnisotropy(float wanted) {
    if (wanted <= 1) return 1;
    // WebGL lists the extension without its GL_ prefix.
    const bool has = GlHasExtension("GL_EXT_texture_filter_anisotropic") ||
                     GlHasExtension("GL_ARB_texture_filter_anisotropic") ||
                     GlHasExtension("EXT_texture_filter_anisotropic");
    if (!has || GlIsSoftwareRasteriser()) return 1;
    GLfloat most = 1;
    // Asked only once the extension is known to exist; elsewhere this enum would raise a GL error.
    // A wish of 16 where the GL allows 8 gives 8.
    glGetFloatv(kMaxAnisotropy, &most);
    return std::clamp(wanted, 1.0f, std::max(1.0f, most));
}

void ApplyAnisotropy(unsigned target, float wanted) {
    const float a = GlUsableAnisotropy(wanted);
    if (a > 1) glTexParameterf(static_cast<GLenum>(target), kAnisotropy, a);
}

unsigned UploadTexture(const Image& image, const TextureOptions& options, const std::string& name) {
    // The GL reads width x height x 4 bytes through a bare pointer, so a shorter buffer would be
    // read past its end: a 2 x 2 picture must hold exactly 16 bytes.
    if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        engine::LogError("Texture " + name + ": no picture to upload");
        return 0;
    }
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    if (most > 0 && (image.width > most || image.height > most)) {
        engine::LogError("Texture " + name + ": " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                         " is beyond this GPU's " + std::to_string(most));
        return 0;
    }
    // Drains errors left by earlier calls, so the check after the upload speaks of this texture
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Sized formats only: GL ES and WebGL 2 take no unsized sRGB one.
    glTexImage2D(GL_TEXTURE_2D, 0, options.srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    if (options.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // A mipmap filter on a texture without its smaller levels would leave it incomplete, so the
    // filter follows the same option as their making.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, options.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (options.mipmaps) ApplyAnisotropy(GL_TEXTURE_2D, options.anisotropy);
    const GLenum err = glGetError();
    // Leaves nothing bound to the 2D target; a caller's earlier binding on this unit is not
    // restored.
    glBindTexture(GL_TEXTURE_2D, 0);
    if (err != GL_NO_ERROR) {
        engine::LogError("Texture " + name + ": the GL refused it (error " + std::to_string(err) + ")");
        glDeleteTextures(1, &tex);
        return 0;
    }
    return tex;
}

unsigned LoadTexture(const std::string& path, const TextureOptions& options) {
    std::optional<Image> image = LoadPng(path);
    if (!image) return 0;
    return UploadTexture(*image, options, path);
}

void DeleteTexture(unsigned texture) {
    if (texture == 0) return;
    const GLuint t = texture;
    glDeleteTextures(1, &t);
}

}  // namespace render
