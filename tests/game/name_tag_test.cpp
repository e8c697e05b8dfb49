/*
 * Tests the two ways of showing a player's name: a tag on the screen canvas that follows a car,
 * and a text in the world above it. Both tests build a camera and a car by hand, run frames and
 * check where the name is and whether it can be seen. The tag is hidden by moving it or fading it,
 * the world text by switching its object off.
 */
#include "game/hud/name_tag.h"

#include "content/content.h"
#include "content/screens/race_screen.h"
#include "game/hud/nickname_text.h"
#include "game/profile/settings.h"
#include "game/race/player_manager.h"
#include "platform/render/camera.h"
#include "platform/render/world_text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/test_app.h"

namespace slipline {
namespace {

TEST(PlayerNameTag, FollowsTheCarOnTheScreenAndFadesFromFortyToFiftyMetres) {
    TestApp app;
    content::RegisterAll();
    Object::Create("Eye").Add<Camera>();
    Object& screen = Object::Create("Screen");
    const Canvas& canvas = screen.Add<Canvas>();
    Object& tag = screen.AddChild("Tag");
    tag.Add<RectTransform>().Place({0, 0}, {0, 0}, {300, 60});
    KZ_PlayerNameTag& nameTag = tag.Add<KZ_PlayerNameTag>();
    nameTag.playerName = &tag.AddChild("Name").Add<Text>();
    nameTag.cGroup = &tag.Add<CanvasGroup>();
    // The offset cancels the cars' height of -2 below, so the tagged point lies straight ahead of
    // the camera and must land in the middle of the canvas.
    nameTag.offset = {0, 2, 0};
    Object& car = Object::Create("Car");
    KZ_PlayerManager& player = car.Add<KZ_PlayerManager>();
    player.nickName = "Ada";
    nameTag.Initialize(player);

    struct Case {
        Vec3 at;
        bool onScreen;
        float alpha;
    };
    // Opacity falls evenly between 40 and 50 metres: at 45 it is (50 - 45) / 10 = 0.5, and at 60
    // it stays at 0 rather than going negative. Behind the camera it remains 1, because there the
    // tag is moved away instead of faded.
    const Case cases[] = {
        {{0, -2, 10}, true, 1}, {{0, -2, 40}, true, 1},   {{0, -2, 45}, true, 0.5f},
        {{0, -2, 60}, true, 0}, {{0, -2, -10}, false, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.at.z);
        car.SetPosition(row.at);
        app.RunFrames();
        const Vec2 placed = tag.Get<RectTransform>()->anchoredPosition;
        if (row.onScreen) {
            EXPECT_THAT(Vec3(placed, 0), IsNear(Vec3(canvas.Size() / 2.f, 0), 1));
        } else {
            EXPECT_LT(placed.y, -1000) << "behind the camera the tag is out of sight";
        }
        EXPECT_NEAR(nameTag.cGroup->alpha, row.alpha, 1e-4f);
    }
    EXPECT_EQ(nameTag.playerName->text, "Ada");
}

TEST(NicknameText3D, ACarOutsideARoomIsTheDriversOwnAndShowsNoName) {
    TestApp app;
    content::RegisterAll();
    Object::Create("Eye").Add<Camera>();
    // Built dormant, as a car's template is, and then woken: a showroom car, or an offline race's.
    Object& car = Object::Create("Car", {{0, -1.75f, 10}, kIdentity});
    car.SetActive(false);
    // The name and the text part are added while the car sleeps, so both are in place when it
    // wakes.
    car.Add<KZ_PlayerManager>().nickName = "Ada";
    content::AddNicknameText(car);
    car.SetActive(true);
    const KZ_NicknameText3D& nick = *car.Get<KZ_NicknameText3D>();
    ASSERT_TRUE(nick.text);
    EXPECT_NEAR(nick.text->color.a, 0.75f, 1e-4f);
    app.RunFrames();
    EXPECT_EQ(nick.text->text, "") << "nothing shows before the name has had time to come";
    // By now the name has had its time to come, so the empty text and the inactive object show a
    // decision and not a delay.
    app.Run(0.6f);
    EXPECT_EQ(nick.text->text, "");
    EXPECT_FALSE(nick.text->object.IsActiveSelf()) << "the player's own name stays hidden";
}

}  // namespace
}  // namespace slipline
