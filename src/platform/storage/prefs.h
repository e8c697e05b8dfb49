#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace slipline {

using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

/// The saved settings: typed keys that are read and written in memory, and reach the disk by themselves.
/// A key that holds another type, or a float that isn't finite, reads as the default.
namespace Prefs {

int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
std::string GetString(std::string_view key, std::string_view fallback = {});

void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string value);

bool Has(std::string_view key);
void Delete(std::string_view key);
void DeleteAll();

const PrefMap& All();

}  // namespace Prefs
}  // namespace slipline
