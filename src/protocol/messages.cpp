/*
 * Turns messages into bytes and back, driven by each message type's own `Fields` list, which names
 * its members once for both directions. The encode functions write the variant's index as one byte
 * and then visit the message with an Encoder. The decode functions pick the alternative from that
 * byte, fill it through a Decoder, and check for failure once all fields are read. Because the
 * index and field order are the wire format, reordering a variant's alternatives or a `Fields`
 * list changes the protocol.
 */
#include "protocol/messages.h"

#include <array>
#include <type_traits>

#include <fmt/core.h>

namespace slipline::protocol {
namespace {

// Picks out the message structs from the other types that Put and Get take. An int stands in for
// the coder: `Fields` returns plain void, so the check looks only at its signature and never
// compiles the body, where calling an int would fail.
template <class T>
concept Composite = requires(T& m, int& io) {
    T::Fields(m, io);
};

// How many enumerators E has; the enum overload of Get refuses any number from this on. The
// default of 0 refuses every number, so an enum newly used in a message can't be decoded until it
// has a specialization here.
template <class E>
constexpr std::uint8_t kEnumCount = 0;
template <>
constexpr std::uint8_t kEnumCount<CallTarget> = kCallTargetCount;
template <>
constexpr std::uint8_t kEnumCount<Refusal> = kRefusalCount;
template <>
constexpr std::uint8_t kEnumCount<JoinError> = kJoinErrorCount;
template <>
constexpr std::uint8_t kEnumCount<JoinKind> = kJoinKindCount;

// The `io` that `Fields` calls when writing. It appends to the caller's vector by reference, so
// that vector must outlive it.
class Encoder {
public:
    explicit Encoder(std::vector<std::uint8_t>& out) : writer_(out) {}

    // The comma fold runs left to right, so the bytes follow the order in which `Fields` names its
    // members.
    template <class... Fields>
    void operator()(const Fields&... fields) {
        (Put(fields), ...);
    }

private:
    void Put(std::uint8_t value) { writer_.U8(value); }
    void Put(bool value) { writer_.Bool(value); }
    void Put(std::int32_t value) { writer_.I32(value); }
    void Put(std::uint32_t value) { writer_.U32(value); }
    void Put(const std::string& value) { writer_.String(value); }
    void Put(glm::vec3 value) { writer_.Vector(value); }
    void Put(glm::quat value) { writer_.Rotation(value); }
    void Put(const Properties& value) { writer_.Table(value); }
    // The bytes already hold tagged values and go out unchanged. The count in front is of bytes,
    // not of values, which lets the decoder take the whole block before looking inside.
    void Put(const PackedValues& value) {
        writer_.U16(static_cast<std::uint16_t>(value.bytes.size()));
        for (const std::uint8_t byte : value.bytes) writer_.U8(byte);
    }
    template <class E>
    requires std::is_enum_v<E>
    void Put(E value) { writer_.U8(static_cast<std::uint8_t>(value)); }
    // A 16-bit count, then the entries back to back. The decoder refuses more than
    // kMaxListEntries, so a longer list has to be split up before it gets here.
    template <class T>
    void Put(const std::vector<T>& list) {
        writer_.U16(static_cast<std::uint16_t>(list.size()));
        for (const T& entry : list) Put(entry);
    }
    // Nested structs recurse through the same encoder with no length or marker of their own: a
    // CallRelay is its sender, its flag and then the fields of its Call.
    template <Composite T>
    void Put(const T& composite) {
        T::Fields(composite, *this);
    }

    Writer writer_;
};

// The `io` for reading, with one Get for each Put of Encoder; a type needs both, reading just what
// the other wrote. No Get reports failure to its caller. The Reader remembers the first error and
// hands out zeros and empty values from then on, so `Fields` runs to its end and DecodeVariant
// drops the result.
class Decoder {
public:
    explicit Decoder(std::span<const std::uint8_t> bytes) : reader_(bytes) {}

    template <class... Fields>
    void operator()(Fields&... fields) {
        (Get(fields), ...);
    }

    Reader& reader() { return reader_; }

private:
    void Get(std::uint8_t& value) { value = reader_.U8(); }
    void Get(bool& value) { value = reader_.Bool(); }
    void Get(std::int32_t& value) { value = reader_.I32(); }
    void Get(std::uint32_t& value) { value = reader_.U32(); }
    void Get(std::string& value) { value = reader_.String(); }
    void Get(glm::vec3& value) { value = reader_.Vector(); }
    void Get(glm::quat& value) { value = reader_.Rotation(); }
    void Get(Properties& value) { value = reader_.Table(); }
    // Checks the block here but keeps it packed, so a relay can pass it on without rebuilding it,
    // and whoever unpacks it later meets only well-formed values.
    void Get(PackedValues& value) {
        const std::span<const std::uint8_t> bytes = reader_.Bytes(reader_.U16());
        // An empty span from a failed read would pass CheckValues as an empty list.
        if (reader_.Failed()) return;
        if (std::string why = CheckValues(bytes); !why.empty()) return reader_.Fail(std::move(why));
        value.bytes.assign(bytes.begin(), bytes.end());
    }
    template <class E>
    requires std::is_enum_v<E>
    void Get(E& value) {
        const std::uint8_t raw = reader_.U8();
        // Checked before the cast, so no value outside the enum gets in: for CallTarget, 4 is
        // MasterClient and 5 is refused.
        if (raw >= kEnumCount<E>) return reader_.Fail(fmt::format("{} is out of range", raw));
        value = static_cast<E>(raw);
    }
    template <class T>
    void Get(std::vector<T>& list) {
        const std::uint16_t count = reader_.U16();
        // Refused before any entry is built, so a count alone can't make the list grow large.
        if (count > kMaxListEntries) return reader_.Fail(fmt::format("a list of more than {}", kMaxListEntries));
        list.clear();
        // Stops at the first failed entry. Without that check, a short message claiming 512
        // entries would still create all of them, empty.
        for (int i = 0; i < count && !reader_.Failed(); ++i) Get(list.emplace_back());
    }
    template <Composite T>
    void Get(T& composite) {
        T::Fields(composite, *this);
    }

    Reader reader_;
};

// Appends to whatever `out` holds and doesn't clear it; a caller that reuses a buffer empties it
// first.
template <class Variant>
void EncodeVariant(const Variant& message, std::vector<std::uint8_t>& out) {
    out.push_back(static_cast<std::uint8_t>(message.index()));
    Encoder encoder(out);
    std::visit([&](const auto& m) { std::decay_t<decltype(m)>::Fields(m, encoder); }, message);
}

// Kinds must be 0 up to the variant's size less one, as the callers' make_index_sequence gives. On
// failure the message is empty and the error says why.
template <class Variant, std::size_t... Kinds>
Decoded<Variant> DecodeVariant(std::span<const std::uint8_t> bytes, std::index_sequence<Kinds...>) {
    if (bytes.empty()) return {std::nullopt, "the message is empty"};
    if (bytes.size() > kMaxMessageBytes) return {std::nullopt, "the message is too large"};
    const std::size_t kind = bytes[0];
    // ToServer has 18 alternatives, so 17 is SceneReady and 18 is refused.
    if (kind >= sizeof...(Kinds)) return {std::nullopt, fmt::format("{} is no kind of message", kind)};

    Decoder decoder(bytes.subspan(1));
    Variant message;
    // The kind is known only at run time but `emplace` needs it as a template argument. So the
    // lambda is instantiated for each kind, the fold below calls them all, and the one that
    // matches builds and fills its alternative.
    const auto read = [&]<std::size_t Kind>() {
        if (kind != Kind) return;
        auto& fields = message.template emplace<Kind>();
        std::decay_t<decltype(fields)>::Fields(fields, decoder);
    };
    (read.template operator()<Kinds>(), ...);

    Reader& reader = decoder.reader();
    if (reader.Failed()) return {std::nullopt, reader.Error()};
    // Leftover bytes mean that the two sides disagree on the message's shape. A message without
    // fields, such as JoinLobby, must be exactly its kind byte.
    if (!reader.AtEnd()) return {std::nullopt, "the message goes on past its last field"};
    return {std::move(message), {}};
}

// Indexed by the variant's index, so the order must follow ToServer. One name too many doesn't
// compile, but one too few leaves an empty name at the end.
constexpr std::array<std::string_view, std::variant_size_v<ToServer>> kToServerNames = {"Hello",
                                                                                        "JoinLobby",
                                                                                        "LeaveLobby",
                                                                                        "CreateRoom",
                                                                                        "JoinRoom",
                                                                                        "JoinRandom",
                                                                                        "LeaveRoom",
                                                                                        "SetNickname",
                                                                                        "SetPlayerProperties",
                                                                                        "SetRoomProperties",
                                                                                        "SetRoomFlags",
                                                                                        "LoadScene",
                                                                                        "Instantiate",
                                                                                        "Destroy",
                                                                                        "Call",
                                                                                        "Stream",
                                                                                        "SceneLoading",
                                                                                        "SceneReady"};
// In ToClient's order, under the same rule.
constexpr std::array<std::string_view, std::variant_size_v<ToClient>> kToClientNames = {
    "Welcome",      "Refused",   "LobbyJoined",   "LobbyLeft",   "RoomList",      "LobbyStats",  "RoomJoined",
    "JoinFailed",   "RoomLeft",  "PlayerEntered", "PlayerLeft",  "PlayerChanged", "RoomChanged", "SceneChanged",
    "Instantiated", "Destroyed", "CallRelay",     "StreamRelay", "ReplayBegin",   "ReplayEnd"};

}  // namespace

// The names stand in the enum's order and the index isn't checked; a Refusal that came through the
// decoder is already in range. The view points at a string literal, so it stays valid after the
// call.
std::string_view RefusalName(Refusal refusal) {
    constexpr std::array<std::string_view, kRefusalCount> kNames = {"invalid message",
                                                                    "too large",
                                                                    "flooding",
                                                                    "not in a room",
                                                                    "not the sender's view",
                                                                    "not the sender's player",
                                                                    "not the master client",
                                                                    "unknown view",
                                                                    "bad view id",
                                                                    "bad name",
                                                                    "buffer full"};
    return kNames[static_cast<std::size_t>(refusal)];
}

// For callers that keep one buffer and reuse its memory; Encode below starts a new vector each
// time.
void EncodeInto(const ToServer& message, std::vector<std::uint8_t>& out) { EncodeVariant(message, out); }
void EncodeInto(const ToClient& message, std::vector<std::uint8_t>& out) { EncodeVariant(message, out); }

std::vector<std::uint8_t> Encode(const ToServer& message) {
    std::vector<std::uint8_t> out;
    EncodeInto(message, out);
    return out;
}

std::vector<std::uint8_t> Encode(const ToClient& message) {
    std::vector<std::uint8_t> out;
    EncodeInto(message, out);
    return out;
}

Decoded<ToServer> DecodeToServer(std::span<const std::uint8_t> bytes) {
    return DecodeVariant<ToServer>(bytes, std::make_index_sequence<std::variant_size_v<ToServer>>{});
}

Decoded<ToClient> DecodeToClient(std::span<const std::uint8_t> bytes) {
    return DecodeVariant<ToClient>(bytes, std::make_index_sequence<std::variant_size_v<ToClient>>{});
}

std::string_view KindName(const ToServer& message) { return kToServerNames[message.index()]; }
std::string_view KindName(const ToClient& message) { return kToClientNames[message.index()]; }

}  // namespace slipline::protocol
