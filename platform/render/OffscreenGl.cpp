/*
 * Gets an OpenGL context without a window, or records in error_ why there is none. In the browser
 * build that is always the outcome. Elsewhere the constructor climbs a ladder of EGL steps
 * (display, initialise, API, config, context, surface, make current), and each failure fills
 * error_ and returns with ok_ still false. Each handle goes into its member once it is obtained,
 * so the destructor can undo a ladder that stopped halfway.
 */
#include "OffscreenGl.h"

#ifdef __EMSCRIPTEN__
// A page always has its canvas: there is no context without one.
namespace render {
OffscreenGl::OffscreenGl(Api) { error_ = "the browser draws only into the page's canvas"; }
OffscreenGl::~OffscreenGl() = default;
}  // namespace render
#else

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace render {

namespace {
// eglGetError reports on the latest EGL call of this thread and resets the state, so call this
// straight after the call that failed.
std::string EglError(const char* what) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " (EGL error 0x%x)", eglGetError());
    return std::string(what) + buf;
}
// Extension lists are separated by spaces, and one name may be the start of another, so a hit
// counts only with a space or an end of the list on both sides. A null list, which EGL may return
// for client extensions, holds nothing.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0)) return true;
    return false;
}
}  // namespace

OffscreenGl::OffscreenGl(Api api) {
    const bool es = api == Api::Es30;
    EGLDisplay dpy = EGL_NO_DISPLAY;
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
        // An extension's function is not sure to be exported by the library, so its address is
        // asked for at run time.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    // Reached with no display when the surfaceless platform is missing or refused it.
    if (dpy == EGL_NO_DISPLAY) dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (dpy == EGL_NO_DISPLAY) {
        error_ = EglError("no EGL display");
        return;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(dpy, &major, &minor)) {
        error_ = EglError("EGL cannot initialise");
        return;
    }
    // Kept only after initialising succeeds: a null display_ tells the destructor there is nothing
    // to undo.
    display_ = dpy;
    // The bound API decides which kind of context eglCreateContext makes, so this must come before
    // it.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        error_ = EglError(es ? "EGL has no OpenGL ES" : "EGL has no desktop OpenGL");
        return;
    }
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_DEPTH_SIZE,
                                    24,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed and still match nothing, hence the test of count as well.
    bool haveConfig = eglChooseConfig(dpy, configAttribs, &config, 1, &count) && count > 0;
    const EGLint coreAttribs[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    const EGLint esAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext ctx =
        eglCreateContext(dpy, haveConfig ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, es ? esAttribs : coreAttribs);
    if (ctx == EGL_NO_CONTEXT) {
        error_ = EglError(es ? "no OpenGL ES 3.0 context" : "no OpenGL 3.3 core context");
        return;
    }
    // Stored before the steps below can fail, so that the destructor frees it after an early
    // return.
    context_ = ctx;
    EGLSurface surface = EGL_NO_SURFACE;
    if (!HasExtension(eglQueryString(dpy, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        const EGLint pb[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        // A pbuffer needs a config; without one the surface stays empty and the next test reports
        // it.
        if (haveConfig) surface = eglCreatePbufferSurface(dpy, config, pb);
        if (surface == EGL_NO_SURFACE) {
            error_ = EglError("no surfaceless contexts and no pbuffer");
            return;
        }
        surface_ = surface;
    }
    // With surfaceless contexts, surface is still EGL_NO_SURFACE here, which that extension
    // allows.
    if (!eglMakeCurrent(dpy, surface, surface, ctx)) {
        error_ = EglError("cannot make the context current");
        return;
    }
    ok_ = true;
}

OffscreenGl::~OffscreenGl() {
    if (!display_) return;
    // Released first, because EGL puts off destroying a context or surface that is still current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display_, surface_);
    if (context_) eglDestroyContext(display_, context_);
    // The display is left initialised for the life of the process: terminating it makes the driver
    // drop bookkeeping it never frees (a leak the sanitizer build reports at exit), and a later
    // context in the same process initialises the same display again at no cost.
    eglReleaseThread();
}

}  // namespace render

#endif  // __EMSCRIPTEN__
