/*
 * Turns a car's collisions, flat tyres and wheel slip into particle effects. OnStart makes the
 * effect objects, silences them and keeps references to them in lists; the frame and collision
 * handlers then move, start and silence those same objects. OnFrame polls the wheels for rim
 * sparks and skid smoke, while the collision handlers look for idle systems in the two spark
 * pools. Smoke entries are found by ground row, so their order must match the ground table. An
 * effect without the expected component leaves a null entry, which the loops skip.
 */
#include "vehicle/effects/particles.h"

#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/settings/ground_materials.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

constexpr float kImpactSpeed = 5;         ///< m/s of relative speed at which an impact sparks.
constexpr float kScrapeSpeed = 2;         ///< m/s of sliding at which the body sparks.
constexpr float kImpulsePerRate = 500;    ///< N·s of impact for each unit of the spark rate multiplier.
constexpr float kFlatTyreSparkRpm = 250;  ///< A flat tyre's rim sparks above this.
constexpr float kColdTyre = 20;           ///< °C.
constexpr float kTyreHeatRange = 105;     ///< °C from cold to the hottest.

// Accepts null, so callers can pass pool entries straight in, and writes only on a change, because
// OnFrame calls it for every rim spark each frame.
void SetEmission(ParticleSystem* system, bool state) {
    if (system && system->emissionEnabled != state) system->emissionEnabled = state;
}

// Makes one silent effect under the parent, so it travels with the car or wheel until a handler
// moves it. The result is null when the template holds no particle system; inactive children are
// searched too.
ParticleSystem* Pooled(const Template& effect, Object& parent, Vec3 position, Quat rotation) {
    Object& made = effect.Instantiate(Pose{position, rotation});
    made.SetParent(&parent, Keep::WorldPose);
    ParticleSystem* const system = made.GetInChildren<ParticleSystem>(Inactive::Include);
    SetEmission(system, false);
    return system;
}

}  // namespace

// Wheel slip

ParticleSystem* QVX_WheelSlipParticles::WheelParticles() {
    // The lookup is kept in the field after the first success; while nothing is found, each call
    // searches again.
    if (!wheelParticles) wheelParticles = object.Get<ParticleSystem>();
    return wheelParticles;
}

void QVX_WheelSlipParticles::Emit(bool state) { Emit(state, 0.5f); }

// The rate is set even when switching off: volume 0 leaves the minimum rate in place, so it is the
// emission flag that silences the smoke.
void QVX_WheelSlipParticles::Emit(bool state, float volume) {
    SetEmission(WheelParticles(), state);
    SetEmissionRate(volume);
}

// Maps volume 0..1 linearly onto the two rates, clamping anything outside. With the default rates,
// a volume of 0.5 gives 2.5 + 0.5 * 22.5 = 13.75 particles a second.
void QVX_WheelSlipParticles::SetEmissionRate(float volume) {
    if (ParticleSystem* const system = WheelParticles())
        system->rateOverTime = minEmissionRate + Clamp01(volume) * (maxEmissionRate - minEmissionRate);
}

// Visits all entries, so the smoke of the previous ground goes off in the same call that turns the
// new one on. A negative index, or one past the end, matches no entry and silences them all.
void QVX_Particles::WheelParticles::EnableParticleByIndex(int index, float totalSlip, float totalTemp) {
    for (std::size_t i = 0; i < allWheelParticles.size(); ++i) {
        QVX_WheelSlipParticles* const entry = allWheelParticles[i];
        if (!entry) continue;
        if (static_cast<int>(i) == index) {
            // Heat scales slip: at 72.5 °C the factor is 52.5 / 105 = 0.5, so a slip of 0.6 gives
            // a volume of 0.3. A tyre at 20 °C or below gets volume 0 but still smokes at the
            // minimum rate.
            entry->Emit(true, Clamp01((totalTemp - kColdTyre) / kTyreHeatRange) * totalSlip);
        } else {
            entry->Emit(false, 0);
        }
    }
}

void QVX_Particles::WheelParticles::DisableParticles() {
    for (const Ref<QVX_WheelSlipParticles>& entry : allWheelParticles) {
        if (entry) entry->Emit(false, 0);
    }
}

// The part

void QVX_Particles::SetDefaults() {
    if (const QVX_Settings* const settings = QVX_Settings::Instance()) {
        contactSparklePrefab = settings->contactParticles;
        scratchSparklePrefab = settings->scratchParticles;
        wheelSparklePrefab = settings->wheelSparkleParticles;
    }
}

void QVX_Particles::OnStart() {
    QVX_Component::OnStart();
    QVX_CarController* const vehicle = CarController();
    // Leaves a pool that already has entries as it is, and makes nothing without a template. Both
    // pools are filled before the vehicle check below, as they need only this object.
    const auto fillPool = [this](const Template& effect, std::vector<Ref<ParticleSystem>>& pool) {
        if (!effect || !pool.empty()) return;
        for (int i = 0; i < maximumContactSparkle; ++i)
            pool.emplace_back(Pooled(effect, object, object.Position(), {}));
    };
    fillPool(contactSparklePrefab, contactSparkeList);
    fillPool(scratchSparklePrefab, scratchSparkeList);
    if (!vehicle) return;

    const std::vector<Ref<QVX_WheelCollider>>& wheels = vehicle->AllWheelColliders();
    if (wheelSparklePrefab && wheelSparkleList.empty()) {
        for (const Ref<QVX_WheelCollider>& wheel : wheels) {
            if (!wheel) continue;
            wheelSparkleList.emplace_back(Pooled(wheelSparklePrefab, wheel->object, wheel->object.Position(), {}));
        }
    }
    const QVX_GroundMaterials* const table = QVXGroundMaterials();
    wheelParticles.clear();
    for (const Ref<QVX_WheelCollider>& wheel : wheels) {
        if (!wheel) continue;
        WheelParticles& record = wheelParticles.emplace_back();
        record.wheelCollider = wheel;
        if (!table) continue;
        for (const QVX_GroundMaterials::GroundMaterialFrictions& row : table->frictions) {
            // A ground without particles still takes a null entry. Leaving it out would shift
            // later rows, and groundIndex would then pick the smoke of the wrong ground.
            if (!row.groundParticles) {
                record.allWheelParticles.emplace_back();
                continue;
            }
            Object& made = row.groundParticles.Instantiate(wheel->object.WorldPose());
            made.SetParent(&wheel->object, Keep::LocalPose);
            made.SetLocalPose({});
            // Silenced at once, so that no smoke shows before the wheel first skids.
            if (ParticleSystem* const system = made.GetInChildren<ParticleSystem>(Inactive::Include))
                system->emissionEnabled = false;
            record.allWheelParticles.emplace_back(made.GetInChildren<QVX_WheelSlipParticles>(Inactive::Include));
        }
    }
}

void QVX_Particles::OnFrame() {
    QVX_CarController* const vehicle = CarController();
    if (!vehicle) return;
    if (!wheelSparkleList.empty()) {
        const std::vector<Ref<QVX_WheelCollider>>& wheels = vehicle->AllWheelColliders();
        for (std::size_t i = 0; i < wheelSparkleList.size() && i < wheels.size(); ++i) {
            const QVX_WheelCollider* const wheel = wheels[i];
            const slipline::WheelCollider* const collider = wheel ? wheel->WheelCollider() : nullptr;
            // The rpm is taken without its sign, so a flat tyre sparks in reverse as well.
            const bool sparks =
                collider && collider->IsEnabled() && wheel->deflated && std::abs(collider->Rpm()) >= kFlatTyreSparkRpm;
            SetEmission(wheelSparkleList[i], sparks);
        }
    }
    // Runs each frame for each wheel, so smoke ends on the first frame in which the wheel no
    // longer skids or its collider is off.
    for (WheelParticles& record : wheelParticles) {
        const QVX_WheelCollider* const wheel = record.wheelCollider;
        const slipline::WheelCollider* const collider = wheel ? wheel->WheelCollider() : nullptr;
        if (collider && collider->IsEnabled() && wheel->isSkidding) {
            record.EnableParticleByIndex(wheel->groundIndex, wheel->totalSlip, wheel->totalWheelTemp);
        } else {
            record.DisableParticles();
        }
    }
}

void QVX_Particles::OnCollision(const Contact& collision) {
    // The level of detail can disable this part, so the handler checks for that itself. The test
    // for points also protects the front() call below.
    if (!IsEnabled() || collision.points.empty()) return;
    if (Length(collision.relativeVelocity) < kImpactSpeed) return;
    // One impact uses one system, the first idle one, placed at the first contact point. When all
    // are still playing, the impact shows no new sparks.
    for (const Ref<ParticleSystem>& spark : contactSparkeList) {
        ParticleSystem* const system = spark;
        if (!system || system->IsPlaying()) continue;
        system->object.SetPosition(collision.points.front().position);
        // A harder hit throws more sparks: an impulse of 1500 N·s gives a multiplier of 3.
        system->rateMultiplier = Length(collision.impulse) / kImpulsePerRate;
        system->emissionEnabled = true;
        system->Play();
        return;
    }
}

void QVX_Particles::OnCollisionStay(const Contact& collision) {
    if (!IsEnabled()) return;
    const float speed = Length(collision.relativeVelocity);
    if (!collision.points.empty() && speed >= kScrapeSpeed) {
        const Collider* const other = collision.other;
        if (!other || !collisionFilter.Contains(other->object.Layer())) return;
        // Contact point i is served by pool entry i, so with seven points and a pool of five the
        // last two get no sparks. An entry that is still playing is left where it is.
        for (std::size_t i = 0; i < collision.points.size() && i < scratchSparkeList.size(); ++i) {
            ParticleSystem* const system = scratchSparkeList[i];
            if (!system || system->IsPlaying()) continue;
            system->object.SetPosition(collision.points[i].position);
            system->emissionEnabled = true;
            // The sliding speed in m/s is the multiplier itself, so 4 m/s gives 4.
            system->rateMultiplier = speed;
            system->Play();
        }
        return;
    }
    for (const Ref<ParticleSystem>& spark : scratchSparkeList) SetEmission(spark, false);
}

void QVX_Particles::OnCollisionExit(const Contact& /*collision*/) {
    if (!IsEnabled()) return;
    // Stops the systems as well as their emission, because OnCollisionStay passes over any that is
    // still playing.
    for (const Ref<ParticleSystem>& spark : scratchSparkeList) {
        if (!spark) continue;
        spark->emissionEnabled = false;
        spark->Stop();
    }
}

}  // namespace slipline
