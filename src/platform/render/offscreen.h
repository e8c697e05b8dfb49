#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace slipline {

/// An OpenGL ES 3.0 context without a window, drawing into a framebuffer of its own: for tools and tests on a machine
/// without a display. When none can be made, Failure() says why and nothing else happens.
class OffscreenContext {
public:
    explicit OffscreenContext(IVec2 size);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    /// Empty when the context works.
    const std::string& Failure() const { return failure_; }
    explicit operator bool() const { return failure_.empty(); }

    IVec2 Size() const { return size_; }
    void Resize(IVec2 size);
    /// Makes it the thread's current context, with its framebuffer bound.
    void MakeCurrent();
    /// What was drawn, top row first.
    Texture ReadPixels();
    /// Waits until the device has done everything asked of it so far, as a window's buffer swap would: so that a
    /// frame can be timed whole.
    void Finish();

    struct Device;

private:
    std::unique_ptr<Device> device_;
    IVec2 size_;
    std::string failure_;
};

/// Writes an image as a PNG file. Answers why it couldn't, or nothing.
std::string WritePng(const std::string& path, const Texture& image);

}  // namespace slipline
