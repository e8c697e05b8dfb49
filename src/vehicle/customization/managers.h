#pragma once

// Every manager of the customizer, for the code that deals with all of them.

#include "vehicle/customization/decals.h"
#include "vehicle/customization/paint.h"
#include "vehicle/customization/setup_manager.h"
#include "vehicle/customization/spoilers_sirens.h"
#include "vehicle/customization/upgrades.h"
#include "vehicle/customization/wheel_manager.h"
