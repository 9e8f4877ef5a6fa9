/*
 * Sets up EGL and OpenGL ES 2 without a window, in steps: display, API, configuration, context, a
 * tiny surface if one is required, and a texture-backed frame buffer that receives the drawing.
 * create() runs the steps in that order and stores handles in the object as it goes, so an early
 * return lets the destructor free what exists. A failed create() returns null and leaves its
 * reason in lastError_, shared by the whole process; success clears it and leaves the new context
 * current on the calling thread.
 */
#include "engine/render/headless_gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <stdlib.h>

#include <cstring>

#include "engine/render/gl_api.h"

namespace eng {

namespace {

std::string lastError_;

// Matches whole words in a list separated by spaces. Looking for "EGL_KHR_image" in
// "EGL_KHR_image_base EGL_KHR_image", the first hit is followed by '_' and passed over; the second
// ends the list and counts. A null list has no extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        bool startOk = p == list || p[-1] == ' ';
        bool endOk = p[n] == '\0' || p[n] == ' ';
        if (startOk && endOk) return true;
    }
    return false;
}

EGLDisplay surfacelessDisplay() {
    // Asked without a display, EGL lists its client extensions, or returns null if it does not
    // support that query.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(client, "EGL_EXT_platform_base") || !hasExtension(client, "EGL_MESA_platform_surfaceless")) {
        return EGL_NO_DISPLAY;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The extension check above is still needed: eglGetProcAddress() may return a pointer for a
    // function that the implementation does not support.
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

// The display stays initialised for the life of the process: displays are
// shared per platform, so terminating one would pull it from under any other
// context on it, and the driver is loaded only once.
bool initialise(EGLDisplay display) {
    if (display == EGL_NO_DISPLAY) return false;
    EGLint major = 0, minor = 0;
    // Initialising a display that is already initialised succeeds without further effect, so
    // create() can be called repeatedly.
    return eglInitialize(display, &major, &minor) == EGL_TRUE;
}

EGLConfig chooseConfig(EGLDisplay display) {
    // Pbuffer-capable first; the surfaceless platform may offer configs without any surface type.
    for (EGLint surfaceType : {EGL_PBUFFER_BIT, 0}) {
        const EGLint attributes[] = {EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_ALPHA_SIZE,
                                     8,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_ES2_BIT,
                                     EGL_SURFACE_TYPE,
                                     surfaceType,
                                     EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        // eglChooseConfig() also succeeds when nothing matches, so count decides. In the second
        // round the surface type mask is 0, which any surface type satisfies.
        if (eglChooseConfig(display, attributes, &config, 1, &count) && count > 0) return config;
    }
    return nullptr;
}

}  // namespace

const std::string& HeadlessGlContext::lastError() { return lastError_; }

std::unique_ptr<HeadlessGlContext> HeadlessGlContext::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        lastError_ = "bad frame buffer size " + std::to_string(width) + "x" + std::to_string(height);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<HeadlessGlContext> self(new HeadlessGlContext());
    // Without a window nothing is drawn but small off-screen blocks that are
    // read back at once (pixel tests, screenshots): the software rasteriser
    // does that faster on the calling thread than by handing each block to its
    // worker threads and waiting for them, above all on a busy machine. Set
    // before the driver starts; a value given from outside is kept.
    setenv("LP_NUM_THREADS", "0", 0);
    std::string platform = "EGL surfaceless";
    EGLDisplay display = surfacelessDisplay();
    // Also taken when the surfaceless platform is not offered: initialise() refuses
    // EGL_NO_DISPLAY, and the default display is tried next.
    if (!initialise(display)) {
        platform = "EGL default display";
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (!initialise(display)) {
            lastError_ = "no EGL display could be initialised";
            return nullptr;
        }
    }
    self->display_ = display;
    // Selects the API that eglCreateContext() makes a context for, so it has to come first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        lastError_ = platform + ": OpenGL ES is not offered";
        return nullptr;
    }
    EGLConfig config = chooseConfig(display);
    if (!config) {
        lastError_ = platform + ": no RGBA8 OpenGL ES 2 configuration";
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        lastError_ = platform + ": the OpenGL ES 2 context could not be created";
        return nullptr;
    }
    // Stored at once, so that the destructor destroys the context if a later step fails.
    self->context_ = context;
    // Without this extension a context cannot be made current with no surface. One pixel is
    // enough, since drawing goes to the frame buffer object.
    if (!hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (surface == EGL_NO_SURFACE) {
            lastError_ = platform + ": no pbuffer surface";
            return nullptr;
        }
        self->surface_ = surface;
    }
    // The GL calls in createFramebuffer() and glGetString() need the context current.
    if (!self->makeCurrent()) {
        lastError_ = platform + ": the context could not be made current";
        return nullptr;
    }
    if (!self->createFramebuffer(width, height)) {
        lastError_ = platform + ": the off-screen frame buffer is incomplete";
        return nullptr;
    }
    // glGetString() can return null, which must not be appended to a string.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    self->description_ = platform + " (" + (renderer ? renderer : "unknown renderer") + ")";
    lastError_.clear();
    return self;
}

HeadlessGlContext::~HeadlessGlContext() {
    EGLDisplay display = display_;
    if (!display) return;
    if (context_) {
        // Another context that is current stays current afterwards.
        EGLContext previous = eglGetCurrentContext();
        EGLDisplay previousDisplay = eglGetCurrentDisplay();
        EGLSurface previousDraw = eglGetCurrentSurface(EGL_DRAW);
        EGLSurface previousRead = eglGetCurrentSurface(EGL_READ);
        // GL objects can be deleted only with their context current. If that fails, they go with
        // the context, which shares its objects with no other.
        if (makeCurrent()) {
            if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
            if (colour_) glDeleteTextures(1, &colour_);
        }
        // A context that is still current would merely be marked by eglDestroyContext() and live
        // on, so it is released first.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context_);
        // If this context was the current one, there is nothing to go back to and the thread is
        // left without a context.
        if (previous != EGL_NO_CONTEXT && previous != context_) {
            eglMakeCurrent(previousDisplay, previousDraw, previousRead, previous);
        }
    }
    if (surface_) eglDestroySurface(display, surface_);
}

bool HeadlessGlContext::makeCurrent() {
    EGLSurface surface = surface_ ? surface_ : EGL_NO_SURFACE;
    return eglMakeCurrent(display_, surface, surface, context_) == EGL_TRUE;
}

// There is no window to swap; the finished frame stays in the frame buffer object, and glFlush()
// just sends off the queued commands.
void HeadlessGlContext::present() { glFlush(); }

// Needs the context current, and leaves the new frame buffer bound with a viewport of its full
// size. On failure the names stay in the members for the destructor to delete.
bool HeadlessGlContext::createFramebuffer(int width, int height) {
    width_ = width;
    height_ = height;
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Null pixels reserve storage without filling it, so the contents are undefined until the
    // first clear.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glViewport(0, 0, width, height);
    // The error check also catches calls that GL refused, such as a size above the driver's
    // texture limit.
    return complete && glGetError() == GL_NO_ERROR;
}

}  // namespace eng
