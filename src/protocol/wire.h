#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/limits.h"
#include "protocol/value.h"

namespace slipline::protocol {

/// Appends little-endian numbers, length-prefixed texts and tagged values to a buffer.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}

    void U8(std::uint8_t value) { out_.push_back(value); }
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void F32(float value);
    void Bool(bool value) { U8(value ? 1 : 0); }
    /// Longer texts are cut to kMaxStringBytes, at a character boundary.
    void String(std::string_view text);
    void Vector(glm::vec3 value);
    void Rotation(glm::quat value);
    /// A tag, then the value.
    void Tagged(const Value& value);
    void Table(const Properties& properties);

    std::size_t Size() const { return out_.size(); }

private:
    std::vector<std::uint8_t>& out_;
};

/// Reads what a Writer wrote. The first fault, such as a short buffer, a wrong tag or a text that isn't UTF-8, stops
/// it: from there on every read fails and answers a default, and Error() tells what went wrong.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32();
    bool Bool();
    std::string String(std::size_t maxBytes = kMaxStringBytes);
    glm::vec3 Vector();
    glm::quat Rotation();
    std::optional<Value> Tagged();
    Properties Table();
    std::span<const std::uint8_t> Bytes(std::size_t count);

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    void Fail(std::string why);
    std::size_t Left() const { return bytes_.size() - position_; }
    bool AtEnd() const { return position_ == bytes_.size(); }
    std::size_t Position() const { return position_; }
    void Seek(std::size_t position) { position_ = position; }

private:
    bool Take(std::size_t count, const char* what);

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    std::string error_;
};

/// True when the bytes are valid UTF-8.
bool IsUtf8(std::string_view text);
/// The longest start of a UTF-8 text within `maxBytes` that doesn't split a character.
std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes);

/// A list of tagged values, kept encoded: what a stream, a call or an instantiation carries. The server checks one
/// and passes it on without unpacking it.
struct PackedValues {
    std::vector<std::uint8_t> bytes;

    void Add(const Value& value) {
        Writer writer(bytes);
        writer.Tagged(value);
    }
    bool operator==(const PackedValues&) const = default;
};

/// Empty when the bytes are a valid list of at most kMaxListValues values; otherwise what is wrong.
std::string CheckValues(std::span<const std::uint8_t> bytes);
std::vector<Value> UnpackValues(std::span<const std::uint8_t> bytes);

/// Reads a PackedValues one typed value at a time, for a stream or a call's arguments.
///
/// A read of the wrong type, or past the end, fails and leaves its target as it was. The fault is remembered in
/// Error(), and every later read fails too: what follows a misread can't be trusted.
class ValueReader {
public:
    explicit ValueReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    template <WireType T>
    bool Read(T& into) {
        if (!error_.empty()) return false;
        const std::size_t start = reader_.Position();
        std::optional<Value> value = Next();
        if (value && TypeOf(*value) == kTypeOf<T>) {
            into = std::get<T>(std::move(*value));
            return true;
        }
        if (value) {
            NoteError(Mismatch(kTypeOf<T>, TypeOf(*value)));
            --count_;
        }
        reader_.Seek(start);
        return false;
    }
    std::optional<Value> Next();

    bool AtEnd() const { return reader_.AtEnd(); }
    int Count() const { return count_; }
    /// Empty while every read has worked.
    const std::string& Error() const { return error_; }

private:
    static std::string Mismatch(ValueType wanted, ValueType found);
    void NoteError(std::string why) {
        if (error_.empty()) error_ = std::move(why);
    }

    std::span<const std::uint8_t> bytes_;
    Reader reader_{bytes_};
    int count_ = 0;
    std::string error_;
};

}  // namespace slipline::protocol
