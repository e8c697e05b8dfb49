#include "content/effects/effects.h"

#include "content/builders/mesh_builders.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "vehicle/effects/particles.h"
#include "vehicle/effects/skidmarks.h"

namespace slipline::content {
namespace {

/// m below a wheel collider's object, where the tyre meets the road at rest: half the travel and a tyre's radius.
constexpr float kContactBelowWheel = 0.36f;

/// What sets one wheel effect apart from another.
struct Cloud {
    ValueRange lifetime;
    ValueRange speed;
    ValueRange size;
    Color color;
    float endSize;
    float endAlpha;
    float gravity;  ///< Negative rises.
    float drag;
    float cone;
    int maxParticles;
    float minRate;  ///< Particles a second at a gentle slide.
    float maxRate;  ///< At a full, hot slide.
};

// The smoke rises and lingers; grass throws a dark, low spray; sand a wide pale cloud.
const Cloud kTyreSmoke{
    {1.6f, 2.4f}, {0.6f, 1.6f}, {0.5f, 0.9f}, Color::Hex(0xe4e6ea, 0.55f), 4.5f, 0, -0.04f, 0.9f, 50, 300, 2.5f, 70};
const Cloud kGrassDust{
    {0.8f, 1.4f}, {1.5f, 3.0f}, {0.45f, 0.75f}, Color::Hex(0xa48a58, 0.9f), 3.5f, 0, 0.4f, 1.5f, 55, 220, 12, 90};
// Sand's cloud is a shade darker and warmer than the sunlit sand under it, or it vanishes against it.
const Cloud kSandDust{
    {1.2f, 2.2f}, {1.5f, 3.2f}, {0.6f, 0.9f}, Color::Hex(0xc4a270, 0.7f), 4.5f, 0, 0.08f, 1.2f, 60, 260, 12, 90};

Template WheelCloud(std::string name, const Cloud& cloud) {
    return Template(std::move(name), [cloud](Object& root) {
        // Pointing back and up, so the cloud streams out behind a wheel that slides.
        Object& holder = root.AddChild("Particles", {0, -kContactBelowWheel, 0}, Euler(-25, 180, 0));
        ParticleSystem& system = holder.Add<ParticleSystem>();
        system.startLifetime = cloud.lifetime;
        system.startSpeed = cloud.speed;
        system.startSize = cloud.size;
        system.startColor = cloud.color;
        system.endSize = cloud.endSize;
        system.endColor = kWhite.WithAlpha(cloud.endAlpha);
        system.gravityModifier = cloud.gravity;
        system.drag = cloud.drag;
        system.coneAngle = cloud.cone;
        system.radius = 0.15f;
        system.maxParticles = cloud.maxParticles;
        system.fadeIn = 0.08f;
        system.inheritVelocity = 0.3f;
        system.emissionEnabled = false;
        QVX_WheelSlipParticles& slip = holder.Add<QVX_WheelSlipParticles>();
        slip.minEmissionRate = cloud.minRate;
        slip.maxEmissionRate = cloud.maxRate;
    });
}

/// How one kind of spark flies.
struct Spray {
    ValueRange lifetime;
    ValueRange speed;
    float cone;     ///< Degrees about straight up.
    float stretch;  ///< s of motion that a streak is long.
    ParticleSystem::Blend blend;
};

// A spark pool's effect takes no heading from the car that holds it, so the sparks fly up and fall in arcs on every
// side, clear of the car's body and the wall's face. An impact's burst is hot and quick; a scrape's streaks are longer
// and opaque, so that they read against a pale wall as well as against the road.
const Spray kImpactSpray{{0.25f, 0.6f}, {4, 9}, 70, 0.05f, ParticleSystem::Blend::Additive};
const Spray kScrapeSpray{{0.3f, 0.7f}, {3, 7}, 55, 0.09f, ParticleSystem::Blend::Alpha};

/// Hot streaks that fall: yellow when thrown, orange as they cool.
ParticleSystem& AddSparks(Object& root, const Spray& spray, int burst, float rate, bool looping) {
    Object& holder = root.AddChild("Sparks", {}, Euler(-90, 0, 0));
    ParticleSystem& system = holder.Add<ParticleSystem>();
    system.looping = looping;
    system.duration = looping ? 1 : 0.15f;
    system.playOnAwake = looping;
    system.startLifetime = spray.lifetime;
    system.startSpeed = spray.speed;
    system.startSize = {0.05f, 0.09f};
    system.startColor = Color::Hex(0xffc45c);
    system.endColor = Color{1, 0.45f, 0.12f, 0};
    system.endSize = 0.6f;
    system.fadeIn = 0;
    system.brightness = 2.2f;
    system.gravityModifier = 1.2f;
    system.drag = 0.6f;
    system.coneAngle = spray.cone;
    system.burstCount = burst;
    system.rateOverTime = rate;
    system.maxParticles = 120;
    system.blend = spray.blend;
    system.stretch = spray.stretch;
    system.lit = false;
    system.emissionEnabled = false;
    return system;
}

}  // namespace

Template TyreSmokeTemplate() { return WheelCloud("Tyre Smoke", kTyreSmoke); }
Template GrassDustTemplate() { return WheelCloud("Grass Dust", kGrassDust); }
Template SandDustTemplate() { return WheelCloud("Sand Dust", kSandDust); }

Template ContactSparksTemplate() {
    return Template("Contact Sparks", [](Object& root) { AddSparks(root, kImpactSpray, 16, 0, false); });
}

Template ScratchSparksTemplate() {
    return Template("Scratch Sparks", [](Object& root) {
        // The rate multiplier is the sliding speed in m/s, so a scrape at 10 m/s throws about 160 a second. Each of the
        // pool's effects is moved to its contact point whenever it has stopped playing, so a long spray with
        // short-lived sparks follows the scrape closely.
        AddSparks(root, kScrapeSpray, 3, 16, false).duration = 0.5f;
    });
}

Template WheelSparksTemplate() {
    return Template("Wheel Sparks", [](Object& root) {
        // A rim grinds where the tyre meets the road; the sparks fly low, on either side.
        Object& holder = root.AddChild("Rim", {0, -kContactBelowWheel, 0});
        ParticleSystem& sparks = AddSparks(holder, kImpactSpray, 0, 60, true);
        sparks.coneAngle = 80;
    });
}

Template SkidmarkTemplate(Color color) {
    return Template("Skidmarks", [color](Object& root) {
        auto material = std::make_shared<Material>(Material::Shader::Transparent, color, "Skidmark");
        material->SetFloat(MaterialProperty::kSmoothness, 0.1f);
        MeshRenderer& renderer = root.Add<MeshRenderer>(std::make_shared<Mesh>(), material);
        renderer.castShadows = false;
        root.Add<QVX_Skidmarks>();
    });
}

Template WheelBlurTemplate() {
    return Template("Wheel Blur", [](Object& root) {
        auto material =
            std::make_shared<Material>(Material::Shader::Transparent, Color::Hex(0x202226, 0.5f), "Wheel Blur");
        material->SetFloat("_BlurIntensity", 0);
        // A disc in the plane of the wheel once the add-on has turned it: its axis along y.
        root.AddChild("Disc").Add<MeshRenderer>(std::make_shared<Mesh>(BuildCylinder(5, 2, 24)), material).castShadows =
            false;
    });
}

void AddEffectTemplates(QVX_Settings& settings) {
    settings.contactParticles = ContactSparksTemplate();
    settings.scratchParticles = ScratchSparksTemplate();
    settings.wheelSparkleParticles = WheelSparksTemplate();
    settings.wheelBlur = WheelBlurTemplate();
}

void AddGroundEffects(QVX_GroundMaterials& table) {
    // Rubber on asphalt is near black; on grass and sand a wheel digs a darker, wider rut of earth.
    const Template kinds[][2] = {
        {TyreSmokeTemplate(), SkidmarkTemplate(Color::Hex(0x0c0c0d, 0.85f))},
        {GrassDustTemplate(), SkidmarkTemplate(Color::Hex(0x2e2a16, 0.7f))},
        {SandDustTemplate(), SkidmarkTemplate(Color::Hex(0x7a6646, 0.6f))},
    };
    for (std::size_t i = 0; i < table.frictions.size(); ++i) {
        const auto& kind = kinds[i < std::size(kinds) ? i : 0];
        table.frictions[i].groundParticles = kind[0];
        table.frictions[i].skidmark = kind[1];
    }
}

}  // namespace slipline::content
