/*
 * Draws with OpenGL ES 3.0 through EGL without a window, into a framebuffer made of two
 * renderbuffers. The constructor goes from display to configuration, context and framebuffer; the
 * first step that fails leaves its reason in failure_ and ends the setup. What was made by then
 * stays in Device, for the destructor to take down. Resize, ReadPixels and Finish go through
 * MakeCurrent first, because GL calls act on whatever context and framebuffer the thread has
 * bound.
 */
#include "platform/render/offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include "platform/render/renderer.h"

namespace slipline {

// Starts out with the null values of EGL and GL, by which the destructor tells how far the
// constructor came.
struct OffscreenContext::Device {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    GLuint framebuffer = 0, color = 0, depth = 0;
};

namespace {

// eglGetError reports on the latest EGL call of this thread, so call this before making another
// one.
std::string EglError(const char* step) { return fmt::format("{} failed (EGL error 0x{:x})", step, eglGetError()); }

/// Mesa's display that needs no window system, or else the default one.
EGLDisplay OpenDisplay() {
    const char* const extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The query gives null where EGL knows no extensions without a display, and a string_view must
    // not be made from null.
    if (extensions && std::string_view(extensions).find("EGL_MESA_platform_surfaceless") != std::string_view::npos &&
        getPlatformDisplay) {
        const EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY) return display;
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

OffscreenContext::OffscreenContext(IVec2 size) : device_(std::make_unique<Device>()), size_(glm::max(size, IVec2(1))) {
    Device& d = *device_;
    d.display = OpenDisplay();
    EGLint major = 0, minor = 0;
    if (d.display == EGL_NO_DISPLAY || !eglInitialize(d.display, &major, &minor)) {
        failure_ = "no offscreen OpenGL ES 3.0: " + EglError("opening an EGL display");
        // Set only after the error has been read; it makes the destructor return at once.
        d.display = EGL_NO_DISPLAY;
        return;
    }
    // The API is a choice for each thread, and eglCreateContext makes a context for the one bound
    // here.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        failure_ = "no offscreen OpenGL ES 3.0: " + EglError("choosing OpenGL ES");
        return;
    }
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    const char* const displayExtensions = eglQueryString(d.display, EGL_EXTENSIONS);
    const bool surfaceless =
        displayExtensions &&
        std::string_view(displayExtensions).find("EGL_KHR_surfaceless_context") != std::string_view::npos;
    // eglChooseConfig also succeeds when nothing matches, hence the look at the count. The second
    // try drops the wish for pbuffers, which a surfaceless context can do without.
    if (!eglChooseConfig(d.display, wanted, &config, 1, &configs) || configs == 0) {
        const EGLint any[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
        if (!eglChooseConfig(d.display, any, &config, 1, &configs) || configs == 0) {
            failure_ = "no offscreen OpenGL ES 3.0: the display offers no configuration for it";
            return;
        }
    }
    const EGLint version[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    d.context = eglCreateContext(d.display, config, EGL_NO_CONTEXT, version);
    if (d.context == EGL_NO_CONTEXT) {
        failure_ = "no offscreen OpenGL ES 3.0: " + EglError("making a context");
        return;
    }
    if (!surfaceless) {
        // A tiny pbuffer only to make the context current; drawing goes to the framebuffer below.
        const EGLint pbuffer[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        d.surface = eglCreatePbufferSurface(d.display, config, pbuffer);
    }
    // With a surfaceless context d.surface is still EGL_NO_SURFACE, which that extension allows
    // here.
    if (!eglMakeCurrent(d.display, d.surface, d.surface, d.context)) {
        failure_ = "no offscreen OpenGL ES 3.0: " + EglError("making the context current");
        return;
    }
    glGenFramebuffers(1, &d.framebuffer);
    glGenRenderbuffers(1, &d.color);
    glGenRenderbuffers(1, &d.depth);
    // Gives the renderbuffers their storage and attaches them, so it has to come before the
    // completeness check.
    Resize(size_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        failure_ = "no offscreen OpenGL ES 3.0: its framebuffer is incomplete";
    }
}

OffscreenContext::~OffscreenContext() {
    Device& d = *device_;
    if (d.display == EGL_NO_DISPLAY) return;
    // GL objects can be deleted only while their context is current. Names that are still 0, after
    // a setup that ended early, are ignored by the delete calls.
    if (d.context != EGL_NO_CONTEXT && eglMakeCurrent(d.display, d.surface, d.surface, d.context)) {
        glDeleteFramebuffers(1, &d.framebuffer);
        glDeleteRenderbuffers(1, &d.color);
        glDeleteRenderbuffers(1, &d.depth);
    }
    // A context that is current lives on after eglDestroyContext until it is released, so it is
    // released first.
    eglMakeCurrent(d.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (d.surface != EGL_NO_SURFACE) eglDestroySurface(d.display, d.surface);
    if (d.context != EGL_NO_CONTEXT) eglDestroyContext(d.display, d.context);
    // The display stays initialised: other contexts of this process may share it.
}

// Sizes below 1 are raised to 1: (0, 480) becomes (1, 480). New storage discards what was drawn
// before, and the viewport stays as it was.
void OffscreenContext::Resize(IVec2 size) {
    size_ = glm::max(size, IVec2(1));
    if (device_->context == EGL_NO_CONTEXT) return;
    MakeCurrent();
    glBindRenderbuffer(GL_RENDERBUFFER, device_->color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size_.x, size_.y);
    glBindRenderbuffer(GL_RENDERBUFFER, device_->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size_.x, size_.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, device_->color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, device_->depth);
}

void OffscreenContext::MakeCurrent() {
    Device& d = *device_;
    if (d.context == EGL_NO_CONTEXT) return;
    eglMakeCurrent(d.display, d.surface, d.surface, d.context);
    glBindFramebuffer(GL_FRAMEBUFFER, d.framebuffer);
}

Texture OffscreenContext::ReadPixels() {
    // Without a working context the answer is still an image of the expected size, just with
    // nothing read into it.
    if (!failure_.empty()) return Texture("Frame", size_);
    MakeCurrent();
    return ReadFramebuffer(size_);
}

void OffscreenContext::Finish() {
    if (!failure_.empty()) return;
    MakeCurrent();
    glFinish();
}

std::string WritePng(const std::string& path, const Texture& image) {
    const IVec2 size = image.Size();
    // Four bytes a pixel and rows without padding: an image 100 wide has a stride of 400 bytes.
    if (!stbi_write_png(path.c_str(), size.x, size.y, 4, image.Pixels().data(), size.x * 4)) {
        return fmt::format("cannot write the image {}", path);
    }
    return {};
}

}  // namespace slipline
