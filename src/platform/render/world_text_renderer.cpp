/*
 * Draws the scene's world texts with one shader and one vertex buffer that is refilled on each
 * call. Draw gathers the texts in range, sorts them, lets them append their quads, and issues the
 * batches with the matching atlas page bound. Device objects are made on the first call that finds
 * a text to draw, so a context must be current then. Release and Forget both leave device_ empty,
 * and a later Draw builds everything anew.
 */
#include "platform/render/world_text_renderer.h"

#include <algorithm>
#include <string>

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/render/shader_program.h"
#include "platform/scene/find.h"

namespace slipline {
namespace {

// Positions arrive in world space, so there is no model matrix. Fog lowers the alpha instead of
// mixing in a colour: with uFog (100, 0.01), a corner 150 m away keeps half of its alpha.
const char* const kTextVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uFog;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    float fog = uFog.y > 0.0 ? clamp((distance(aPosition, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0) : 0.0;
    vColor = vec4(aColor.rgb, aColor.a * (1.0 - fog));
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The atlas holds white glyphs whose cover is their alpha; the colour is sRGB, as on the screen.
const char* const kTextFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float alpha = vColor.a * texture(uAtlas, vUv).a;
    if (alpha <= 0.004) discard;
    fragColor = vec4(vColor.rgb * alpha, alpha);
}
)";

}  // namespace

// Holds bare GL names and deletes none of them when destroyed. Forget relies on that after a lost
// context, and Release has to delete them itself.
struct WorldTextRenderer::Device {
    struct Page {
        // Weak, so that the cache doesn't keep an atlas alive, and so that an entry whose texture
        // is gone can be told from a live one.
        std::weak_ptr<const Texture> owner;
        std::uint32_t version = 0;
        GLuint id = 0;
    };

    GLuint program = 0, vao = 0, buffer = 0;
    GLint viewProjection = -1, cameraPosition = -1, fog = -1, atlas = -1;
    std::map<const Texture*, Page> pages;
    // Remembers a failed link, so that the error is logged once and not on every draw; it lasts
    // until the device is dropped.
    bool failed = false;

    bool Init() {
        if (program || failed) return program != 0;
        std::string error;
        program = LinkShaderProgram(kTextVertex, kTextFragment, error);
        if (!program) {
            Log::Error("The world text shader failed to compile: {}", error);
            failed = true;
            return false;
        }
        viewProjection = glGetUniformLocation(program, "uViewProjection");
        cameraPosition = glGetUniformLocation(program, "uCameraPosition");
        fog = glGetUniformLocation(program, "uFog");
        atlas = glGetUniformLocation(program, "uAtlas");

        // The strides and offsets below are written out by hand: position at 0, uv at 12, colour
        // at 20, 24 bytes in all. A change to the vertex must change them too.
        static_assert(sizeof(WorldTextVertex) == 24);
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &buffer);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
        // Normalised, so a byte of 255 reaches the shader as 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24, reinterpret_cast<void*>(20));
        glBindVertexArray(0);
        return true;
    }

    /// The device copy of an atlas page, uploaded again after glyphs were added to it.
    GLuint Upload(const TextureRef& texture) {
        Page& page = pages[texture.get()];
        // The version alone is not enough: a new texture at a freed one's address may have the
        // same number, so the owner must still live as well.
        if (!page.owner.expired() && page.version == texture->Version()) return page.id;
        page.owner = texture;
        page.version = texture->Version();
        if (!page.id) glGenTextures(1, &page.id);
        // Binds to the active texture unit, which Draw has set to 0, and leaves the page bound for
        // the draw call that follows.
        glBindTexture(GL_TEXTURE_2D, page.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Size().x, texture->Size().y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->Pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // No mipmaps are uploaded, and GL's default minifying filter needs them; without this line
        // the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        return page.id;
    }

    /// Deletes the copies of pages that are gone.
    void DropStalePages() {
        for (auto page = pages.begin(); page != pages.end();) {
            if (!page->second.owner.expired()) {
                ++page;
                continue;
            }
            if (page->second.id) glDeleteTextures(1, &page->second.id);
            page = pages.erase(page);
        }
    }
};

// Defined here, where Device is complete, as its unique_ptr requires.
WorldTextRenderer::WorldTextRenderer() = default;
WorldTextRenderer::~WorldTextRenderer() = default;

// Needs the context that made the objects to be current; does nothing if there is no device.
void WorldTextRenderer::Release() {
    if (!device_) return;
    if (device_->program) glDeleteProgram(device_->program);
    if (device_->buffer) glDeleteBuffers(1, &device_->buffer);
    if (device_->vao) glDeleteVertexArrays(1, &device_->vao);
    for (const auto& [texture, page] : device_->pages) {
        if (page.id) glDeleteTextures(1, &page.id);
    }
    device_.reset();
}

void WorldTextRenderer::Forget() { device_.reset(); }

IVec2 WorldTextRenderer::Draw(const WorldTextView& view) {
    struct Run {
        float distance;
        const WorldText* text;
    };
    // Kept between calls for its capacity only; its raw pointers are good for one call, so it is
    // cleared first.
    thread_local std::vector<Run> runs;
    runs.clear();
    for (const Ref<Component>& component : detail::ComponentsOfType<WorldText>()) {
        const auto* text = static_cast<const WorldText*>(component.Get());
        if (!text || !text->IsActiveAndEnabled() || text->text.empty()) continue;
        // Measured to the object's origin, so a text comes and goes as a whole, however wide it
        // is.
        const float distance = Distance(text->object.Position(), view.eye);
        if (distance > view.viewDistance) continue;
        runs.push_back({distance, text});
    }
    if (runs.empty()) return {0, 0};
    if (!device_) device_ = std::make_unique<Device>();
    if (!device_->Init()) return {0, 0};

    // Far to near, so that a near text blends over a far one.
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.distance > b.distance; });
    vertices_.clear();
    batches_.clear();
    // Every text appends before any page is uploaded, since rasterising may add glyphs to a page
    // and the upload must include them.
    for (const Run& run : runs) run.text->AppendQuads(vertices_, batches_);
    if (vertices_.empty()) return {0, 0};

    glUseProgram(device_->program);
    glUniformMatrix4fv(device_->viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(device_->cameraPosition, 1, glm::value_ptr(view.eye));
    glUniform2fv(device_->fog, 1, glm::value_ptr(view.fog));
    glUniform1i(device_->atlas, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(device_->vao);
    // A vertex array doesn't record this binding, so glBufferData needs it made here.
    glBindBuffer(GL_ARRAY_BUFFER, device_->buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(WorldTextVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    // The fragment shader has already multiplied the colour by alpha; GL_SRC_ALPHA here would
    // apply it twice and darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Texts show from both sides, mirrored from behind.
    glDisable(GL_CULL_FACE);
    IVec2 counted{0, 0};
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        // Neighbouring runs on one page go out as one draw.
        std::size_t last = i;
        while (last + 1 < batches_.size() && batches_[last + 1].atlas == batches_[i].atlas &&
               batches_[last + 1].first == batches_[last].first + batches_[last].count) {
            ++last;
        }
        const std::uint32_t count = batches_[last].first + batches_[last].count - batches_[i].first;
        glBindTexture(GL_TEXTURE_2D, device_->Upload(batches_[i].atlas));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batches_[i].first), static_cast<GLsizei>(count));
        // Adds one draw call and its triangles: 18 vertices are 6 triangles, or three glyphs.
        counted += IVec2(1, static_cast<int>(count / 3));
        i = last;
    }
    // Sets fixed values, not those found on entry: culling and depth writes on, blending off. The
    // depth test stays on.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    // batches_ still holds the atlases just drawn, so their pages are not dropped.
    device_->DropStalePages();
    return counted;
}

}  // namespace slipline
