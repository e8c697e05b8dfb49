#pragma once

#include "content/world/circuit_looks.h"
#include "platform/scene/object.h"

namespace slipline::content {

/// The track itself, under `root`, a section at a time: the asphalt with its run-off and the kerbs at the corners, the
/// start line and the grid's slots, and the barriers along both sides with their light strips. All of it is drawn
/// and solid; the track's navigation mesh is baked from it.
void BuildTrack(Object& root, const CircuitLooks& looks);

/// Back-lit chevron boards behind the barrier on the outside of every tight corner, pointing the way it turns.
void BuildCornerBoards(Object& root, const CircuitLooks& looks);

/// A gantry over the track at every checkpoint, with light bars across it; the one over the start line carries a
/// chequered banner. Drawn only: its posts stand behind the barriers.
void BuildGantries(Object& root, const CircuitLooks& looks);

}  // namespace slipline::content
