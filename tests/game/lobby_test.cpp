#include "content/screens/lobby_screen.h"
#include "content/screens/widgets.h"
#include "game/lobby/list_lines.h"
#include "game/lobby/lobby_manager.h"
#include "game/lobby/player_numbering.h"
#include "game/lobby/singleton.h"
#include "game/menu/main_menu_manager.h"
#include "game/profile/api.h"
#include "platform/net/net_fixture.h"
#include "platform/scene/find.h"
#include "platform/scene/scenes.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace slipline {
namespace {

constexpr const char* kLobbyScene = "lobby";
constexpr const char* kGameplayScene = "track";  ///< Build index 1 of the test's scenes.

/// Holds the function that opens the test's online page.
class Opener : public Component {
public:
    std::function<void()> open;
};

/// The menu's online page over nothing else, and the numbering, as the menu scene holds them.
void BuildLobbyScene(Scene& scene) {
    Object& online = scene.Add("Lobby Manager");
    online.Add<NetworkView>().sceneViewId = 900;
    KZ_AurexLobbyManager& lobby = online.Add<KZ_AurexLobbyManager>();
    scene.Add("Player Numbering").Add<KZ_PlayerNumbering>();
    Object& canvas = scene.Add("Canvas");
    AddScreen(canvas);
    KZ_MainMenuManager& menu = scene.Add("Main Menu Manager").Add<KZ_MainMenuManager>();
    const content::LobbyScreens screens = content::BuildLobbyScreens(canvas, menu, lobby);
    // The page opens as the menu's Online button opens it.
    scene.Add("Opener").Add<Opener>().open = screens.open;
}

/// Players whose games each show the lobby page of the menu, on the test's server or another.
class Lobby : public NetTest {
protected:
    TestApp& Player(const std::string& name, const std::string& address = {}) {
        TestApp& app = NewClientOf(address.empty() ? Address() : address, name);
        Scenes().Register(kLobbyScene, BuildLobbyScene);
        KZ_API::SetPlayerName(name);
        Scenes().Load(kLobbyScene);
        app.RunFrames(2);
        FindInstance<Opener>()->open();
        return app;
    }

    static KZ_AurexLobbyManager& LobbyOf(TestApp& app) {
        app.MakeCurrent();
        return *KZ_AurexLobbyManager::Instance();
    }
    /// Presses the visible button of that name, as a tap would.
    static void Press(TestApp& app, std::string_view name) {
        app.MakeCurrent();
        Object* const widget = FindObject(name);
        ASSERT_TRUE(widget) << name;
        widget->Get<Button>()->Press();
    }
    static bool Shown(TestApp& app, const Ref<Object>& panel) {
        app.MakeCurrent();
        return panel && panel->IsActive();
    }
    static std::string Scene(TestApp& app) {
        app.MakeCurrent();
        return Scenes().ActiveName();
    }
    static int NumberOf(TestApp& app) {
        app.MakeCurrent();
        return PlayerNumberingExtensions::GetPlayerNumber(Net().LocalPlayer());
    }
    [[nodiscard]] bool InGameplay(TestApp& app) {
        return RunUntil([&] { return On(app).InRoom() && Scene(app) == kGameplayScene; });
    }
    [[nodiscard]] bool Numbered(std::initializer_list<TestApp*> apps) {
        return RunUntil([&] { return std::ranges::all_of(apps, [](TestApp* app) { return NumberOf(*app) >= 0; }); });
    }
    /// Logs in through the page and waits for the city, or what stands for it here.
    [[nodiscard]] bool LogIn(TestApp& app) {
        Press(app, "Login");
        return InGameplay(app);
    }
};

TEST_F(Lobby, TheFirstPlayerMakesARoomOthersJoinItAndAllAreNumberedInJoiningOrder) {
    TestApp& ada = Player("Ada");
    EXPECT_TRUE(Shown(ada, LobbyOf(ada).loginPanel));
    ASSERT_TRUE(LogIn(ada));
    const NetRoom& room = *On(ada).CurrentRoom();
    EXPECT_TRUE(room.name.starts_with("Room")) << room.name;
    const int number = std::stoi(room.name.substr(4));
    EXPECT_GE(number, 100);
    EXPECT_LT(number, 999);
    EXPECT_EQ(room.options.maxPlayers, 6);
    EXPECT_TRUE(On(ada).IsMasterClient());
    EXPECT_EQ(KZ_API::GetScene(), 1);
    EXPECT_EQ(KZ_API::GetGameType(), 0);

    TestApp& bo = Player("Bo");
    ASSERT_TRUE(LogIn(bo));
    EXPECT_EQ(On(bo).CurrentRoom()->name, room.name);
    EXPECT_FALSE(On(bo).IsMasterClient());
    TestApp& cy = Player("Cy");
    ASSERT_TRUE(LogIn(cy));
    ASSERT_TRUE(Numbered({&ada, &bo, &cy}));
    EXPECT_EQ(NumberOf(ada), 0);
    EXPECT_EQ(NumberOf(bo), 1);
    EXPECT_EQ(NumberOf(cy), 2);
    // The numbering came along from the lobby, and every client sorts the room alike.
    cy.MakeCurrent();
    ASSERT_EQ(KZ_PlayerNumbering::SortedPlayers().size(), 3u);
    EXPECT_EQ(KZ_PlayerNumbering::SortedPlayers().front().nickname, "Ada");
    const NetPlayer& ready = *On(cy).LocalPlayer();
    EXPECT_EQ(ready.properties.at(KZ_AurexLobbyManager::kReadyProperty), Value(false));
}

TEST_F(Lobby, ALeaversNumberGoesToTheNextNewcomerWhoWaitsForEarlierPlayersWithout) {
    TestApp& ada = Player("Ada");
    ASSERT_TRUE(LogIn(ada));
    TestApp& bo = Player("Bo");
    ASSERT_TRUE(LogIn(bo));
    TestApp& cy = Player("Cy");
    ASSERT_TRUE(LogIn(cy));
    ASSERT_TRUE(Numbered({&ada, &bo, &cy}));

    On(bo).LeaveRoom();
    ASSERT_TRUE(RunUntil([&] { return On(ada).CurrentRoom()->PlayerCount() == 2; }));
    // Cy's number is of the wrong type now, and Cy's game doesn't mend it: the others read it as none, and a
    // newcomer waits for it.
    cy.MakeCurrent();
    KZ_PlayerNumbering::Instance()->object.DestroyNow();
    On(cy).SetLocalProperties({{KZ_PlayerNumbering::RoomPlayerIndexedProp, Value(std::int32_t{2})}});
    ASSERT_TRUE(RunUntil([&] {
        const NetPlayer* const seen = On(ada).CurrentRoom()->Player(On(cy).LocalActor());
        return seen && std::holds_alternative<std::int32_t>(seen->properties.at("pNr"));
    }));
    ada.MakeCurrent();
    EXPECT_EQ(PlayerNumberingExtensions::GetPlayerNumber(Net().CurrentRoom()->Player(On(cy).LocalActor())), -1);

    TestApp& di = Player("Di");
    ASSERT_TRUE(LogIn(di));
    RunFor(0.5f);
    EXPECT_EQ(NumberOf(di), -1) << "Di waits for Cy, who joined earlier";
    On(cy).SetLocalProperties({{KZ_PlayerNumbering::RoomPlayerIndexedProp, Value(std::uint8_t{2})}});
    ASSERT_TRUE(Numbered({&di}));
    EXPECT_EQ(NumberOf(di), 1) << "the smallest number that the earlier players leave free";
    EXPECT_EQ(NumberOf(ada), 0);
}

TEST_F(Lobby, TheLoginPanelsRegionAndRoomSizeTakeEffect) {
    server::RoomsService us(server::RoomsSettings{.port = 0, .log = [](const std::string&) {}});
    ASSERT_EQ(us.Start(), "");
    TestApp& ada = Player("Ada");
    Net().settings.regions = {{"us", "127.0.0.1:" + std::to_string(us.Port())}};
    KZ_AurexLobbyManager& lobby = LobbyOf(ada);
    EXPECT_EQ(lobby.regionDropdown->Value(), 3) << "Auto, while no region is fixed";
    lobby.regionDropdown->SetValue(1);
    EXPECT_EQ(Net().settings.fixedRegion, "us");
    ada.MakeCurrent();
    FindObject("4")->Get<Toggle>()->Tap();
    EXPECT_EQ(lobby.currentMaxPlayers, 4);
    EXPECT_FALSE(FindObject("6")->Get<Toggle>()->IsOn());
    ASSERT_TRUE(LogIn(ada));
    EXPECT_EQ(On(ada).Region(), "us");
    EXPECT_EQ(On(ada).CurrentRoom()->options.maxPlayers, 4);

    // The drop-down shows the region again the next time the menu starts; "Auto" leaves it to the service.
    Scenes().Load(kLobbyScene);
    ada.RunFrames(2);
    KZ_AurexLobbyManager& again = LobbyOf(ada);
    EXPECT_EQ(again.regionDropdown->Value(), 1);
    again.regionDropdown->SetValue(3);
    EXPECT_EQ(Net().settings.fixedRegion, "");
}

TEST_F(Lobby, AnAbsentServerOrACancelLeadsBackToTheLoginPanel) {
    TestApp& ada = Player("Ada", "127.0.0.1:1");
    Press(ada, "Login");
    EXPECT_TRUE(Shown(ada, LobbyOf(ada).connectingPanel));
    ASSERT_TRUE(RunUntil([&] { return Shown(ada, LobbyOf(ada).loginPanel); }, 15));
    EXPECT_EQ(On(ada).State(), ClientState::Disconnected);
    EXPECT_EQ(Scene(ada), kLobbyScene);

    // A player who gives up waiting is back where they started, and can log in again.
    TestApp& bo = Player("Bo");
    Press(bo, "Login");
    Press(bo, "Cancel");
    ASSERT_TRUE(RunUntil([&] { return Shown(bo, LobbyOf(bo).loginPanel); }));
    ASSERT_TRUE(LogIn(bo));

    // So is one who logs out from the choice of how to play.
    TestApp& cy = Player("Cy");
    KZ_AurexLobbyManager& lobby = LobbyOf(cy);
    lobby.SetEnabled(false);
    ASSERT_TRUE(Connected(cy));
    lobby.SetEnabled(true);
    lobby.OpenMenu(lobby.selectionPanel);
    Press(cy, "Logout");
    ASSERT_TRUE(RunUntil([&] { return Shown(cy, lobby.loginPanel) && !On(cy).IsConnected(); }));
}

TEST_F(Lobby, TheRoomListShowsOpenRoomsWithTheirPropertiesAndFullOnesCannotBeJoined) {
    TestApp& ada = Player("Ada");
    KZ_AurexLobbyManager& lobby = LobbyOf(ada);
    const auto update = [&](std::vector<RoomInfo> rooms) {
        ada.MakeCurrent();
        Net().roomListUpdate.Raise(rooms);
    };
    const auto row = [&](const std::string& name) -> KZ_UI_RoomListLine& {
        return *lobby.roomListEntries.at(name)->Get<KZ_UI_RoomListLine>();
    };
    update({});
    EXPECT_TRUE(lobby.noActiveRooms->IsActiveSelf());
    const Properties listed{{"scene", Value(std::int32_t{1})}, {"gametype", Value(std::int32_t{0})}};
    update({{.name = "Room321", .players = 2, .maxPlayers = 6, .properties = listed},
            {.name = "Full", .players = 4, .maxPlayers = 4, .properties = listed},
            {.name = "Bare", .players = 1, .maxPlayers = 2},
            {.name = "Odd", .players = 1, .maxPlayers = 3, .properties = {{"scene", Value(std::string("1"))}}},
            {.name = "Shut", .players = 1, .maxPlayers = 3, .open = false}});
    ASSERT_EQ(lobby.roomListEntries.size(), 4u);
    EXPECT_FALSE(lobby.noActiveRooms->IsActiveSelf());
    EXPECT_EQ(row("Room321").MapNameText->text, "1");
    EXPECT_EQ(row("Room321").GameTypeText->text, "0");
    EXPECT_EQ(row("Room321").RoomPlayersText->text, "2 / 6");
    EXPECT_TRUE(row("Room321").JoinRoomButton->interactable);
    EXPECT_FALSE(row("Full").JoinRoomButton->interactable);
    EXPECT_EQ(row("Bare").MapNameText->text, "-");
    EXPECT_EQ(row("Odd").MapNameText->text, "-") << "a property of another type reads as none";

    // Changes come one room at a time; a removed room goes, and an emptied list says so.
    update({{.name = "Full", .removed = true}});
    EXPECT_EQ(lobby.roomListEntries.size(), 3u);
    update(
        {{.name = "Room321", .removed = true}, {.name = "Bare", .removed = true}, {.name = "Odd", .visible = false}});
    ada.RunFrames();
    EXPECT_TRUE(lobby.noActiveRooms->IsActiveSelf());
}

TEST_F(Lobby, AListedRoomIsJoinedFromItsRowOnTheRealServer) {
    TestApp& ada = Player("Ada");
    ASSERT_TRUE(LogIn(ada));
    const std::string name = On(ada).CurrentRoom()->name;

    // Bo is in the lobby, with the room list on screen; his lobby only listens once he is in, or it would quick-match.
    TestApp& bo = Player("Bo");
    KZ_AurexLobbyManager& lobby = LobbyOf(bo);
    lobby.SetEnabled(false);
    ASSERT_TRUE(Connected(bo));
    On(bo).JoinLobby();
    ASSERT_TRUE(RunUntil([&] { return On(bo).InLobby(); }));
    lobby.SetEnabled(true);
    lobby.ShowRoomsButton();
    EXPECT_TRUE(Shown(bo, lobby.roomListPanel));

    // Cy joins Ada's room, and the lobby tells Bo.
    TestApp& cy = Player("Cy");
    LobbyOf(cy).SetEnabled(false);
    ASSERT_TRUE(Connected(cy));
    On(cy).JoinRoom(name);
    ASSERT_TRUE(RunUntil([&] { return LobbyOf(bo).roomListEntries.contains(name); }));
    bo.RunFrames();
    const KZ_UI_RoomListLine& row = *lobby.roomListEntries.at(name)->Get<KZ_UI_RoomListLine>();
    EXPECT_EQ(row.MapNameText->text, "1");
    EXPECT_EQ(row.GameTypeText->text, "0");
    EXPECT_EQ(row.RoomPlayersText->text, "2 / 6");
    row.JoinRoomButton->Press();
    EXPECT_TRUE(Shown(bo, lobby.joiningPanel));
    ASSERT_TRUE(InGameplay(bo));
    EXPECT_EQ(On(bo).CurrentRoom()->name, name);
}

/// Three players in one room who stay in the lobby's scene, as nobody loads the race here: the lobby of each is
/// switched on only once they are in.
class LobbyRoom : public Lobby {
protected:
    void SetUp() override {
        for (const char* name : {"Ada", "Bo", "Cy"}) {
            TestApp& app = Player(name);
            LobbyOf(app).SetEnabled(false);
            ASSERT_TRUE(Connected(app));
            On(app).JoinOrCreateRoom("Lounge");
            ASSERT_TRUE(InRoom(app));
            apps.push_back(&app);
            if (apps.size() < 2) continue;
            // Once Bo is in, the lobbies listen; Cy comes in last, and the others' lists fill.
            for (TestApp* listening : apps) {
                KZ_AurexLobbyManager& lobby = LobbyOf(*listening);
                lobby.SetEnabled(true);
                lobby.OpenMenu(lobby.playerListPanel);
            }
        }
        ASSERT_TRUE(RunUntil([&] { return Rows(*apps[0]).size() == 3 && Rows(*apps[1]).size() == 3; }));
    }

    /// Each row of the list: name, ready text, kick button shown.
    static std::vector<std::tuple<std::string, std::string, bool>> Rows(TestApp& app) {
        std::vector<std::tuple<std::string, std::string, bool>> rows;
        for (const auto& [name, line] : LobbyOf(app).playerListEntries) {
            if (line) rows.emplace_back(name, line->PlayerReadyText->text, line->kickButton->IsActiveSelf());
        }
        return rows;
    }

    std::vector<TestApp*> apps;
};

TEST_F(LobbyRoom, ReadyFlagsReachEveryListAndATimedRaceStartsOnlyWhenAllAreReady) {
    TestApp& ada = *apps[0];
    TestApp& bo = *apps[1];
    using testing::ElementsAre;
    using testing::FieldsAre;
    EXPECT_THAT(Rows(ada), ElementsAre(FieldsAre("Ada", "Not Ready", false), FieldsAre("Bo", "Not Ready", true),
                                       FieldsAre("Cy", "Not Ready", true)));
    EXPECT_THAT(Rows(bo), ElementsAre(FieldsAre("Ada", "Not Ready", false), FieldsAre("Bo", "Not Ready", false),
                                      FieldsAre("Cy", "Not Ready", false)))
        << "only the master may kick";

    // Free ride: the master may always start; the others never.
    LobbyOf(ada).CheckButtonsInRoom();
    EXPECT_TRUE(LobbyOf(ada).startGameButton->IsActiveSelf());
    EXPECT_FALSE(LobbyOf(bo).startGameButton->IsActiveSelf());

    ada.MakeCurrent();
    KZ_API::SetGameType(1);
    LobbyOf(ada).CheckButtonsInRoom();
    EXPECT_FALSE(LobbyOf(ada).startGameButton->IsActiveSelf());
    EXPECT_TRUE(LobbyOf(ada).readyInfo->IsActiveSelf());
    for (TestApp* app : apps) {
        app->MakeCurrent();
        LobbyOf(*app).ReadyButton();
    }
    ASSERT_TRUE(RunUntil([&] { return LobbyOf(ada).startGameButton->IsActiveSelf(); }));
    EXPECT_THAT(Rows(bo), ElementsAre(FieldsAre("Ada", "Ready", false), FieldsAre("Bo", "Ready", false),
                                      FieldsAre("Cy", "Ready", false)));
    EXPECT_EQ(LobbyOf(bo).readyOnImage->color, LobbyOf(bo).readyOnColor);

    // Bo changes his mind, and the start goes again.
    Press(bo, "Ready");
    ASSERT_TRUE(RunUntil([&] { return !LobbyOf(ada).startGameButton->IsActiveSelf(); }));
    EXPECT_EQ(std::get<1>(Rows(ada)[1]), "Not Ready");
    EXPECT_EQ(LobbyOf(bo).readyOnImage->color, (Color{0.5f, 0.5f, 0.5f, 1}));

    // A ready flag of another type counts as not ready.
    On(bo).SetLocalProperties({{KZ_AurexLobbyManager::kReadyProperty, Value(std::string("yes"))}});
    RunFor(0.3f);
    EXPECT_EQ(std::get<1>(Rows(ada)[1]), "Not Ready");
}

TEST_F(LobbyRoom, TheMastersKickSendsThatPlayerBackWhileAnyoneElsesDoesNothing) {
    TestApp& ada = *apps[0];
    TestApp& bo = *apps[1];
    TestApp& cy = *apps[2];

    // Bo is no master: his kick changes nothing.
    LobbyOf(bo).KickPlayerPanel("Cy");
    LobbyOf(bo).KickPlayer();
    RunFor(0.5f);
    EXPECT_TRUE(On(cy).InRoom());
    EXPECT_EQ(On(ada).CurrentRoom()->PlayerCount(), 3);

    // Ada asks by Bo's row, and confirms.
    ada.MakeCurrent();
    const auto found = LobbyOf(ada).playerListEntries.find("Bo");
    ASSERT_NE(found, LobbyOf(ada).playerListEntries.end());
    found->second->kickButton->Get<Button>()->Press();
    EXPECT_TRUE(LobbyOf(ada).kickPlayerPanel->IsActiveSelf());
    EXPECT_EQ(LobbyOf(ada).kickPlayerPanel->GetInChildren<Text>()->text, "Kick Player Bo?");
    // What Bo's lobby shows as he leaves; back in the lobby his quick match would start again, so he stays out.
    KZ_AurexLobbyManager& bos = LobbyOf(bo);
    const auto left = std::make_shared<std::vector<bool>>();
    On(bo).leftRoom.Subscribe(bos.Life(), [left, &bos] {
        left->push_back(bos.selectionPanel->IsActiveSelf());
        left->push_back(Net().LocalProperties().at(KZ_AurexLobbyManager::kReadyProperty) == Value(false));
        bos.SetEnabled(false);
    });
    Press(ada, "ConfirmKick");
    EXPECT_FALSE(LobbyOf(ada).kickPlayerPanel->IsActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return !left->empty(); }));
    EXPECT_THAT(*left, testing::ElementsAre(true, true)) << "the selection panel, and not ready";
    ASSERT_TRUE(RunUntil([&] { return Rows(ada).size() == 2; }));
    EXPECT_TRUE(On(cy).InRoom());
}

TEST_F(LobbyRoom, TheLatencyShowsInWholeMillisecondsOnlyInsideARoom) {
    TestApp& ada = *apps[0];
    ada.MakeCurrent();
    KZ_LatencyText& latency = *FindInstance<KZ_LatencyText>();
    latency.UpdateText();
    EXPECT_THAT(latency.text->text, testing::MatchesRegex("[0-9]+ Ms"));
    LobbyOf(ada).SetEnabled(false);  // Out of the room, the lobby would quick-match again.
    On(ada).LeaveRoom();
    ASSERT_TRUE(RunUntil([&] { return !On(ada).InRoom(); }));
    ada.MakeCurrent();
    latency.UpdateText();
    EXPECT_EQ(latency.text->text, "");
}

TEST_F(Lobby, QuittingAndLoggingInAgainWorksEveryTime) {
    TestApp& ada = Player("Ada");
    ASSERT_TRUE(LogIn(ada));
    TestApp& bo = Player("Bo");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(LogIn(bo));
        EXPECT_EQ(On(bo).CurrentRoom()->name, On(ada).CurrentRoom()->name);
        ASSERT_TRUE(Numbered({&bo}));
        EXPECT_EQ(NumberOf(bo), 1);
        // The race's Quit: log out, and back to the menu.
        On(bo).Disconnect();
        Scenes().Load(kLobbyScene);
        ASSERT_TRUE(RunUntil([&] { return Scene(bo) == kLobbyScene && On(ada).CurrentRoom()->PlayerCount() == 1; }));
        bo.MakeCurrent();
        Opener* const opener = FindInstance<Opener>();
        ASSERT_TRUE(opener) << Scenes().ActiveName();
        opener->open();
        EXPECT_TRUE(Shown(bo, LobbyOf(bo).loginPanel));
    }
}

TEST_F(Lobby, TwoPlayersOfOneNameShareARoomUnderNumbersOfTheirOwn) {
    TestApp& first = Player("Ada");
    ASSERT_TRUE(LogIn(first));
    TestApp& second = Player("Ada");
    ASSERT_TRUE(LogIn(second));
    ASSERT_TRUE(Numbered({&first, &second}));
    EXPECT_EQ(NumberOf(first), 0);
    EXPECT_EQ(NumberOf(second), 1);
    EXPECT_EQ(On(first).CurrentRoom()->name, On(second).CurrentRoom()->name);
}

/// A networked singleton for the test below.
class Keeper : public KZ_AurexSingleton<Keeper> {};

TEST(AurexSingleton, FindsTheOneThereIsOrMakesOneThatOutlivesTheScene) {
    TestApp app;
    Scenes().Register("first", [](Scene& scene) { scene.Add("Placed").Add<Keeper>(); });
    Scenes().Register("second", [](Scene&) {});
    Scenes().Load("first");
    app.RunFrames();
    EXPECT_EQ(Keeper::Instance().object.name, "Placed");
    Scenes().Load("second");
    app.RunFrames();
    Keeper& made = Keeper::Instance();
    EXPECT_EQ(made.object.name, "Keeper");
    EXPECT_EQ(&Keeper::Instance(), &made);
    Scenes().Load("first");
    app.RunFrames();
    EXPECT_EQ(&Keeper::Instance(), &made) << "the one made survives the next load and stays the one";
}

}  // namespace
}  // namespace slipline
