#pragma once

#include <string>
#include <vector>

#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointers.h"
#include "platform/ui/rect_transform.h"
#include "support/test_app.h"

namespace slipline {

inline constexpr const char* kTestFont = "/usr/share/fonts/opentype/inter/Inter-Regular.otf";

/// One screen-sized canvas, where a canvas unit is a pixel unless a test picks another screen, and a finger to tap
/// it with.
class UiTest : public testing::Test {
protected:
    explicit UiTest(IVec2 screen = {1920, 1080}) : app(HostSetup{.screenSize = screen}) {}

    /// A box with a plain image, its bottom left corner `at` in its parent's space.
    static Object& Box(Object& parent, std::string name, Vec2 at, Vec2 size) {
        Object& box = parent.AddChild(std::move(name));
        box.Add<RectTransform>().Place({0, 0}, at, size);
        box.Add<Image>();
        return box;
    }
    Object& Box(std::string name, Vec2 at, Vec2 size) { return Box(root, std::move(name), at, size); }

    Vec2 Pixel(Vec2 canvasPoint) const { return canvas.ToScreen(canvasPoint); }
    void Down(Vec2 canvasPoint, int pointer = 0) { Pointers().Down(pointer, Pixel(canvasPoint)); }
    void Move(Vec2 canvasPoint, int pointer = 0) { Pointers().Move(pointer, Pixel(canvasPoint)); }
    void Up(Vec2 canvasPoint, int pointer = 0) { Pointers().Up(pointer, Pixel(canvasPoint)); }
    void Tap(Vec2 canvasPoint, int pointer = 0) {
        Down(canvasPoint, pointer);
        Up(canvasPoint, pointer);
        app.RunFrames();
    }

    TestApp app;
    Object& root = Object::Create("Canvas");
    Canvas& canvas = root.Add<Canvas>();
};

/// What handlers heard, in order.
struct Heard {
    std::vector<std::string> lines;
};

inline std::vector<std::string> TakeHeard() { return std::exchange(Shared<Heard>().lines, {}); }

}  // namespace slipline
