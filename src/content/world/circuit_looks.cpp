/*
 * Supplies the circuit's builders with their materials and with a way to gather geometry. The
 * materials are made in one go, from textures generated in code or from glowing colours, and are
 * then shared by reference. QuadMesh appends shapes to a single mesh, with colour stored in the
 * vertices so that differently coloured parts can use one material. Boxes are made from quads,
 * which settle their own winding, and Take hands over the result and leaves the builder ready for
 * the next shape.
 */
#include "content/world/circuit_looks.h"

#include <array>
#include <cmath>

#include "content/builders/texture_builders.h"
#include "content/screens/theme.h"
#include "content/settings/vehicle_settings.h"
#include "content/world/area_meshes.h"

namespace slipline::content {
namespace {

MaterialRef Textured(std::string name, Texture texture, float smoothness,
                     Material::Shader shader = Material::Shader::Lit, Color color = kWhite) {
    auto material = std::make_shared<Material>(shader, color, std::move(name));
    material->SetTexture(MaterialProperty::kMainTexture, std::make_shared<Texture>(std::move(texture)));
    material->SetFloat(MaterialProperty::kSmoothness, smoothness);
    return material;
}

// The colour is set twice, as the material's own and as its emission, while the strength is kept
// apart and may exceed 1.
MaterialRef Glow(std::string name, Color color, float strength) {
    auto material = std::make_shared<Material>(Material::Shader::Emissive, color, std::move(name));
    material->SetColor(MaterialProperty::kEmission, color);
    material->SetFloat(MaterialProperty::kEmissionStrength, strength);
    return material;
}

/// Three chevrons pointing towards +u, in the accent colour on a dark face, with a thin light frame.
Texture BuildChevrons() {
    constexpr IVec2 kSize{256, 64};
    Texture texture("Chevrons", kSize, Texture::Filter::Mipmapped, Texture::Wrap::Clamp);
    const Color face = Color::Hex(0x0d1220);
    const Color frame = Color::Hex(0xd9dde6);
    for (int y = 0; y < kSize.y; ++y) {
        for (int x = 0; x < kSize.x; ++x) {
            // Sampled at pixel centres and folded about the middle row, so the upper and lower
            // halves mirror each other and form the two arms.
            const float v =
                std::abs((static_cast<float>(y) + 0.5f) / kSize.y - 0.5f);  // 0 in the middle, 0.5 at the edge
            const float u = (static_cast<float>(x) + 0.5f) / kSize.x * 3;   // three chevrons
            const float within = u - std::floor(u) - 0.25f;                 // where along one chevron
            // As v stays under 0.36, within stays under 0.68, short of the 0.75 where the next
            // third begins, so each chevron fits whole in its own third.
            const bool chevron = v < 0.36f && within > v && within < v + 0.32f;
            // A border three pixels wide, tested first below so that it covers any chevron it
            // meets.
            const bool edge = y < 3 || y >= kSize.y - 3 || x < 3 || x >= kSize.x - 3;
            texture.SetPixel(x, y, edge ? frame : chevron ? kTheme.accent : face);
        }
    }
    return texture;
}

}  // namespace

// Every call makes new materials, so builders that are to share them must be handed the same
// result.
CircuitLooks MakeCircuitLooks() {
    CircuitLooks looks;
    looks.asphalt = Textured(
        "Track", BuildAsphalt(512, {.base = Color::Hex(0x34363b), .grain = 0.22f, .centreDashes = false}), 0.22f);
    // Made directly because it has no texture; the white base leaves the colour to the vertices.
    auto painted = std::make_shared<Material>(Material::Shader::Lit, kWhite, "Painted");
    painted->SetFloat(MaterialProperty::kSmoothness, 0.25f);
    looks.painted = painted;
    looks.grass =
        Textured("Infield", BuildNoiseTexture(256, 16, Color::Hex(0x3f5a2e), Color::Hex(0x5f7540), 31, 4), 0.05f);
    looks.farGrass = Textured("Field", BuildNoiseTexture(128, 8, Color::Hex(0x0c130d), Color::Hex(0x152017), 33, 3), 0,
                              Material::Shader::Unlit);
    looks.lamp = Glow("Lamp", Color::Hex(0xf2f6ff), 2.2f);
    looks.accent = Glow("Accent strip", kTheme.accent, 1.6f);
    looks.warm = Glow("Warm light", Color::Hex(0xffd8a0), 1.2f);
    looks.chevrons = Textured("Corner boards", BuildChevrons(), 0, Material::Shader::Unlit);
    looks.asphaltSurface = GroundMaterial("Asphalt");
    looks.grassSurface = GroundMaterial("Grass");
    return looks;
}

QuadMesh& QuadMesh::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Color color, Vec2 uvA, Vec2 uvB, Vec2 uvC,
                         Vec2 uvD) {
    std::array<Vec3, 4> corners{a, b, c, d};
    std::array<Vec2, 4> uvs{uvA, uvB, uvC, uvD};
    // Taken from the first three corners, which must not lie on one line or the normal has no
    // direction. The fourth should lie in their plane, as all four vertices get this normal.
    Vec3 normal = Cross(b - a, c - a);
    // A triangle's front is the side from which its corners run clockwise, which is where this cross product points.
    if (Dot(normal, outward) < 0) {
        // Swapping the second and fourth corners turns a, b, c, d into a, d, c, b, which reverses
        // the winding but keeps the same outline. The uvs move along, so each stays with its
        // corner.
        std::swap(corners[1], corners[3]);
        std::swap(uvs[1], uvs[3]);
        normal = -normal;
    }
    normal = Normalized(normal);
    // Every quad adds four vertices of its own, even where it touches another, which keeps the
    // shading flat.
    const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (int i = 0; i < 4; ++i) {
        mesh_.positions.push_back(corners[i]);
        mesh_.normals.push_back(normal);
        mesh_.uvs.push_back(uvs[i]);
        mesh_.colors.push_back(color);
    }
    // Two triangles sharing the diagonal from the first corner to the third. With first at 4 the
    // indices are 4, 5, 6 and 4, 6, 7.
    mesh_.SubMesh(0).insert(mesh_.SubMesh(0).end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    return *this;
}

QuadMesh& QuadMesh::Box(Vec3 center, Vec3 size, Quat turn, Color color) {
    const Vec3 h = size / 2.f;
    // Takes a corner of the cube from -1 to 1, scales it by half the size, turns it and only then
    // moves it, so the box turns about its own centre.
    const auto corner = [&](float x, float y, float z) { return center + turn * Vec3{x * h.x, y * h.y, z * h.z}; };
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.f, 1.f}) {
            Vec3 n{0};
            n[axis] = side;
            // The two other axes, which span the face: for axis 2 they are 0 and 1. The signs walk
            // round its corners in order, and Quad puts the winding right from the outward normal,
            // so both sides of an axis can share them.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::array<Vec3, 4> quad;
            const std::array<Vec2, 4> signs{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
            for (int i = 0; i < 4; ++i) {
                Vec3 p = n;
                p[u] = signs[i].x;
                p[v] = signs[i].y;
                quad[i] = corner(p.x, p.y, p.z);
            }
            Quad(quad[0], quad[1], quad[2], quad[3], turn * n, color);
        }
    }
    return *this;
}

QuadMesh& QuadMesh::Part(const Mesh& part, const Mat4& placement, Color color) {
    AppendPart(mesh_, part, placement, &color);
    return *this;
}

Mesh QuadMesh::Take() {
    Mesh done = std::move(mesh_);
    // A moved-from mesh has no dependable contents, so a new one is assigned before the builder is
    // used again.
    mesh_ = Mesh();
    done.Changed();
    return done;
}

}  // namespace slipline::content
