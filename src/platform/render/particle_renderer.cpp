/*
 * Turns the particles and flares of a scene into one list of vertices for each view, uploads it
 * whole and draws it in spans, one for each system and one for all flares. Draw collects the
 * systems within reach, sorts them and lets each append its quads; the spans remember which part
 * of the list is whose and how it blends. The GL objects are made by the first Draw that has
 * something to show, and live in Device until Release or Forget.
 */
#include "platform/render/particle_renderer.h"

#include <algorithm>
#include <string>

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/render/lens_flare.h"
#include "platform/render/shader_program.h"
#include "platform/scene/find.h"

namespace slipline {
namespace {

// uFog holds the start and 1 / length: with (100, 0.01), a corner 150 m away gets (150 - 100) *
// 0.01 = 0.5. The z of aCorner isn't a position but the shape, which the fragment shader compares
// with 0.5.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uFog;
out vec3 vCorner;
out vec4 vColor;
out float vFog;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vFog = uFog.y > 0.0 ? clamp((distance(aPosition, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0) : 0.0;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// A soft round puff, or a flare: a bright core, a wide halo and four thin rays. Additive draws fade into the fog by
// losing light, blended ones by losing cover.
const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec3 vCorner;
in vec4 vColor;
in float vFog;
out vec4 fragColor;
void main() {
    float r = length(vCorner.xy);
    if (r >= 1.0) discard;
    float cover;
    if (vCorner.z < 0.5) {
        cover = (1.0 - smoothstep(0.2, 1.0, r));
        cover *= cover;
    } else {
        float core = exp(-r * r * 40.0);
        float halo = exp(-r * 5.0) * 0.35;
        float rays = (exp(-abs(vCorner.x) * 60.0) + exp(-abs(vCorner.y) * 60.0)) * (1.0 - r) * 0.5;
        cover = min(core + halo + rays, 1.5) * (1.0 - r);
    }
    float alpha = vColor.a * cover * (1.0 - vFog);
    vec3 c = vColor.rgb;
    c = (c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14);
    vec3 color = sqrt(clamp(c, 0.0, 1.0));
    fragColor = vec4(color * alpha, alpha);
}
)";

}  // namespace

struct ParticleRenderer::Device {
    GLuint program = 0, vao = 0, buffer = 0;
    GLint viewProjection = -1, cameraPosition = -1, fog = -1;
    // Remembers a failed link, so that the error is logged once and not on every frame.
    bool failed = false;

    // Does its work on the first call; later ones only answer whether there is a program. After a
    // failure it tries again only with a new Device, that is after Release or Forget.
    bool Init() {
        if (program || failed) return program != 0;
        std::string error;
        program = LinkShaderProgram(kParticleVertex, kParticleFragment, error);
        if (!program) {
            Log::Error("The particle shader failed to compile: {}", error);
            failed = true;
            return false;
        }
        viewProjection = glGetUniformLocation(program, "uViewProjection");
        cameraPosition = glGetUniformLocation(program, "uCameraPosition");
        fog = glGetUniformLocation(program, "uFog");

        // The strides and offsets below are written out as numbers, so a change to ParticleVertex
        // must stop the build here: 12 bytes of position, 12 of corner and shape, 16 of colour.
        static_assert(sizeof(ParticleVertex) == 40);
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &buffer);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        // Each pointer call records the buffer bound at that moment in the vertex array, so both
        // must be bound before.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 40, nullptr);
        // Reads corner and shape, which lie next to each other, as one vec3.
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 40, reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 40, reinterpret_cast<void*>(24));
        glBindVertexArray(0);
        return true;
    }
};

ParticleRenderer::ParticleRenderer() = default;
// Defined here because unique_ptr needs the complete Device to delete it. This frees the struct
// only; the GL objects are deleted by Release.
ParticleRenderer::~ParticleRenderer() = default;

// Needs the context that made the objects to be current. A later Draw builds them anew.
void ParticleRenderer::Release() {
    if (!device_) return;
    if (device_->program) glDeleteProgram(device_->program);
    if (device_->buffer) glDeleteBuffers(1, &device_->buffer);
    if (device_->vao) glDeleteVertexArrays(1, &device_->vao);
    device_.reset();
}

// Names from a lost context mean nothing in the next one, where deleting them could hit other
// objects.
void ParticleRenderer::Forget() { device_.reset(); }

IVec2 ParticleRenderer::Draw(const ParticleView& view) {
    struct Run {
        float distance;
        const ParticleSystem* system;
    };
    // Keeps its memory from call to call, as `spans` does, so a steady scene soon stops
    // allocating.
    thread_local std::vector<Run> runs;
    runs.clear();
    for (const Ref<Component>& component : detail::ComponentsOfType<ParticleSystem>()) {
        const auto* system = static_cast<const ParticleSystem*>(component.Get());
        if (!system || !system->IsActiveAndEnabled() || system->ParticleCount() == 0) continue;
        const float distance = Distance(system->object.Position(), view.eye);
        // Measured to the object, not to its particles, so a system comes and goes as a whole.
        // Flares have no such limit.
        if (distance > view.viewDistance) continue;
        runs.push_back({distance, system});
    }
    bool anyFlare = false;
    for (const Ref<Component>& component : detail::ComponentsOfType<LensFlare>()) {
        if (component && component->IsActiveAndEnabled()) anyFlare = true;
    }
    if (runs.empty() && !anyFlare) return {0, 0};
    if (!device_) device_ = std::make_unique<Device>();
    if (!device_->Init()) return {0, 0};

    // Blended colour covers what is already there, so the farthest goes first. Systems at equal
    // distance keep the order they were collected in; particles within one system aren't sorted.
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.distance > b.distance; });
    // Each system is one run of vertices; the flares come last, as one more.
    struct Span {
        std::size_t first, count;
        bool additive;
    };
    thread_local std::vector<Span> spans;
    spans.clear();
    vertices_.clear();
    for (const Run& run : runs) {
        // Kept as an index, since appending may move the vector's memory.
        const std::size_t first = vertices_.size();
        run.system->AppendQuads(view.eye, view.right, view.up, vertices_);
        spans.push_back({first, vertices_.size() - first, run.system->blend == ParticleSystem::Blend::Additive});
    }
    const std::size_t flaresFirst = vertices_.size();
    for (const Ref<Component>& component : detail::ComponentsOfType<LensFlare>()) {
        const auto* flare = static_cast<const LensFlare*>(component.Get());
        if (flare && flare->IsActiveAndEnabled())
            flare->AppendQuad(view.eye, view.right, view.up, view.fieldOfView, vertices_);
    }
    if (vertices_.size() > flaresFirst) spans.push_back({flaresFirst, vertices_.size() - flaresFirst, true});
    // Happens when no system is in reach and the flares that are on added no quads, such as those
    // facing away.
    if (vertices_.empty()) return {0, 0};

    glUseProgram(device_->program);
    glUniformMatrix4fv(device_->viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(device_->cameraPosition, 1, glm::value_ptr(view.eye));
    glUniform2fv(device_->fog, 1, glm::value_ptr(view.fog));
    glBindVertexArray(device_->vao);
    glBindBuffer(GL_ARRAY_BUFFER, device_->buffer);
    // Replaces the whole storage, so the driver needn't wait for an earlier draw that still reads
    // the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(ParticleVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Solid surfaces still hide particles, but particles don't write depth, or the near part of a
    // quad would cut out those drawn after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    IVec2 counted{0, 0};
    for (const Span& span : spans) {
        if (span.count == 0) continue;
        // The shader gives premultiplied colour.
        if (span.additive) {
            glBlendFunc(GL_ONE, GL_ONE);
        } else {
            // With alpha 0.25, a background of 0.8 keeps 0.6 and the sprite's colour is added to
            // that.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(span.first), static_cast<GLsizei>(span.count));
        // Ten particles are 60 vertices, counted as one draw and 20 triangles.
        counted += IVec2(1, static_cast<int>(span.count / 3));
    }
    // Set to fixed values, not to those found on entry: culling and depth writes on, blending off.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return counted;
}

}  // namespace slipline
