#pragma once

#include <string>
#include <vector>

#include "content/cars/car_design.h"
#include "platform/render/mesh.h"

namespace slipline::content {

/// The lofted shell of a body, cut into the body proper and its panels, with the questions that placing lamps,
/// mirrors and the cabin on it needs answered.
class BodyShell {
public:
    /// Which piece a triangle of the shell belongs to.
    enum Part {
        kBody,
        kBonnet,
        kBoot,
        kFrontBumper,
        kRearBumper,
        kDoorLeft,
        kDoorRight,
        kRearDoorLeft,
        kRearDoorRight,
        kPartCount
    };

    /// The smooth outline at one station, eased between the design's sections.
    struct Station {
        float z, halfWidth, bottom, belt, deck, cabin, roofHalfWidth;
        float Roof() const { return deck + cabin; }
    };

    explicit BodyShell(const CarDesign& design);

    /// The whole shell in body space, slots by CarSlot, one part for each triangle.
    const Mesh& Shell() const { return shell_; }
    /// Adds a mesh in body space (a lamp, a mirror) to the piece that `anchor` lies on.
    void Attach(const Mesh& part, Vec3 anchor);
    /// Which piece a point on the surface belongs to.
    Part PartAt(Vec3 point) const;
    /// The triangles of one piece, moved into the space of a hinge at `pivot`.
    Mesh Piece(Part part, Vec3 pivot = kZero) const;

    /// The outline at any z, eased between the sections.
    Station At(float z) const;
    /// The point of the nose (or of the tail, when `rear`) that is seen along z at (x, y), with the outward normal
    /// there.
    std::pair<Vec3, Vec3> SurfaceAlongZ(Vec2 xy, bool rear) const;
    /// Height of the top at (x, z).
    float TopAt(float x, float z) const;

    float Nose() const { return nose_; }
    float Tail() const { return tail_; }

private:
    const CarDesign& design_;
    float nose_, tail_;
    std::vector<Station> sections_;  ///< Tail first, so that z rises.
    Mesh shell_;
    std::vector<std::vector<Part>> triangleParts_;  ///< For each slot, for each triangle.
};

}  // namespace slipline::content
