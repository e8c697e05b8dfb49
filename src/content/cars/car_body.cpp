#include "content/cars/car_body.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/builders/mesh_builders.h"
#include "content/cars/car_model.h"

namespace slipline::content {
namespace {

// The loft: rings from the nose back to the tail, each a closed loop of points round the section.
constexpr int kRings = 60;
/// Points on one side of a ring, from the middle of the underside up to the middle of the roof.
constexpr int kHalfRing = 22;
constexpr int kRing = 2 * kHalfRing - 2;

// Rows of the half ring that the panels and glass are told apart by.
constexpr int kFirstCutRow = 3;    ///< The lowest row that a wheel arch cuts.
constexpr int kLastUnderside = 3;  ///< Bands up to this one are the dark floor and sills.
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
/// Share of the end face's size at which its dome's inner ring lies.
constexpr float kDomeInner = 0.55f;
/// m between the tyre and the arch's edge, and between the tyre's inner face and the wheel well's wall.
constexpr float kArchGap = 0.035f;
constexpr float kWellGap = 0.03f;
/// m from the arch's edge over which a flared arch blends back into the side.
constexpr float kFlareReach = 0.2f;
constexpr float kPillarHalfWidth = 0.045f;
/// Of the paint's colour at the sills.
constexpr float kLowerShade = 0.78f;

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
    const float standing = SmoothStep(0, 1, s.Cabin() / 0.12f);
    const auto roof = [&](float x) {
        return LerpUnclamped(deck(x) + s.Cabin(), s.roof - kRoofCrown * Square(x / std::max(roofX, 0.01f)), standing);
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

/// The loft's points before they are mirrored into the shell: each ring's right-hand half, and which of its points
/// were pushed into a wheel well.
struct BodyShell::Rings {
    std::vector<std::array<Vec3, kHalfRing>> points = std::vector<std::array<Vec3, kHalfRing>>(kRings);
    std::vector<std::array<bool, kHalfRing>> inWell = std::vector<std::array<bool, kHalfRing>>(kRings);

    static std::uint32_t Vertex(int ring, int index) { return static_cast<std::uint32_t>(ring * kRing + index); }
    /// For a vertex of the shell.
    bool InWell(std::uint32_t v) const {
        return v < kRings * kRing && inWell[v / kRing][RowOf(static_cast<int>(v % kRing))];
    }
};

BodyShell::BodyShell(const CarDesign& design) : design_(design) {
    ReadSections();
    Rings rings;
    Loft(rings);
    CutWheelArches(rings);
    Skin(rings);
    CloseEnds();
    Crease(rings);
    // Seen from the side, a metre a unit: where a livery or a decal goes.
    for (const Vec3& p : shell_.positions) shell_.uvs.push_back({nose_ - p.z, p.y});
    // The lower body a shade darker, as it is in the shadow of its own flanks: it sits the car on the ground.
    for (const Vec3& p : shell_.positions) {
        const Station s = At(p.z);
        shell_.colors.push_back(kWhite.Shaded(SmoothStep(kLowerShade, 1, InverseLerp(s.bottom, s.belt, p.y))));
    }
    shell_.RecalculateNormals();
    shell_.Changed();
}

BodyShell::~BodyShell() = default;

void BodyShell::ReadSections() {
    for (const BodySection& section : design_.body) {
        const float roof = section.roof > 0 ? std::max(section.roof, section.deck) : section.deck;
        const float roofWidth = section.roofHalfWidth > 0 ? section.roofHalfWidth : 0.7f * section.halfWidth;
        sections_.push_back(
            {section.z, section.halfWidth, section.bottom, section.belt, section.deck, roof, roofWidth});
    }
    std::ranges::sort(sections_, {}, &Station::z);
    nose_ = sections_.back().z;
    tail_ = sections_.front().z;

    // Where the glass lies along the car: from the foot of the windscreen to the foot of the rear window.
    cowl_ = header_ = nose_;
    roofRear_ = rearBase_ = tail_;
    for (std::size_t i = sections_.size(); i-- > 0;) {
        if (sections_[i].Cabin() <= 0) continue;
        header_ = sections_[i].z;
        cowl_ = i + 1 < sections_.size() ? sections_[i + 1].z : nose_;
        break;
    }
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        if (sections_[i].Cabin() <= 0) continue;
        roofRear_ = sections_[i].z;
        rearBase_ = i > 0 ? sections_[i - 1].z : tail_;
        break;
    }
}

void BodyShell::Loft(Rings& rings) const {
    // Denser towards the rounded ends; the domed end faces reach out to the design's nose and tail.
    const float front = nose_ - kNoseBulge, back = tail_ + kTailBulge;
    for (int j = 0; j < kRings; ++j) {
        const float t = static_cast<float>(j) / (kRings - 1);
        const float z = front - (front - back) * (t - 0.5f * std::sin(2 * kPi * t) / (2 * kPi));
        const auto half = HalfRing(At(z));
        for (int k = 0; k < kHalfRing; ++k) rings.points[j][k] = {half[k], z};
    }
}

void BodyShell::CutWheelArches(Rings& rings) const {
    // The side is cut round each wheel and its inside pushed in to the well's wall. The side's points next to the cut
    // are drawn onto the arch's circle, so that its edge runs round and not in steps, and the side around it flares.
    const float wheelZ[2] = {design_.wheelbase / 2, -design_.wheelbase / 2};
    const float archRadius = design_.wheelRadius + kArchGap;
    const float wellX = design_.track / 2 - design_.wheelWidth / 2 - kWellGap;
    const auto fromWheel = [&](Vec3 p, float wz) { return Vec2{p.z - wz, p.y - design_.wheelRadius}; };
    const auto cut = [](int k) { return k >= kFirstCutRow && k < kBelt; };
    for (int j = 0; j < kRings; ++j) {
        for (int k = kFirstCutRow; k < kBelt; ++k) {
            for (const float wz : wheelZ) {
                rings.inWell[j][k] = rings.inWell[j][k] || Length(fromWheel(rings.points[j][k], wz)) < archRadius;
            }
        }
    }
    for (int j = 0; j < kRings; ++j) {
        for (int k = kFirstCutRow + 1; k < kBelt; ++k) {
            if (rings.inWell[j][k]) continue;
            // Next to the cut along a ring, across the rings, or across a quad's diagonal.
            bool edge = false;
            for (int dj = -1; dj <= 1; ++dj) {
                for (int dk = -1; dk <= 1; ++dk) {
                    const int jj = j + dj, kk = k + dk;
                    if (jj >= 0 && jj < kRings && cut(kk)) edge = edge || rings.inWell[jj][kk];
                }
            }
            Vec3& p = rings.points[j][k];
            for (const float wz : wheelZ) {
                const Vec2 offset = fromWheel(p, wz);
                const float d = Length(offset);
                if (d >= archRadius + kFlareReach) continue;
                if (edge) {
                    const Vec2 onArch = offset * (archRadius / d);
                    p.z = wz + onArch.x;
                    p.y = design_.wheelRadius + onArch.y;
                }
                p.x += design_.archFlare * Square(1 - Clamp01((d - archRadius) / kFlareReach));
            }
        }
    }
    for (int j = 0; j < kRings; ++j) {
        for (int k = kFirstCutRow; k < kBelt; ++k) {
            if (rings.inWell[j][k]) rings.points[j][k].x = std::min(rings.points[j][k].x, wellX);
        }
    }
}

void BodyShell::Add(std::size_t slot, Part part, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    shell_.SubMesh(slot).insert(shell_.SubMesh(slot).end(), {a, b, c});
    triangleParts_[slot].push_back(part);
}

BodyShell::Part BodyShell::PartOfBand(int band, Vec3 p, bool nearWell) const {
    const PanelLines& lines = design_.panels;
    if (band >= kBelt) {
        if (p.z > lines.bonnetRear) return kBonnet;
        if (p.z < lines.bootFront) return kBoot;
        return band < kRoofEdge ? DoorAt(p.x, p.z) : kBody;
    }
    if (p.y < lines.bumperTop && p.z > lines.frontBumper) return kFrontBumper;
    if (p.y < lines.bumperTop && p.z < lines.rearBumper) return kRearBumper;
    if (band >= kLowestDoorBand && !nearWell) return DoorAt(p.x, p.z);
    return kBody;
}

std::size_t BodyShell::SlotOfBand(int band, Vec3 p, bool inWell) const {
    if (band <= kLastUnderside || inWell) return kTrim;
    if (band >= kGlassBase && band < kRoofEdge) {
        const bool pillar = design_.bPillar != 0 && std::abs(p.z - design_.bPillar) < kPillarHalfWidth;
        if (At(p.z).Cabin() > kLowestWindow && p.z > design_.sideWindowRear && !pillar) return kGlass;
    }
    if (band > kRoofEdge) {
        if (p.z < cowl_ && p.z > header_) return kGlass;
        if (p.z < roofRear_ && p.z > rearBase_) return kGlass;
    }
    return kPaint;
}

void BodyShell::Skin(const Rings& rings) {
    // Each ring's right half, then its left half mirrored, without repeating the centreline.
    for (int j = 0; j < kRings; ++j) {
        for (int i = 0; i < kRing; ++i) {
            const Vec3 p = rings.points[j][RowOf(i)];
            shell_.positions.push_back(i < kHalfRing ? p : Vec3{-p.x, p.y, p.z});
        }
    }
    triangleParts_.resize(kCarSlotCount);
    shell_.subMeshes.resize(kCarSlotCount);
    for (int j = 0; j + 1 < kRings; ++j) {
        for (int i = 0; i < kRing; ++i) {
            const int next = (i + 1) % kRing;
            const std::uint32_t a = Rings::Vertex(j, i), b = Rings::Vertex(j + 1, i), c = Rings::Vertex(j + 1, next),
                                d = Rings::Vertex(j, next);
            const Vec3 center =
                (shell_.positions[a] + shell_.positions[b] + shell_.positions[c] + shell_.positions[d]) / 4.f;
            const int band = std::min(RowOf(i), RowOf(next));
            const bool wa = rings.InWell(a), wb = rings.InWell(b), wc = rings.InWell(c), wd = rings.InWell(d);
            const Part part = PartOfBand(band, center, wa || wb || wc || wd);
            // Each half of a quad at the arch's edge is dark only if it reaches into the well.
            Add(SlotOfBand(band, center, wa || wb || wd), part, a, b, d);
            Add(SlotOfBand(band, center, wb || wc || wd), part, b, c, d);
        }
    }
}

void BodyShell::CloseEnds() {
    // The nose and the tail, each closed by a gently domed face.
    for (const bool rear : {false, true}) {
        const int ring = rear ? kRings - 1 : 0;
        Vec3 middle = kZero;
        for (int i = 0; i < kRing; ++i) middle += shell_.positions[Rings::Vertex(ring, i)];
        middle /= static_cast<float>(kRing);
        const float bulge = rear ? -kTailBulge : kNoseBulge;
        const auto inner = static_cast<std::uint32_t>(shell_.positions.size());
        for (int i = 0; i < kRing; ++i) {
            const Vec3 p = shell_.positions[Rings::Vertex(ring, i)];
            shell_.positions.push_back(middle + (p - middle) * kDomeInner + Vec3{0, 0, 0.75f * bulge});
        }
        const auto tip = static_cast<std::uint32_t>(shell_.positions.size());
        shell_.positions.push_back(middle + Vec3{0, 0, bulge});
        for (int i = 0; i < kRing; ++i) {
            const auto k = static_cast<std::uint32_t>(i), n = static_cast<std::uint32_t>((i + 1) % kRing);
            const std::uint32_t outerA = Rings::Vertex(ring, i), outerB = Rings::Vertex(ring, static_cast<int>(n));
            const Vec3 p = (shell_.positions[outerA] + shell_.positions[inner + k]) / 2.f;
            const Part part = p.y < design_.panels.bumperTop ? (rear ? kRearBumper : kFrontBumper) : kBody;
            const std::size_t slot = RowOf(i) < kLastUnderside ? kTrim : kPaint;
            if (rear) {
                Add(slot, part, outerA, inner + k, outerB);
                Add(slot, part, inner + k, inner + n, outerB);
                Add(kPaint, kBody, tip, inner + n, inner + k);
            } else {
                Add(slot, part, outerA, outerB, inner + k);
                Add(slot, part, outerB, inner + n, inner + k);
                Add(kPaint, kBody, tip, inner + k, inner + n);
            }
        }
    }
}

void BodyShell::Crease(const Rings& rings) {
    // Gives the triangles that `touches` picks copies of their corners that `moves` picks, so that the two sides of
    // the seam keep normals of their own.
    const auto split = [&](const auto& touches, const auto& moves) {
        std::vector<std::uint32_t> copy(shell_.positions.size(), UINT32_MAX);
        for (auto& list : shell_.subMeshes) {
            for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
                std::uint32_t* const corners = &list[t];
                if (!touches(corners)) continue;
                for (int c = 0; c < 3; ++c) {
                    const std::uint32_t v = corners[c];
                    if (v >= copy.size() || !moves(v)) continue;
                    if (copy[v] == UINT32_MAX) {
                        copy[v] = static_cast<std::uint32_t>(shell_.positions.size());
                        shell_.positions.push_back(shell_.positions[v]);
                    }
                    corners[c] = copy[v];
                }
            }
        }
    };
    // The dark wheel wells part from the paint along the arch's edge, so that the paint stays smooth up to it.
    const auto inWell = [&](std::uint32_t v) { return rings.InWell(v); };
    split([&](const std::uint32_t* t) { return inWell(t[0]) || inWell(t[1]) || inWell(t[2]); },
          [&](std::uint32_t v) { return !inWell(v); });
    // A crisp shoulder: the sides and the top meet at the belt without sharing normals there.
    const auto row = [](std::uint32_t v) { return v < kRings * kRing ? RowOf(static_cast<int>(v % kRing)) : -1; };
    split([&](const std::uint32_t* t) { return row(t[0]) > kBelt || row(t[1]) > kBelt || row(t[2]) > kBelt; },
          [&](std::uint32_t v) { return row(v) == kBelt; });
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
            ease(&Station::roof),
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
    const auto endRing = HalfRing(At(end));
    if (Inside(endRing, p)) {
        // On the domed end face: how far out from its middle towards its rim, 0..1, found by shrinking the rim
        // round the middle until it no longer holds the point.
        float middleY = endRing.front().y + endRing.back().y;
        for (int k = 1; k < kLastRow; ++k) middleY += 2 * endRing[k].y;
        const Vec2 middle{0, middleY / kRing};
        float inner = 0, outer = 1;
        for (int i = 0; i < 12; ++i) {
            const float scale = (inner + outer) / 2;
            (Inside(endRing, middle + (p - middle) / std::max(scale, 1e-3f)) ? outer : inner) = scale;
        }
        const float out = (inner + outer) / 2;
        const float rise =
            out > kDomeInner ? 0.75f * (1 - out) / (1 - kDomeInner) : 0.75f + 0.25f * (1 - out / kDomeInner);
        z = end + (rear ? -kTailBulge : kNoseBulge) * rise;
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
    return {point, NormalNear(point)};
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
    return point.y > s.bottom + 0.1f ? DoorAt(point.x, point.z) : kBody;
}

bool BodyShell::NearArch(Vec2 zy, float margin) const {
    for (const float wheelZ : {design_.wheelbase / 2, -design_.wheelbase / 2}) {
        if (Distance(zy, {wheelZ, design_.wheelRadius}) < design_.wheelRadius + kArchGap + margin) return true;
    }
    return false;
}

BodyShell::Part BodyShell::DoorAt(float x, float z) const {
    if (z >= design_.panels.doorFront || z <= design_.panels.doorRear) return kBody;
    const bool rearDoor = design_.panels.rearDoorSplit != 0 && z < design_.panels.rearDoorSplit;
    if (x < 0) return rearDoor ? kRearDoorLeft : kDoorLeft;
    return rearDoor ? kRearDoorRight : kDoorRight;
}

std::pair<Vec3, Vec3> BodyShell::SurfaceAlongX(Vec2 zy, float side) const {
    const auto ring = HalfRing(At(zy.x));
    for (int k = 4; k <= kBelt; ++k) {
        if (zy.y < ring[k - 1].y || zy.y > ring[k].y) continue;
        const Vec2 along = ring[k] - ring[k - 1];
        const float x = Lerp(ring[k - 1].x, ring[k].x, InverseLerp(ring[k - 1].y, ring[k].y, zy.y));
        // Across the section's outline, out of the side; the side hardly leans along the car.
        const Vec2 out = Normalized(Vec2{along.y, -along.x});
        return {{side * x, zy.y, zy.x}, {side * out.x, out.y, 0}};
    }
    return {{side * ring[kBelt].x, ring[kBelt].y, zy.x}, {side, 0, 0}};
}

Vec3 BodyShell::NormalNear(Vec3 point) const {
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < shell_.positions.size(); ++i) {
        if (LengthSquared(shell_.positions[i] - point) < LengthSquared(shell_.positions[nearest] - point)) nearest = i;
    }
    return shell_.normals[nearest];
}

void BodyShell::Attach(const Mesh& part, Vec3 anchor) {
    const Part piece = PartAt(anchor);
    MergeInto(shell_, part);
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
                    remap[old] = static_cast<std::uint32_t>(piece.positions.size());
                    piece.positions.push_back(shell_.positions[old] - pivot);
                    piece.normals.push_back(shell_.normals[old]);
                    piece.uvs.push_back(shell_.uvs[old]);
                    piece.colors.push_back(shell_.colors[old]);
                }
                piece.SubMesh(slot).push_back(remap[old]);
            }
        }
    }
    piece.Changed();
    return piece;
}

}  // namespace slipline::content
