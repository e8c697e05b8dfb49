#include "game/hud/name_tag.h"

#include "content/content.h"
#include "content/screens/race_screen.h"
#include "game/hud/nickname_text.h"
#include "game/profile/api.h"
#include "game/profile/settings.h"
#include "game/race/player_manager.h"
#include "platform/render/camera.h"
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

TEST(NicknameText3D, FloatsAnotherPlayersNameOverTheirCarAtTheSizeOfItsDistance) {
    TestApp app;
    content::RegisterAll();
    Object::Create("Eye").Add<Camera>();
    KZ_API::SetPlayerName("Bea");
    // Built dormant, as a car's template is, and then woken.
    Object& car = Object::Create("Car", {{0, -1.75f, 10}, kIdentity});
    car.SetActive(false);
    KZ_PlayerManager& player = car.Add<KZ_PlayerManager>();
    content::AddNicknameText(car);
    car.SetActive(true);
    const KZ_NicknameText3D& nick = *car.Get<KZ_NicknameText3D>();
    ASSERT_TRUE(nick.text);
    const RectTransform& label = *nick.text->object.Get<RectTransform>();
    const Canvas& canvas = *nick.Anchor()->Get<Canvas>();
    EXPECT_NEAR(nick.text->color.a, 0.75f, 1e-4f);

    app.Run(1);
    EXPECT_EQ(nick.text->text, "") << "no name streamed yet";
    player.nickName = "Ada";
    app.RunFrames(2);
    EXPECT_EQ(nick.text->text, "Ada") << "a name that the stream brings late still shows";
    EXPECT_THAT(Vec3(label.anchoredPosition, 0), IsNear(Vec3(canvas.Size() / 2.f, 0), 1));
    const float nearScale = label.scale.x;
    car.SetPosition({0, -1.75f, 20});
    app.RunFrames();
    EXPECT_NEAR(label.scale.x, nearScale / 2, nearScale * 0.01f) << "twice as far, half the size";
    car.SetPosition({0, -1.75f, -10});
    app.RunFrames();
    EXPECT_LT(label.anchoredPosition.y, -1000) << "behind the camera the name is out of sight";

    Object& own = Object::Create("Own Car", {{5, -1.75f, 10}, kIdentity});
    own.SetActive(false);
    own.Add<KZ_PlayerManager>().nickName = "Bea";
    content::AddNicknameText(own);
    own.SetActive(true);
    app.Run(0.6f);
    const KZ_NicknameText3D& ownNick = *own.Get<KZ_NicknameText3D>();
    EXPECT_EQ(ownNick.text->text, "");
    EXPECT_FALSE(ownNick.Anchor()->IsActiveSelf()) << "the player's own name stays hidden";
}

}  // namespace
}  // namespace slipline
