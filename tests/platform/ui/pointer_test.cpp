/*
 * Sends presses, moves and releases through the pointer system and checks which components hear
 * them and in what order. Pointer calls are queued, and a frame has to run before they are
 * hit-tested and delivered, which Tap does by itself. Handlers append lines to the shared Heard
 * list, and TakeHeard returns and empties it, so each check sees what came since the last one.
 * Events go to the hit object or its nearest ancestor with an enabled handler, and a press keeps
 * its object until release.
 */
#include "platform/input/devices.h"
#include "platform/ui/query.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "ui_fixture.h"

namespace slipline {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Takes every kind of pointer event and notes it under its label.
class Listener : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
public:
    explicit Listener(std::string label) : label_(std::move(label)) {}

    void OnPointerDown(const PointerEvent& event) override { Note("down", event); }
    void OnPointerUp(const PointerEvent& event) override { Note("up", event); }
    void OnPointerClick(const PointerEvent& event) override { Note("click", event); }
    void OnBeginDrag(const PointerEvent& event) override { Note("begin", event); }
    void OnDrag(const PointerEvent& event) override { Note("drag", event); }
    void OnEndDrag(const PointerEvent& event) override { Note("end", event); }

private:
    // The pointer number is part of the line, so a test can tell fingers apart as well as order.
    void Note(const char* what, const PointerEvent& event) {
        Shared<Heard>().lines.push_back(fmt::format("{} {} {}", label_, what, event.pointer));
    }

    std::string label_;
};

/// Only clicks.
class ClickNote : public Component, public PointerClickHandler {
public:
    explicit ClickNote(std::string label) : label_(std::move(label)) {}
    void OnPointerClick(const PointerEvent&) override { Shared<Heard>().lines.push_back(label_ + " click"); }

private:
    std::string label_;
};

// The label is captured by value because the subscription outlives this call. Its " onClick" lines
// differ from ClickNote's " click", which tells a button's own notification from the raw event.
Button& NotingButton(Object& object, std::string label) {
    Button& button = object.Add<Button>();
    button.onClick.Subscribe([label] { Shared<Heard>().lines.push_back(label + " onClick"); });
    return button;
}

class PointerEvents : public UiTest {};

TEST_F(PointerEvents, WaitForTheStartOfTheNextFrame) {
    Box("A", {0, 0}, {100, 100}).Add<ClickNote>("a");
    Down({50, 50});
    Up({50, 50});
    // Both calls have been made by now, yet nothing is delivered until a frame runs.
    EXPECT_THAT(TakeHeard(), IsEmpty());
    app.RunFrames();
    EXPECT_THAT(TakeHeard(), ElementsAre("a click"));
}

TEST_F(PointerEvents, TwoFingersHoldTwoButtonsAndReleaseOneAtATime) {
    Button& left = NotingButton(Box("Left", {0, 0}, {200, 200}), "left");
    Button& right = NotingButton(Box("Right", {1000, 0}, {200, 200}), "right");
    Down({100, 100}, 1);
    Down({1100, 100}, 2);
    app.RunFrames();
    // The frame before this matters: without it the presses would still be queued and neither
    // button would be pressed.
    EXPECT_TRUE(left.IsPressed() && right.IsPressed());

    Up({100, 100}, 1);
    app.RunFrames();
    EXPECT_THAT(TakeHeard(), ElementsAre("left onClick"));
    EXPECT_FALSE(left.IsPressed());
    EXPECT_TRUE(right.IsPressed()) << "the other finger still holds it";
    EXPECT_EQ(Pointers().DownCount(), 1);

    Up({1100, 100}, 2);
    app.RunFrames();
    EXPECT_THAT(TakeHeard(), ElementsAre("right onClick"));
}

TEST_F(PointerEvents, GoToEachEnabledHandlerOfTheHitObjectInComponentOrder) {
    Object& box = Box("Box", {0, 0}, {100, 100});
    box.Add<ClickNote>("first");
    box.Add<ClickNote>("off").SetEnabled(false);
    box.Add<ClickNote>("second");
    Tap({50, 50});
    // Both enabled handlers on the object get the click, in the order they were added, and the
    // disabled one between them is skipped without stopping the rest.
    EXPECT_THAT(TakeHeard(), ElementsAre("first click", "second click"));
}

TEST_F(PointerEvents, BubbleToTheNearestAncestorThatHandlesThem) {
    Object& outer = Box("Outer", {0, 0}, {400, 400});
    outer.Add<ClickNote>("outer");
    Object& middle = Box(outer, "Middle", {0, 0}, {300, 300});
    middle.Add<ClickNote>("middle");
    Object& inner = Box(middle, "Inner", {0, 0}, {200, 200});
    inner.Add<Listener>("inner").SetEnabled(false);  // A disabled handler handles nothing.
    Tap({50, 50});
    // The nearest handler ends the climb, so "outer" hears nothing although it handles clicks too.
    EXPECT_THAT(TakeHeard(), ElementsAre("middle click"));
}

TEST_F(PointerEvents, NonInteractableButtonIgnoresTheClickWhileItsNeighboursGetIt) {
    Object& parent = Box("Parent", {0, 0}, {400, 400});
    parent.Add<ClickNote>("parent");
    Object& box = Box(parent, "Box", {0, 0}, {200, 200});
    NotingButton(box, "button").interactable = false;
    box.Add<ClickNote>("neighbour");
    Tap({50, 50});
    // The parent stays silent: a button that ignores its click doesn't pass the event up.
    EXPECT_THAT(TakeHeard(), ElementsAre("neighbour click")) << "the event stays on the object that handles it";
}

TEST_F(PointerEvents, DragAndReleaseGoToThePressedObject) {
    Box("A", {0, 0}, {200, 200}).Add<Listener>("a");
    Box("B", {600, 0}, {200, 200}).Add<Listener>("b");
    Down({100, 100});
    Move({300, 100});
    Move({700, 100});
    Up({700, 100});
    app.RunFrames();
    // Each move gives its own drag even within one frame, and the first is preceded by a begin.
    // The release lands on B, but A gets the up and then the end. No click follows, and B hears
    // nothing.
    EXPECT_THAT(TakeHeard(), ElementsAre("a down 0", "a begin 0", "a drag 0", "a drag 0", "a up 0", "a end 0"));
}

TEST_F(PointerEvents, ReleaseOverAnotherObjectClicksNothing) {
    Box("A", {0, 0}, {200, 200}).Add<ClickNote>("a");
    Box("B", {600, 0}, {200, 200}).Add<ClickNote>("b");
    Down({100, 100});
    Up({700, 100});
    app.RunFrames();
    // A click needs press and release on the same object, so neither A nor B gets one.
    EXPECT_THAT(TakeHeard(), IsEmpty());
}

TEST_F(PointerEvents, ListThatTakesTheDragEndsTheRowsPressWithoutAClick) {
    Object& view = Box("View", {0, 0}, {400, 400});
    view.Add<RectMask>();
    ScrollRect& scroll = view.Add<ScrollRect>();
    // Without this the list could coast on after the release and the final position would not be
    // exact.
    scroll.inertia = false;
    // With a height of 1000 from y -600, the content's top meets the view's top at 400. The row at
    // 800 inside it therefore shows at 200 to 300, under the press at 250.
    Object& content = Box(view, "Content", {0, -600}, {400, 1000});
    scroll.content = *content.Get<RectTransform>();
    Button& row = NotingButton(Box(content, "Row", {0, 800}, {400, 100}), "row");

    Down({200, 250});
    app.RunFrames();
    EXPECT_TRUE(row.IsPressed());
    Move({200, 350});
    Up({200, 350});
    app.RunFrames();
    EXPECT_FALSE(row.IsPressed());
    EXPECT_THAT(TakeHeard(), IsEmpty());
    // The finger rose by 350 - 250 = 100, and the content went from -600 to -500 with it.
    EXPECT_NEAR(content.Get<RectTransform>()->anchoredPosition.y, -500, 0.5f) << "the list followed the finger";
}

TEST_F(PointerEvents, LosingFocusReleasesEveryPointerWithoutAClick) {
    Button& button = NotingButton(Box("Button", {0, 0}, {200, 200}), "button");
    Down({100, 100}, 3);
    app.RunFrames();
    Devices().SetFocus(false);
    // This release comes after the focus is gone, and must not turn the cancelled press into a
    // click.
    Up({100, 100}, 3);
    app.RunFrames();
    EXPECT_FALSE(button.IsPressed());
    Tap({100, 100});
    EXPECT_THAT(TakeHeard(), IsEmpty()) << "nothing goes down until the focus is back";

    Devices().SetFocus(true);
    Tap({100, 100});
    // Shows that the cancelled press and the ignored tap leave nothing behind that blocks or
    // doubles the next click.
    EXPECT_THAT(TakeHeard(), ElementsAre("button onClick"));
}

TEST_F(PointerEvents, HitTheTopmostCanvasAndSkipGroupsThatLetThemThrough) {
    Object& button = Box("Button", {0, 0}, {200, 200});
    NotingButton(button, "button");
    Object& overlay = Object::Create("Overlay");
    overlay.Add<Canvas>().sortOrder = 1;
    Object& cover = Box(overlay, "Cover", {0, 0}, {1920, 1080});
    app.RunFrames();
    // The cover has no handler at all, yet its image is hit and hides the button, since its canvas
    // has the higher sort order.
    EXPECT_EQ(HitAt(Pixel({100, 100})), &cover);
    EXPECT_FALSE(IsReachable(button));

    // The group lets pointers fall through the cover to the canvas below, although the cover is
    // still there and drawn on top.
    cover.Add<CanvasGroup>().blocksPointers = false;
    EXPECT_EQ(WidgetAt(Pixel({100, 100})), &button);
    EXPECT_TRUE(IsReachable(button));
    Tap({100, 100});
    EXPECT_THAT(TakeHeard(), ElementsAre("button onClick"));
}

}  // namespace
}  // namespace slipline
