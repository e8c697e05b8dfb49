/*
 * Keeps the table of layer names and answers by linear search: a layer's index is the position of
 * its name.
 */
#include "platform/scene/layers.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/core/context.h"
#include "platform/core/log.h"

namespace slipline {
namespace {

struct LayerNames {
    std::array<std::string, kLayerCount> names{"Default", "", "Ignore Raycast"};
};

int IndexOf(std::string_view name) {
    const auto& names = Shared<LayerNames>().names;
    const auto found = std::ranges::find(names, name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

}  // namespace

LayerMask LayerMask::Named(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    // "Default" and "Ignore Raycast" sit at 0 and 2 and give 1 | 4 = 5. An unknown name yields -1,
    // which Of turns into no bits.
    for (const std::string_view name : names) mask = mask | Of(Layers::Find(name));
    return mask;
}

int Layers::Define(std::string_view name) {
    // Defining a name twice gives the same layer and takes no second slot.
    if (const int existing = Find(name); existing >= 0) return existing;
    const int free = IndexOf("");
    if (free < 0) Log::Fatal("Every layer is taken");
    Shared<LayerNames>().names[free] = name;
    return free;
}

int Layers::Find(std::string_view name) { return name.empty() ? -1 : IndexOf(name); }

}  // namespace slipline
