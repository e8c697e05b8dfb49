#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/context.h"

namespace slipline {

/// Assets by type and name: settings, catalogues, templates, meshes, sounds. Each is built on first use, once for each
/// application, and stays where it is for as long as that lives.
class Resources {
public:
    /// `build` returns the asset. Registering a name again replaces it, and what was loaded under it.
    template <class Build>
    static void Register(std::string name, Build build) {
        Entries<std::invoke_result_t<Build>>()[std::move(name)] = {std::move(build), std::nullopt};
    }

    /// Null when no asset of that type has the name.
    template <class T>
    static T* Load(std::string_view name) {
        const auto found = Entries<T>().find(name);
        if (found == Entries<T>().end()) return nullptr;
        Entry<T>& entry = found->second;
        if (!entry.asset) entry.asset.emplace(entry.build());
        return &*entry.asset;
    }

    /// What `build` returned the first time that this name was asked for. It lets builders share a mesh or a sound
    /// without registering it beforehand.
    template <class Build>
    static const auto& Cached(std::string_view name, Build build) {
        using T = std::invoke_result_t<Build>;
        if (const T* const known = Load<T>(name)) return *known;
        T asset = build();
        return std::as_const(Entries<T>()[std::string(name)].asset.emplace(std::move(asset)));
    }

private:
    template <class T>
    struct Entry {
        std::function<T()> build;
        std::optional<T> asset;
    };

    template <class T>
    static auto& Entries() {
        return Shared<std::map<std::string, Entry<T>, std::less<>>>();
    }
};

}  // namespace slipline
