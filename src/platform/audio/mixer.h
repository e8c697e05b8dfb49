#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace slipline {

/// A bus that sources are routed to, such as Music, Effects or Engine. Its volume multiplies those of the groups above
/// it, up to Master, so that one slider turns down everything below it.
class MixerGroup {
public:
    MixerGroup(std::string name, std::shared_ptr<MixerGroup> parent);

    float volume = 1;  ///< Linear, 0..1; 0 silences the group and all below it.

    const std::string& Name() const { return name_; }
    /// Empty for Master.
    const std::shared_ptr<MixerGroup>& Parent() const { return parent_; }
    /// This group's volume times those of all above it.
    float EffectiveVolume() const;

private:
    std::string name_;
    std::shared_ptr<MixerGroup> parent_;
};

using MixerGroupRef = std::shared_ptr<MixerGroup>;

/// The current application's mixer groups, by name.
namespace Mixer {

/// Where every source ends up; a source without a group goes straight to it.
MixerGroupRef Master();
/// The group of that name. One that doesn't exist yet is made below `parent`, which is made below Master if need be.
MixerGroupRef Group(std::string_view name, std::string_view parent = "Master");

}  // namespace Mixer
}  // namespace slipline
