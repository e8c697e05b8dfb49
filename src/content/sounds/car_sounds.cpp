#include "content/sounds/car_sounds.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/scene/resources.h"
#include "vehicle/settings/settings.h"

namespace slipline::content {
namespace {

struct NamedVoice {
    std::string_view name;
    EngineVoice voice;
};

// A cross-plane V8 fires its two banks unevenly, and the exhaust of each bank hears the other's pulses weaker: the
// lope of a muscle car.
constexpr float kCrossPlane[] = {1, 0.72f, 0.93f, 0.8f, 0.68f, 1, 0.84f, 0.7f};

// The player cars' engines, in the catalogue's order: a small four that buzzes, a turbocharged four muffled by its
// turbine, a smooth straight six, a lumpy big V8, a flat-plane V8 that shrieks, and a V12 that screams to nine grand.
const NamedVoice kVoices[] = {
    {"Finch",
     {.cylinders = 4,
      .bodyHz = 150,
      .throatHz = 1150,
      .throatShare = 0.7f,
      .drive = 2.4f,
      .mufflerHz = 4200,
      .intake = 0.15f,
      .burble = 0.25f}},
    {"Scamp",
     {.cylinders = 4,
      .bodyHz = 125,
      .throatHz = 780,
      .throatShare = 0.45f,
      .drive = 1.8f,
      .mufflerHz = 2600,
      .overrunHz = 900,
      .intake = 0.1f,
      .burble = 0.4f}},
    {"Heron",
     {.cylinders = 6,
      .bodyHz = 170,
      .throatHz = 1250,
      .throatQ = 5,
      .throatShare = 0.55f,
      .drive = 1.6f,
      .mufflerHz = 3800,
      .intake = 0.12f,
      .mechanical = 0.02f,
      .burble = 0.2f}},
    {"Brawler",
     {.cylinders = 8,
      .firingStrength = kCrossPlane,
      .bankDelay = 0.0009f,
      .bodyHz = 85,
      .bodyQ = 2,
      .throatHz = 430,
      .throatQ = 3,
      .throatShare = 0.5f,
      .drive = 2.8f,
      .mufflerHz = 2200,
      .overrunHz = 800,
      .overrunLevel = 0.7f,
      .intake = 0.08f,
      .burble = 0.5f}},
    {"Wedgetail",
     {.cylinders = 8,
      .bodyHz = 190,
      .throatHz = 1500,
      .throatQ = 5,
      .throatShare = 0.8f,
      .drive = 3,
      .mufflerHz = 5200,
      .overrunHz = 1500,
      .intake = 0.16f,
      .mechanical = 0.04f,
      .burble = 0.35f}},
    {"Halcyon",
     {.cylinders = 12,
      .bodyHz = 230,
      .bodyQ = 3,
      .throatHz = 1800,
      .throatQ = 6,
      .throatShare = 0.75f,
      .drive = 2.2f,
      .mufflerHz = 6000,
      .overrunHz = 1700,
      .intake = 0.14f,
      .mechanical = 0.035f,
      .burble = 0.3f}},
    // The sample truck: a big straight-six diesel, deep and clattering, that runs out of breath early.
    {"Hauler",
     {.cylinders = 6,
      .bodyHz = 60,
      .bodyQ = 2,
      .throatHz = 320,
      .throatQ = 3,
      .throatShare = 0.5f,
      .drive = 2,
      .mufflerHz = 1500,
      .intake = 0.2f,
      .mechanical = 0.08f,
      .burble = 0.1f}},
};

}  // namespace

const EngineVoice& EngineVoiceOf(const CarDesign& design) {
    for (const NamedVoice& entry : kVoices) {
        if (entry.name == design.name) return entry.voice;
    }
    Log::Fatal(fmt::format("The car {} has no engine sound", design.name));
}

const std::vector<QVX_Audio::EngineSound>& EngineLayersOf(const CarDesign& design) {
    const std::string name(design.name);
    return Resources::Cached("Sounds/Engine Layers/" + name,
                             [&] { return EngineLayers(EngineVoiceOf(design), name, design.idleRpm, design.maxRpm); });
}

AudioClipRef EngineStartOf(const CarDesign& design) {
    const std::string name(design.name);
    return Resources::Cached("Sounds/Engine Start/" + name,
                             [&] { return EngineStartClip(EngineVoiceOf(design), name, design.idleRpm); });
}

QVX_Audio& AddVehicleAudio(Object& root, const CarDesign& design) {
    QVX_Audio& audio = root.AddChild("Audio").Add<QVX_Audio>();
    audio.SetUpDefaults(QVX_Settings::Instance());
    audio.engineSounds = EngineLayersOf(design);
    audio.engineStart.audioClips = EngineStartOf(design);
    return audio;
}

}  // namespace slipline::content
