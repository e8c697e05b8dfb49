#pragma once

#include "platform/core/event.h"

namespace slipline {

/// The torque that one stage of the drivetrain hands to the next.
struct QVX_Output {
    float NM = 0;  ///< N·m.
};

/// The stages that receive a stage's torque, in the order the template wired them: the engine's clutch, the clutch's
/// gearbox, the gearbox's differentials. Each subscribes its ReceiveOutput.
using QVX_Event_Output = Event<const QVX_Output&>;

}  // namespace slipline
