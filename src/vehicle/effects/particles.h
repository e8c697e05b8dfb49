#pragma once

#include <vector>

#include "platform/physics/contact.h"
#include "platform/scene/layers.h"
#include "platform/scene/template.h"
#include "vehicle/core/component.h"

namespace slipline {

class ParticleSystem;
class QVX_WheelCollider;

/// The smoke or dust of one wheel on one ground: its emission rate follows how hard the tyre slides. It works on its
/// own too, away from any car.
class QVX_WheelSlipParticles : public QVX_Component {
public:
    Ref<ParticleSystem> wheelParticles;
    float minEmissionRate = 2.5f;  ///< Particles a second at no slip.
    float maxEmissionRate = 25;    ///< Particles a second at full slip.

    /// The field, else the particle system on the same object.
    ParticleSystem* WheelParticles();
    /// On or off, at half volume.
    void Emit(bool state);
    void Emit(bool state, float volume);
    void SetEmissionRate(float volume);

protected:
    bool NeedsVehicle() const override { return false; }
};

/// The vehicle part that spawns pooled sparks: on impacts, while the body scrapes along something, and from rims that
/// run on a flat tyre; and, for every wheel, the slip smoke of the ground under it while it skids. Every effect object
/// is made at start; none is made or destroyed while driving.
class QVX_Particles : public QVX_SinglePart<QVX_Particles> {
public:
    /// One wheel's smoke effects, one per ground row, in row order.
    struct WheelParticles {
        Ref<QVX_WheelCollider> wheelCollider;
        std::vector<Ref<QVX_WheelSlipParticles>> allWheelParticles;

        /// Only the ground's entry emits, as hard as the tyre slides and as hot as it is.
        void EnableParticleByIndex(int index, float totalSlip, float totalTemp);
        void DisableParticles();
    };

    Template contactSparklePrefab;
    Template scratchSparklePrefab;
    Template wheelSparklePrefab;
    LayerMask collisionFilter = LayerMask::All();  ///< Layers that make scraping sparks.
    std::vector<Ref<ParticleSystem>> contactSparkeList;
    std::vector<Ref<ParticleSystem>> scratchSparkeList;
    std::vector<Ref<ParticleSystem>> wheelSparkleList;  ///< One per wheel.
    std::vector<WheelParticles> wheelParticles;         ///< One per wheel.
    int maximumContactSparkle = 5;                      ///< Size of each spark pool.

    /// Editor set-up: the templates of the settings asset.
    void SetDefaults();

    void OnCollision(const Contact& collision);
    void OnCollisionStay(const Contact& collision);
    void OnCollisionExit(const Contact& collision);

protected:
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace slipline
