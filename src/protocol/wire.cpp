/*
 * Writes and reads the primitive values that messages are built from: little-endian numbers,
 * length-prefixed UTF-8 text, tagged values and property tables. Writer shortens what is over a
 * limit, while Reader refuses it. Reader's first failure sticks and every later read yields zero
 * or empty, so callers may read on and check once at the end. Packed value lists are checked whole
 * by CheckValues and taken apart one at a time by ValueReader.
 */
#include "protocol/wire.h"

#include <bit>
#include <cmath>
#include <cstring>

#include <fmt/core.h>

namespace slipline::protocol {
namespace {

/// On the wire a bool is its own tag, so that the many flags of a stream cost a byte each.
enum Tag : std::uint8_t { kByte, kInt32, kFloat32, kFalse, kTrue, kString, kVector, kRotation, kTagCount };

}  // namespace

// Cuts without splitting a character, since the reader refuses broken UTF-8. If the first byte
// left out is a continuation byte, the cut moves back to that character's lead byte: "aé" is 3
// bytes, and with a limit of 2 it becomes "a".
std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// Low byte first: 7717 is 0x1E25 and goes out as 25 1E.
void Writer::U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value));
    U8(static_cast<std::uint8_t>(value >> 8));
}

void Writer::U32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) U8(static_cast<std::uint8_t>(value >> shift));
}

void Writer::F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }

void Writer::String(std::string_view text) {
    // Cut before the size is written, so that the count matches the bytes and fits 16 bits.
    text = CutAtCharacter(text, kMaxStringBytes);
    U16(static_cast<std::uint16_t>(text.size()));
    out_.insert(out_.end(), text.begin(), text.end());
}

void Writer::Vector(glm::vec3 value) {
    F32(value.x);
    F32(value.y);
    F32(value.z);
}

// The order is x, y, z, w, while glm's constructor takes w first; Reader::Rotation swaps it back.
void Writer::Rotation(glm::quat value) {
    F32(value.x);
    F32(value.y);
    F32(value.z);
    F32(value.w);
}

// The tags aren't ValueType's numbers: Bool takes two of them, so String is 4 there but 5 as a
// tag.
void Writer::Tagged(const Value& value) {
    switch (TypeOf(value)) {
        case ValueType::Byte: U8(kByte), U8(std::get<std::uint8_t>(value)); break;
        case ValueType::Int32: U8(kInt32), I32(std::get<std::int32_t>(value)); break;
        case ValueType::Float32: U8(kFloat32), F32(std::get<float>(value)); break;
        case ValueType::Bool: U8(std::get<bool>(value) ? kTrue : kFalse); break;
        case ValueType::String: U8(kString), String(std::get<std::string>(value)); break;
        case ValueType::Vector: U8(kVector), Vector(std::get<glm::vec3>(value)); break;
        case ValueType::Rotation: U8(kRotation), Rotation(std::get<glm::quat>(value)); break;
    }
}

void Writer::Table(const Properties& properties) {
    // The count goes first, so it has to be capped just as the loop below is. The table is ordered
    // by key, so the keys that sort last are the ones dropped.
    U8(static_cast<std::uint8_t>(std::min(properties.size(), kMaxProperties)));
    std::size_t written = 0;
    for (const auto& [key, value] : properties) {
        if (written++ == kMaxProperties) break;
        // String alone would let a key run to kMaxStringBytes, and Reader::Table refuses one over
        // kMaxNameBytes.
        String(CutAtCharacter(key, kMaxNameBytes));
        Tagged(value);
    }
}

// Keeps the first reason, as later ones only follow from it, and jumps to the end so that nothing
// more is read.
void Reader::Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    position_ = bytes_.size();
}

// Checks that `count` bytes are left but doesn't move; the caller advances. It also refuses a
// count of 0 once the reader has failed.
bool Reader::Take(std::size_t count, const char* what) {
    if (Failed()) return false;
    if (Left() < count) {
        Fail(fmt::format("the message ends inside {}", what));
        return false;
    }
    return true;
}

std::uint8_t Reader::U8() {
    if (!Take(1, "a number")) return 0;
    return bytes_[position_++];
}

std::uint16_t Reader::U16() {
    if (!Take(2, "a number")) return 0;
    const std::uint16_t value = bytes_[position_] | bytes_[position_ + 1] << 8;
    position_ += 2;
    return value;
}

std::uint32_t Reader::U32() {
    if (!Take(4, "a number")) return 0;
    std::uint32_t value = 0;
    // From the highest byte down, as the lowest came first.
    for (int i = 3; i >= 0; --i) value = value << 8 | bytes_[position_ + i];
    position_ += 4;
    return value;
}

float Reader::F32() {
    const float value = std::bit_cast<float>(U32());
    // After a failed read U32 gives 0, which is finite, so the first error stands. NaN and the
    // infinities end here.
    if (std::isfinite(value)) return value;
    Fail("a number is not finite");
    return 0;
}

bool Reader::Bool() {
    const std::uint8_t value = U8();
    if (value > 1) Fail("a flag is neither 0 nor 1");
    return value == 1;
}

std::string Reader::String(std::size_t maxBytes) {
    const std::uint16_t size = U16();
    // Compared before Take, so an overlong text is reported as such even when its bytes are cut
    // short too.
    if (size > maxBytes) {
        Fail(fmt::format("a text is longer than {} bytes", maxBytes));
        return {};
    }
    if (!Take(size, "a text")) return {};
    std::string text(reinterpret_cast<const char*>(bytes_.data() + position_), size);
    position_ += size;
    if (IsUtf8(text)) return text;
    Fail("a text is not UTF-8");
    return {};
}

glm::vec3 Reader::Vector() {
    const float x = F32(), y = F32(), z = F32();
    return {x, y, z};
}

glm::quat Reader::Rotation() {
    // Read into locals first, because the wire order differs from the constructor's.
    const float x = F32(), y = F32(), z = F32(), w = F32();
    return {w, x, y, z};
}

std::optional<Value> Reader::Tagged() {
    const std::uint8_t tag = U8();
    if (Failed()) return std::nullopt;
    std::optional<Value> value;
    switch (tag) {
        case kByte: value = U8(); break;
        case kInt32: value = I32(); break;
        case kFloat32: value = F32(); break;
        case kFalse: value = false; break;
        case kTrue: value = true; break;
        case kString: value = String(); break;
        case kVector: value = Vector(); break;
        case kRotation: value = Rotation(); break;
        default: Fail(fmt::format("{} is not a value's type", tag));
    }
    // A read that failed still left a zero or empty value behind, which mustn't pass for a real
    // one.
    if (Failed()) return std::nullopt;
    return value;
}

Properties Reader::Table() {
    Properties properties;
    const std::uint8_t count = U8();
    if (count > kMaxProperties) Fail(fmt::format("more than {} properties", kMaxProperties));
    for (int i = 0; i < count && !Failed(); ++i) {
        std::string key = String(kMaxNameBytes);
        std::optional<Value> value = Tagged();
        // A key that comes twice keeps its last value.
        if (value) properties.insert_or_assign(std::move(key), std::move(*value));
    }
    // All or nothing: a table that breaks halfway comes back empty.
    return Failed() ? Properties{} : properties;
}

// The span points into the message's own bytes, so copy it if it must outlive them.
std::span<const std::uint8_t> Reader::Bytes(std::size_t count) {
    if (!Take(count, "a list of values")) return {};
    position_ += count;
    return bytes_.subspan(position_ - count, count);
}

// Decodes each character to check it. E2 82 AC has a 3-byte lead, whose low bits give 2; the next
// two bytes add 6 bits each, making 0x82 and then 0x20AC.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size()) return false;
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        constexpr std::uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses a code written longer than needed (C0 AF would be 0x2F in two bytes),
        // surrogates, and codes past Unicode's end.
        if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// Returns an empty string when the list is good. Exactly kMaxListValues values pass; bytes left
// after those are an error.
std::string CheckValues(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes);
    for (std::size_t count = 0; !reader.AtEnd(); ++count) {
        if (count == kMaxListValues) return fmt::format("more than {} values", kMaxListValues);
        if (!reader.Tagged()) return reader.Error();
    }
    return {};
}

// Gives the values before the first broken one and drops the error, so run CheckValues first where
// the difference matters.
std::vector<Value> UnpackValues(std::span<const std::uint8_t> bytes) {
    std::vector<Value> values;
    ValueReader reader(bytes);
    while (std::optional<Value> value = reader.Next()) values.push_back(std::move(*value));
    return values;
}

// Reading past the end counts as an error too, and after any error no more values come.
std::optional<Value> ValueReader::Next() {
    if (!error_.empty()) return std::nullopt;
    if (reader_.AtEnd()) {
        NoteError("the stream has no more values");
        return std::nullopt;
    }
    // Kept because a failure moves the reader to its end.
    const std::size_t start = reader_.Position();
    std::optional<Value> value = reader_.Tagged();
    if (!value) {
        // Taken before the reader is replaced, since the new one carries no error.
        NoteError(reader_.Error());
        // A broken value ends the list: nothing after it can be trusted.
        reader_ = Reader(bytes_.subspan(0, start));
        // Puts the new reader at its end; from the front it would give the earlier values again.
        reader_.Seek(start);
        return std::nullopt;
    }
    ++count_;
    return value;
}

std::string ValueReader::Mismatch(ValueType wanted, ValueType found) {
    return fmt::format("read a {} where the stream holds a {}", TypeName(wanted), TypeName(found));
}

}  // namespace slipline::protocol
