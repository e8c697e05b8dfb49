/*
 * Reads and writes typed settings directly in the map that the application's PrefStore holds in
 * memory, so a getter never waits for the disk. Getters look the key up through Read and return a
 * copy; setters go through Write. Whatever alters the map then calls MarkChanged with the real
 * time, which is how the store learns that it has something to save.
 */
#include "platform/storage/prefs.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/storage/pref_store.h"

namespace slipline::Prefs {
namespace {

PrefStore& Store() { return Shared<PrefStore>(); }

// Null both for a missing key and for one of another type, so the getters treat the two alike.
template <class T>
const T* Read(std::string_view key) {
    const auto found = Store().Values().find(key);
    return found == Store().Values().end() ? nullptr : std::get_if<T>(&found->second);
}

// An equal value returns early, so setting the same one each frame causes no save. Variants of
// different types never compare equal: int 3 over float 3 is a change, and replaces the type too.
void Write(std::string_view key, PrefValue value) {
    auto& values = Store().Values();
    const auto found = values.find(key);
    if (found != values.end() && found->second == value) return;
    if (found != values.end()) {
        found->second = std::move(value);
    } else {
        values.emplace(std::string(key), std::move(value));
    }
    Store().MarkChanged(Time::RealNow());
}

}  // namespace

int GetInt(std::string_view key, int fallback) {
    const int* value = Read<int>(key);
    return value ? *value : fallback;
}

float GetFloat(std::string_view key, float fallback) {
    const float* value = Read<float>(key);
    return value && std::isfinite(*value) ? *value : fallback;
}

std::string GetString(std::string_view key, std::string_view fallback) {
    const std::string* value = Read<std::string>(key);
    return value ? *value : std::string(fallback);
}

void SetInt(std::string_view key, int value) { Write(key, value); }
void SetFloat(std::string_view key, float value) { Write(key, value); }
void SetString(std::string_view key, std::string value) { Write(key, std::move(value)); }

// True whatever type the key holds, so GetInt may still answer its fallback.
bool Has(std::string_view key) { return Store().Values().contains(key); }

void Delete(std::string_view key) {
    const auto found = Store().Values().find(key);
    if (found == Store().Values().end()) return;
    Store().Values().erase(found);
    Store().MarkChanged(Time::RealNow());
}

void DeleteAll() {
    if (Store().Values().empty()) return;
    Store().Values().clear();
    Store().MarkChanged(Time::RealNow());
}

const PrefMap& All() { return Store().Values(); }

}  // namespace slipline::Prefs
