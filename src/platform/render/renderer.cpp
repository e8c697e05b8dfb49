/*
 * Draws a frame with OpenGL ES 3. GatherScene first collects the renderers, lights and static
 * batches that all the frame's cameras share; DrawCamera then runs the passes of one camera, from
 * shadow map to bloom, and the overlay goes over the finished picture once. Meshes, textures and
 * surface programs reach the device on first use and are cached by address or variant. The passes
 * share the device's state, so each puts back what it changes or the next one sets what it needs.
 * Renderer::Draw makes the device objects when needed, and LoseDevice drops their records without
 * touching the context.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <malloc.h>

#include "platform/core/log.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/gamma.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_renderer.h"
#include "platform/render/quality.h"
#include "platform/render/render_queue.h"
#include "platform/render/shader_program.h"
#include "platform/render/shaders.h"
#include "platform/render/terrain.h"
#include "platform/render/world_text_renderer.h"
#include "platform/scene/find.h"

namespace slipline {
namespace {

// Sizes the arrays in SetLights. DrawCamera cuts a profile's maxLights down to this, so raising
// the number in a profile alone has no effect.
constexpr int kMaxLights = 4;
/// Linear brightness at or below which a point or spot light lights nothing.
constexpr float kDarkLight = 1e-4f;
/// Of a spot's range that a thing must stretch out in front of it to count as in its beam.
constexpr float kSpotReachShare = 0.1f;
// The first of four attribute slots, 4 to 7, one for each column of the instance matrix. Slots 0
// to 3 hold the mesh's own vertex data.
constexpr int kInstanceLocation = 4;
// 12 + 12 + 8 + 4 bytes. Upload writes the parts at offsets 0, 12, 24 and 32, and its attribute
// pointers repeat those numbers, so all three places change together.
constexpr GLsizei kVertexStride = 36;  // position, normal, uv as floats; colour as four bytes
constexpr int kBloomDivisor = 4;       // the bloom is blurred at this fraction of the scene's size
constexpr int kPurgePeriod = 120;      // frames between sweeps of the caches for dead meshes and textures

// Red goes into the lowest byte, which comes first in memory on a little-endian machine, where the
// byte-wise colour attribute expects it. An opaque (1, 0.5, 0) gives 0xff0080ff: 0.5 * 255 is
// 127.5, which rounds to 128, or 0x80. Clamping first keeps a channel above 1 from spilling into
// its neighbour.
std::uint32_t PackColor(Color color) {
    const auto byte = [](float channel) { return static_cast<std::uint32_t>(std::lround(Clamp01(channel) * 255)); };
    return byte(color.r) | byte(color.g) << 8 | byte(color.b) << 16 | byte(color.a) << 24;
}

/// A linked program, or 0 with the compiler's complaint in `error`.
GLuint Link(const char* vertex, const char* fragment, const std::string& defines, std::string& error) {
    // GLSL ES wants the version directive before anything else, so the defines can't simply go in
    // front of the source.
    const std::string header = "#version 300 es\n" + defines;
    return LinkShaderProgram(header + vertex, header + fragment, error);
}

/// The uniforms of a program, looked up once.
struct Program {
    // 0 until the program has linked, and still 0 if linking failed.
    GLuint id = 0;
    /// Keyed by the name's address: the names are literals of this file, so a draw looks them up without making or
    /// hashing a string. The same name at two addresses only takes two entries.
    std::unordered_map<const char*, GLint> locations;
    // Compared with Device::passStamp_, which is already 1 in the first pass, so a new program is
    // not mistaken for one that holds the pass's uniforms.
    std::uint32_t passStamp = 0;  ///< The pass whose shared uniforms it holds.

    // A name that the program doesn't have is cached as -1. The glUniform calls ignore that
    // location, so the shared code can set uniforms that a variant has compiled out.
    GLint operator[](const char* name) {
        const auto found = locations.find(name);
        if (found != locations.end()) return found->second;
        return locations[name] = glGetUniformLocation(id, name);
    }
};

/// Which variant of the surface program a draw needs.
struct SurfaceKey {
    Material::Shader shader;
    bool textured, glossy, shadows, softShadows, fog, lights;

    // Gives each combination a number of its own: the six flags fill bits 0 to 5 and the shader
    // kind lies above them. Shader kind 1 with texture and fog is 64 + 32 + 2 = 98. Another flag
    // needs its own bit and a larger shift for the shader, or two variants would share one
    // program.
    int Index() const {
        return static_cast<int>(shader) << 6 | textured << 5 | glossy << 4 | shadows << 3 | softShadows << 2 |
               fog << 1 | lights;
    }
};

/// Below this smoothness a surface shows no sun highlight worth its cost.
constexpr float kGlossyFrom = 0.2f;

// The device's copy of a mesh. The weak owner lets the mesh die while the copy is still cached; an
// expired owner marks the entry for the sweep in Frame, and also tells Upload that a new mesh now
// lives at the old address.
struct MeshOnDevice {
    std::weak_ptr<const Mesh> owner;
    std::uint32_t version = 0;
    GLuint vao = 0, vertices = 0, indices = 0;
    std::vector<std::pair<std::size_t, GLsizei>> subMeshes;  ///< Byte offset and index count.
};

struct TextureOnDevice {
    std::weak_ptr<const Texture> owner;
    std::uint32_t version = 0;
    GLuint id = 0;
};

/// A colour target with depth, for drawing below screen resolution or before post-processing.
struct Target {
    // Depth stays 0 in a target made without it; deleting the name 0 does nothing, so Release
    // needs no test.
    GLuint framebuffer = 0, color = 0, depth = 0;
    IVec2 size{0};
};

struct LocalLight {
    Vec3 position;
    float range;
    Vec3 color;  ///< Linear, times intensity.
    Vec3 direction;
    float cosOuter;       ///< -1 for a point light, which lights every way.
    float coneSharpen;    ///< 1 / (cos inner - cos outer).
    float brightness;     ///< Linear, its brightest channel.
    bool vertex = false;  ///< Gets a draw's light slot only after every other light that reaches it.
};

/// What every draw of one camera's pass shares.
struct Pass {
    Mat4 viewProjection;
    // World space to the shadow map's 0..1 texture and depth range.
    Mat4 shadowMatrix{1};
    Vec3 eye;
    // The distance where fog starts, then 1 / the length over which it thickens.
    Vec2 fog{1e9f, 0};
    // The distance where shadows begin to fade, 1 / the length of the fade, and half a texel of
    // the map in texture coordinates.
    Vec3 shadowFade{1e9f, 0, 0};
    float shadowNormalOffset = 0;
    Vec3 grade{1, 1, 0};        ///< Contrast, saturation and vignette; neutral without post-processing.
    Vec4 viewport{0, 0, 1, 1};  ///< x and y in pixels of the drawn target, then 1 / width and 1 / height.
    bool shadows = false, softShadows = false, fog_ = false;
    int maxLights = 0;
};

}  // namespace

class Renderer::Device {
public:
    Device() = default;
    Device(const Device&) = delete;
    ~Device() { Release(); }

    bool Init(std::string& failure);
    void Release();
    // Drops the records without deleting the device's objects for meshes, textures and programs,
    // for use when their context is gone or Release has already deleted them. Setting released_
    // also keeps the destructor from running Release.
    void Forget() {
        meshes_.clear();
        textures_.clear();
        surfaces_.clear();
        particles_.Forget();
        texts_.Forget();
        released_ = true;
    }
    void Frame(IVec2 pixels, const DrawList2D* overlay, Renderer& settings, FrameStats& stats);

private:
    void GatherScene();
    void DrawCamera(const Camera& camera, IVec2 pixels, GLint target, const QualityProfile& quality,
                    const Renderer& settings);
    void RenderShadowMap(const Camera& camera, const QualityProfile& quality, Pass& pass);
    void DrawItems(const std::vector<DrawItem>& items, const Pass& pass, bool blended);
    void DrawSky(const Pass& pass);
    void DrawBlobs(const Pass& pass, const ViewSetup& view);
    /// Adds the glow of the bright parts of what is drawn in `rect` of `framebuffer` over it.
    void Bloom(GLuint framebuffer, Vec4 rect, const PostProcessVolume& volume);
    void DrawOverlay(const DrawList2D& overlay, IVec2 pixels);

    Program* Surface(const SurfaceKey& key);
    Program& Fixed(Program& program, const char* vertex, const char* fragment);
    void SetAtmosphere(Program& program);
    void SetGrade(Program& program, const Pass& pass);
    void SetLights(Program& program, const DrawItem& item, int maxLights);
    void BindTerrainLayers(Program& program, const Material& material);
    MeshOnDevice& Upload(const MeshRef& mesh);
    GLuint Upload(const TextureRef& texture);
    void UploadInstances(const std::vector<Mat4>& instances);
    void BindInstances(std::uint32_t first);
    /// Draws one queued item with whatever program and state are set.
    void DrawInstanced(const DrawItem& item);
    void EnsureTarget(Target& target, IVec2 size, bool withDepth);
    // Works only during Frame, which points stats_ at the caller's counters.
    void Count(GLsizei indices, GLsizei instances = 1) {
        ++stats_->drawCalls;
        stats_->triangles += indices / 3 * instances;
    }

    // Scene of the frame
    std::vector<const MeshRenderer*> renderers_;
    // A subset of renderers_. The queues are given the full list and skip the static ones
    // themselves when batches draw them.
    std::vector<const MeshRenderer*> staticRenderers_;
    std::vector<LocalLight> lights_;
    StaticBatches batches_;
    RenderQueue queue_;
    RenderQueue casters_;
    Vec3 sunDirection_{kUp};
    Vec3 sunColor_{1};

    // Device objects
    std::unordered_map<const Mesh*, MeshOnDevice> meshes_;
    std::unordered_map<const Texture*, TextureOnDevice> textures_;
    std::unordered_map<int, Program> surfaces_;
    Program depth_, sky_, blob_, overlay_, bright_, blur_, bloom_;
    GLuint instanceBuffer_ = 0, blobVao_ = 0, blobBuffer_ = 0, overlayVao_ = 0, overlayVertices_ = 0,
           overlayIndices_ = 0, emptyVao_ = 0, white_ = 0, shadowMap_ = 0, shadowFramebuffer_ = 0;
    int shadowMapSize_ = 0;
    Target scene_, bloomHalf_, bloomA_, bloomB_;
    // Six floats a vertex: position, corner as x and y in -1..1, and opacity. Cleared rather than
    // rebuilt for each camera, so its memory is reused.
    std::vector<float> blobVertices_;
    ParticleRenderer particles_;
    WorldTextRenderer texts_;

    FrameStats* stats_ = nullptr;
    std::uint32_t passStamp_ = 0;
    std::uint64_t frames_ = 0;
    // The first failure among the programs made by Fixed. Once it is set, later failures there are
    // not logged.
    std::string compileFailure_;
    bool released_ = false;
};

// Makes the objects that don't depend on the scene. On failure the caller must drop this device,
// as some of its objects may be missing; Draw does so and tries a new one at its next call.
bool Renderer::Device::Init(std::string& failure) {
    // Null when no context is current, in which case none of the calls below could work either.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        failure = "no OpenGL ES context is current";
        return false;
    }
    int major = 0;
    // Only the major number is read, so "OpenGL ES 3.2" gives 3. A desktop context's version
    // starts with the number itself, doesn't match and is refused.
    if (std::sscanf(version, "OpenGL ES %d", &major) != 1 || major < 3) {
        failure = fmt::format("OpenGL ES 3.0 is needed, and this context offers \"{}\"", version);
        return false;
    }
    // The driver takes and frees megabytes for every frame's vertices; handing them back to the system each time
    // costs the drawing thread page faults on every frame, so freed memory is kept for the next one.
    constexpr int kKeptFreeBytes = 64 << 20;
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &blobVao_);
    glGenBuffers(1, &blobBuffer_);
    // The vertex array remembers the layout and the buffer it reads, so DrawBlobs has only to bind
    // it. A vertex takes 24 bytes: three floats of position, then three for the corner and
    // opacity.
    glBindVertexArray(blobVao_);
    glBindBuffer(GL_ARRAY_BUFFER, blobBuffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVertices_);
    glGenBuffers(1, &overlayIndices_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVertices_);
    // The index buffer's binding belongs to the bound vertex array, while that of GL_ARRAY_BUFFER
    // does not. That is why DrawOverlay binds the vertex buffer again before filling it but not
    // the index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIndices_);
    // The stride of 20 and the offsets 0, 8 and 16 below are written out by hand, so a vertex that
    // changes size must stop the build here.
    static_assert(sizeof(DrawList2D::Vertex) == 20);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 20, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 20, reinterpret_cast<void*>(16));
    glBindVertexArray(0);

    // One white pixel, which Upload hands out for a null texture so that untextured draws still
    // have something to sample.
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const std::uint32_t whitePixel = 0xffffffff;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // These two are compiled at once, so that a context that can't compile them is reported by
    // Init. The other programs wait for their first use.
    Fixed(sky_, shaders::kSkyVertex, shaders::kSkyFragment);
    Fixed(overlay_, shaders::kOverlayVertex, shaders::kOverlayFragment);
    if (!compileFailure_.empty()) {
        failure = "a shader failed to compile: " + compileFailure_;
        return false;
    }
    released_ = false;
    return true;
}

// Needs the context that made the objects to be current. It takes effect once: the flag is set
// first, and a second call, or the destructor after it, returns at once.
void Renderer::Device::Release() {
    if (released_) return;
    released_ = true;
    for (auto& [key, mesh] : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
    for (auto& [key, texture] : textures_) glDeleteTextures(1, &texture.id);
    for (auto& [key, program] : surfaces_) glDeleteProgram(program.id);
    for (Program* program : {&depth_, &sky_, &blob_, &overlay_, &bright_, &blur_, &bloom_}) {
        if (program->id) glDeleteProgram(program->id);
    }
    for (Target* target : {&scene_, &bloomHalf_, &bloomA_, &bloomB_}) {
        glDeleteFramebuffers(1, &target->framebuffer);
        glDeleteTextures(1, &target->color);
        glDeleteRenderbuffers(1, &target->depth);
    }
    const GLuint buffers[] = {instanceBuffer_, blobBuffer_, overlayVertices_, overlayIndices_};
    glDeleteBuffers(4, buffers);
    const GLuint arrays[] = {blobVao_, overlayVao_, emptyVao_};
    glDeleteVertexArrays(3, arrays);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &shadowMap_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    particles_.Release();
    texts_.Release();
    Forget();
}

// Links the program on first use. A failed one comes back with id 0, which the caller has to test
// before drawing, and is tried again at the next call.
Program& Renderer::Device::Fixed(Program& program, const char* vertex, const char* fragment) {
    if (!program.id) {
        std::string error;
        program.id = Link(vertex, fragment, "", error);
        if (!program.id && compileFailure_.empty()) {
            compileFailure_ = error;
            Log::Error("A renderer shader failed to compile: {}", error);
        }
    }
    return program;
}

Program* Renderer::Device::Surface(const SurfaceKey& key) {
    // A reference into an unordered_map survives later insertions, so DrawItems can hold a
    // program's address while other variants are added. A variant that fails to link stays in the
    // map with id 0; it is neither compiled nor logged a second time, and its items are skipped.
    auto [found, added] = surfaces_.try_emplace(key.Index());
    Program& program = found->second;
    if (added) {
        std::string defines;
        const auto define = [&](bool on, const char* name) {
            if (on) defines += fmt::format("#define {}\n", name);
        };
        define(key.shader == Material::Shader::Unlit, "UNLIT");
        define(key.shader == Material::Shader::CarPaint, "CAR_PAINT");
        // Transparent surfaces may glow too, such as a pool of neon on the road.
        define(key.shader == Material::Shader::Emissive || key.shader == Material::Shader::Transparent, "EMISSIVE");
        define(key.shader == Material::Shader::Terrain, "TERRAIN");
        define(key.textured, "TEXTURED");
        define(key.glossy, "GLOSSY");
        define(key.shadows, "SHADOWS");
        define(key.softShadows, "SOFT_SHADOWS");
        define(key.fog, "FOG");
        define(key.lights, "LIGHTS");
        std::string error;
        program.id = Link(shaders::kSurfaceVertex, shaders::kSurfaceFragment, defines, error);
        if (!program.id) Log::Error("A surface shader failed to compile: {}", error);
    }
    return program.id ? &program : nullptr;
}

// Returns the mesh's copy on the device, filling it again if the mesh is new or its version has
// moved on. When it does fill it, it leaves no vertex array bound, so callers bind theirs
// afterwards.
MeshOnDevice& Renderer::Device::Upload(const MeshRef& mesh) {
    MeshOnDevice& entry = meshes_[mesh.get()];
    // The address alone can't prove that the mesh is the same one: a new mesh may take the place
    // of a dead one and have the same version. The expired owner gives that away.
    const bool same = !entry.owner.expired() && entry.version == mesh->Version();
    if (same) return entry;
    entry.owner = mesh;
    entry.version = mesh->Version();
    // A changed mesh keeps its names on the device and only gets new contents.
    if (!entry.vao) {
        glGenVertexArrays(1, &entry.vao);
        glGenBuffers(1, &entry.vertices);
        glGenBuffers(1, &entry.indices);
    }
    const std::size_t count = mesh->positions.size();
    std::vector<std::uint8_t> bytes(count * kVertexStride);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* const at = &bytes[i * kVertexStride];
        // Attribute lists may be shorter than the positions. What is missing reads as an upward
        // normal, a zero uv and opaque white.
        const Vec3 normal = i < mesh->normals.size() ? mesh->normals[i] : kUp;
        const Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2{};
        const std::uint32_t color = i < mesh->colors.size() ? PackColor(mesh->colors[i]) : 0xffffffff;
        std::memcpy(at, &mesh->positions[i], 12);
        std::memcpy(at + 12, &normal, 12);
        std::memcpy(at + 24, &uv, 8);
        std::memcpy(at + 32, &color, 4);
    }
    std::vector<std::uint32_t> indices;
    entry.subMeshes.clear();
    for (const auto& list : mesh->subMeshes) {
        // The offset is in bytes, four for each index so far. The count drops an unfinished last
        // triangle, 8 indices giving 6, to match what the loop below pushes.
        entry.subMeshes.emplace_back(indices.size() * 4, static_cast<GLsizei>(list.size() / 3 * 3));
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            const bool valid = list[i] < count && list[i + 1] < count && list[i + 2] < count;
            // A triangle with a bad index becomes 0, 0, 0. It covers no pixels but still takes its
            // three places, so the recorded offsets and counts stay right.
            for (int corner = 0; corner < 3; ++corner) indices.push_back(valid ? list[i + corner] : 0);
        }
    }
    // Has to be bound before the index buffer and the attribute pointers, since it is what records
    // them.
    glBindVertexArray(entry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    for (GLuint attribute = 0; attribute < 4; ++attribute) glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexStride, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kVertexStride, reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kVertexStride, reinterpret_cast<void*>(24));
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexStride, reinterpret_cast<void*>(32));
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kInstanceLocation + column);
        // Steps to the next matrix once an instance instead of once a vertex. Where the matrices
        // start differs from draw to draw, so the pointers are left to BindInstances.
        glVertexAttribDivisor(kInstanceLocation + column, 1);
    }
    // With no mesh's array bound, a later binding of an index buffer can't change this one.
    glBindVertexArray(0);
    return entry;
}

// Returns the texture's name on the device, filling it if new or changed. Filling binds it to the
// active texture unit, but a cached one is not bound at all, so callers choose the unit first and
// bind the result themselves.
GLuint Renderer::Device::Upload(const TextureRef& texture) {
    if (!texture) return white_;
    TextureOnDevice& entry = textures_[texture.get()];
    if (!entry.owner.expired() && entry.version == texture->Version()) return entry.id;
    entry.owner = texture;
    entry.version = texture->Version();
    if (!entry.id) glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Size().x, texture->Size().y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->Pixels().data());
    const GLint wrap = texture->GetWrap() == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const Texture::Filter filter = texture->GetFilter();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR);
    if (filter == Texture::Filter::Mipmapped) {
        glGenerateMipmap(GL_TEXTURE_2D);
        // Between two mip levels a software rasteriser pays twice; the nearest level looks nearly as good.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    } else {
        // Must be set even without mipmaps: the device's default filter reads mip levels, and a
        // texture that lacks them would count as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        filter == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR);
    }
    return entry.id;
}

// Replaces the whole buffer. The draws of one queue must therefore be issued before the next
// queue's matrices are uploaded, as with the shadow casters and then the camera's items.
void Renderer::Device::UploadInstances(const std::vector<Mat4>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Mat4)), instances.data(),
                 GL_STREAM_DRAW);
}

// OpenGL ES 3.0 has no draw call that starts at a given instance, so the attribute pointers are
// moved instead. For a first instance of 10, column 2 starts at byte 10 * 64 + 2 * 16 = 672. The
// pointers go into the bound vertex array, so the mesh's must be bound already.
void Renderer::Device::BindInstances(std::uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint column = 0; column < 4; ++column) {
        const std::size_t offset = first * sizeof(Mat4) + column * sizeof(Vec4);
        glVertexAttribPointer(kInstanceLocation + column, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<void*>(offset));
    }
}

// Makes the target or gives it new storage, but only when the size differs. A target has to be
// asked for with the same withDepth each time, because the depth buffer's name is made only on the
// first call. The framebuffer stays bound after a change and not otherwise, so callers bind what
// they need.
void Renderer::Device::EnsureTarget(Target& target, IVec2 size, bool withDepth) {
    if (target.framebuffer && target.size == size) return;
    if (!target.framebuffer) {
        glGenFramebuffers(1, &target.framebuffer);
        glGenTextures(1, &target.color);
        if (withDepth) glGenRenderbuffers(1, &target.depth);
    }
    target.size = size;
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    if (withDepth) {
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    }
}

void Renderer::Device::GatherScene() {
    renderers_.clear();
    staticRenderers_.clear();
    for (const Ref<Component>& component : detail::ComponentsOfType<MeshRenderer>()) {
        const auto* renderer = static_cast<const MeshRenderer*>(component.Get());
        if (!renderer || !renderer->IsActiveAndEnabled() || !renderer->SharedMesh()) continue;
        renderers_.push_back(renderer);
        // StaticBatches::Update relies on a static renderer having at least one material, so those
        // without are kept out.
        if (renderer->isStatic && !renderer->SharedMaterials().empty()) staticRenderers_.push_back(renderer);
    }
    batches_.Update(staticRenderers_);

    const Environment& environment = Shared<Environment>();
    // The environment's sun is the fallback. The first active directional light found replaces
    // both its direction and its colour.
    sunDirection_ = Normalized(environment.sunDirection);
    sunColor_ = Linear(environment.sunColor) * environment.sunIntensity;
    lights_.clear();
    bool sunFound = false;
    for (const Ref<Component>& component : detail::ComponentsOfType<Light>()) {
        const auto* light = static_cast<const Light*>(component.Get());
        if (!light || !light->IsActiveAndEnabled()) continue;
        const Vec3 color = Linear(light->color) * light->intensity;
        // A lamp that is off (a car's unlit brake lights) must not take one of a draw's few light slots.
        if (light->type != Light::Type::Directional && color == kZero) continue;
        if (light->type == Light::Type::Directional) {
            // One sun at most: further directional lights are left out altogether.
            if (sunFound) continue;
            sunFound = true;
            sunDirection_ = -light->object.Forward();
            sunColor_ = color;
            continue;
        }
        // A lamp that is switched off gives no light, so it takes none of a draw's few light slots: a car's dark
        // main beams and indicators would otherwise crowd out the reversing lamps on the road behind it.
        const float brightness = std::max({color.x, color.y, color.z});
        if (brightness <= kDarkLight) continue;
        // The cosOuter of -2 is below any cosine and so marks a point light; a spot overwrites it
        // below. The least range of 0.01 keeps SetLights from dividing by zero.
        LocalLight local{
            light->object.Position(), std::max(light->range, 0.01f), color, light->object.Forward(), -2, 0, brightness};
        if (light->type == Light::Type::Spot) {
            const float half = Clamp(light->spotAngle, 1, 179) * 0.5f * kDegToRad;
            local.cosOuter = std::cos(half);
            // The light is full up to three quarters of the half angle. For a spotAngle of 60 the
            // cosines are 0.866 at 30 degrees and 0.924 at 22.5, which gives about 17. In a very
            // narrow cone they nearly meet, and the lower bound caps the result at 1000.
            local.coneSharpen = 1 / std::max(std::cos(half * 0.75f) - local.cosOuter, 1e-3f);
        }
        local.vertex = light->renderMode == Light::RenderMode::Vertex;
        lights_.push_back(local);
    }
    // The shadow map's view needs a direction to look along, so a zero one becomes straight down
    // from above.
    if (sunDirection_ == kZero) sunDirection_ = kUp;
}

// Expects the device's context to be current. The scene is gathered once, then each active camera
// draws into its own viewport.
void Renderer::Device::Frame(IVec2 pixels, const DrawList2D* overlay, Renderer& settings, FrameStats& stats) {
    stats_ = &stats;
    GLint target = 0;
    // The caller may have bound a framebuffer of its own. Whatever is bound now receives the
    // cameras' pictures and the overlay, although the passes bind others in between.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (++frames_ % kPurgePeriod == 0) {
        // Meshes and textures can die at a moment when no context is current, so their copies are
        // deleted here, where one is.
        std::erase_if(meshes_, [](auto& entry) {
            if (!entry.second.owner.expired()) return false;
            glDeleteVertexArrays(1, &entry.second.vao);
            glDeleteBuffers(1, &entry.second.vertices);
            glDeleteBuffers(1, &entry.second.indices);
            return true;
        });
        std::erase_if(textures_, [](auto& entry) {
            if (!entry.second.owner.expired()) return false;
            glDeleteTextures(1, &entry.second.id);
            return true;
        });
    }

    // Nothing is assumed about the state that the caller left. Triangles that wind clockwise face
    // forwards, which DrawItems relies on when it turns this round for mirrored items. The masks
    // matter to glClear too, which skips whatever they shut out.
    glFrontFace(GL_CW);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    GatherScene();
    std::vector<const Camera*> cameras;
    for (const Ref<Component>& component : detail::ComponentsOfType<Camera>()) {
        const auto* camera = static_cast<const Camera*>(component.Get());
        if (camera && camera->IsActiveAndEnabled()) cameras.push_back(camera);
    }
    // A camera of greater depth draws later and so over the others. A stable sort leaves cameras
    // of equal depth in the order they were found.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    const QualityProfile& quality = Quality::Current();
    // With no camera to clear the target, its old contents would stay behind the overlay.
    if (cameras.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, pixels.x, pixels.y);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const Camera* camera : cameras) DrawCamera(*camera, pixels, target, quality, settings);

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    if (overlay && !overlay->indices.empty()) DrawOverlay(*overlay, pixels);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Draws everything one camera sees, either straight into the target or first into scene_ at a
// lower resolution. The steps build on each other: the pass is filled in first, the shadow map
// adds its matrix to it, and only then can the surfaces be drawn.
void Renderer::Device::DrawCamera(const Camera& camera, IVec2 pixels, GLint target, const QualityProfile& quality,
                                  const Renderer& settings) {
    const Environment& environment = Shared<Environment>();
    // The first active volume found applies to every camera that has post-processing on.
    const PostProcessVolume* const volume = [] {
        for (const Ref<Component>& component : detail::ComponentsOfType<PostProcessVolume>()) {
            if (component && component->IsActiveAndEnabled())
                return static_cast<const PostProcessVolume*>(component.Get());
        }
        return static_cast<const PostProcessVolume*>(nullptr);
    }();
    // Being true implies that volume isn't null, which the grade and the bloom below rely on.
    const bool post = camera.postProcessing && settings.postProcessing && quality.postProcessing && volume;
    const float scale = quality.resolutionScale;
    // Post-processing needs no target of its own: the grade is applied as pixels are written, and the bloom is added
    // over them. Only a lower resolution draws elsewhere first.
    const bool offscreen = scale < 1;

    // The viewport on the target, from the bottom left as the device counts.
    const Vec4 topLeft = camera.PixelViewport(pixels);
    // In a target 720 high, a viewport over the top half has y = 0 and a height of 360, and starts
    // at 720 - 0 - 360 = 360 from the bottom.
    const Vec4 targetRect{topLeft.x, pixels.y - topLeft.y - topLeft.w, topLeft.z, topLeft.w};
    Vec4 sceneRect = targetRect;
    if (offscreen) {
        // Sized for the whole frame and not for this camera's part, so cameras with different
        // viewports share it without making new storage. 1280 x 720 at a scale of 0.6 gives 768 x
        // 432.
        EnsureTarget(scene_, glm::max(IVec2(Vec2(pixels) * scale + 0.5f), IVec2(1)), true);
        sceneRect = glm::round(targetRect * scale);
        // A tiny viewport could round to nothing; one pixel at least keeps the 1 / width and 1 /
        // height in the pass finite.
        sceneRect = glm::max(sceneRect, Vec4(0, 0, 1, 1));
    }

    Pass pass;
    pass.eye = camera.object.Position();
    const float aspect = topLeft.z / topLeft.w;
    const Mat4 view = camera.ViewMatrix();
    const float fogEnd = environment.fogEnd * quality.viewDistance;
    // Where fog is on, nothing needs drawing beyond its end, so the end also serves as the culling
    // distance.
    const float reach = environment.fog ? std::min(camera.farClip, fogEnd) : camera.farClip;
    pass.viewProjection = camera.ProjectionMatrix(aspect) * view;
    pass.fog_ = environment.fog;
    if (environment.fog) {
        // With a fog from 100 to 400 m and a viewDistance of 0.55, fog runs from 55 to 220 m and
        // the pass gets 55 and 1 / 165. Starting at nine tenths of the reach at the latest, and a
        // length of at least 1 m, keep the slope finite and positive.
        const float start = std::min(environment.fogStart * quality.viewDistance, reach * 0.9f);
        pass.fog = {start, 1 / std::max(reach - start, 1.f)};
    }
    // With no lights in the scene this is 0, which makes DrawItems pick the surface variants
    // without local lights.
    pass.maxLights = lights_.empty() ? 0 : std::min(quality.maxLights, kMaxLights);
    pass.shadows = settings.shadows && quality.shadows;
    pass.softShadows = pass.shadows && quality.shadowMapSize >= 2048;
    if (post) pass.grade = {volume->contrast, volume->saturation, volume->vignette};
    pass.viewport = {sceneRect.x, sceneRect.y, 1 / sceneRect.z, 1 / sceneRect.w};
    // Makes the pass uniforms that each surface program holds out of date. Without it a second
    // camera would draw with the first one's matrices.
    ++passStamp_;

    // Comes before the target is bound and the camera's instances are uploaded, because it binds
    // its own framebuffer and fills the same instance buffer.
    if (pass.shadows) RenderShadowMap(camera, quality, pass);

    ViewSetup setup{pass.eye, Frustum::FromMatrix(pass.viewProjection), reach, quality.detail, camera.cullingMask};
    queue_.Clear();
    queue_.Add(setup, renderers_, &batches_);

    glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? scene_.framebuffer : static_cast<GLuint>(target));
    glViewport(GLint(sceneRect.x), GLint(sceneRect.y), GLsizei(sceneRect.z), GLsizei(sceneRect.w));
    // glClear ignores the viewport but obeys the scissor, so this keeps one camera's clear out of
    // another's part of the screen.
    glScissor(GLint(sceneRect.x), GLint(sceneRect.y), GLsizei(sceneRect.z), GLsizei(sceneRect.w));
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (camera.clear) {
        // The colour can stay as it is, because DrawSky later fills the pixels that the opaque
        // items leave open.
        case Camera::Clear::Sky: glClear(GL_DEPTH_BUFFER_BIT); break;
        case Camera::Clear::Color: {
            const Color c = camera.background;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case Camera::Clear::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case Camera::Clear::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // One upload serves both the opaque and the transparent items, whose first instances index the
    // same array.
    UploadInstances(queue_.instances);
    DrawItems(queue_.opaque, pass, false);
    // After the opaque things, the sky shades only the pixels that nothing covers.
    if (camera.clear == Camera::Clear::Sky) DrawSky(pass);
    // Blob shadows replace the shadow map where it is off. They darken what is already drawn, so
    // they come after the opaque items, and before the transparent ones so as not to darken those.
    if (!pass.shadows) DrawBlobs(pass, setup);
    DrawItems(queue_.transparent, pass, true);
    // The result holds draw calls in x and triangles in y, as does that of the texts below.
    const IVec2 particles = particles_.Draw({pass.viewProjection, pass.eye, camera.object.Right(), camera.object.Up(),
                                             camera.fieldOfView, pass.fog, reach});
    stats_->drawCalls += particles.x;
    stats_->triangles += particles.y;
    const IVec2 texts = texts_.Draw({pass.viewProjection, pass.eye, pass.fog, reach});
    stats_->drawCalls += texts.x;
    stats_->triangles += texts.y;
    // DrawItems leaves blending on and depth writes off after the transparent items.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    const GLuint drawn = offscreen ? scene_.framebuffer : static_cast<GLuint>(target);
    // Runs at the resolution of the scene, before the picture is stretched, so it costs less when
    // that is low.
    if (post && volume->bloomIntensity > 0) Bloom(drawn, sceneRect, *volume);
    if (offscreen) {
        // Stretches the camera's part of scene_ over its part of the target. Linear filtering is
        // allowed because only colour is copied. The scissor, which would also cut a blit, was
        // turned off after the clear.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        glBlitFramebuffer(GLint(sceneRect.x), GLint(sceneRect.y), GLint(sceneRect.x + sceneRect.z),
                          GLint(sceneRect.y + sceneRect.w), GLint(targetRect.x), GLint(targetRect.y),
                          GLint(targetRect.x + targetRect.z), GLint(targetRect.y + targetRect.w), GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        ++stats_->drawCalls;
        stats_->triangles += 2;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

// Draws the casters' depth as seen from the sun into shadowMap_, and writes into the pass what
// surfaces need to look it up. Changes the bound framebuffer, the viewport and the instance
// buffer, which DrawCamera sets again afterwards.
void Renderer::Device::RenderShadowMap(const Camera& camera, const QualityProfile& quality, Pass& pass) {
    const int size = quality.shadowMapSize;
    // The storage is made again only when the quality level brings another size.
    if (shadowMapSize_ != size) {
        if (!shadowMap_) {
            glGenTextures(1, &shadowMap_);
            glGenFramebuffers(1, &shadowFramebuffer_);
        }
        shadowMapSize_ = size;
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling now returns the result of a comparison with a reference depth and not the depth
        // itself. OpenGL ES 3 permits linear filtering of a depth texture only in this mode.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
        // The framebuffer has no colour attachment, so it is told to neither draw nor read any.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }

    // A sphere around the near part of the view, so that the map's texels keep their size as the camera turns.
    const float distance = std::min(quality.shadowDistance, camera.farClip);
    const Vec3 forward = camera.object.Forward();
    const float halfHeight = std::tan(Clamp(camera.fieldOfView, 1, 179) * 0.5f * kDegToRad) * distance;
    // At a distance of 60, a field of view of 60 degrees and an aspect of 16:9, halfHeight is 34.6
    // and the radius about 46. A map of 1024 then has texels of about 0.09 m.
    const float radius = std::max(0.5f * Length(Vec3(halfHeight * camera.Aspect(), halfHeight, distance)), 1.f);
    Vec3 center = pass.eye + forward * (distance * 0.5f);

    const Vec3 toSun = sunDirection_;
    // A view matrix can't be built when its up vector runs along the view direction, so a sun
    // almost overhead uses another one.
    const Vec3 up = std::abs(toSun.y) > 0.99f ? kForward : kUp;
    // Looks from the world's origin and not from the camera, so that the grid to which the centre
    // is snapped stays fixed in the world while the camera moves.
    const Mat4 orientation = glm::lookAtLH(kZero, -toSun, up);
    // Moving the centre only in whole texels keeps the edges of shadows from crawling.
    const float texel = 2 * radius / static_cast<float>(size);
    // The snapping is done in the sun's own axes, since the map's texels lie along them. With
    // texels of 0.09, an x of 1.00 becomes 11 * 0.09 = 0.99. Depth is left alone, as it doesn't
    // shift the edges.
    Vec3 local = Vec3(orientation * Vec4(center, 1));
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    center = Vec3(glm::inverse(orientation) * Vec4(local, 1));
    constexpr float kCasterReach = 120;  // m towards the sun beyond the sphere, for tall casters
    // The eye stands radius + 120 m from the centre, so a depth range of 2 * radius + 120 runs
    // from there to the far side of the sphere.
    const Mat4 lightView = glm::lookAtLH(center + toSun * (radius + kCasterReach), center, up);
    const Mat4 lightProjection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.f, 2 * radius + kCasterReach);
    const Mat4 lightMatrix = lightProjection * lightView;
    // Clip space runs from -1 to 1 and texture coordinates from 0 to 1: halving and then adding
    // 0.5 takes -1 to 0 and 1 to 1. The translation stands on the left, so it is applied last.
    const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    pass.shadowMatrix = bias * lightMatrix;
    // Tied to the size of a texel, so it grows when a smaller map or a longer reach makes the
    // texels coarser.
    pass.shadowNormalOffset = texel * 1.5f;
    // At a distance of 60 the fade starts at 48 m and takes the last 12, so shadows don't end at a
    // hard line.
    pass.shadowFade = {distance * 0.8f, 1 / (distance * 0.2f), 0.5f / static_cast<float>(size)};

    // The huge reach and the zero detail switch off the tests of distance and size, which would be
    // measured from the sphere's centre here and not from the camera.
    ViewSetup setup{center, Frustum::FromMatrix(lightMatrix), 1e9f, 0, camera.cullingMask};
    casters_.Clear();
    casters_.AddCasters(setup, renderers_, &batches_);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both faces cast, so that open meshes and planes throw shadows too.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth a little away from the sun, more on steep slopes, so that a lit
    // surface doesn't shadow itself through rounding.
    glPolygonOffset(1.5f, 3);
    Program& program = Fixed(depth_, shaders::kDepthVertex, shaders::kDepthFragment);
    // The map is already cleared to the furthest depth, so without the program it holds no shadows
    // rather than old ones.
    if (program.id) {
        glUseProgram(program.id);
        glUniformMatrix4fv(program["uViewProjection"], 1, GL_FALSE, glm::value_ptr(lightMatrix));
        UploadInstances(casters_.instances);
        // AddCasters leaves out transparent things and sets no material, so all casters are in the
        // opaque list, and DrawInstanced doesn't ask for a material.
        for (const DrawItem& item : casters_.opaque) DrawInstanced(item);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
}

void Renderer::Device::DrawInstanced(const DrawItem& item) {
    // Has to come before the vertex array is bound, because filling a mesh leaves none bound.
    MeshOnDevice& mesh = Upload(item.mesh);
    if (item.subMesh >= mesh.subMeshes.size()) return;
    const auto [offset, count] = mesh.subMeshes[item.subMesh];
    glBindVertexArray(mesh.vao);
    BindInstances(item.firstInstance);
    // With an index buffer bound, the pointer argument is read as a byte offset into it.
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset),
                            static_cast<GLsizei>(item.instanceCount));
    Count(count, static_cast<GLsizei>(item.instanceCount));
}

// The sky and the surfaces both take these values from here, so they agree on the sky's colours
// and the sun.
void Renderer::Device::SetAtmosphere(Program& program) {
    const Environment& environment = Shared<Environment>();
    glUniform3fv(program["uSkyZenith"], 1, glm::value_ptr(Linear(environment.skyZenith)));
    glUniform3fv(program["uSkyHorizon"], 1, glm::value_ptr(Linear(environment.skyHorizon)));
    glUniform3fv(program["uSkyGround"], 1, glm::value_ptr(Linear(environment.ground)));
    glUniform3fv(program["uSunDirection"], 1, glm::value_ptr(sunDirection_));
    glUniform3fv(program["uSunColor"], 1, glm::value_ptr(sunColor_));
}

void Renderer::Device::SetGrade(Program& program, const Pass& pass) {
    glUniform3fv(program["uGrade"], 1, glm::value_ptr(pass.grade));
    glUniform4fv(program["uViewport"], 1, glm::value_ptr(pass.viewport));
}

// Keeps the best lights in a short sorted list instead of sorting them all. Needs maxLights
// between 1 and kMaxLights, since with 0 the comparison with the last entry would read before the
// array; DrawItems calls this only for variants with lights.
void Renderer::Device::SetLights(Program& program, const DrawItem& item, int maxLights) {
    // The lights that reach the item brightest, as they fall off towards its nearest point. Distance alone can't
    // choose for a wide item such as the ground, which every lamp of a car is equally near; vertex lights come after
    // all others, so that small lamps never push the headlights or a floodlight out.
    // A spot that the thing hardly reaches out in front of, such as a car's headlight inside its own body, lights
    // little of it: it yields to every light that reaches the thing fully.
    enum class Rank { Full, Glancing, Vertex };
    struct Choice {
        Rank rank;
        float brightness;
        int index;
        // Less means better: the lower rank first, then the greater brightness.
        bool operator<(const Choice& other) const {
            return rank != other.rank ? rank < other.rank : brightness > other.brightness;
        }
    };
    std::array<Choice, kMaxLights> chosen;
    int count = 0;
    for (int i = 0; i < static_cast<int>(lights_.size()); ++i) {
        const LocalLight& light = lights_[i];
        // 0 for a light inside the item's bounds.
        const float gap = Distance(light.position, item.bounds.ClosestPoint(light.position));
        if (gap > light.range) continue;
        // Falls from 1 at the light to 0 at its range. Halfway it is 1 - 0.25 = 0.75, and squared
        // for the choice below it leaves 0.5625 of the brightness.
        const float reach = 1 - (gap / light.range) * (gap / light.range);
        Rank rank = light.vertex ? Rank::Vertex : Rank::Full;
        if (rank == Rank::Full && light.cosOuter > -1) {
            // How far the box stretches along the beam: its centre's place ahead of the lamp plus
            // its extents laid along the direction. For a lamp 2 m ahead of the centre of a box
            // with an extent of 2.2 m that way, this is 0.2 m; a range of 40 m asks for 4, so the
            // lamp ranks as glancing.
            const float ahead = Dot(item.bounds.Center() - light.position, light.direction) +
                                Dot(item.bounds.Extents(), glm::abs(light.direction));
            if (ahead < kSpotReachShare * light.range) rank = Rank::Glancing;
        }
        const Choice choice{rank, light.brightness * reach * reach, i};
        if (count < maxLights) {
            chosen[count++] = choice;
        } else if (choice < chosen[count - 1]) {
            // The list is full and kept best first, so its last entry is the one to give way.
            chosen[count - 1] = choice;
        } else {
            continue;
        }
        // Keeps the list best first, by moving the newcomer up to its place.
        for (int j = count - 1; j > 0 && chosen[j] < chosen[j - 1]; --j) std::swap(chosen[j], chosen[j - 1]);
    }
    std::array<Vec4, kMaxLights> positions, colors, directions;
    for (int i = 0; i < count; ++i) {
        const LocalLight& light = lights_[chosen[i].index];
        // The fourth components carry what else the light needs: 1 / range squared here, then the
        // outer cosine with the colour and the sharpening with the direction.
        positions[i] = Vec4(light.position, 1 / (light.range * light.range));
        colors[i] = Vec4(light.color, light.cosOuter);
        // A point light's cosOuter of -2 puts every direction at least 1 inside its "cone", so a sharpening of 1
        // lights all round; 0 would light nothing.
        directions[i] = Vec4(light.direction, light.cosOuter < -1 ? 1 : light.coneSharpen);
    }
    glUniform1i(program["uLightCount"], count);
    // The arrays hold nothing then, and the count of 0 already reaches the program.
    if (count == 0) return;
    glUniform4fv(program["uLightPosition"], count, glm::value_ptr(positions[0]));
    glUniform4fv(program["uLightColor"], count, glm::value_ptr(colors[0]));
    glUniform4fv(program["uLightDirection"], count, glm::value_ptr(directions[0]));
}

void Renderer::Device::BindTerrainLayers(Program& program, const Material& material) {
    constexpr int kFirstLayerUnit = 2;  // after the main texture and the shadow map
    constexpr std::array<const char*, kTerrainDrawnLayers> kSamplers{"uLayer0", "uLayer1", "uLayer2", "uLayer3"};
    Vec4 tiling{0};
    for (int i = 0; i < kTerrainDrawnLayers; ++i) {
        // The unit is chosen before Upload, which binds to the active one while it fills a
        // texture. The other way round, a new layer would land on the previous layer's unit.
        glActiveTexture(GL_TEXTURE0 + kFirstLayerUnit + i);
        glBindTexture(GL_TEXTURE_2D, Upload(material.GetTexture(TerrainProperty::kLayer[i])));
        glUniform1i(program[kSamplers[i]], kFirstLayerUnit + i);
        tiling[i] = material.GetFloat(TerrainProperty::kLayerTiling[i], 0.25f);
    }
    // DrawItems binds the main texture without choosing a unit, so unit 0 has to be active again.
    glActiveTexture(GL_TEXTURE0);
    glUniform4fv(program["uLayerTiling"], 1, glm::value_ptr(tiling));
}

// Draws the items in the order given. The instance buffer must hold the matrices of the queue they
// come from, and culling must be on with clockwise fronts, as the two flags below assume. After
// blended items, blending stays on and depth writes stay off for the caller to reset.
void Renderer::Device::DrawItems(const std::vector<DrawItem>& items, const Pass& pass, bool blended) {
    if (blended) {
        glEnable(GL_BLEND);
        // Alpha has factors of its own so that an opaque target stays opaque: 0.5 over 1 gives 0.5
        // + 1 * 0.5 = 1, where the colour's factors would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent items are still hidden by what lies in front of them, but don't write depth
        // and so can't hide one another.
        glDepthMask(GL_FALSE);
    }
    const Environment& environment = Shared<Environment>();
    bool culling = true, mirrored = false;
    Program* current = nullptr;
    for (const DrawItem& item : items) {
        const Material& material = *item.material;
        const TextureRef texture = material.GetTexture(MaterialProperty::kMainTexture);
        const bool lit = material.shader != Material::Shader::Unlit;
        const bool paint = material.shader == Material::Shader::CarPaint;
        const float smoothness = material.GetFloat(MaterialProperty::kSmoothness, paint ? 0.85f : 0.2f);
        // The default smoothness of 0.2 equals the threshold, so a lit material that sets none
        // counts as glossy.
        const bool glossy = lit && (paint || smoothness >= kGlossyFrom);
        // Unlit surfaces leave out shadows and local lights but keep the fog, which saves them
        // variants that would look the same.
        const SurfaceKey key{material.shader,          texture != nullptr,      glossy,
                             lit && pass.shadows,      pass.softShadows && lit, pass.fog_,
                             lit && pass.maxLights > 0};
        Program* const program = Surface(key);
        if (!program) continue;
        if (program != current) {
            current = program;
            glUseProgram(program->id);
            // A program keeps its uniforms while others are in use, so those that all items of a
            // pass share are sent once for each program. What differs by material or item is sent
            // below for each item.
            if (program->passStamp != passStamp_) {
                program->passStamp = passStamp_;
                Program& p = *program;
                glUniformMatrix4fv(p["uViewProjection"], 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
                glUniformMatrix4fv(p["uShadowMatrix"], 1, GL_FALSE, glm::value_ptr(pass.shadowMatrix));
                glUniform1f(p["uShadowNormalOffset"], pass.shadowNormalOffset);
                glUniform3fv(p["uShadowFade"], 1, glm::value_ptr(pass.shadowFade));
                glUniform3fv(p["uCameraPosition"], 1, glm::value_ptr(pass.eye));
                glUniform2fv(p["uFog"], 1, glm::value_ptr(pass.fog));
                const float ambient = environment.ambientIntensity;
                glUniform3fv(p["uAmbientSky"], 1, glm::value_ptr(Linear(environment.ambientSky) * ambient));
                glUniform3fv(p["uAmbientGround"], 1, glm::value_ptr(Linear(environment.ambientGround) * ambient));
                glUniform1i(p["uTexture"], 0);
                glUniform1i(p["uShadowMap"], 1);
                SetAtmosphere(p);
                SetGrade(p, pass);
            }
            if (key.shadows) {
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, shadowMap_);
                glActiveTexture(GL_TEXTURE0);
            }
        }
        Program& p = *program;
        const Color color = material.GetColor(MaterialProperty::kColor);
        glUniform4fv(p["uColor"], 1, glm::value_ptr(Vec4(Linear(color), color.a)));
        glUniform1f(p["uTiling"], material.GetFloat(MaterialProperty::kTiling, 1));
        glUniform1f(p["uSmoothness"], smoothness);
        // Smoothness 0 gives a power of 4, the default 0.2 about 14 and 1 gives 2048. The exponent
        // is linear in smoothness, so equal steps narrow the highlight by equal factors.
        glUniform1f(p["uSpecularPower"], std::exp2(2 + smoothness * 9));
        glUniform3fv(p["uHighlight"], 1,
                     glm::value_ptr(Linear(material.GetColor(MaterialProperty::kHighlight, paint ? kWhite : kGray))));
        glUniform1f(p["uReflection"], material.GetFloat(MaterialProperty::kReflection, paint ? 0.6f : 0));
        const Vec3 emission = Linear(material.GetColor(MaterialProperty::kEmission, kBlack)) *
                              material.GetFloat(MaterialProperty::kEmissionStrength, 1);
        glUniform3fv(p["uEmission"], 1, glm::value_ptr(emission));
        if (key.lights) SetLights(p, item, pass.maxLights);
        if (material.shader == Material::Shader::Terrain) BindTerrainLayers(p, material);
        glBindTexture(GL_TEXTURE_2D, Upload(texture));

        // The two should be opposites. When they are equal, the device's state doesn't suit this
        // material and is switched.
        if (culling == material.doubleSided) {
            culling = !material.doubleSided;
            culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        }
        if (mirrored != item.mirrored) {
            mirrored = item.mirrored;
            // A mirroring matrix makes front faces wind the other way on screen; without this they
            // would be culled and the back faces shown.
            glFrontFace(mirrored ? GL_CCW : GL_CW);
        }
        DrawInstanced(item);
    }
    // Puts back the state that the next call, and the passes after it, start from.
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
}

// Draws one triangle without any vertex data, so the vertex shader has to place its corners
// itself; the empty vertex array only makes sure that no mesh's attributes are read.
void Renderer::Device::DrawSky(const Pass& pass) {
    Program& program = Fixed(sky_, shaders::kSkyVertex, shaders::kSkyFragment);
    if (!program.id) return;
    glUseProgram(program.id);
    SetAtmosphere(program);
    SetGrade(program, pass);
    glUniformMatrix4fv(program["uInverseViewProjection"], 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(pass.viewProjection)));
    glUniform3fv(program["uCameraPosition"], 1, glm::value_ptr(pass.eye));
    // The sky leaves the depth as it is, so that what follows is tested against the opaque items
    // alone.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Count(3);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Collects the visible patches into one vertex list, already in world space, and draws them with a
// single call.
void Renderer::Device::DrawBlobs(const Pass& pass, const ViewSetup& view) {
    blobVertices_.clear();
    for (const Ref<Component>& component : detail::ComponentsOfType<BlobShadow>()) {
        const auto* blob = static_cast<const BlobShadow*>(component.Get());
        if (!blob || !blob->IsActiveAndEnabled()) continue;
        const Object& object = blob->object;
        constexpr float kLift = 0.03f;  // m above the ground, so the patch never sinks into it
        // With a groundOffset of 0.5 the patch lies 0.47 m below the object's position.
        const Vec3 center = object.Position() - kUp * (blob->groundOffset - kLift);
        const Vec3 forward = Normalized(Flat(object.Forward()));
        // An object that points straight up or down has no heading on the ground, so the world's
        // forward takes its place.
        const Vec3 along = (forward == kZero ? kForward : forward) * (blob->size.y * 0.5f);
        // A quarter turn of along, rescaled. For a size of 2 by 4, along is 2 long and across
        // becomes 2 * 2 / 4 = 1, half of each side. The lower bound avoids a division by zero for
        // a patch without length.
        const Vec3 across = Vec3(along.z, 0, -along.x) * (blob->size.x / std::max(blob->size.y, 1e-3f));
        const Bounds bounds =
            Bounds::Around(center, Vec3(Length(along + across) * 2, 0.1f, Length(along + across) * 2));
        // A patch out of view adds no vertices, and if none are left the draw is skipped.
        if (!view.frustum.Intersects(bounds) || Distance(center, view.eye) > view.viewDistance) continue;
        const float opacity = Clamp01(blob->opacity);
        const std::array<Vec2, 6> corners{Vec2{-1, -1}, Vec2{-1, 1}, Vec2{1, 1}, Vec2{-1, -1}, Vec2{1, 1}, Vec2{1, -1}};
        for (const Vec2& corner : corners) {
            const Vec3 at = center + across * corner.x + along * corner.y;
            blobVertices_.insert(blobVertices_.end(), {at.x, at.y, at.z, corner.x, corner.y, opacity});
        }
    }
    if (blobVertices_.empty()) return;
    Program& program = Fixed(blob_, shaders::kBlobVertex, shaders::kBlobFragment);
    if (!program.id) return;
    glUseProgram(program.id);
    glUniformMatrix4fv(program["uViewProjection"], 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
    glUniform3fv(program["uCameraPosition"], 1, glm::value_ptr(pass.eye));
    glUniform2fv(program["uFog"], 1, glm::value_ptr(pass.fog));
    glBindVertexArray(blobVao_);
    glBindBuffer(GL_ARRAY_BUFFER, blobBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(blobVertices_.size() * sizeof(float)), blobVertices_.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    // Multiplies what is already there by the shader's colour, so white changes nothing and darker
    // values darken. Multiplying gives the same result in any order, so the patches need no
    // sorting.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the patches towards the viewer in depth, so that they win against the ground they
    // almost touch.
    glPolygonOffset(-1, -2);
    const auto vertices = static_cast<GLsizei>(blobVertices_.size() / 6);
    glDrawArrays(GL_TRIANGLES, 0, vertices);
    Count(vertices);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Copies the picture at half size, keeps its bright parts at a quarter, blurs them in two passes
// and adds them to the picture. If one of the three programs is missing, the picture stays as it
// is.
void Renderer::Device::Bloom(GLuint framebuffer, Vec4 rect, const PostProcessVolume& volume) {
    Program& bright = Fixed(bright_, shaders::kScreenVertex, shaders::kBrightFragment);
    Program& blur = Fixed(blur_, shaders::kScreenVertex, shaders::kBlurFragment);
    Program& add = Fixed(bloom_, shaders::kScreenVertex, shaders::kBloomFragment);
    if (!bright.id || !blur.id || !add.id) return;
    const IVec2 size{static_cast<int>(rect.z), static_cast<int>(rect.w)};
    // A picture of 1280 x 720 gives 640 x 360 here and 320 x 180 for the blurred targets. One
    // pixel at least keeps the targets and the texel sizes valid for tiny viewports.
    const IVec2 halfSize = glm::max(size / 2, IVec2(1));
    const IVec2 bloomSize = glm::max(size / kBloomDivisor, IVec2(1));
    EnsureTarget(bloomHalf_, halfSize, false);
    EnsureTarget(bloomA_, bloomSize, false);
    EnsureTarget(bloomB_, bloomSize, false);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);

    // A filtered copy at half size, which the bright pass reads in four filtered taps: each bloom texel gathers the
    // pixels round it, so that a small bright thing glows steadily as it moves.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, bloomHalf_.framebuffer);
    glBlitFramebuffer(GLint(rect.x), GLint(rect.y), GLint(rect.x + rect.z), GLint(rect.y + rect.w), 0, 0, halfSize.x,
                      halfSize.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    ++stats_->drawCalls;
    stats_->triangles += 2;

    glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.framebuffer);
    glViewport(0, 0, bloomSize.x, bloomSize.y);
    glUseProgram(bright.id);
    glUniform1i(bright["uSource"], 0);
    // The size of a texel in the half-size source that is read, not in the target that is written.
    glUniform2fv(bright["uTexel"], 1, glm::value_ptr(1.f / Vec2(halfSize)));
    glUniform1f(bright["uThreshold"], volume.bloomThreshold);
    glBindTexture(GL_TEXTURE_2D, bloomHalf_.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Count(3);

    glUseProgram(blur.id);
    glUniform1i(blur["uSource"], 0);
    const Vec2 bloomTexel = 1.f / Vec2(bloomSize);
    // Blurs across from A to B, then down from B back to A. Two targets are needed because a
    // texture can't be read while it is being drawn into, and two one-way blurs cost far fewer
    // samples than a square one. The result ends in A, which the last step reads.
    const std::array<std::pair<const Target*, const Target*>, 2> steps{{{&bloomA_, &bloomB_}, {&bloomB_, &bloomA_}}};
    for (int i = 0; i < 2; ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, steps[i].second->framebuffer);
        glUniform2f(blur["uStep"], i == 0 ? bloomTexel.x : 0, i == 0 ? 0 : bloomTexel.y);
        glBindTexture(GL_TEXTURE_2D, steps[i].first->color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        Count(3);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(GLint(rect.x), GLint(rect.y), GLsizei(rect.z), GLsizei(rect.w));
    glEnable(GL_BLEND);
    // Adds the glow to the colour and leaves the target's alpha as it was.
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    glUseProgram(add.id);
    glUniform1i(add["uBloom"], 0);
    glUniform1f(add["uBloomIntensity"], volume.bloomIntensity);
    glBindTexture(GL_TEXTURE_2D, bloomA_.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Count(3);
    glDisable(GL_BLEND);
    // Puts back the state that DrawCamera had set before its passes.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

// Draws the 2D list over the whole target in the order of its batches, without depth, so later
// batches cover earlier ones.
void Renderer::Device::DrawOverlay(const DrawList2D& overlay, IVec2 pixels) {
    Program& program = Fixed(overlay_, shaders::kOverlayVertex, shaders::kOverlayFragment);
    if (!program.id) return;
    glViewport(0, 0, pixels.x, pixels.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program.id);
    glUniform2f(program["uScreen"], static_cast<float>(pixels.x), static_cast<float>(pixels.y));
    glUniform1i(program["uTexture"], 0);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay.vertices.size() * sizeof(DrawList2D::Vertex)),
                 overlay.vertices.data(), GL_STREAM_DRAW);
    // Goes into overlayIndices_, which the bound vertex array remembers from Init.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay.indices.size() * 4), overlay.indices.data(),
                 GL_STREAM_DRAW);
    const auto indexCount = static_cast<std::uint32_t>(overlay.indices.size());
    for (const DrawList2D::Batch& batch : overlay.batches) {
        if (batch.firstIndex >= indexCount || batch.indexCount == 0) continue;
        // Cuts a batch to the indices that exist and to whole triangles. From 90 in a list of 100,
        // a batch of 20 is cut to 10 and then to 9. The test above keeps the subtraction from
        // going below zero.
        const std::uint32_t count = std::min(batch.indexCount, indexCount - batch.firstIndex) / 3 * 3;
        const PixelRect& clip = batch.clip;
        if (clip.width > 0 && clip.height > 0) {
            glEnable(GL_SCISSOR_TEST);
            // The clip counts from the top and the scissor from the bottom. In a target 720 high,
            // a clip at y = 100 with a height of 50 starts at 720 - 100 - 50 = 570.
            glScissor(clip.x, pixels.y - clip.y - clip.height, clip.width, clip.height);
        } else {
            // A clip without area means no clipping, not an empty batch. The scissor must be
            // turned off again in case the batch before used it.
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, Upload(batch.texture));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::size_t{batch.firstIndex} * 4));
        Count(static_cast<GLsizei>(count));
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

// Needs a current context. The first call makes the device; if that fails, each later call tries
// again, but the same message is logged only once in a row.
void Renderer::Draw(IVec2 pixels, const DrawList2D* overlay) {
    stats_ = {};
    // Without an area there is no aspect ratio to divide by. The counters are already reset, so
    // they read as an empty frame.
    if (pixels.x <= 0 || pixels.y <= 0) return;
    if (!device_) {
        auto device = std::make_unique<Device>();
        std::string failure;
        if (!device->Init(failure)) {
            if (failure != failure_) Log::Error("Cannot draw: {}", failure);
            failure_ = std::move(failure);
            // The device is about to be destroyed, and its destructor must not call Release when
            // there may be no context.
            device->Forget();
            return;
        }
        failure_.clear();
        device_ = std::move(device);
    }
    device_->Frame(pixels, overlay, *this, stats_);
}

// For a context that is already gone. Forget comes first, since otherwise the destructor would try
// to delete objects in it. The next Draw makes a new device, which uploads meshes and textures
// afresh as they are drawn.
void Renderer::LoseDevice() {
    if (device_) device_->Forget();
    device_.reset();
}

// Copies the lower left part of the framebuffer bound for reading. A size below 1 is raised to 1,
// so the image is never empty.
Texture ReadFramebuffer(IVec2 pixels) {
    pixels = glm::max(pixels, IVec2(1));
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(pixels.x) * pixels.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pixels.x, pixels.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    Texture image("Frame", pixels, Texture::Filter::Nearest, Texture::Wrap::Clamp);
    const std::size_t stride = static_cast<std::size_t>(pixels.x) * 4;
    // The device counts rows from the bottom.
    for (int y = 0; y < pixels.y; ++y) {
        // Turns the picture over: with three rows, the device's row 0 goes to y = 2 and its row 2
        // to y = 0.
        image.SetPixels({0, pixels.y - 1 - y}, {pixels.x, 1}, &rows[y * stride]);
    }
    return image;
}

}  // namespace slipline
