#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/draw_list.h"
#include "platform/render/texture.h"

namespace slipline {

/// What the last frame cost the graphics device, every pass counted.
struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
};

/// Draws the current application's active scene, through each enabled camera, and then the 2D overlay, into the
/// framebuffer that is bound in the current OpenGL ES 3.0 context. It knows nothing of how that context was made.
/// Reach it through Shared<Renderer>().
///
/// The device objects it makes belong to the context that was current at its first frame. The host keeps that
/// context until the application is gone, or calls LoseDevice() when it was lost.
class Renderer {
public:
    /// Switches on top of the quality level, which decides whether each is possible at all.
    bool shadows = true;
    bool postProcessing = true;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// One frame at that size in pixels. `overlay` is drawn last, over everything, in the same pixels.
    void Draw(IVec2 pixels, const DrawList2D* overlay = nullptr);

    const FrameStats& LastFrame() const { return stats_; }
    /// Why nothing can be drawn, such as a context without OpenGL ES 3.0; empty while all is well.
    const std::string& Failure() const { return failure_; }

    /// Forgets the device objects without deleting them, after their context was lost; they are made again.
    void LoseDevice();

    class Device;

private:
    std::unique_ptr<Device> device_;
    FrameStats stats_;
    std::string failure_;
};

/// The pixels of the bound framebuffer, top row first.
Texture ReadFramebuffer(IVec2 pixels);

}  // namespace slipline
