#pragma once

#include "platform/scene/scenes.h"
#include "platform/scene/template.h"

namespace slipline::content {

/// The traffic demo's chase camera: the main camera, behind a traffic car picked at random, listening.
Template DemoCameraTemplate();

/// The traffic demo's control panels: on the left the car on show, its pedals and the time scale; on the right the
/// spawner's intensity, radius and camera rules, the optimisation, the stress test and a reset.
Template DemoPanelTemplate();

/// `traffic-demo`: a few blocks of the town round the central roundabout, with their lanes, lights and traffic,
/// watched by the demo's camera and run from its panels.
void BuildTrafficDemo(Scene& scene);

}  // namespace slipline::content
