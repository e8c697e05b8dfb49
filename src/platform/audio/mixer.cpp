/*
 * Keeps an application's volume groups as a tree under Master, each made on first request and then
 * shared by name. Volumes are multiplied up the parent chain at every call, so changes need no
 * propagation.
 */
#include "platform/audio/mixer.h"

#include <functional>
#include <map>

#include "platform/core/context.h"

namespace slipline {
namespace {

constexpr std::string_view kMasterName = "Master";

struct MixerGroups {
    MixerGroupRef master = std::make_shared<MixerGroup>(std::string(kMasterName), nullptr);
    std::map<std::string, MixerGroupRef, std::less<>> byName{{std::string(kMasterName), master}};
};

}  // namespace

MixerGroup::MixerGroup(std::string name, std::shared_ptr<MixerGroup> parent)
    : name_(std::move(name)), parent_(std::move(parent)) {}

float MixerGroup::EffectiveVolume() const {
    // Negatives count as 0, or two of them would multiply to a positive volume.
    float product = volume > 0 ? volume : 0;
    for (const MixerGroup* above = parent_.get(); above; above = above->parent_.get()) {
        product *= above->volume > 0 ? above->volume : 0;
    }
    return product;
}

namespace Mixer {

MixerGroupRef Master() { return Shared<MixerGroups>().master; }

MixerGroupRef Group(std::string_view name, std::string_view parent) {
    MixerGroups& groups = Shared<MixerGroups>();
    // A group that exists keeps its first parent.
    if (const auto found = groups.byName.find(name); found != groups.byName.end()) return found->second;
    // A group named as its own parent would recurse forever, so it goes under Master.
    MixerGroupRef above = name == parent ? groups.master : Group(parent);
    return groups.byName.emplace(std::string(name), std::make_shared<MixerGroup>(std::string(name), std::move(above)))
        .first->second;
}

}  // namespace Mixer
}  // namespace slipline
