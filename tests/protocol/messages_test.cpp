/*
 * Encodes one sample of each message kind in both directions and checks that decoding gives an
 * equal message back, or a refusal with a telling error when the bytes are damaged. EveryRequest
 * and EveryEvent supply the samples for both the round trip and the truncation test. A decode
 * result carries either a message or an error text, and the tests read whichever they expect. The
 * remaining cases alter single bytes or the length by hand.
 */
#include "protocol/messages.h"

#include "support/test_app.h"

namespace slipline::protocol {
namespace {

// Adds the values in the order given, which is part of what equality compares after decoding.
PackedValues Pack(std::vector<Value> values) {
    PackedValues packed;
    for (const Value& value : values) packed.Add(value);
    return packed;
}

// The integer types are spelled out because a value keeps its type on the wire: an int32 that came
// back as a uint8 would not compare equal.
const Properties kProperties = {{"scene", std::int32_t{1}}, {"Ready", true}, {"pNr", std::uint8_t{2}}};

/// One of each kind that carries fields, filled so that every field differs from its default.
std::vector<ToServer> EveryRequest() {
    // A new kind of request has to be added here by hand, or neither the round trip nor the
    // truncation test will cover it.
    return {Hello{kVersion, "Ada", kProperties},
            CreateRoom{"Room 512", {6, false, true, kProperties, {"scene", "gametype"}}, true},
            JoinRoom{"Room 512"},
            JoinRandom{kProperties, 4},
            SetNickname{"Grace"},
            SetPlayerProperties{3, kProperties},
            SetRoomProperties{kProperties},
            SetRoomFlags{false, false},
            LoadScene{"city"},
            Instantiate{20001, "Player Cars/Finch", {1, 2, 3}, {0, 0, 1, 0}, 2, Pack({std::int32_t{5}})},
            Destroy{20001},
            Call{7, "RPCChat", CallTarget::AllBuffered, Pack({std::string("Ada"), std::string("hi")})},
            Stream{20001, 99, Pack({1.5f, glm::vec3(1, 2, 3), false})},
            JoinLobby{},
            SceneReady{}};
}

std::vector<ToClient> EveryEvent() {
    // The same holds for events. The samples mix empty and filled lists, so that both a zero count
    // and real entries are encoded.
    return {Welcome{kVersion},
            Refused{Refusal::NotMaster, "only the master"},
            RoomList{{{"A", 2, 6, true, false, false, kProperties}, {"B", 0, 0, true, true, true, {}}}},
            LobbyStats{12, 3},
            RoomJoined{true, "A", {6, true, true, kProperties, {"scene"}}, 1, "city", 2, {{1, "Ada", kProperties}}},
            JoinFailed{JoinKind::JoinRandom, JoinError::NoMatch, "none"},
            PlayerEntered{{4, "Grace", kProperties}},
            PlayerLeft{4, 2},
            PlayerChanged{2, "Ada", kProperties},
            RoomChanged{false, true, kProperties},
            SceneChanged{"city"},
            Instantiated{3, {30001, "Player Cars/Finch", {1, 2, 3}, {1, 0, 0, 0}, 0, {}}},
            Destroyed{30001},
            CallRelay{2, true, {5, "NetworkPlayerSpawned", CallTarget::AllBuffered, Pack({std::int32_t{20001}})}},
            StreamRelay{2, {20001, 7, Pack({true, std::string("Ada")})}},
            ReplayEnd{}};
}

TEST(Messages, EveryKindRoundTrips) {
    for (const ToServer& message : EveryRequest()) {
        const Decoded<ToServer> decoded = DecodeToServer(Encode(message));
        ASSERT_TRUE(decoded.message) << KindName(message) << ": " << decoded.error;
        // Compares whole messages, so a field left out of the encoding shows up as a difference as
        // long as its sample isn't the default.
        EXPECT_EQ(*decoded.message, message) << KindName(message);
    }
    for (const ToClient& message : EveryEvent()) {
        const Decoded<ToClient> decoded = DecodeToClient(Encode(message));
        ASSERT_TRUE(decoded.message) << KindName(message) << ": " << decoded.error;
        EXPECT_EQ(*decoded.message, message) << KindName(message);
    }
}

TEST(Messages, EveryShortenedOrLengthenedMessageIsRefused) {
    // Takes the decoder as a parameter, so one body serves both directions.
    const auto check = [](const auto& messages, auto decode) {
        for (const auto& message : messages) {
            std::vector<std::uint8_t> bytes = Encode(message);
            // Tries each proper prefix, from no bytes at all to one byte short. None may decode,
            // so a message can't end in a field that is optional on the wire.
            for (std::size_t length = 0; length < bytes.size(); ++length) {
                EXPECT_FALSE(decode(std::span(bytes.data(), length)).message)
                    << KindName(message) << " cut at " << length;
            }
            // One surplus byte is enough for a refusal: a decoder has to use up its input exactly.
            bytes.push_back(0);
            EXPECT_THAT(decode(bytes).error, testing::HasSubstr("past its last field")) << KindName(message);
        }
    };
    check(EveryRequest(), DecodeToServer);
    check(EveryEvent(), DecodeToClient);
}

TEST(Messages, OutOfRangeKindsAndEnumsAreRefused) {
    EXPECT_THAT(DecodeToServer(std::vector<std::uint8_t>{250}).error, testing::HasSubstr("no kind of message"));

    std::vector<std::uint8_t> call = Encode(Call{7, "Go", CallTarget::Others, {}});
    // One byte of kind, four of view id, two of name length and the two letters of "Go" put the
    // target at index 9. The count itself is the first value past the valid ones. Changing the
    // name or the field order moves this index.
    call[1 + 4 + 2 + 2] = kCallTargetCount;  // The target, after the kind, the view id and the name.
    EXPECT_THAT(DecodeToServer(call).error, testing::HasSubstr("out of range"));
}

TEST(Messages, AnOversizedMessageIsRefusedBeforeItIsRead) {
    std::vector<std::uint8_t> bytes = Encode(JoinLobby{});
    // The added zeros would also count as bytes past the last field, so the "too large" error
    // shows that the size is checked first.
    bytes.resize(kMaxMessageBytes + 1);
    EXPECT_THAT(DecodeToServer(bytes).error, testing::HasSubstr("too large"));
}

}  // namespace
}  // namespace slipline::protocol
