/*
 * Holds the GLSL that lights surfaces, draws sky, blob shadows and overlay, and spreads a glow
 * from bright pixels. Surface and sky shaders work in linear light, then tone, encode and grade in
 * that order as they write; the sources after them take colours as they are. Vertex colours and
 * surface textures are squared on the way in, but colour uniforms are not, so those must arrive
 * linear. The glow runs bright pass, blur, then bloom, each over the triangle of kScreenVertex. No
 * string has its own #version or #defines: both must be put in front of the text before compiling.
 */
#include "platform/render/shaders.h"

namespace slipline::shaders {

// The sky and the fog share one colour function, so that fogged land fades into the very sky behind it: a warm band
// at the horizon that turns blue within the first thirty degrees, as a clear late afternoon does. Colours are
// lit in linear space; a filmic curve and the encoding come last. Colours are decoded by squaring and encoded by the
// square root, a gamma of 2 that costs one instruction where a power costs dozens on every pixel.
#define SLIPLINE_ATMOSPHERE                                                                 \
    "uniform vec3 uSkyZenith;\n"                                                            \
    "uniform vec3 uSkyHorizon;\n"                                                           \
    "uniform vec3 uSkyGround;\n"                                                            \
    "uniform vec3 uSunDirection;\n"                                                         \
    "uniform vec3 uSunColor;\n"                                                             \
    "vec3 HorizonColor(vec3 dir) {\n"                                                       \
    "    float toSun = max(dot(dir, uSunDirection), 0.0);\n"                                \
    "    float toSun2 = toSun * toSun;\n"                                                   \
    "    float glow = 0.10 * toSun2 * toSun2 * toSun2 + 0.05 * toSun2;\n"                   \
    "    return uSkyHorizon + uSunColor * glow;\n"                                          \
    "}\n"                                                                                   \
    "vec3 AirColor(vec3 dir) {\n"                                                           \
    "    float down = 1.0 - clamp(dir.y, 0.0, 1.0), down2 = down * down;\n"                 \
    "    return mix(HorizonColor(dir), uSkyZenith, 1.0 - down2 * down2 * down);\n"          \
    "}\n"                                                                                   \
    "vec3 SkyColor(vec3 dir) {\n"                                                           \
    "    float below = clamp(-dir.y * 4.0, 0.0, 1.0);\n"                                    \
    "    return dir.y < 0.0 ? mix(HorizonColor(dir), uSkyGround, below) : AirColor(dir);\n" \
    "}\n"                                                                                   \
    "vec3 ToneAndEncode(vec3 c) {\n"                                                        \
    "    c = (c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14);\n"                   \
    "    return sqrt(clamp(c, 0.0, 1.0));\n"                                                \
    "}\n"

// The colour grade of post-processing, applied as each pixel is written rather than in a pass of its own: saturation
// and contrast are affine, so they blend as they would over the finished frame. Neutral without post-processing.
#define SLIPLINE_GRADE                                                                        \
    "uniform vec3 uGrade;\n"    /* contrast, saturation, vignette */                          \
    "uniform vec4 uViewport;\n" /* x, y, 1 / width, 1 / height in pixels */                   \
    "vec3 Grade(vec3 c) {\n"                                                                  \
    "    float grey = dot(c, vec3(0.2126, 0.7152, 0.0722));\n"                                \
    "    c = (mix(vec3(grey), c, uGrade.y) - 0.5) * uGrade.x + 0.5;\n"                        \
    "    vec2 fromCentre = (gl_FragCoord.xy - uViewport.xy) * uViewport.zw - 0.5;\n"          \
    "    return clamp(c * (1.0 - uGrade.z * dot(fromCentre, fromCentre) * 2.0), 0.0, 1.0);\n" \
    "}\n"

// The model matrix fills attribute locations 4 to 7, one column each. For normals, a scale of (2,
// 1, 1) gives the cofactors (1, 2, 2), so a normal (1, 1, 0) turns to (1, 2, 0) and stays square
// to the stretched surface; its length is off, which the fragment shader's normalize() puts right.
// The shadow lookup point is pushed out along the normal so that a surface doesn't shade itself.
// Its xyz is used without dividing by w, so uShadowMatrix must be affine and map the lit volume to
// 0..1.
const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
uniform float uTiling;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
#ifdef SHADOWS
out vec3 vShadow;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // The cofactor matrix turns normals right under any scale; the sign keeps them outwards when it mirrors.
    mat3 m = mat3(aModel);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cofactor * aNormal * sign(dot(m[0], cofactor[0]));
    vWorld = world.xyz;
    vUv = aUv * uTiling;
    vColor = vec4(aColor.rgb * aColor.rgb, aColor.a);
#ifdef SHADOWS
    vShadow = (uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uShadowNormalOffset, 1.0)).xyz;
#endif
    gl_Position = uViewProjection * world;
}
)";

// TERRAIN wins over TEXTURED, and UNLIT skips all lighting. CAR_PAINT reads `nh`, which GLOSSY
// declares, so it needs GLOSSY too; SOFT_SHADOWS acts only with SHADOWS. uLightCount may not pass
// 4, the arrays' size. A light's position.w is one over its squared range: with range 10 it is
// 0.01, so at 5 metres the falloff is (1 - 0.25) squared, 0.56. Its color.w is the cosine where
// the cone ends. Fog comes after emission, so glowing parts fade as well, and uses AirColor, so
// that land seen from above doesn't fade into the ground colour.
const char* const kSurfaceFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
#ifdef SHADOWS
in vec3 vShadow;
#endif
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec2 uFog;
uniform float uSmoothness;
uniform float uSpecularPower;
uniform vec3 uHighlight;
uniform float uReflection;
uniform vec3 uEmission;
uniform sampler2DShadow uShadowMap;
uniform vec3 uShadowFade;
uniform int uLightCount;
uniform vec4 uLightPosition[4];
uniform vec4 uLightColor[4];
uniform vec4 uLightDirection[4];
#ifdef TERRAIN
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform sampler2D uLayer3;
uniform vec4 uLayerTiling;
#endif
out vec4 fragColor;
)" SLIPLINE_ATMOSPHERE SLIPLINE_GRADE R"(
float SunShadow() {
#ifdef SHADOWS
    if (any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0)))) return 1.0;
#ifdef SOFT_SHADOWS
    float texel = uShadowFade.z;
    float lit = texture(uShadowMap, vShadow + vec3(-texel, -texel, 0.0))
              + texture(uShadowMap, vShadow + vec3(texel, -texel, 0.0))
              + texture(uShadowMap, vShadow + vec3(-texel, texel, 0.0))
              + texture(uShadowMap, vShadow + vec3(texel, texel, 0.0));
    lit *= 0.25;
#else
    float lit = texture(uShadowMap, vShadow);
#endif
    float fade = clamp((distance(vWorld, uCameraPosition) - uShadowFade.x) * uShadowFade.y, 0.0, 1.0);
    return mix(lit, 1.0, fade);
#else
    return 1.0;
#endif
}

void main() {
    vec4 base = uColor * vColor;
#if defined(TERRAIN)
    // The splat map's channels are the layers' shares; the layers tile in world metres.
    vec4 share = texture(uTexture, vUv);
    share /= max(share.r + share.g + share.b + share.a, 1e-3);
    vec3 ground = texture(uLayer0, vWorld.xz * uLayerTiling.x).rgb * share.r
                + texture(uLayer1, vWorld.xz * uLayerTiling.y).rgb * share.g
                + texture(uLayer2, vWorld.xz * uLayerTiling.z).rgb * share.b
                + texture(uLayer3, vWorld.xz * uLayerTiling.w).rgb * share.a;
    base.rgb *= ground * ground;
#elif defined(TEXTURED)
    vec4 texel = texture(uTexture, vUv);
    base *= vec4(texel.rgb * texel.rgb, texel.a);
#endif
    vec3 toEye = uCameraPosition - vWorld;
    float dist = length(toEye);
    vec3 view = toEye / max(dist, 1e-4);
#ifdef UNLIT
    vec3 color = base.rgb;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float shadow = SunShadow();
    float facing = dot(n, uSunDirection);
    // A little wrap keeps the terminator soft, as the low sun of late afternoon does.
    float diffuse = clamp((facing + 0.1) / 1.1, 0.0, 1.0) * shadow;
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uSunColor * diffuse;
#ifdef LIGHTS
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight = uLightPosition[i].xyz - vWorld;
        float d2 = dot(toLight, toLight);
        vec3 l = toLight * inversesqrt(max(d2, 1e-4));
        float falloff = clamp(1.0 - d2 * uLightPosition[i].w, 0.0, 1.0);
        falloff *= falloff;
        float cone = clamp((dot(-l, uLightDirection[i].xyz) - uLightColor[i].w) * uLightDirection[i].w, 0.0, 1.0);
        light += uLightColor[i].rgb * (max(dot(n, l), 0.0) * falloff * cone);
    }
#endif
    vec3 color = base.rgb * light;
#ifdef GLOSSY
    // Rough surfaces, asphalt, concrete and grass, go without: their highlight is too faint to see.
    vec3 halfway = normalize(uSunDirection + view);
    float nh = max(dot(n, halfway), 0.0);
    float power = uSpecularPower;
    color += uSunColor * uHighlight * (pow(nh, power) * uSmoothness * shadow * (power + 8.0) / 64.0);
#endif
#ifdef CAR_PAINT
    float nv = max(dot(n, view), 0.0);
    float grazing = 1.0 - nv, grazing2 = grazing * grazing;
    float fresnel = 0.04 + 0.96 * grazing2 * grazing2 * grazing;
    vec3 mirrored = SkyColor(reflect(-view, n));
    color = mix(color, mirrored, clamp(uReflection * (0.15 + 0.85 * fresnel), 0.0, 1.0));
    color += uSunColor * (pow(nh, 600.0) * 6.0 * shadow);
#endif
#endif
#ifdef EMISSIVE
    color += uEmission;
#endif
#ifdef FOG
    float fog = clamp((dist - uFog.x) * uFog.y, 0.0, 1.0);
    color = mix(color, AirColor(-view), fog * (2.0 - fog));
#endif
    fragColor = vec4(Grade(ToneAndEncode(color)), base.a);
}
)";

// Multiplies in the same order as kSurfaceVertex and reads the same locations 0 and 4, so scene
// meshes and their instance matrices can feed it unchanged. Normals, uvs and colours aren't needed
// for depth.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0)); }
)";

// Writes no colour: depth comes from the rasterised position by itself. The stage must still
// exist, since LinkShaderProgram gives up without one.
const char* const kDepthFragment = R"(
precision mediump float;
void main() {}
)";

// Needs no vertex buffer: IDs 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), one
// triangle that covers the screen once clipped. With z equal to w the depth is 1, the far plane,
// so over a depth buffer cleared to 1 it passes only a test that accepts equal depths.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // Towards the far plane, kept homogeneous: it then varies linearly across the screen, so each pixel only
    // normalises it.
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vDirection = far.xyz - uCameraPosition * far.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// At 30 degrees up, dir.y is 0.5 and the horizon's share is 0.5 to the fifth, 3 percent; below the
// horizon the ground colour is complete at dir.y = -0.25. The sun is added here and not in
// SkyColor, so car paint, which mirrors SkyColor, adds its own highlight. The thresholds are
// cosines: the disc is full within about 1.4 degrees and gone by 2.1.
const char* const kSkyFragment = R"(
precision highp float;
in vec3 vDirection;
out vec4 fragColor;
)" SLIPLINE_ATMOSPHERE SLIPLINE_GRADE R"(
void main() {
    vec3 dir = normalize(vDirection);
    vec3 color = SkyColor(dir);
    float toSun = max(dot(dir, uSunDirection), 0.0);
    color += uSunColor * (smoothstep(0.9993, 0.9997, toSun) * 4.0 + pow(toSun, 300.0) * 0.6);
    fragColor = vec4(Grade(ToneAndEncode(color)), 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix. aCorner carries the place within
// the blob in xy, with its centre at 0, and the blob's strength in z.
const char* const kBlobVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aCorner;
uniform mat4 uViewProjection;
out vec3 vCorner;
out vec3 vWorld;
void main() {
    vCorner = aCorner;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kBlobFragment = R"(
precision mediump float;
in vec3 vCorner;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    float r = length(vCorner.xy);
    float fog = clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
    float dark = (1.0 - smoothstep(0.25, 1.0, r)) * vCorner.z * (1.0 - fog);
    fragColor = vec4(vec3(1.0 - dark), 1.0);
}
)";

// Maps pixels with the origin at the top left to clip space, hence the flipped y: on an 800 by 600
// screen, (200, 150) becomes (-0.5, 0.5). Colours aren't squared, because no encoding follows.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// With a white texture the vertex colour comes through unchanged, so plain shapes can use this
// program too.
const char* const kOverlayFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Draw it as three vertices without buffers. The uvs are (0, 0), (2, 0) and (0, 2); clipping
// leaves exactly 0..1 on the target, and one triangle has no inner diagonal.
const char* const kScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Averages four diagonal neighbours before the threshold, so a lone bright pixel counts for less
// and flickers less. Scaling all channels alike keeps the hue: with a threshold of 0.6, (0.9, 0.6,
// 0.3) is scaled by 0.3 / 0.9 to (0.3, 0.2, 0.1). The 1e-4 keeps black from dividing by zero.
const char* const kBrightFragment = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uThreshold;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, -1.0)).rgb
           + texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, 1.0)).rgb;
    c *= 0.25;
    float bright = max(max(c.r, c.g), c.b);
    fragColor = vec4(c * (max(bright - uThreshold, 0.0) / max(bright, 1e-4)), 1.0);
}
)";

// Blurs along one axis, so it has to run twice, with uStep one texel along x and then along y. The
// source needs linear filtering: an offset of 1.38 falls between texels 1 and 2 and fetches both
// at once, so five reads cover nine texels. The weights, 0.227 + 2 * (0.316 + 0.070), add up to 1
// and keep the brightness.
const char* const kBlurFragment = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.2270270270;
    c += (texture(uSource, vUv + uStep * 1.3846153846).rgb + texture(uSource, vUv - uStep * 1.3846153846).rgb) * 0.3162162162;
    c += (texture(uSource, vUv + uStep * 3.2307692308).rgb + texture(uSource, vUv - uStep * 3.2307692308).rgb) * 0.0702702703;
    fragColor = vec4(c, 1.0);
}
)";

// Meant for an additive blend, where the zero alpha leaves the target's alpha alone.
const char* const kBloomFragment = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uBloom;
uniform float uBloomIntensity;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uBloom, vUv).rgb * uBloomIntensity, 0.0); }
)";

}  // namespace slipline::shaders
