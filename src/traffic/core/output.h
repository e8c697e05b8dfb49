#pragma once

#include <string_view>

#include "platform/core/event.h"

namespace slipline {

/// What a traffic car's enable, disable and collision announcements carry: nothing but the fact.
struct GNV_Output {};

/// A list of handlers that the scene's builder wires to one of a traffic car's announcements.
using GNV_Event_Output = Event<const GNV_Output&>;

/// The traffic package's version.
struct GNV_Version {
    static constexpr std::string_view version = "V1.80";
};

}  // namespace slipline
