/*
 * Packs typed values into a byte stream and checks both ways of taking them out: the whole list
 * through CheckValues and UnpackValues, or one value at a time through ValueReader. CheckValues
 * answers with an empty string for a good list and with the reason for a bad one. A failed Read
 * leaves its target as it was and stops the reader.
 */
#include "protocol/wire.h"

#include <cmath>
#include <limits>

#include "support/test_app.h"

namespace slipline::protocol {
namespace {

std::vector<std::uint8_t> Packed(const std::vector<Value>& values) {
    PackedValues packed;
    for (const Value& value : values) packed.Add(value);
    return packed.bytes;
}

// The C++ type of each element decides how it is packed, so literals spell it out: a plain 200
// would be an int, not a std::uint8_t.
const std::vector<Value> kEveryType = {std::uint8_t{200},
                                       std::int32_t{-7},
                                       2.5f,
                                       true,
                                       false,
                                       std::string("Ada ✓"),
                                       glm::vec3(1, -2, 3),
                                       glm::quat(0.5f, 0.5f, -0.5f, 0.5f),
                                       std::string()};

TEST(Values, RoundTripEveryTypeInOrder) {
    const std::vector<std::uint8_t> bytes = Packed(kEveryType);
    EXPECT_EQ(CheckValues(bytes), "");
    EXPECT_EQ(UnpackValues(bytes), kEveryType);
}

TEST(Values, AWrongTypeFailsAndChangesNothing) {
    const std::vector<std::uint8_t> bytes = Packed({2.5f, std::int32_t{9}});
    ValueReader reader(bytes);
    std::int32_t number = 42;
    EXPECT_FALSE(reader.Read(number));
    EXPECT_EQ(number, 42);
    EXPECT_THAT(reader.Error(), testing::HasSubstr("int32 where the stream holds a float32"));

    // What follows a misread can't be trusted: nothing more is read, not even of the right type.
    float speed = 0;
    EXPECT_FALSE(reader.Read(speed));
    EXPECT_EQ(speed, 0);
}

TEST(Values, ReadingPastTheEndFailsAndChangesNothing) {
    const std::vector<std::uint8_t> bytes = Packed({true});
    ValueReader reader(bytes);
    bool flag = false;
    EXPECT_TRUE(reader.Read(flag));
    glm::vec3 position(4, 5, 6);
    EXPECT_FALSE(reader.Read(position));
    EXPECT_EQ(position, glm::vec3(4, 5, 6));
    EXPECT_THAT(reader.Error(), testing::HasSubstr("no more values"));
}

TEST(Values, EveryCutOfAListIsRefused) {
    const std::vector<std::uint8_t> bytes = Packed(kEveryType);
    // The full length is left out because it unpacks to the whole list, which the size comparison
    // below would reject.
    for (std::size_t length = 1; length < bytes.size(); ++length) {
        const std::span<const std::uint8_t> cut(bytes.data(), length);
        // A cut at a boundary between values is a shorter valid list; anywhere else it must be refused.
        const std::string why = CheckValues(cut);
        if (why.empty()) {
            EXPECT_LT(UnpackValues(cut).size(), kEveryType.size()) << "at " << length;
        } else {
            EXPECT_THAT(why, testing::HasSubstr("ends inside")) << "at " << length;
        }
    }
}

TEST(Values, TheDecoderRefusesWhatCouldHurtAReader) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    std::vector<std::uint8_t> tooMany;
    // The <= makes one value more than allowed. Each is complete in its single byte, so only the
    // count can be refused.
    for (std::size_t i = 0; i <= kMaxListValues; ++i) tooMany.push_back(3);  // false
    const auto nan = std::bit_cast<std::array<std::uint8_t, 4>>(std::numeric_limits<float>::quiet_NaN());
    // A text is tag 5, a two-byte length with the low byte first, then its bytes. 0xC3 opens a
    // two-byte character that 0x28 can't continue. The length 0x01, 0x10 is 4097 with no text
    // after it, so the limit has to be checked before the missing bytes.
    const Case cases[] = {
        {"an unknown tag", {99}, "not a value's type"},
        {"a NaN", {2, nan[0], nan[1], nan[2], nan[3]}, "not finite"},
        {"a text that isn't UTF-8", {5, 2, 0, 0xC3, 0x28}, "not UTF-8"},
        {"a text longer than allowed", {5, 0x01, 0x10}, "longer than"},
        {"too many values", tooMany, "more than"},
    };
    for (const Case& test : cases) EXPECT_THAT(CheckValues(test.bytes), testing::HasSubstr(test.error)) << test.what;
}

TEST(Values, AWriterCutsALongTextAtACharacter) {
    std::vector<std::uint8_t> bytes;
    Writer writer(bytes);
    std::string text(kMaxStringBytes - 1, 'a');
    // The text is now kMaxStringBytes + 1 long. Cutting right at the limit would keep half of the
    // last character, so the writer has to drop both its bytes.
    text += "é";  // Two bytes across the limit.
    writer.String(text);
    Reader reader(bytes);
    EXPECT_EQ(reader.String(), std::string(kMaxStringBytes - 1, 'a'));
    EXPECT_FALSE(reader.Failed());
}

}  // namespace
}  // namespace slipline::protocol
