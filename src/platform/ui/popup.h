#pragma once

#include <string>

#include "platform/core/color.h"
#include "platform/scene/component.h"
#include "platform/ui/font.h"

namespace slipline {

/// Shows numbers or words that rise out of its rectangle and fade: points, coins, a near miss. Each one is a child
/// that goes when it has faded.
class FloatingTextSpawner : public Component {
public:
    FontRef font;
    float fontSize = 56;
    Color color = kWhite;
    float rise = 160;        ///< Canvas units, over its life.
    float seconds = 1.2f;    ///< Real time.
    Vec2 textSize{480, 90};  ///< Canvas units.
    /// Each starts at a random place along its rectangle's width, rather than at the middle.
    bool scatter = true;

    /// UTF-8, shown plain.
    void Spawn(const std::string& text) { Spawn(text, color); }
    void Spawn(const std::string& text, Color tint);
    /// With that many decimals, and `prefix` before it, such as "+".
    void SpawnNumber(float value, int decimals = 0, const std::string& prefix = "");
    /// Those still rising.
    int LiveCount() const;
};

}  // namespace slipline
