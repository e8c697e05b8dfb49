#pragma once

#include <string_view>

#include "platform/audio/audio_clip.h"
#include "vehicle/settings/ground_materials.h"
#include "vehicle/settings/settings.h"

namespace slipline::content {

// The sounds that every car shares, each made by code. Loops come round without a click; one-shots end in silence.

AudioClipRef GearShiftClip(int variant);    ///< A clunk and a click through the floor; three variants.
AudioClipRef LightCrashClip(int variant);   ///< A knock into plastic and a rattle; two variants.
AudioClipRef HeavyCrashClip(int variant);   ///< A boom, crumpling metal and glass; two variants.
AudioClipRef ReversingClip();               ///< The whine of straight-cut reverse gears, looping.
AudioClipRef WindClip();                    ///< Air round the body at speed, gusting, looping.
AudioClipRef BrakeSquealClip();             ///< Pads on hot discs, looping.
AudioClipRef NitrousClip();                 ///< Gas rushing into the intake, looping.
AudioClipRef TurboClip();                   ///< The turbine's whistle on boost, looping.
AudioClipRef BlowOffClip(int variant);      ///< The valve dumping boost when the throttle shuts; two variants.
AudioClipRef ExhaustPopsClip(int variant);  ///< Crackle and pops from the tail pipe, looping; three variants.
AudioClipRef DeflateClip();                 ///< A tyre bursting and hissing flat.
AudioClipRef InflateClip();                 ///< Air pumped back into a tyre.
AudioClipRef FlatTyreClip();                ///< A flat tyre flapping round, looping; at pitch 1 about 8 turns a second.
AudioClipRef IndicatorClip();               ///< The indicator's tick and tock.
AudioClipRef BumpClip();                    ///< The suspension taking a hard bump.
AudioClipRef HornClip();                    ///< Two notes a third apart, looping as long as it is held.

/// What a tyre sliding on a surface sounds like, by the surface's name ("Asphalt" squeals, "Grass" rumbles and
/// rustles, "Sand" hisses and crackles); looping. Null for a name it doesn't know.
AudioClipRef GroundClip(std::string_view surface);

/// The group that every vehicle sound plays in, a little below the master so that a loud moment doesn't clip.
MixerGroupRef VehicleMixer();

/// Puts the shared sounds into the vehicle settings, where audio parts take their defaults from.
void AddVehicleSounds(QVX_Settings& settings);

/// Gives each surface of the ground table its sliding sound and how loud it is, by its material's name.
void AddGroundSounds(QVX_GroundMaterials& table);

}  // namespace slipline::content
