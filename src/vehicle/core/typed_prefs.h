#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"

namespace slipline {

/// Stores what the saved settings have no type for: booleans as int 1 or 0, 64-bit integers as two ints, vectors,
/// rotations and colours as float arrays, and arrays as Base64 text of little-endian bytes behind a type byte.
///
/// A stored value that can't be read is reported once, here, and reads as empty.
struct QVX_TypedPrefs {
    enum class ArrayType : std::uint8_t { Float, Int32, Bool, String, Vector2, Vector3, Quaternion, Color };

    static bool SetBool(std::string_view name, bool value);
    static bool GetBool(std::string_view name, bool defaultValue = false);

    static void SetLong(std::string_view key, std::int64_t value);
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);
    static void SplitLong(std::int64_t input, std::int32_t& lowBits, std::int32_t& highBits);

    static bool SetVector2(std::string_view key, Vec2 value);
    static Vec2 GetVector2(std::string_view key);
    static Vec2 GetVector2(std::string_view key, Vec2 defaultValue);
    static bool SetVector3(std::string_view key, Vec3 value);
    static Vec3 GetVector3(std::string_view key);
    static Vec3 GetVector3(std::string_view key, Vec3 defaultValue);
    static bool SetQuaternion(std::string_view key, Quat value);
    static Quat GetQuaternion(std::string_view key);
    static Quat GetQuaternion(std::string_view key, Quat defaultValue);
    static bool SetColor(std::string_view key, Color value);
    static Color GetColor(std::string_view key);
    static Color GetColor(std::string_view key, Color defaultValue);

    static bool SetIntArray(std::string_view key, const std::vector<int>& values);
    static bool SetFloatArray(std::string_view key, const std::vector<float>& values);
    static bool SetVector2Array(std::string_view key, const std::vector<Vec2>& values);
    static bool SetVector3Array(std::string_view key, const std::vector<Vec3>& values);
    static bool SetQuaternionArray(std::string_view key, const std::vector<Quat>& values);
    static bool SetColorArray(std::string_view key, const std::vector<Color>& values);
    static bool SetBoolArray(std::string_view key, const std::vector<bool>& values);
    /// Refuses, stores nothing and answers false for an element of more than 255 UTF-16 units.
    static bool SetStringArray(std::string_view key, const std::vector<std::string>& values);

    // A missing key reads as an empty array, or with a default size as that many copies of the default value.
    static std::vector<int> GetIntArray(std::string_view key, int defaultValue = 0, int defaultSize = 0);
    static std::vector<float> GetFloatArray(std::string_view key, float defaultValue = 0, int defaultSize = 0);
    static std::vector<Vec2> GetVector2Array(std::string_view key, Vec2 defaultValue = {}, int defaultSize = 0);
    static std::vector<Vec3> GetVector3Array(std::string_view key, Vec3 defaultValue = {}, int defaultSize = 0);
    static std::vector<Quat> GetQuaternionArray(std::string_view key, Quat defaultValue = {}, int defaultSize = 0);
    static std::vector<Color> GetColorArray(std::string_view key, Color defaultValue = {}, int defaultSize = 0);
    static std::vector<bool> GetBoolArray(std::string_view key, bool defaultValue = false, int defaultSize = 0);
    static std::vector<std::string> GetStringArray(std::string_view key, const std::string& defaultValue = {},
                                                   int defaultSize = 0);

    /// Logs which kind of array the key holds.
    static void ShowArrayType(std::string_view key);
};

const char* ToString(QVX_TypedPrefs::ArrayType type);

}  // namespace slipline
