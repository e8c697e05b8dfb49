#include "content/cars/car_body.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/cars/car_model.h"
#include "content/cars/shapes.h"

namespace slipline::content {
namespace {

// The loft: rings from the nose back to the tail, each a closed loop of points round the section.
constexpr int kRings = 64;
/// Points on one side of a ring, from the middle of the underside up to the middle of the roof.
constexpr int kHalfRing = 22;
constexpr int kRing = 2 * kHalfRing - 2;

// Rows of the half ring that the panels and glass are told apart by.
constexpr int kLastUnderside = 2;  ///< Bands up to this one are the dark floor.
constexpr int kLowestDoorBand = 4;
constexpr int kBelt = 11;  ///< The shoulder crease; above it lie the bonnet, the boot and the cabin.
constexpr int kGlassBase = 12;
constexpr int kRoofEdge = 16;
constexpr int kLastRow = kHalfRing - 1;

/// m of cabin height below which the side is a pillar, not a window.
constexpr float kLowestWindow = 0.14f;
constexpr float kRoofCrown = 0.045f;
constexpr float kNoseBulge = 0.035f;
constexpr float kTailBulge = 0.025f;
/// m between the tyre and the arch's edge, and between the tyre's inner face and the wheel well's wall.
constexpr float kArchGap = 0.045f;
constexpr float kWellGap = 0.03f;
/// m from the arch's edge over which a flared arch blends back into the side.
constexpr float kFlareReach = 0.2f;
constexpr float kPillarHalfWidth = 0.045f;

int RowOf(int index) { return index < kHalfRing ? index : kRing - index; }

/// Monotone cubic through (xs, ys), xs rising: eases between sections without overshooting them.
float EaseThrough(std::span<const float> xs, std::span<const float> ys, float x) {
    const std::size_t n = xs.size();
    if (n == 1 || x <= xs.front()) return ys.front();
    if (x >= xs.back()) return ys.back();
    std::size_t i = 0;
    while (x > xs[i + 1]) ++i;
    const auto slope = [&](std::size_t k) { return (ys[k + 1] - ys[k]) / (xs[k + 1] - xs[k]); };
    const auto tangent = [&](std::size_t k) {
        if (k == 0) return slope(0);
        if (k == n - 1) return slope(n - 2);
        const float before = slope(k - 1), after = slope(k);
        if (before * after <= 0) return 0.f;
        return 2 / (1 / before + 1 / after);
    };
    const float h = xs[i + 1] - xs[i], t = (x - xs[i]) / h;
    const float t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * ys[i] + (t3 - 2 * t2 + t) * h * tangent(i) + (-2 * t3 + 3 * t2) * ys[i + 1] +
           (t3 - t2) * h * tangent(i + 1);
}

/// The half ring of a station, from the middle of the underside round the right-hand side to the middle of the roof.
std::array<Vec2, kHalfRing> HalfRing(const BodyShell::Station& s) {
    const float w = s.halfWidth, b = s.bottom, h = s.belt - s.bottom;
    const float beltX = 0.905f * w, glassX = 0.84f * w;
    const float roofX = std::min(s.roofHalfWidth, 0.8f * w);
    // The bonnet or boot: crowned (or dished, between raised wings) from the belt to the centreline.
    const auto deck = [&](float x) { return s.deck + (s.belt - s.deck) * Square(x / beltX); };
    // The roof has its own gentle crown; with no cabin it lies flat on the deck.
    const float standing = SmoothStep(0, 1, s.cabin / 0.12f);
    const auto roof = [&](float x) {
        return LerpUnclamped(deck(x) + s.cabin, s.Roof() - kRoofCrown * Square(x / std::max(roofX, 0.01f)), standing);
    };
    std::array<Vec2, kHalfRing> ring{{
        {0, b},
        {0.35f * w, b},
        {0.65f * w, b},
        {0.85f * w, b + 0.012f},
        {0.94f * w, b + 0.06f * h},
        {0.985f * w, b + 0.16f * h},
        {w, b + 0.30f * h},
        {w, b + 0.47f * h},
        {0.99f * w, b + 0.64f * h},
        {0.972f * w, b + 0.80f * h},
        {0.945f * w, b + 0.93f * h},
        {beltX, s.belt},
    }};
    // Side glass: steep at its foot, curving in towards the roof.
    const float rise = roof(roofX) - deck(roofX);
    for (int i = 0; i <= kRoofEdge - kGlassBase; ++i) {
        const float f = static_cast<float>(i) / (kRoofEdge - kGlassBase);
        const float x = glassX + (roofX - glassX) * std::pow(f, 1.4f);
        ring[kGlassBase + i] = {x, deck(x) + f * rise};
    }
    for (int i = 1; i <= kLastRow - kRoofEdge; ++i) {
        const float x = roofX * (1 - static_cast<float>(i) / (kLastRow - kRoofEdge));
        ring[kRoofEdge + i] = {x, roof(x)};
    }
    return ring;
}

/// Whether (x, y), x >= 0, lies inside the section outlined by a half ring and the centreline.
bool Inside(const std::array<Vec2, kHalfRing>& ring, Vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Vec2 a = ring[i], b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

}  // namespace

BodyShell::BodyShell(const CarDesign& design) : design_(design) {
    for (const BodySection& section : design.body) {
        const float cabin = section.roof > 0 ? std::max(0.f, section.roof - section.deck) : 0.f;
        const float roofWidth = section.roofHalfWidth > 0 ? section.roofHalfWidth : 0.7f * section.halfWidth;
        sections_.push_back(
            {section.z, section.halfWidth, section.bottom, section.belt, section.deck, cabin, roofWidth});
    }
    std::ranges::sort(sections_, {}, &Station::z);
    nose_ = sections_.back().z;
    tail_ = sections_.front().z;

    // Where the glass lies along the car: from the foot of the windscreen to the foot of the rear window.
    float cowl = nose_, header = nose_, roofRear = tail_, rearBase = tail_;
    for (std::size_t i = sections_.size(); i-- > 0;) {
        if (sections_[i].cabin <= 0) continue;
        header = sections_[i].z;
        cowl = i + 1 < sections_.size() ? sections_[i + 1].z : nose_;
        break;
    }
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        if (sections_[i].cabin <= 0) continue;
        roofRear = sections_[i].z;
        rearBase = i > 0 ? sections_[i - 1].z : tail_;
        break;
    }

    // Rings, denser towards the rounded ends.
    std::vector<std::array<Vec3, kHalfRing>> rings(kRings);
    std::vector<std::array<bool, kHalfRing>> inWell(kRings);
    const float wheelZ[2] = {design.wheelbase / 2, -design.wheelbase / 2};
    const float archRadius = design.wheelRadius + kArchGap;
    const float wellX = design.track / 2 - design.wheelWidth / 2 - kWellGap;
    const float snap = 0.45f * (nose_ - tail_) / kRings;
    for (int j = 0; j < kRings; ++j) {
        const float t = static_cast<float>(j) / (kRings - 1);
        const float along = t - 0.5f * std::sin(2 * kPi * t) / (2 * kPi);
        // The domed end faces reach out to the design's nose and tail.
        const float front = nose_ - kNoseBulge, back = tail_ + kTailBulge;
        const float z = front - (front - back) * along;
        const auto half = HalfRing(At(z));
        for (int k = 0; k < kHalfRing; ++k) {
            Vec3 p{half[k], z};
            bool well = false;
            // The wheel arches: the side is cut round each wheel, its inside pushed in to the well's wall, its edge
            // drawn onto the arch's circle, and the side around it flared out.
            for (const float wz : k >= 3 && k < kBelt ? std::span<const float>(wheelZ) : std::span<const float>()) {
                const Vec2 fromWheel{p.z - wz, p.y - design.wheelRadius};
                const float d = Length(fromWheel);
                if (d < archRadius) {
                    p.x = std::min(p.x, wellX);
                    well = true;
                }
                if (k > 3 && k < kBelt - 1 && std::abs(d - archRadius) < snap && d > 1e-3f) {
                    const Vec2 onArch = fromWheel * (archRadius / d);
                    p.z = wz + onArch.x;
                    p.y = design.wheelRadius + onArch.y;
                }
                if (!well && d < archRadius + kFlareReach && k >= 4) {
                    p.x += design.archFlare * Square(1 - Clamp01((d - archRadius) / kFlareReach));
                }
            }
            rings[j][k] = p;
            inWell[j][k] = well;
        }
    }

    // The shell's vertices: each ring's right half, then its left half mirrored, without repeating the centreline.
    const auto vertex = [](int ring, int index) { return static_cast<std::uint32_t>(ring * kRing + index); };
    for (int j = 0; j < kRings; ++j) {
        for (int i = 0; i < kRing; ++i) {
            const Vec3 p = rings[j][RowOf(i)];
            shell_.positions.push_back(i < kHalfRing ? p : Vec3{-p.x, p.y, p.z});
        }
    }
    triangleParts_.resize(kCarSlotCount);
    shell_.subMeshes.resize(kCarSlotCount);
    const auto add = [&](std::size_t slot, Part part, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        shapes::AddTriangle(shell_, slot, a, b, c);
        triangleParts_[slot].push_back(part);
    };

    const auto door = [&](float x, float z) {
        if (z >= design.panels.doorFront || z <= design.panels.doorRear) return kBody;
        const bool rearDoor = design.panels.rearDoorSplit != 0 && z < design.panels.rearDoorSplit;
        if (x < 0) return rearDoor ? kRearDoorLeft : kDoorLeft;
        return rearDoor ? kRearDoorRight : kDoorRight;
    };
    const auto partOf = [&](int band, Vec3 p, bool nearWell) {
        if (band >= kBelt) {
            if (p.z > design.panels.bonnetRear) return kBonnet;
            if (p.z < design.panels.bootFront) return kBoot;
            return band < kRoofEdge ? door(p.x, p.z) : kBody;
        }
        if (p.y < design.panels.bumperTop && p.z > design.panels.frontBumper) return kFrontBumper;
        if (p.y < design.panels.bumperTop && p.z < design.panels.rearBumper) return kRearBumper;
        if (band >= kLowestDoorBand && !nearWell) return door(p.x, p.z);
        return kBody;
    };
    const auto slotOf = [&](int band, Vec3 p, int wellCorners) -> std::size_t {
        if (band <= kLastUnderside || wellCorners >= 3) return kTrim;
        if (band >= kGlassBase && band < kRoofEdge) {
            const bool pillar = design.bPillar != 0 && std::abs(p.z - design.bPillar) < kPillarHalfWidth;
            if (At(p.z).cabin > kLowestWindow && p.z > design.sideWindowRear && !pillar) return kGlass;
        }
        if (band > kRoofEdge) {
            if (p.z < cowl && p.z > header) return kGlass;
            if (p.z < roofRear && p.z > rearBase) return kGlass;
        }
        return kPaint;
    };

    for (int j = 0; j + 1 < kRings; ++j) {
        for (int i = 0; i < kRing; ++i) {
            const int next = (i + 1) % kRing;
            const std::uint32_t a = vertex(j, i), b = vertex(j + 1, i), c = vertex(j + 1, next), d = vertex(j, next);
            const Vec3 center =
                (shell_.positions[a] + shell_.positions[b] + shell_.positions[c] + shell_.positions[d]) / 4.f;
            const int band = std::min(RowOf(i), RowOf(next));
            const int wells =
                inWell[j][RowOf(i)] + inWell[j + 1][RowOf(i)] + inWell[j][RowOf(next)] + inWell[j + 1][RowOf(next)];
            const Part part = partOf(band, center, wells > 0);
            const std::size_t slot = slotOf(band, center, wells);
            add(slot, part, a, b, d);
            add(slot, part, b, c, d);
        }
    }

    // The nose and the tail, each closed by a gently domed face.
    for (const bool rear : {false, true}) {
        const int ring = rear ? kRings - 1 : 0;
        Vec3 middle = kZero;
        for (int i = 0; i < kRing; ++i) middle += shell_.positions[vertex(ring, i)];
        middle /= static_cast<float>(kRing);
        const float bulge = rear ? -kTailBulge : kNoseBulge;
        const auto inner = static_cast<std::uint32_t>(shell_.positions.size());
        for (int i = 0; i < kRing; ++i) {
            const Vec3 p = shell_.positions[vertex(ring, i)];
            shell_.positions.push_back(middle + (p - middle) * 0.55f + Vec3{0, 0, 0.75f * bulge});
        }
        const auto tip = static_cast<std::uint32_t>(shell_.positions.size());
        shell_.positions.push_back(middle + Vec3{0, 0, bulge});
        for (int i = 0; i < kRing; ++i) {
            const auto k = static_cast<std::uint32_t>(i), n = static_cast<std::uint32_t>((i + 1) % kRing);
            const std::uint32_t outerA = vertex(ring, i), outerB = vertex(ring, static_cast<int>(n));
            const Vec3 p = (shell_.positions[outerA] + shell_.positions[inner + k]) / 2.f;
            const Part part = p.y < design.panels.bumperTop ? (rear ? kRearBumper : kFrontBumper) : kBody;
            const std::size_t slot = RowOf(i) < kLastUnderside ? kTrim : kPaint;
            if (rear) {
                add(slot, part, outerA, inner + k, outerB);
                add(slot, part, inner + k, inner + n, outerB);
                add(kPaint, kBody, tip, inner + n, inner + k);
            } else {
                add(slot, part, outerA, outerB, inner + k);
                add(slot, part, outerB, inner + n, inner + k);
                add(kPaint, kBody, tip, inner + k, inner + n);
            }
        }
    }

    shell_.RecalculateNormals();
    shell_.Changed();
}

BodyShell::Station BodyShell::At(float z) const {
    // Designs have a dozen sections or so.
    std::array<float, 24> zs{}, values{};
    const std::size_t n = std::min(sections_.size(), zs.size());
    for (std::size_t i = 0; i < n; ++i) zs[i] = sections_[i].z;
    const auto ease = [&](float Station::*field) {
        for (std::size_t i = 0; i < n; ++i) values[i] = sections_[i].*field;
        return EaseThrough(std::span(zs).first(n), std::span(values).first(n), z);
    };
    return {z,
            ease(&Station::halfWidth),
            ease(&Station::bottom),
            ease(&Station::belt),
            ease(&Station::deck),
            ease(&Station::cabin),
            ease(&Station::roofHalfWidth)};
}

float BodyShell::TopAt(float x, float z) const {
    const auto ring = HalfRing(At(z));
    x = std::abs(x);
    for (int k = kLastRow; k > kBelt; --k) {
        const Vec2 inner = ring[k], outer = ring[k - 1];
        if (x >= inner.x && x <= outer.x) return Lerp(inner.y, outer.y, InverseLerp(inner.x, outer.x, x));
    }
    return ring[kBelt].y;
}

std::pair<Vec3, Vec3> BodyShell::SurfaceAlongZ(Vec2 xy, bool rear) const {
    const Vec2 p{std::abs(xy.x), xy.y};
    const float end = rear ? tail_ + kTailBulge : nose_ - kNoseBulge;
    const float step = (rear ? 1.f : -1.f) * 0.01f;
    float z = end;
    if (Inside(HalfRing(At(end)), p)) {
        z = end + (rear ? -kTailBulge : kNoseBulge) * 0.5f;
    } else {
        // Walk in from the end until the section holds the point, then halve the last step a few times.
        float outside = end;
        while (std::abs(z - end) < nose_ - tail_ && !Inside(HalfRing(At(z)), p)) {
            outside = z;
            z += step;
        }
        for (int i = 0; i < 8; ++i) {
            const float mid = (outside + z) / 2;
            (Inside(HalfRing(At(mid)), p) ? z : outside) = mid;
        }
    }
    const Vec3 point{xy, z};
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < shell_.positions.size(); ++i) {
        if (LengthSquared(shell_.positions[i] - point) < LengthSquared(shell_.positions[nearest] - point)) nearest = i;
    }
    return {point, shell_.normals.empty() ? Vec3{0, 0, rear ? -1.f : 1.f} : shell_.normals[nearest]};
}

BodyShell::Part BodyShell::PartAt(Vec3 point) const {
    const Station s = At(point.z);
    const bool above = point.y > s.belt + 0.01f;
    if (above) {
        if (point.z > design_.panels.bonnetRear) return kBonnet;
        if (point.z < design_.panels.bootFront) return kBoot;
        return kBody;
    }
    if (point.y < design_.panels.bumperTop && point.z > design_.panels.frontBumper) return kFrontBumper;
    if (point.y < design_.panels.bumperTop && point.z < design_.panels.rearBumper) return kRearBumper;
    return kBody;
}

void BodyShell::Attach(const Mesh& part, Vec3 anchor) {
    const Part piece = PartAt(anchor);
    shapes::Append(shell_, part);
    for (std::size_t slot = 0; slot < shell_.subMeshes.size(); ++slot) {
        if (triangleParts_.size() <= slot) triangleParts_.resize(slot + 1);
        triangleParts_[slot].resize(shell_.subMeshes[slot].size() / 3, piece);
    }
    shell_.Changed();
}

Mesh BodyShell::Piece(Part part, Vec3 pivot) const {
    Mesh piece;
    piece.subMeshes.resize(kCarSlotCount);
    std::vector<std::uint32_t> remap(shell_.positions.size(), UINT32_MAX);
    for (std::size_t slot = 0; slot < shell_.subMeshes.size(); ++slot) {
        const auto& list = shell_.subMeshes[slot];
        for (std::size_t t = 0; t < list.size() / 3; ++t) {
            if (triangleParts_[slot][t] != part) continue;
            for (int corner = 0; corner < 3; ++corner) {
                const std::uint32_t old = list[3 * t + corner];
                if (remap[old] == UINT32_MAX) {
                    remap[old] = shapes::AddVertex(piece, shell_.positions[old] - pivot, shell_.normals[old]);
                }
                piece.SubMesh(slot).push_back(remap[old]);
            }
        }
    }
    piece.Changed();
    return piece;
}

}  // namespace slipline::content
