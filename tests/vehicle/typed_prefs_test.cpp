/*
 * Checks how typed values are laid out in string and int preferences, and that they read back
 * unchanged. Layout tests look at the raw stored form, through Prefs or a small Base64 decoder,
 * while round-trip tests go through the typed getters alone. The rest pin down three different
 * outcomes: a missing key gives the default, unreadable data gives an empty array and one error,
 * and a refused write leaves the old value. Each test makes its own app before it touches
 * preferences.
 */
#include "vehicle/core/typed_prefs.h"

#include "platform/storage/prefs.h"
#include "support/test_app.h"

namespace slipline {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The bytes behind a stored Base64 text.
std::vector<int> StoredBytes(std::string_view key) {
    // A character's position in this alphabet is its 6-bit value.
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<int> bytes;
    std::uint32_t block = 0;
    int bits = 0;
    for (const char c : Prefs::GetString(key)) {
        if (c == '=') break;
        // Bits not yet given out stay at the low end of `block`. At most 6 are waiting when a
        // character comes, so the 24-bit mask drops only bits already used.
        block = (block << 6 | static_cast<std::uint32_t>(kAlphabet.find(c))) & 0xFFFFFF;
        // A byte is taken from the top of the waiting bits as soon as there are 8. Two characters
        // bring 12 bits: one byte goes out and 4 bits wait for the next character.
        if ((bits += 6) >= 8) bytes.push_back(static_cast<int>(block >> (bits -= 8) & 0xFF));
    }
    return bytes;
}

TEST(TypedPrefs, StoreBooleansAsOneOrZero) {
    TestApp app;
    EXPECT_TRUE(QVX_TypedPrefs::SetBool("x", true));
    EXPECT_EQ(Prefs::GetInt("x"), 1);
    EXPECT_TRUE(QVX_TypedPrefs::GetBool("x"));
    Prefs::SetInt("x", 2);
    EXPECT_FALSE(QVX_TypedPrefs::GetBool("x")) << "only 1 is true";
    // The default counts only when the key is missing. The stored 2 above reads as false.
    EXPECT_TRUE(QVX_TypedPrefs::GetBool("missing", true));
    EXPECT_FALSE(QVX_TypedPrefs::GetBool("missing"));
}

TEST(TypedPrefs, SplitLongsIntoTwoInts) {
    TestApp app;
    QVX_TypedPrefs::SetLong("coins", 4294967298);  // 2 + 2^32
    EXPECT_EQ(Prefs::GetInt("coins_lowBits"), 2);
    EXPECT_EQ(Prefs::GetInt("coins_highBits"), 1);
    EXPECT_EQ(QVX_TypedPrefs::GetLong("coins"), 4294967298);

    // A low half with bit 31 set is a negative int. If it were sign-extended when joined,
    // 0x80000001 would come back as 0xFFFFFFFF80000001. The other two values cover a negative
    // number and one whose low half is zero.
    for (const std::int64_t value : {std::int64_t{0x80000001}, std::int64_t{-5}, std::int64_t{1} << 62}) {
        QVX_TypedPrefs::SetLong("long", value);
        EXPECT_EQ(QVX_TypedPrefs::GetLong("long"), value) << "a low half with bit 31 set reads back unchanged";
    }
    // The default is wider than 32 bits, so losing either half of it would show.
    EXPECT_EQ(QVX_TypedPrefs::GetLong("missing", 0x1234567890), 0x1234567890);
}

TEST(TypedPrefs, WriteArraysAsTypeByteAndLittleEndianValues) {
    TestApp app;
    QVX_TypedPrefs::SetBoolArray("flags", {true, false, true});
    // Type 2, then the count 3 in four bytes, then the flags packed from the lowest bit: 1 + 4 =
    // 5. Booleans need the count because the last byte may be only partly used.
    EXPECT_THAT(StoredBytes("flags"), ElementsAre(2, 3, 0, 0, 0, 5));
    QVX_TypedPrefs::SetIntArray("ints", {1, -2});
    // No count is stored for ints: eight bytes after the type byte make two values. -2 is
    // 0xFFFFFFFE, lowest byte first.
    EXPECT_THAT(StoredBytes("ints"), ElementsAre(1, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF));
    QVX_TypedPrefs::SetFloatArray("floats", {1});
    // 1.0 is 0x3F800000, so its two zero bytes come first, after type 0.
    EXPECT_THAT(StoredBytes("floats"), ElementsAre(0, 0, 0, 0x80, 0x3F));
    QVX_TypedPrefs::SetStringArray("names", {"ab", "c"});
    // The part before the bar is Base64 for the type and the lengths. The texts follow without
    // separators, so only the lengths tell "ab" from "c".
    EXPECT_EQ(Prefs::GetString("names"), "AwIB|abc");
}

TEST(TypedPrefs, ReadBackWhatTheyWrote) {
    TestApp app;
    QVX_TypedPrefs::SetVector3Array("points", {{1, 2, 3}, {-4, 5.5f, 0}});
    EXPECT_THAT(QVX_TypedPrefs::GetVector3Array("points"), ElementsAre(Vec3{1, 2, 3}, Vec3{-4, 5.5f, 0}));
    QVX_TypedPrefs::SetQuaternion("turn", Yaw(90));
    EXPECT_EQ(QVX_TypedPrefs::GetQuaternion("turn"), Yaw(90));
    QVX_TypedPrefs::SetColor("paint", Color{0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(QVX_TypedPrefs::GetColor("paint"), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    // Nine flags, one more than a byte holds, so the packing has to run on into a second byte.
    const std::vector<bool> flags{true, false, false, true, true, false, true, false, true};
    QVX_TypedPrefs::SetBoolArray("flags", flags);
    EXPECT_EQ(QVX_TypedPrefs::GetBoolArray("flags"), flags);
    // Lengths count UTF-16 units: "ğ" is one, the emoji two.
    QVX_TypedPrefs::SetStringArray("names", {"Doğan", "", "a|b", "\xF0\x9F\x9A\x97"});
    // The bar inside "a|b" does no harm, as Base64 has no bar and the first one in the stored text
    // is therefore the separator.
    EXPECT_THAT(QVX_TypedPrefs::GetStringArray("names"), ElementsAre("Doğan", "", "a|b", "\xF0\x9F\x9A\x97"));
}

TEST(TypedPrefs, MissingKeysReadAsDefaults) {
    TestApp app;
    EXPECT_THAT(QVX_TypedPrefs::GetIntArray("missing"), IsEmpty());
    // The second argument is the default value and the third is how many copies of it to return.
    EXPECT_THAT(QVX_TypedPrefs::GetFloatArray("missing", 1.5f, 3), ElementsAre(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(QVX_TypedPrefs::GetVector2("missing", {1, 2}), (Vec2{1, 2}));
    EXPECT_EQ(QVX_TypedPrefs::GetQuaternion("missing"), kIdentity);
    // Two floats are too few for a Vector3 or a colour, but the key does exist.
    QVX_TypedPrefs::SetFloatArray("short", {1, 2});
    EXPECT_EQ(QVX_TypedPrefs::GetVector3("short", {7, 7, 7}), kZero) << "a short array is zero, not the default";
    EXPECT_EQ(QVX_TypedPrefs::GetColor("short"), (Color{0, 0, 0, 0}));
}

// Selects which typed getter a case reads with.
enum class Reader { Ints, Bools, Strings };

struct Unreadable {
    const char* stored;
    Reader reader;
    const char* error;
};

class TypedPrefsUnreadable : public testing::TestWithParam<Unreadable> {};

TEST_P(TypedPrefsUnreadable, ReportOnceAndReadEmpty) {
    TestApp app;
    Prefs::SetString("k", GetParam().stored);
    switch (GetParam().reader) {
        // A default and a count of 3 are passed on purpose: data that is there but unreadable must
        // give an empty array, not three defaults.
        case Reader::Ints: EXPECT_THAT(QVX_TypedPrefs::GetIntArray("k", 1, 3), IsEmpty()); break;
        case Reader::Bools: EXPECT_THAT(QVX_TypedPrefs::GetBoolArray("k", true, 3), IsEmpty()); break;
        case Reader::Strings: EXPECT_THAT(QVX_TypedPrefs::GetStringArray("k", "x", 3), IsEmpty()); break;
    }
    // ElementsAre with a single matcher also fails if the error is logged twice.
    EXPECT_THAT(app.Errors(), ElementsAre(GetParam().error));
}

// Two kinds of failure are told apart. Text that can't be decoded, or whose sizes don't add up, is
// reported as corrupt. Text that decodes but carries another type's byte is reported as the wrong
// kind of array.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedPrefsUnreadable,
    testing::Values(Unreadable{"not base64!", Reader::Ints, "Corrupt preference file for k"},
                    Unreadable{"AQEAAA==", Reader::Ints, "Corrupt preference file for k"},  // not a whole int
                    Unreadable{"AAAAgD8=", Reader::Ints, "k is not a Int32 array"},         // a float array
                    Unreadable{"AgM=", Reader::Bools, "Corrupt preference file for k"},     // shorter than the header
                    Unreadable{"AAMAAAAF", Reader::Bools, "k is not a boolean array"},
                    Unreadable{"AwIB", Reader::Strings, "Corrupt preference file for k"},     // no separator
                    Unreadable{"Aw|ab", Reader::Strings, "Corrupt preference file for k"},    // separator too early
                    Unreadable{"AwIB|ab", Reader::Strings, "Corrupt preference file for k"},  // lengths run past
                    Unreadable{"A?IB|abc", Reader::Strings, "Corrupt preference file for k"},
                    Unreadable{"AAIB|abc", Reader::Strings, "k is not a string array"}));

TEST(TypedPrefs, RefuseStringsLongerThanTheirLengthByte) {
    TestApp app;
    EXPECT_TRUE(QVX_TypedPrefs::SetStringArray("names", {std::string(255, 'a')}));
    // A length has one byte, so 255 is the longest that fits. One string too long refuses the
    // whole array, "ok" included, and the array stored before it stays.
    EXPECT_FALSE(QVX_TypedPrefs::SetStringArray("names", {"ok", std::string(256, 'a')}));
    EXPECT_THAT(app.Errors(), ElementsAre("Strings cannot be longer than 255 characters when setting names"));
    EXPECT_THAT(QVX_TypedPrefs::GetStringArray("names"), ElementsAre(std::string(255, 'a'))) << "nothing stored";
}

}  // namespace
}  // namespace slipline
