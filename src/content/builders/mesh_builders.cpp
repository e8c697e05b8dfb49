/*
 * Builds meshes from shapes given as numbers, outlines or sections, and joins, recolours or facets
 * existing ones. Vertices go in through one helper that keeps the positions, normals, uvs and
 * colours in step. Most faces go through another, which picks the winding from the corners'
 * normals, so those normals must be right before a face is added. The loft's skin is the
 * exception: its faces come first and its normals are derived from them. Each builder reports the
 * change once its arrays are complete.
 */
#include "content/builders/mesh_builders.h"

#include <array>

namespace slipline {
namespace {

// Appends to all four arrays at once, so one index fits them all, and returns that index for the
// faces to use.
std::uint32_t AddVertex(Mesh& mesh, Vec3 position, Vec3 normal, Vec2 uv, Color color) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
    mesh.colors.push_back(color);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

/// A triangle that faces the way its corners' normals point, whichever order the corners come in.
void AddFace(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::size_t subMesh = 0) {
    // The cross product points to the side from which a, b, c run counter-clockwise. If that is
    // against the summed normals, swapping two corners turns the face over. A triangle without
    // area gives 0 and keeps its order.
    const Vec3 face = Cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    const Vec3 outward = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    if (Dot(face, outward) < 0) std::swap(b, c);
    auto& list = mesh.SubMesh(subMesh);
    list.insert(list.end(), {a, b, c});
}

/// Two triangles over four corners in order around the quad.
void AddQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // The quad is split along the diagonal from a to c, so the corners must go around it in either
    // direction; crosswise order would make the triangles overlap.
    AddFace(mesh, a, b, c);
    AddFace(mesh, a, c, d);
}

// Takes the mesh by value so that a builder can move its own in, and marks it changed after the
// last edit.
Mesh Finished(Mesh mesh) {
    mesh.Changed();
    return mesh;
}

// The shoelace sum: positive when the outline runs counter-clockwise with x to the right and y up,
// negative when clockwise. The unit square from (0,0) by way of (1,0) gives (0 + 1 + 1 + 0) / 2 =
// 1.
float SignedArea(std::span<const Vec2> outline) {
    float area = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

// A point is outside when it lies to the left of one side and to the right of another. Testing for
// mixed signs works for either winding, and a point exactly on an edge counts as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const auto side = [](Vec2 from, Vec2 to, Vec2 point) {
        return (to.x - from.x) * (point.y - from.y) - (to.y - from.y) * (point.x - from.x);
    };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

/// Ear clipping of a simple polygon: triangles as index triples into the outline.
std::vector<std::array<std::size_t, 3>> Triangulate(std::span<const Vec2> outline) {
    std::vector<std::array<std::size_t, 3>> triangles;
    std::vector<std::size_t> left(outline.size());
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = i;
    // Multiplying by the orientation makes convex corners positive below, whichever way the
    // outline runs.
    const float orientation = SignedArea(outline) >= 0 ? 1.f : -1.f;
    // Each pass cuts off one corner or stops, so the guard is only an upper bound on the passes.
    std::size_t guard = left.size() * left.size();
    while (left.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            const std::size_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i],
                              ic = left[(i + 1) % left.size()];
            const Vec2 a = outline[ia], b = outline[ib], c = outline[ic];
            const float turn = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * orientation;
            // Reflex corners are no ears, and corners on a straight line would give a triangle
            // without area.
            if (turn <= 0) continue;
            bool empty = true;
            for (const std::size_t other : left) {
                // The ear's own corners are left out by index, not position, so another point at
                // the same place as one of them still blocks the ear.
                if (other != ia && other != ib && other != ic && InTriangle(outline[other], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            triangles.push_back({ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // Erasing shifts the remaining entries, so the search starts again from the first
            // corner.
            break;
        }
        // With no ear to be found, as can happen when an outline crosses itself, the triangles
        // found so far are returned and the rest stays unfilled.
        if (!clipped) break;
    }
    // A polygon of n corners ends here with n - 2 triangles: a hexagon loses three ears and leaves
    // this last one.
    if (left.size() == 3) triangles.push_back({left[0], left[1], left[2]});
    return triangles;
}

}  // namespace

Mat4 Placement(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 matrix = glm::mat4_cast(Normalized(rotation));
    // The columns of a glm matrix are the turned axes, so scaling them stretches the part along
    // its own axes first; the rotation and the move come after.
    matrix[0] *= scale.x;
    matrix[1] *= scale.y;
    matrix[2] *= scale.z;
    matrix[3] = Vec4(position, 1);
    return matrix;
}

// Each of the six sides is a grid with vertices of its own, so a sharp box can have a different
// normal on each side of an edge. With a bevel, the grids bend over the edges and meet halfway
// around.
Mesh BuildBox(Vec3 size, float bevel, Color color) {
    Mesh mesh;
    mesh.name = "Box";
    const Vec3 half = glm::max(size, Vec3(1e-4f)) * 0.5f;
    // The bevel stays just under half the smallest dimension, so that the inner box it is measured
    // from keeps some size on every axis.
    bevel = Clamp(bevel, 0, std::min({half.x, half.y, half.z}) * 0.999f);
    const Vec3 inner = half - bevel;
    const std::array<Vec3, 6> normals{kRight, -kRight, kUp, -kUp, kForward, -kForward};
    for (const Vec3& n : normals) {
        // The second direction must not be parallel to the normal, or the cross product below
        // would be zero; the top and bottom therefore use forward.
        const Vec3 v = std::abs(n.y) > 0 ? kForward : kUp;
        const Vec3 u = Cross(n, v);
        // Both directions and the normal lie along axes, so each dot product picks out one half
        // extent of the box.
        const float hu = Dot(glm::abs(u), half), hv = Dot(glm::abs(v), half), hn = Dot(glm::abs(n), half);
        std::vector<float> us{-hu, hu}, vs{-hv, hv};
        if (bevel > 0) {
            // Four grid lines make 3 by 3 cells: a flat middle, and a border as wide as the bevel
            // that becomes the rounding.
            us = {-hu, -hu + bevel, hu - bevel, hu};
            vs = {-hv, -hv + bevel, hv - bevel, hv};
        }
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (const float t : vs) {
            for (const float s : us) {
                const Vec3 p = n * hn + u * s + v * t;
                Vec3 position = p, normal = n;
                if (bevel > 0) {
                    // The nearest point of the inner box is the centre of the rounding. With half
                    // = 1 and bevel = 0.2, p = (1, 0.8, 1) has the core (0.8, 0.8, 0.8) and the
                    // normal (0.707, 0, 0.707), and moves to about (0.94, 0.8, 0.94). In the flat
                    // middle the point stays where it is.
                    const Vec3 core = glm::clamp(p, -inner, inner);
                    normal = Normalized(p - core);
                    position = core + normal * bevel;
                }
                // Distances in metres from one corner of the side, so a texture keeps its scale
                // whatever the size of the box.
                AddVertex(mesh, position, normal, {s + hu, hv - t}, color);
            }
        }
        const auto columns = static_cast<std::uint32_t>(us.size());
        for (std::uint32_t row = 0; row + 1 < vs.size(); ++row) {
            for (std::uint32_t column = 0; column + 1 < columns; ++column) {
                const std::uint32_t a = base + row * columns + column;
                AddQuad(mesh, a, a + columns, a + columns + 1, a + 1);
            }
        }
    }
    return Finished(std::move(mesh));
}

Mesh BuildCylinder(float radius, float height, int segments, bool caps, Color color) {
    Mesh mesh;
    mesh.name = "Cylinder";
    segments = std::max(segments, 3);
    const float half = height / 2;
    // One column more than there are segments: the last lies on the first but has u = 1, so the
    // texture does not run backwards across the closing strip. 16 segments give 17 columns.
    for (int i = 0; i <= segments; ++i) {
        const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 out{std::sin(angle), 0, std::cos(angle)};
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        AddVertex(mesh, out * radius - kUp * half, out, {u, 1}, color);
        AddVertex(mesh, out * radius + kUp * half, out, {u, 0}, color);
    }
    for (int i = 0; i < segments; ++i) {
        // Each column holds its bottom vertex and then its top one, so the order a, a + 1, a + 3,
        // a + 2 goes around the quad.
        const auto a = static_cast<std::uint32_t>(i * 2);
        AddQuad(mesh, a, a + 1, a + 3, a + 2);
    }
    if (caps) {
        // The caps need their own vertices, since their normals point along y while those of the
        // wall point outwards.
        for (const float side : {-1.f, 1.f}) {
            const Vec3 normal = kUp * side;
            const std::uint32_t center = AddVertex(mesh, normal * half, normal, {0.5f, 0.5f}, color);
            for (int i = 0; i <= segments; ++i) {
                const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
                const Vec2 ring{std::sin(angle), std::cos(angle)};
                // The unit circle is scaled by a half and moved to the middle, so the cap shows a
                // disc cut from the texture.
                AddVertex(mesh, Vec3(ring.x * radius, side * half, ring.y * radius), normal, Vec2(0.5f) + ring * 0.5f,
                          color);
            }
            for (int i = 0; i < segments; ++i) {
                AddFace(mesh, center, center + 1 + static_cast<std::uint32_t>(i),
                        center + 2 + static_cast<std::uint32_t>(i));
            }
        }
    }
    return Finished(std::move(mesh));
}

Mesh BuildSphere(float radius, int segments, int rings, Color color) {
    Mesh mesh;
    mesh.name = "Sphere";
    segments = std::max(segments, 3);
    // Two rings are the least that leave an equator between the poles.
    rings = std::max(rings, 2);
    for (int ring = 0; ring <= rings; ++ring) {
        // Runs from 0 at the top pole to pi at the bottom one.
        const float polar = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        for (int i = 0; i <= segments; ++i) {
            const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            const Vec3 normal{std::sin(polar) * std::sin(angle), std::cos(polar), std::sin(polar) * std::cos(angle)};
            AddVertex(mesh, normal * radius, normal,
                      {static_cast<float>(i) / static_cast<float>(segments),
                       static_cast<float>(ring) / static_cast<float>(rings)},
                      color);
        }
    }
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t ring = 0; ring < static_cast<std::uint32_t>(rings); ++ring) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            const std::uint32_t a = ring * columns + i;
            // All vertices of a pole's ring share one position, so the triangle with its edge on
            // that ring would have no area. The first row skips this one and the last row skips
            // the next; 16 segments and 10 rings give 16 * 18 = 288 triangles.
            if (ring > 0) AddFace(mesh, a, a + 1, a + columns + 1);
            if (ring + 1 < static_cast<std::uint32_t>(rings)) AddFace(mesh, a, a + columns + 1, a + columns);
        }
    }
    return Finished(std::move(mesh));
}

Mesh BuildPlane(Vec2 size, IVec2 cells, Color color) {
    Mesh mesh;
    mesh.name = "Plane";
    cells = glm::max(cells, IVec2(1));
    for (int z = 0; z <= cells.y; ++z) {
        for (int x = 0; x <= cells.x; ++x) {
            const Vec2 t{static_cast<float>(x) / static_cast<float>(cells.x),
                         static_cast<float>(z) / static_cast<float>(cells.y)};
            // The v coordinate is turned round, so it falls from 1 to 0 as z grows.
            AddVertex(mesh, Vec3((t.x - 0.5f) * size.x, 0, (t.y - 0.5f) * size.y), kUp, {t.x, 1 - t.y}, color);
        }
    }
    const auto columns = static_cast<std::uint32_t>(cells.x + 1);
    for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(cells.y); ++z) {
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(cells.x); ++x) {
            // A row holds one vertex more than it has cells, hence the stride of cells.x + 1.
            const std::uint32_t a = z * columns + x;
            AddQuad(mesh, a, a + columns, a + columns + 1, a + 1);
        }
    }
    return Finished(std::move(mesh));
}

Mesh BuildExtrusion(std::span<const Vec2> outline, float depth, Color color) {
    Mesh mesh;
    mesh.name = "Extrusion";
    // Fewer than three points enclose nothing; the result has a name but no vertices.
    if (outline.size() < 3) return mesh;
    const float half = depth / 2;
    // (edge.y, -edge.x) points to the right of an edge, which is outside for a counter-clockwise
    // outline; the sign corrects it for a clockwise one. An edge from (0,0) to (1,0) gets (0,-1),
    // below the shape.
    const float turn = SignedArea(outline) >= 0 ? 1.f : -1.f;
    float along = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const Vec2 edge = b - a;
        const Vec3 normal = Normalized(Vec3(edge.y, -edge.x, 0) * turn);
        const float length = Length(edge);
        // Neighbouring sides share no vertices, which keeps the corners between them sharp. The u
        // coordinate is the distance walked along the outline so far.
        const std::uint32_t first = AddVertex(mesh, Vec3(a, -half), normal, {along, 0}, color);
        AddVertex(mesh, Vec3(a, half), normal, {along, depth}, color);
        AddVertex(mesh, Vec3(b, half), normal, {along + length, depth}, color);
        AddVertex(mesh, Vec3(b, -half), normal, {along + length, 0}, color);
        AddQuad(mesh, first, first + 1, first + 2, first + 3);
        along += length;
    }
    const auto triangles = Triangulate(outline);
    for (const float side : {-1.f, 1.f}) {
        const Vec3 normal = kForward * side;
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        // The points go in outline order, so the triangles' indices need only the base added. One
        // triangulation serves both faces, as AddFace turns the winding for the one that looks
        // backwards.
        for (const Vec2& point : outline) AddVertex(mesh, Vec3(point, side * half), normal, point, color);
        for (const auto& [a, b, c] : triangles) {
            AddFace(mesh, base + static_cast<std::uint32_t>(a), base + static_cast<std::uint32_t>(b),
                    base + static_cast<std::uint32_t>(c));
        }
    }
    return Finished(std::move(mesh));
}

std::vector<Vec2> SuperellipseOutline(float halfWidth, float halfHeight, int points, float roundness) {
    std::vector<Vec2> outline;
    points = std::max(points, 3);
    // A roundness of 2 gives an ellipse. With 4 the exponent is 0.5, and at 45 degrees the point
    // lies at 0.707^0.5 = 0.84 of each half size instead of 0.71, nearer the corner. The lower
    // limit keeps the division away from zero.
    const float exponent = 2 / std::max(roundness, 0.1f);
    for (int i = 0; i < points; ++i) {
        const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(points);
        const float c = std::cos(angle), s = std::sin(angle);
        // The power is taken of the absolute value and the sign put back, because a negative base
        // with a fractional exponent gives NaN.
        outline.push_back({halfWidth * Sign(c) * std::pow(std::abs(c), exponent),
                           halfHeight * Sign(s) * std::pow(std::abs(s), exponent)});
    }
    return outline;
}

Mesh BuildLoft(std::span<const LoftSection> sections, const LoftOptions& options) {
    Mesh mesh;
    mesh.name = "Loft";
    if (sections.size() < 2) return mesh;
    const std::size_t ring = sections[0].points.size();
    for (const LoftSection& section : sections) {
        // The skin joins point i of one section to point i of the next, so unequal sections cannot
        // be matched.
        if (section.points.size() != ring) return mesh;
    }
    if (ring < 2) return mesh;

    // The skin: one vertex for each point of each section, shared by the faces around it so that they shade smoothly.
    float travelled = 0;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        if (s > 0) travelled += Distance(sections[s].center, sections[s - 1].center);
        for (std::size_t i = 0; i < ring; ++i) {
            const Vec2 p = sections[s].points[i];
            // The up normal only fills the place until the normals are worked out from the faces.
            AddVertex(mesh, sections[s].center + Vec3(p, 0), kUp,
                      {static_cast<float>(i) / static_cast<float>(ring), travelled}, options.color);
        }
    }
    auto& skin = mesh.SubMesh(0);
    // An open ring leaves out the strip from the last point to the first: 12 points give 11 strips
    // instead of 12.
    const std::size_t around = options.closedRing ? ring : ring - 1;
    for (std::size_t s = 0; s + 1 < sections.size(); ++s) {
        for (std::size_t i = 0; i < around; ++i) {
            const auto a = static_cast<std::uint32_t>(s * ring + i);
            const auto b = static_cast<std::uint32_t>(s * ring + (i + 1) % ring);
            const auto c = static_cast<std::uint32_t>(b + ring), d = static_cast<std::uint32_t>(a + ring);
            skin.insert(skin.end(), {a, b, c, a, c, d});
        }
    }
    mesh.RecalculateNormals();
    // Whichever way the points run, the skin must face away from the sections' centres.
    float outwards = 0;
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        // Vertices were added section by section, so v / ring is the section: with 12 points,
        // vertex 30 belongs to section 2. This must run before the caps append theirs.
        outwards += Dot(mesh.normals[v], mesh.positions[v] - sections[v / ring].center);
    }
    // The sum over all vertices decides, so a few that point inwards on a hollow stretch do not
    // turn the skin. Winding and normals are flipped together to stay in agreement.
    if (outwards < 0) {
        for (std::size_t i = 0; i + 2 < skin.size(); i += 3) std::swap(skin[i + 1], skin[i + 2]);
        for (Vec3& normal : mesh.normals) normal = -normal;
    }

    const auto cap = [&](const LoftSection& section, Vec3 normal) {
        std::vector<Vec2> points = section.points;
        // The rim is added again with the cap's own normal, so the edge stays sharp. The face is a
        // fan from the section's centre, which fits only outlines whose every point can be seen
        // from there.
        const std::uint32_t base = AddVertex(mesh, section.center, normal, {0.5f, 0.5f}, options.color);
        for (const Vec2& p : points) AddVertex(mesh, section.center + Vec3(p, 0), normal, p, options.color);
        for (std::size_t i = 0; i < around; ++i) {
            AddFace(mesh, base, base + 1 + static_cast<std::uint32_t>(i),
                    base + 1 + static_cast<std::uint32_t>((i + 1) % ring));
        }
    };
    const Vec3 direction = Normalized(sections.back().center - sections.front().center);
    // Sections whose first and last centres coincide give no direction, so the caps fall back to
    // facing along z.
    const Vec3 axis = direction == kZero ? kForward : direction;
    if (options.capStart) cap(sections.front(), -axis);
    if (options.capEnd) cap(sections.back(), axis);
    return Finished(std::move(mesh));
}

void MergeInto(Mesh& into, const Mesh& part, const Mat4& transform, std::size_t intoSubMesh, const Color* color) {
    // Must be read before vertices are appended: the part's indices count from 0 and are shifted
    // by this much. The part must be a different mesh from the target, as the loop would otherwise
    // chase its own growing list.
    const auto base = static_cast<std::uint32_t>(into.positions.size());
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling,
    // where the plain matrix would tilt them. It needs a transform that can be inverted, so no
    // scale may be zero.
    const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(transform)));
    // A negative determinant means a mirror image, which reverses the winding; swapping two
    // corners of each triangle restores it.
    const bool mirrored = glm::determinant(Mat3(transform)) < 0;
    for (std::size_t i = 0; i < part.positions.size(); ++i) {
        // A part may lack normals, uvs or colours; defaults fill the gaps so that the target's
        // arrays stay equally long.
        const Vec3 normal = i < part.normals.size() ? Normalized(normalMatrix * part.normals[i]) : kUp;
        const Vec2 uv = i < part.uvs.size() ? part.uvs[i] : Vec2{};
        const Color tint = color ? *color : i < part.colors.size() ? part.colors[i] : kWhite;
        AddVertex(into, Vec3(transform * Vec4(part.positions[i], 1)), normal, uv, tint);
    }
    for (std::size_t sub = 0; sub < part.subMeshes.size(); ++sub) {
        auto& list = into.SubMesh(intoSubMesh + sub);
        const auto& source = part.subMeshes[sub];
        for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
            if (mirrored) {
                list.insert(list.end(), {base + source[i], base + source[i + 2], base + source[i + 1]});
            } else {
                list.insert(list.end(), {base + source[i], base + source[i + 1], base + source[i + 2]});
            }
        }
    }
    into.Changed();
}

void Paint(Mesh& mesh, Color color) {
    // Sets the length as well as the values, so it also works on a mesh that had no colours.
    mesh.colors.assign(mesh.positions.size(), color);
    mesh.Changed();
}

// Gives every triangle three vertices of its own, since a shared vertex could hold only one
// normal. A sharp box of 24 vertices and 12 triangles comes out with 36. Sub-meshes keep their
// numbers, and the old normals are ignored.
Mesh Faceted(const Mesh& mesh) {
    Mesh faceted;
    faceted.name = mesh.name;
    for (std::size_t sub = 0; sub < mesh.subMeshes.size(); ++sub) {
        const auto& source = mesh.subMeshes[sub];
        auto& list = faceted.SubMesh(sub);
        for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
            const std::array<std::uint32_t, 3> corners{source[i], source[i + 1], source[i + 2]};
            const Vec3 a = mesh.positions[corners[0]], b = mesh.positions[corners[1]], c = mesh.positions[corners[2]];
            // Taken from the winding, so the source's triangles must already face outwards.
            const Vec3 normal = Normalized(Cross(b - a, c - a));
            for (const std::uint32_t corner : corners) {
                list.push_back(AddVertex(faceted, mesh.positions[corner], normal,
                                         corner < mesh.uvs.size() ? mesh.uvs[corner] : Vec2{},
                                         corner < mesh.colors.size() ? mesh.colors[corner] : kWhite));
            }
        }
    }
    return Finished(std::move(faceted));
}

}  // namespace slipline
