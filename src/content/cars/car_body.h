#pragma once

#include <algorithm>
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
        float z, halfWidth, bottom, belt, deck;
        float roof;  ///< m; the deck's height where there is no cabin.
        float roofHalfWidth;
        /// m that the cabin stands above the deck.
        float Cabin() const { return std::max(0.f, roof - deck); }
    };

    explicit BodyShell(const CarDesign& design);
    ~BodyShell();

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
    /// The point of the side (right when `side` is 1, left when -1) at (z, y) below the belt, with its normal.
    std::pair<Vec3, Vec3> SurfaceAlongX(Vec2 zy, float side) const;
    /// Whether (z, y) on the side lies within `margin` of a wheel arch's edge, or inside it.
    bool NearArch(Vec2 zy, float margin) const;
    /// Height of the top at (x, z).
    float TopAt(float x, float z) const;

    float Nose() const { return nose_; }
    float Tail() const { return tail_; }

private:
    struct Rings;

    // The steps of building the shell, in order.
    void ReadSections();
    void Loft(Rings& rings) const;
    void CutWheelArches(Rings& rings) const;
    void Skin(const Rings& rings);
    void CloseEnds();
    void Crease(const Rings& rings);

    void Add(std::size_t slot, Part part, std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// The piece and the slot of a quad of the loft, from the band of the ring it lies in.
    Part PartOfBand(int band, Vec3 center, bool nearWell) const;
    std::size_t SlotOfBand(int band, Vec3 center, bool inWell) const;
    Part DoorAt(float x, float z) const;
    Vec3 NormalNear(Vec3 point) const;

    const CarDesign& design_;
    float nose_, tail_;
    // z where the glass begins and ends: the windscreen's foot and top, the roof's rear and the rear window's foot.
    float cowl_, header_, roofRear_, rearBase_;
    std::vector<Station> sections_;  ///< Tail first, so that z rises.
    Mesh shell_;
    std::vector<std::vector<Part>> triangleParts_;  ///< For each slot, for each triangle.
};

}  // namespace slipline::content
