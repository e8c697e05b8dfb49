/*
 * Pins down the conventions of the core value types with small worked cases: rotations, parented
 * poses, curves, colours, random integers and number and UTF-16 text. The pose test needs an
 * application to hold its objects; the others call the functions directly.
 */
#include "platform/core/color.h"
#include "platform/core/curve.h"
#include "platform/core/random.h"
#include "platform/core/text.h"
#include "support/test_app.h"

namespace slipline {
namespace {

TEST(Rotations, AreLeftHandedAndApplyRollThenPitchThenYaw) {
    EXPECT_THAT(Yaw(90) * kForward, IsNear(kRight, 1e-6f));
    EXPECT_THAT(Euler(90, 0, 0) * kForward, IsNear(-kUp, 1e-6f));
    // Roll takes right to up, pitch takes up to forward, yaw takes forward to right.
    EXPECT_THAT(Euler(90, 90, 90) * kRight, IsNear(kRight, 1e-6f));
    EXPECT_NEAR(SignedAngle(kForward, kRight, kUp), 90, 1e-4f);
    EXPECT_NEAR(Angle(LookRotation({1, 0, 1}), Yaw(45)), 0, 1e-3f);
    // Looking along up leaves the roll undetermined, so just the resulting forward is checked.
    EXPECT_THAT(LookRotation(kUp) * kForward, IsNear(kUp, 1e-6f));
    // Opposite directions have no unique axis between them; a half turn about any perpendicular
    // one will do.
    EXPECT_THAT(FromToRotation(kForward, -kForward) * kForward, IsNear(-kForward, 1e-6f));
}

TEST(Rotations, ReadBackAsEulerAnglesWithinOneTurn) {
    // Negative angles come back a turn higher, -10 as 350. At a pitch of 90, yaw and roll turn
    // about the same axis, and the reading puts it all in yaw.
    const std::pair<Vec3, Vec3> cases[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-10, -90, -5}, {350, 270, 355}}, {{90, 40, 0}, {90, 40, 0}}, {kZero, kZero}};
    for (const auto& [written, read] : cases) EXPECT_THAT(EulerAngles(Euler(written)), IsNear(read, 1e-2f));
}

TEST(Poses, FollowParentsAndSurviveReparenting) {
    TestApp app;
    Object& parent = Object::Create("Parent", {{10, 0, 0}, Yaw(90)});
    parent.SetLocalScale({2, 2, 2});
    Object& child = parent.AddChild("Child", {0, 0, 1});
    // The parent's yaw takes +z to +x and its scale doubles the offset: 10 + 2 * 1 = 12.
    EXPECT_THAT(child.Position(), IsNear(Vec3(12, 0, 0), 1e-5f));
    EXPECT_THAT(child.ToLocalPoint(child.ToWorldPoint({1, 2, 3})), IsNear(Vec3(1, 2, 3), 1e-5f));

    parent.SetPosition(kZero);
    // Leaving the parent keeps the world pose and size, so both become local values.
    child.SetParent(nullptr);
    EXPECT_THAT(child.LocalPosition(), IsNear(Vec3(2, 0, 0), 1e-5f));
    EXPECT_EQ(child.LocalScale(), Vec3(2));

    // A quaternion of no length is no rotation and is stored as the identity.
    child.SetRotation({0, 0, 0, 0});
    EXPECT_EQ(child.Rotation(), kIdentity);
}

TEST(Curves, HaveFlatTangentsAndHoldTheirEnds) {
    // Keys may come unsorted. A quarter of the way, 4 * (3 * 0.25² - 2 * 0.25³) = 0.625.
    const Curve curve{{10, 4}, {0, 0}};
    const std::pair<float, float> cases[] = {{-5, 0}, {2.5f, 0.625f}, {5, 2}, {10, 4}, {99, 4}};
    for (const auto& [time, value] : cases) EXPECT_FLOAT_EQ(curve.Evaluate(time), value) << time;
}

TEST(Colors, RoundTripThroughHsv) {
    for (const Color color : {kRed, kGray, Color::Hex(0x3fa7d6), Color::Hex(0xd63f8a)}) {
        const Vec3 hsv = color.ToHsv();
        EXPECT_EQ(Color::FromHsv(hsv.x, hsv.y, hsv.z), color);
    }
}

TEST(RandomNumbers, ExcludeTheUpperWholeNumber) {
    RandomStream stream(7);
    std::map<int, int> counts;
    for (int i = 0; i < 300; ++i) ++counts[stream.Int(-1, 2)];
    EXPECT_THAT(counts, testing::ElementsAre(testing::Key(-1), testing::Key(0), testing::Key(1)));
    // An empty range gives its lower bound.
    EXPECT_EQ(stream.Int(3, 3), 3);
}

TEST(Text, RoundsHalvesAwayFromZeroAndNeverWritesMinusZero) {
    // 0.35f is stored slightly below 0.35, yet must round up.
    const std::tuple<float, int, const char*> cases[] = {{2.5f, 0, "3"},      {-2.5f, 0, "-3"},
                                                         {0.35f, 1, "0.4"},   {-0.04f, 1, "0.0"},
                                                         {1.125f, 2, "1.13"}, {2e7f, 0, "20000000"}};
    for (const auto& [value, decimals, text] : cases) EXPECT_EQ(Fixed(value, decimals), text);
}

TEST(Text, CountsUtf16Units) {
    EXPECT_EQ(Utf16Length("ışğ"), 3);
    EXPECT_EQ(Utf16Length("a🚗"), 3);
    // The car takes two units, so a limit of 2 drops it whole instead of splitting the pair.
    EXPECT_EQ(TruncateUtf16("ş🚗", 2), "ş");
}

}  // namespace
}  // namespace slipline
