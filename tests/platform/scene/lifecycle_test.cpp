/*
 * Pins down the order and timing of component hooks, and how handles, events, scenes, templates
 * and separate applications behave around them. Probes write a line to a journal whenever one of
 * their hooks runs, and the tests compare that journal with an exact list. The journal is shared
 * state of the current application, and reading it empties it, so each comparison covers only what
 * happened since the last reading.
 */
#include "platform/scene/find.h"
#include "platform/scene/scenes.h"
#include "support/test_app.h"

namespace slipline {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Journal {
    std::vector<std::string> lines;
};

std::vector<std::string> TakeJournal() { return std::exchange(Shared<Journal>().lines, {}); }

class Probe : public Component {
public:
    explicit Probe(std::string label, int order = 0) : label_(std::move(label)), order_(order) {}

    // On an active object the create hook runs inside Add, too early for a callback assigned
    // afterwards. It works in a scene's builder, where waking waits until the scene is built.
    std::function<void()> whenCreated;
    std::function<void()> eachFrame;

    int ExecutionOrder() const override { return order_; }

private:
    void OnCreate() override {
        Note("create");
        if (whenCreated) whenCreated();
    }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnPhysicsStep() override { Note("step"); }
    void OnFrame() override {
        Note("frame");
        if (eachFrame) eachFrame();
    }
    void OnLateFrame() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void Note(const char* hook) { Shared<Journal>().lines.push_back(label_ + " " + hook); }

    std::string label_;
    int order_;
};

TEST(Hooks, RunByExecutionOrderThenByCreation) {
    TestApp app;
    Object& root = Template("Root", [](Object& root) {
                       // The child's probe is added before the root's, so "a" ahead of "b" shows
                       // that creation order counts and not depth in the hierarchy.
                       root.AddChild("Child").Add<Probe>("a");
                       root.Add<Probe>("b");
                       root.Add<Probe>("early", -10);
                       // Disabled before the template wakes, it is still created and destroyed,
                       // but gets no enable, start, frame or disable hooks.
                       root.Add<Probe>("off").SetEnabled(false);
                   }).Instantiate();
    // Waking takes one component at a time, create and then enable, before the next one;
    // destruction below disables them all before it destroys the first.
    EXPECT_THAT(TakeJournal(), ElementsAre("early create", "early enable", "a create", "a enable", "b create",
                                           "b enable", "off create"));

    app.RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("early start", "a start", "b start", "early step", "a step", "b step",
                                           "early frame", "a frame", "b frame", "early late", "a late", "b late"));

    root.DestroyNow();
    EXPECT_THAT(TakeJournal(), ElementsAre("early disable", "a disable", "b disable", "early destroy", "a destroy",
                                           "b destroy", "off destroy"));
}

TEST(Hooks, WaitUntilTheObjectIsFirstActiveAndCreateOnlyOnce) {
    TestApp app;
    Object& parent = Object::Create("Parent");
    parent.SetActive(false);
    parent.AddChild("Child").Add<Probe>("a");
    app.RunFrames();
    EXPECT_THAT(TakeJournal(), IsEmpty());

    // Toggling without a frame in between gives enable, disable, enable but a single create; start
    // waits for the next frame and runs once.
    for (const bool active : {true, false, true}) parent.SetActive(active);
    app.RunFrames();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("a create", "a enable", "a disable", "a enable", "a start", "a step", "a frame", "a late"));
}

TEST(Hooks, SurviveAddingAndDestroyingInMidDispatch) {
    TestApp app;
    Probe& first = Object::Create("First").Add<Probe>("a");
    Probe& second = Object::Create("Second").Add<Probe>("b");
    app.RunFrames();
    first.eachFrame = [&] {
        // "a" runs first and destroys "b" before its turn, so "b" has a step in this frame but no
        // frame hook. Then "a" destroys its own object while its hook is still running.
        second.object.DestroyNow();
        first.object.DestroyNow();
        // Created during the frame hooks, "c" misses that round but is started in time for the
        // late one.
        Object::Create("Third").Add<Probe>("c");
    };
    // Throws away the lines from creation and the first frame, leaving only the frame under test.
    TakeJournal();
    app.RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("a step", "b step", "a frame", "b disable", "b destroy", "a disable",
                                           "a destroy", "c create", "c enable", "c start", "c late"));
}

TEST(Handles, TestFalseAfterDestructionButKeepTheirIdentity) {
    TestApp app;
    const Ref<Probe> probe = Object::Create("Doomed").Add<Probe>("a");
    const Ref<Component> same = probe;
    // A handle used as a map key must keep its place in the order after its target is gone, or the
    // lookup at the end would miss.
    const std::map<Ref<Component>, int> scores{{probe, 7}};

    probe->object.Destroy();
    EXPECT_TRUE(probe) << "destruction waits for the end of the frame";
    app.RunFrames();
    const Ref<Probe> successor = Object::Create("Next").Add<Probe>("b");

    EXPECT_FALSE(probe);
    EXPECT_TRUE(probe == nullptr);
    // Two dead handles to one component stay equal, although both also equal null; a handle to a
    // later component does not match them.
    EXPECT_TRUE(probe == same);
    EXPECT_FALSE(probe == successor);
    EXPECT_EQ(scores.at(same), 7);
}

TEST(Events, DropListenersThatAreDisabledDestroyedOrRemovedInMidRaise) {
    TestApp app;
    Event<int> event;
    Object& object = Object::Create("Listeners");
    Probe &first = object.Add<Probe>("a"), &disabled = object.Add<Probe>("b"), &destroyed = object.Add<Probe>("c");
    std::vector<int> heard;
    // Runs once, during the first raise. The two listeners after it are dropped before their turn,
    // and the one it subscribes is not called until the next raise, hence no -1 in the list.
    first.Listen(event, [&](int value) {
        heard.push_back(value);
        disabled.SetEnabled(false);
        destroyed.DestroyNow();
        event.Subscribe([&](int later) { heard.push_back(-later); });
    });
    disabled.Listen(event, [&](int) { ADD_FAILURE(); });
    event.Subscribe(destroyed.Life(), [&](int) { ADD_FAILURE(); });

    event.Raise(1);
    // Enabling the component again does not bring its dropped listener back: the second raise
    // would otherwise report a failure.
    disabled.SetEnabled(true);
    first.SetEnabled(false);
    event.Raise(2);
    EXPECT_THAT(heard, ElementsAre(1, -2));
}

TEST(Scenes, LoadBetweenFramesOnceAndKeepPersistentObjects) {
    TestApp app;
    int builds = 0;
    Scenes().Register("only", [&](Scene& scene) {
        ++builds;
        scene.Add("User").Add<Probe>("user");
        // Added after the user, the registry still wakes first because of its execution order, and
        // at that moment the search already finds both probes.
        scene.Add("Registry").Add<Probe>("registry", kRegistryOrder).whenCreated = [] {
            EXPECT_EQ(FindAll<Probe>().size(), 2u) << "what is not yet woken can be found";
        };
    });
    const Ref<Object> kept = Object::Create("Kept"), dropped = Object::Create("Dropped");
    kept->MakePersistent();

    // Two requests for the same scene, by index and by name, before any frame has run: the load
    // happens in the next frame and builds it once.
    Scenes().Load(0);
    Scenes().Load("only");
    EXPECT_TRUE(dropped);
    app.RunFrames();
    // In the frame that loads the scene, its components are created and enabled but not yet
    // started.
    EXPECT_THAT(TakeJournal(), ElementsAre("registry create", "registry enable", "user create", "user enable"));
    app.RunFrames();
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    EXPECT_FALSE(Scenes().Load(1));
}

TEST(Scenes, AnAsynchronousLoadReportsProgressAndStaysHiddenUntilItIsWhole) {
    TestApp app;
    Scenes().Register("staged", [](Scene& scene) {
        for (int stage = 0; stage < 3; ++stage) scene.AddStage([](Scene& scene) { scene.Add("Part").Add<Probe>("a"); });
    });
    const auto load = Scenes().LoadAsync(0);
    std::vector<float> progress;
    // Progress is noted after each frame that leaves the load unfinished. Three stages give four
    // quarter steps, and 1 is reported one frame before `done` is set.
    for (app.RunFrames(); !load->done; app.RunFrames()) {
        progress.push_back(load->progress);
        // Even a search that includes inactive objects must not find the parts before the load is
        // complete.
        EXPECT_EQ(Find<Probe>(Inactive::Include), nullptr);
    }
    EXPECT_THAT(progress, ElementsAre(0.25f, 0.5f, 0.75f, 1.f));
    EXPECT_EQ(FindAll<Probe>().size(), 3u);
}

TEST(Templates, CanBeInspectedWithoutWaking) {
    TestApp app;
    Template("Crate", [](Object& root) {
        root.AddChild("Lid", {0, 2, 0}).Add<Probe>("a");
    }).Inspect([](Object& root) { EXPECT_EQ(root.GetInChildren<Probe>()->object.Position().y, 2); });
    EXPECT_THAT(TakeJournal(), IsEmpty());
    // The objects built for inspection are gone again afterwards, and none of their hooks has run.
    EXPECT_EQ(Shared<World>().ObjectCount(), 0u);
}

TEST(Applications, DoNotTouchEachOther) {
    TestApp first;
    const Ref<Probe> probe = Object::Create("Mine").Add<Probe>("a");
    // Stops time in the first application only: the second still reaches one second, while the
    // first runs a frame without a physics step.
    Time::SetScale(0);
    TakeJournal();
    {
        TestApp second;
        EXPECT_EQ(Find<Probe>(), nullptr);
        Object::Create("Theirs").Add<Probe>("b");
        second.Run(1);
        EXPECT_NEAR(Time::Now(), 1, 1e-4);
        // Runs the first application while the second is alive; the hooks must land in its own
        // journal, without a line from "b".
        first.RunFrames();
    }
    EXPECT_TRUE(Find<Probe>() == probe);
    EXPECT_THAT(TakeJournal(), ElementsAre("a start", "a frame", "a late"));
}

}  // namespace
}  // namespace slipline
