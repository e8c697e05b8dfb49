/*
 * Stores typed values as preference entries and reads them back. Bools and 64-bit integers become
 * plain ints; everything else becomes a string whose Base64 part starts with a type byte. Numeric
 * arrays follow it with little-endian 4-byte values, bool arrays with a count and packed bits, and
 * string arrays with one length per string, the text itself following in the clear. A single
 * vector, rotation or colour is stored as a float array. Array readers check the key, then the
 * layout, then the type byte; they log a mismatch and return an empty array, while defaults are
 * for absent keys.
 */
#include "vehicle/core/typed_prefs.h"

#include <array>
#include <bit>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/storage/prefs.h"

namespace slipline {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kLongestString = 255;  ///< UTF-16 units; a length is one byte.
// Not a Base64 character, so the first one in an entry always ends the lengths, even when the
// strings contain it too.
constexpr char kStringSeparator = '|';
// Even an empty array has its type byte, and one byte already encodes to four characters.
constexpr std::size_t kShortestStringHeader = 4;  ///< Characters of Base64 before the separator.
// 1 byte of type plus 4 of count, so the packed bits start at offset 5.
constexpr std::size_t kBoolHeader = 5;            ///< Type byte and element count.

// Base64, the standard alphabet with padding.

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Takes three bytes at a time as a 24-bit block and writes it as four 6-bit characters. The single
// byte 1 gives the block 0x010000, whose groups begin 0 and 16, hence \"AQ==\".
std::string ToBase64(const Bytes& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Bytes past the end count as zero; the padding below tells the reader to drop them.
        const std::uint32_t block = bytes[i] << 16 | (left > 1 ? bytes[i + 1] << 8 : 0) | (left > 2 ? bytes[i + 2] : 0);
        text += kAlphabet[block >> 18 & 63];
        text += kAlphabet[block >> 12 & 63];
        text += left > 1 ? kAlphabet[block >> 6 & 63] : '=';
        text += left > 2 ? kAlphabet[block & 63] : '=';
    }
    return text;
}

/// None when the text isn't Base64.
std::optional<Bytes> FromBase64(std::string_view text) {
    // Encoded text always comes in groups of four. Empty text passes and gives no bytes, which the
    // callers test for themselves.
    if (text.size() % 4 != 0) return std::nullopt;
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    Bytes bytes;
    std::uint32_t block = 0;
    int bits = 0;
    for (const char c : text.substr(0, text.size() - padding)) {
        // Padding has been cut off already, so an equals sign further in isn't found and the text
        // is refused.
        const std::size_t value = kAlphabet.find(c);
        if (value == std::string_view::npos) return std::nullopt;
        // The mask only drops bits already written out: at most 6 are pending when a character
        // adds 6 more.
        block = (block << 6 | static_cast<std::uint32_t>(value)) & 0xFFFFFF;
        bits += 6;
        // For \"AQ==\" the values 0 and 16 make 12 bits; the upper 8 give the byte 1 and the last
        // 4 are discarded.
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(block >> bits));
        }
    }
    return bytes;
}

// Four bytes, little-endian whatever the machine.

void Put(Bytes& bytes, std::uint32_t value) {
    // Lowest byte first: 258 is stored as 2, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Reads four bytes without a bounds check, so callers must have checked the size. The top byte is
// made unsigned before its shift, as a byte promoted to int could run into the sign bit.
std::uint32_t Take(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Each kind of element: its type byte and its components, as the 4-byte values they are stored as.

template <class T>
struct Element;

template <>
struct Element<float> {
    static constexpr auto kType = QVX_TypedPrefs::ArrayType::Float;
    // Copies the bit pattern, not a rounded text form, so the same float comes back exactly.
    static void Write(Bytes& bytes, float value) { Put(bytes, std::bit_cast<std::uint32_t>(value)); }
    static float Read(const Bytes& bytes, std::size_t at) { return std::bit_cast<float>(Take(bytes, at)); }
    static constexpr std::size_t kSize = 4;
};

template <>
struct Element<int> {
    static constexpr auto kType = QVX_TypedPrefs::ArrayType::Int32;
    // Negative numbers keep their two's complement bits: -1 is stored as four bytes of 255.
    static void Write(Bytes& bytes, int value) { Put(bytes, static_cast<std::uint32_t>(value)); }
    static int Read(const Bytes& bytes, std::size_t at) { return static_cast<int>(Take(bytes, at)); }
    static constexpr std::size_t kSize = 4;
};

/// Vectors, rotations and colours: a few floats each, in the order they are stored.
template <class T, QVX_TypedPrefs::ArrayType type, std::size_t components>
struct Floats {
    using Parts = std::array<float, components>;
    static constexpr auto kType = type;
    // Also the stride in an array: a Vec3 takes 12 bytes.
    static constexpr std::size_t kSize = 4 * components;
    static void Write(Bytes& bytes, const T& value) {
        // Split, like Join below, comes from the specialisation that derives from this template.
        // That works because the bodies are instantiated only when used, once Element<T> is
        // complete.
        for (const float part : Element<T>::Split(value)) Element<float>::Write(bytes, part);
    }
    static T Read(const Bytes& bytes, std::size_t at) {
        Parts parts;
        // The first Vec3 of an array has its components at offsets 1, 5 and 9, just after the type
        // byte.
        for (std::size_t i = 0; i < components; ++i) parts[i] = Element<float>::Read(bytes, at + 4 * i);
        return Element<T>::Join(parts);
    }
};

template <>
struct Element<Vec2> : Floats<Vec2, QVX_TypedPrefs::ArrayType::Vector2, 2> {
    static Parts Split(Vec2 v) { return {v.x, v.y}; }
    static Vec2 Join(const Parts& p) { return {p[0], p[1]}; }
};
template <>
struct Element<Vec3> : Floats<Vec3, QVX_TypedPrefs::ArrayType::Vector3, 3> {
    static Parts Split(Vec3 v) { return {v.x, v.y, v.z}; }
    static Vec3 Join(const Parts& p) { return {p[0], p[1], p[2]}; }
};
template <>
struct Element<Quat> : Floats<Quat, QVX_TypedPrefs::ArrayType::Quaternion, 4> {
    static Parts Split(Quat q) { return {q.x, q.y, q.z, q.w}; }
    // Stored as x, y, z, w, but a Quat is initialised with w first, so the last part moves to the
    // front.
    static Quat Join(const Parts& p) { return {p[3], p[0], p[1], p[2]}; }
};
template <>
struct Element<Color> : Floats<Color, QVX_TypedPrefs::ArrayType::Color, 4> {
    static Parts Split(Color c) { return {c.r, c.g, c.b, c.a}; }
    static Color Join(const Parts& p) { return {p[0], p[1], p[2], p[3]}; }
};

// Only logs; each caller picks its own way out.
void Corrupt(std::string_view key) { Log::Error("Corrupt preference file for {}", key); }

template <class T>
bool SetArray(std::string_view key, const std::vector<T>& values) {
    // An empty array is still stored, as the type byte alone. It therefore reads back empty
    // instead of as the defaults.
    Bytes bytes{static_cast<std::uint8_t>(Element<T>::kType)};
    for (const T& value : values) Element<T>::Write(bytes, value);
    Prefs::SetString(key, ToBase64(bytes));
    return true;
}

template <class T>
std::vector<T> GetArray(std::string_view key, T defaultValue, int defaultSize) {
    // An absent key gives defaultSize copies of the default; a negative size counts as 0.
    if (!Prefs::Has(key)) return std::vector<T>(static_cast<std::size_t>(std::max(0, defaultSize)), defaultValue);
    const std::optional<Bytes> bytes = FromBase64(Prefs::GetString(key));
    // After the type byte there must be whole elements. Three ints make 13 bytes, and 12 % 4 is 0;
    // 14 bytes would be refused.
    if (!bytes || bytes->empty() || (bytes->size() - 1) % Element<T>::kSize != 0) {
        Corrupt(key);
        return {};
    }
    // Needed because the size can't tell kinds apart: floats and ints both take 4 bytes.
    if ((*bytes)[0] != static_cast<std::uint8_t>(Element<T>::kType)) {
        Log::Error("{} is not a {} array", key, ToString(Element<T>::kType));
        return {};
    }
    std::vector<T> values;
    for (std::size_t at = 1; at < bytes->size(); at += Element<T>::kSize)
        values.push_back(Element<T>::Read(*bytes, at));
    return values;
}

/// A vector, rotation or colour, stored as an array of its floats.
template <class T>
bool SetValue(std::string_view key, const T& value) {
    const auto parts = Element<T>::Split(value);
    // The type byte is thus that of a float array: GetFloatArray can read such an entry, while
    // GetVector3Array and its like refuse it.
    return SetArray(key, std::vector<float>(parts.begin(), parts.end()));
}

/// `shortValue` when fewer floats are stored than the kind needs.
template <class T>
T GetValue(std::string_view key, T shortValue) {
    // A default size of 0 makes an absent key look like an unreadable entry: both come back empty
    // and end in shortValue.
    const std::vector<float> floats = GetArray<float>(key, 0, 0);
    typename Element<T>::Parts parts;
    if (floats.size() < parts.size()) return shortValue;
    // Surplus floats are ignored, so reading a stored Vec3 as a Vec2 gives its x and y.
    std::copy_n(floats.begin(), parts.size(), parts.begin());
    return Element<T>::Join(parts);
}

/// Bytes of the first `units` UTF-16 units of the text; none when the text is shorter.
std::optional<std::size_t> Utf16Prefix(std::string_view text, int units) {
    // Walks the text character by character, since lengths are stored in UTF-16 units but the text
    // is UTF-8. An accented letter of two bytes followed by an exclamation mark is 2 units and 3
    // bytes. The counting must agree with Utf16Length, which measured the strings when they were
    // stored.
    std::size_t at = 0;
    while (units > 0) {
        if (at >= text.size()) return std::nullopt;
        const auto lead = static_cast<std::uint8_t>(text[at]);
        // The lead byte tells the character's length. A stray continuation byte falls through to
        // 1.
        const std::size_t length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A character beyond the basic plane takes two units; a byte that isn't UTF-8 counts as one.
        const bool valid = at + length <= text.size() &&
                           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at + 1),
                                       text.begin() + static_cast<std::ptrdiff_t>(at + length),
                                       [](char c) { return (static_cast<std::uint8_t>(c) & 0xC0) == 0x80; });
        // A broken or cut-off sequence advances by its first byte only, and the following bytes
        // are then judged on their own.
        const std::size_t bytes = valid && lead < 0xF8 ? length : 1;
        const int taken = bytes == 4 ? 2 : 1;
        // One unit left but a two-unit character next: the stored length would split it, so the
        // entry doesn't fit its text.
        if (taken > units) return std::nullopt;
        units -= taken;
        at += bytes;
    }
    return at;
}

}  // namespace

const char* ToString(QVX_TypedPrefs::ArrayType type) {
    switch (type) {
        case QVX_TypedPrefs::ArrayType::Float: return "Float";
        case QVX_TypedPrefs::ArrayType::Int32: return "Int32";
        case QVX_TypedPrefs::ArrayType::Bool: return "Bool";
        case QVX_TypedPrefs::ArrayType::String: return "String";
        case QVX_TypedPrefs::ArrayType::Vector2: return "Vector2";
        case QVX_TypedPrefs::ArrayType::Vector3: return "Vector3";
        case QVX_TypedPrefs::ArrayType::Quaternion: return "Quaternion";
        case QVX_TypedPrefs::ArrayType::Color: return "Color";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

bool QVX_TypedPrefs::SetBool(std::string_view name, bool value) {
    Prefs::SetInt(name, value ? 1 : 0);
    return true;
}

bool QVX_TypedPrefs::GetBool(std::string_view name, bool defaultValue) {
    // Only a stored 1 is true; another number, such as 2, reads as false.
    return Prefs::GetInt(name, defaultValue ? 1 : 0) == 1;
}

// Goes through unsigned types so that the shift brings in no sign bits. 4294967298, which is 2^32
// + 2, splits into low 2 and high 1.
void QVX_TypedPrefs::SplitLong(std::int64_t input, std::int32_t& lowBits, std::int32_t& highBits) {
    const auto bits = static_cast<std::uint64_t>(input);
    lowBits = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    highBits = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32));
}

// Uses two entries with suffixed names and writes nothing under the bare key, so a lookup of that
// key alone won't find the number.
void QVX_TypedPrefs::SetLong(std::string_view key, std::int64_t value) {
    std::int32_t low = 0, high = 0;
    SplitLong(value, low, high);
    Prefs::SetInt(std::string(key) + "_lowBits", low);
    Prefs::SetInt(std::string(key) + "_highBits", high);
}

// Each half falls back to the matching half of the default on its own.
std::int64_t QVX_TypedPrefs::GetLong(std::string_view key, std::int64_t defaultValue) {
    std::int32_t lowDefault = 0, highDefault = 0;
    SplitLong(defaultValue, lowDefault, highDefault);
    // Made unsigned before joining, or a negative low half would fill the high one with ones. Low
    // -1 with high 0 gives 4294967295.
    const auto low = static_cast<std::uint32_t>(Prefs::GetInt(std::string(key) + "_lowBits", lowDefault));
    const auto high = static_cast<std::uint32_t>(Prefs::GetInt(std::string(key) + "_highBits", highDefault));
    return static_cast<std::int64_t>(std::uint64_t{high} << 32 | low);
}

bool QVX_TypedPrefs::SetVector2(std::string_view key, Vec2 value) { return SetValue(key, value); }
bool QVX_TypedPrefs::SetVector3(std::string_view key, Vec3 value) { return SetValue(key, value); }
bool QVX_TypedPrefs::SetQuaternion(std::string_view key, Quat value) { return SetValue(key, value); }
bool QVX_TypedPrefs::SetColor(std::string_view key, Color value) { return SetValue(key, value); }

// These forms can't tell an absent entry from an unreadable or short one: each gives the same
// fallback, which for a rotation is the identity and for a colour is transparent black.
Vec2 QVX_TypedPrefs::GetVector2(std::string_view key) { return GetValue(key, Vec2{}); }
Vec3 QVX_TypedPrefs::GetVector3(std::string_view key) { return GetValue(key, Vec3{}); }
Quat QVX_TypedPrefs::GetQuaternion(std::string_view key) { return GetValue(key, kIdentity); }
Color QVX_TypedPrefs::GetColor(std::string_view key) { return GetValue(key, Color{0, 0, 0, 0}); }

// The caller's default stands in for an absent key only. An entry that is there but unreadable
// still gives the fallback of the form above.
Vec2 QVX_TypedPrefs::GetVector2(std::string_view key, Vec2 defaultValue) {
    return Prefs::Has(key) ? GetVector2(key) : defaultValue;
}
Vec3 QVX_TypedPrefs::GetVector3(std::string_view key, Vec3 defaultValue) {
    return Prefs::Has(key) ? GetVector3(key) : defaultValue;
}
Quat QVX_TypedPrefs::GetQuaternion(std::string_view key, Quat defaultValue) {
    return Prefs::Has(key) ? GetQuaternion(key) : defaultValue;
}
Color QVX_TypedPrefs::GetColor(std::string_view key, Color defaultValue) {
    return Prefs::Has(key) ? GetColor(key) : defaultValue;
}

// The element type of the vector picks the type byte and layout, so these setters differ in
// nothing else.
bool QVX_TypedPrefs::SetIntArray(std::string_view key, const std::vector<int>& values) { return SetArray(key, values); }
bool QVX_TypedPrefs::SetFloatArray(std::string_view key, const std::vector<float>& values) {
    return SetArray(key, values);
}
bool QVX_TypedPrefs::SetVector2Array(std::string_view key, const std::vector<Vec2>& values) {
    return SetArray(key, values);
}
bool QVX_TypedPrefs::SetVector3Array(std::string_view key, const std::vector<Vec3>& values) {
    return SetArray(key, values);
}
bool QVX_TypedPrefs::SetQuaternionArray(std::string_view key, const std::vector<Quat>& values) {
    return SetArray(key, values);
}
bool QVX_TypedPrefs::SetColorArray(std::string_view key, const std::vector<Color>& values) {
    return SetArray(key, values);
}

// The type of the default picks the element kind to expect. With an absent key, a default of 7 and
// a size of 3 give 7, 7, 7.
std::vector<int> QVX_TypedPrefs::GetIntArray(std::string_view key, int defaultValue, int defaultSize) {
    return GetArray(key, defaultValue, defaultSize);
}
std::vector<float> QVX_TypedPrefs::GetFloatArray(std::string_view key, float defaultValue, int defaultSize) {
    return GetArray(key, defaultValue, defaultSize);
}
std::vector<Vec2> QVX_TypedPrefs::GetVector2Array(std::string_view key, Vec2 defaultValue, int defaultSize) {
    return GetArray(key, defaultValue, defaultSize);
}
std::vector<Vec3> QVX_TypedPrefs::GetVector3Array(std::string_view key, Vec3 defaultValue, int defaultSize) {
    return GetArray(key, defaultValue, defaultSize);
}
std::vector<Quat> QVX_TypedPrefs::GetQuaternionArray(std::string_view key, Quat defaultValue, int defaultSize) {
    return GetArray(key, defaultValue, defaultSize);
}
std::vector<Color> QVX_TypedPrefs::GetColorArray(std::string_view key, Color defaultValue, int defaultSize) {
    return GetArray(key, defaultValue, defaultSize);
}

// The count is stored because the bits are padded to whole bytes, which would otherwise hide how
// many are meant.
bool QVX_TypedPrefs::SetBoolArray(std::string_view key, const std::vector<bool>& values) {
    Bytes bytes{static_cast<std::uint8_t>(ArrayType::Bool)};
    Put(bytes, static_cast<std::uint32_t>(values.size()));
    // Rounds up to whole bytes and fills them with zeros, so only true values need writing. Nine
    // values take 5 + (9 + 7) / 8 = 7 bytes.
    bytes.resize(kBoolHeader + (values.size() + 7) / 8);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Lowest bit first: value 9 goes to byte 5 + 9 / 8 = 6, bit 1.
        if (values[i]) bytes[kBoolHeader + i / 8] |= static_cast<std::uint8_t>(1 << (i % 8));
    }
    Prefs::SetString(key, ToBase64(bytes));
    return true;
}

std::vector<bool> QVX_TypedPrefs::GetBoolArray(std::string_view key, bool defaultValue, int defaultSize) {
    if (!Prefs::Has(key)) return std::vector<bool>(static_cast<std::size_t>(std::max(0, defaultSize)), defaultValue);
    const std::optional<Bytes> bytes = FromBase64(Prefs::GetString(key));
    // The header must be complete before the count in it can be read.
    if (!bytes || bytes->size() < kBoolHeader) {
        Corrupt(key);
        return {};
    }
    if ((*bytes)[0] != static_cast<std::uint8_t>(ArrayType::Bool)) {
        Log::Error("{} is not a boolean array", key);
        return {};
    }
    const std::size_t count = Take(*bytes, 1);
    // Checks the count against the bytes present before the vector is sized by it or any bit is
    // read.
    if (bytes->size() < kBoolHeader + (count + 7) / 8) {
        Corrupt(key);
        return {};
    }
    std::vector<bool> values(count);
    for (std::size_t i = 0; i < count; ++i) values[i] = (*bytes)[kBoolHeader + i / 8] >> (i % 8) & 1;
    return values;
}

// The lengths go into the Base64 part and the strings are joined without gaps, so they may hold
// any character, the separator included.
bool QVX_TypedPrefs::SetStringArray(std::string_view key, const std::vector<std::string>& values) {
    Bytes lengths{static_cast<std::uint8_t>(ArrayType::String)};
    std::string joined;
    for (const std::string& value : values) {
        const int units = Utf16Length(value);
        // Refused before anything is written, so one overlong string leaves the earlier entry as
        // it was.
        if (units > kLongestString) {
            Log::Error("Strings cannot be longer than 255 characters when setting {}", key);
            return false;
        }
        lengths.push_back(static_cast<std::uint8_t>(units));
        joined += value;
    }
    // For \"ab\" and \"c\" the encoded bytes are the type, 2 and 1, and the text after the
    // separator is \"abc\".
    Prefs::SetString(key, ToBase64(lengths) + kStringSeparator + joined);
    return true;
}

std::vector<std::string> QVX_TypedPrefs::GetStringArray(std::string_view key, const std::string& defaultValue,
                                                        int defaultSize) {
    if (!Prefs::Has(key)) {
        return std::vector<std::string>(static_cast<std::size_t>(std::max(0, defaultSize)), defaultValue);
    }
    const std::string stored = Prefs::GetString(key);
    const std::size_t separator = stored.find(kStringSeparator);
    // Without a separator, or with too little before it, the entry is treated just like broken
    // Base64.
    const std::optional<Bytes> lengths = separator == std::string::npos || separator < kShortestStringHeader
                                             ? std::nullopt
                                             : FromBase64(std::string_view(stored).substr(0, separator));
    if (!lengths || lengths->empty()) {
        Corrupt(key);
        return {};
    }
    if ((*lengths)[0] != static_cast<std::uint8_t>(ArrayType::String)) {
        Log::Error("{} is not a string array", key);
        return {};
    }
    std::vector<std::string> values;
    std::string_view rest = std::string_view(stored).substr(separator + 1);
    // Starts past the type byte; each further byte is the length of one string.
    for (std::size_t i = 1; i < lengths->size(); ++i) {
        const std::optional<std::size_t> bytes = Utf16Prefix(rest, (*lengths)[i]);
        // One length that doesn't fit the text drops the whole array, including the strings
        // already read.
        if (!bytes) {
            Corrupt(key);
            return {};
        }
        values.emplace_back(rest.substr(0, *bytes));
        // The next string starts right where this one ended, so the lengths must be used in their
        // stored order.
        rest.remove_prefix(*bytes);
    }
    return values;
}

void QVX_TypedPrefs::ShowArrayType(std::string_view key) {
    const std::string stored = Prefs::GetString(key);
    // Serves both layouts: without a separator the search gives npos, and substr then takes the
    // whole text.
    const std::optional<Bytes> bytes = FromBase64(std::string_view(stored).substr(0, stored.find(kStringSeparator)));
    // The type byte is checked before the cast. Color is taken as the highest type, so a kind
    // added above it needs this bound raised.
    if (!bytes || bytes->empty() || (*bytes)[0] > static_cast<std::uint8_t>(ArrayType::Color)) {
        Corrupt(key);
        return;
    }
    // A single stored vector, rotation or colour is reported as a Float array.
    Log::Info("{} is a {} array", key, ToString(static_cast<ArrayType>((*bytes)[0])));
}

}  // namespace slipline
