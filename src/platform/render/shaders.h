#pragma once

// The GLSL ES 3.00 sources of the renderer's programs. Each scene program is compiled once for each set of #defines
// that a frame needs, so that a shader runs no branch it doesn't use.

namespace slipline::shaders {

/// Every scene surface: the vertex shader takes the model matrix as an instanced attribute.
extern const char* const kSurfaceVertex;
/// Defines: UNLIT, CAR_PAINT, EMISSIVE, TERRAIN, TEXTURED, GLOSSY (a sun highlight), SHADOWS, SOFT_SHADOWS, FOG,
/// LIGHTS.
extern const char* const kSurfaceFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;
/// A triangle over the whole target, with uv.
extern const char* const kScreenVertex;
extern const char* const kBrightFragment;
extern const char* const kBlurFragment;
/// Adds the blurred bright parts over the frame.
extern const char* const kBloomFragment;

}  // namespace slipline::shaders
