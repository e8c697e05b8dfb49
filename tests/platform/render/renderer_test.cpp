/*
 * Draws a small scene offscreen and judges the pixels that come back: light, shadow, fog, overlay,
 * textures, post-processing and quality, together with the frame's draw statistics. The fixture
 * builds the scene and the OpenGL context, Draw renders one frame and returns it as a texture, and
 * At finds the pixel where a world point lands. Most checks compare two frames that differ in one
 * setting, so they rest on few absolute colours. Further tests need no context and cover draw
 * order, failure reports, saved quality, private copies of shared meshes and materials, and camera
 * and frustum math.
 */
#include "platform/render/renderer.h"

#include <cstdlib>
#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen.h"
#include "platform/render/quality.h"
#include "platform/render/render_queue.h"
#include "platform/storage/prefs.h"
#include "support/test_app.h"

namespace slipline {
namespace {

constexpr IVec2 kSize{192, 108};

/// A unit box with sharp edges: 24 vertices, 12 triangles, built here so that these tests need no content.
std::shared_ptr<Mesh> UnitBox() {
    auto mesh = std::make_shared<Mesh>();
    const std::array<Vec3, 6> normals{kRight, -kRight, kUp, -kUp, kForward, -kForward};
    for (const Vec3& n : normals) {
        // The face's second axis must not be parallel to its normal, or the cross product would be
        // zero and the face would collapse. Up serves the four side faces, forward the top and
        // bottom.
        const Vec3 v = std::abs(n.y) > 0 ? kForward : kUp;
        const Vec3 u = Cross(n, v);
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        for (const Vec2& corner : {Vec2{-1, -1}, Vec2{-1, 1}, Vec2{1, 1}, Vec2{1, -1}}) {
            // For the top face u is right and v is forward, so corner (-1, 1) becomes (-0.5, 0.5,
            // 0.5). The corners run clockwise seen from outside on each face, because u is derived
            // from the normal.
            mesh->positions.push_back((n + u * corner.x + v * corner.y) * 0.5f);
            mesh->normals.push_back(n);
            // Corners from -1 to 1 become texture coordinates from 0 to 1.
            mesh->uvs.push_back(corner * 0.5f + 0.5f);
        }
        mesh->SubMesh(0).insert(mesh->SubMesh(0).end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->Changed();
    return mesh;
}

std::shared_ptr<Mesh> Ground(float size) {
    auto mesh = std::make_shared<Mesh>();
    const float h = size / 2;
    // Clockwise seen from above, so the quad's front faces up.
    mesh->positions = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
    mesh->normals.assign(4, kUp);
    mesh->uvs = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    mesh->SubMesh(0) = {0, 1, 2, 0, 2, 3};
    mesh->Changed();
    return mesh;
}

// A sum of three channels, so white is 3 and a difference of 0.3 equals 0.1 on each channel. Alpha
// is left out.
float Brightness(Color c) { return c.r + c.g + c.b; }
float ColorDistance(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

/// A lit ground, a box and the sky, seen by a camera to the box's sunny side, drawn offscreen.
class RenderScene : public testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp and keeps the test's body from running, so a machine that can't
        // make a context reports skipped tests, and the null pointers below are never used.
        if (!context) GTEST_SKIP() << context.Failure();
        context.MakeCurrent();
        app.SetScreenSize(kSize);
        // A fixed level gives each test the same starting point, whatever its picture depends on.
        Quality::SetLevel(2);
        ground = &Object::Create("Ground").Add<MeshRenderer>(
            Ground(2000), std::make_shared<Material>(Material::Shader::Lit, Color::Hex(0x8a9a6a)));
        Object& boxObject = Object::Create("Box", {{0, 1, 6}, kIdentity});
        // Scaled to 2 m, the box spans -1 to 1 in x, 0 to 2 in y and 5 to 7 in z. The tests sample
        // just outside these planes, as at x = -1.01.
        boxObject.SetLocalScale(Vec3(2));
        boxMaterial = std::make_shared<Material>(Material::Shader::Lit, Color::Hex(0xd0d0d0));
        box = &boxObject.Add<MeshRenderer>(UnitBox(), boxMaterial);
        Object& eye = Object::Create("Camera", {{-3.5f, 2.2f, 1}, kIdentity});
        eye.LookAt({0, 1, 6});
        camera = &eye.Add<Camera>();
    }

    // Draws the scene as it stands, without stepping the app, so that changes made between two
    // calls are the only difference. The pixels are returned as a texture of their own, and
    // earlier frames can still be compared.
    Texture Draw(const DrawList2D* overlay = nullptr) {
        app.MakeCurrent();
        context.MakeCurrent();
        Shared<Renderer>().Draw(kSize, overlay);
        return context.ReadPixels();
    }

    // Reads whatever is visible at the point's pixel, with no test for something in front of it.
    // The point must be in view and not hidden, or the colour belongs to another surface.
    Color At(const Texture& frame, Vec3 world) {
        const Vec3 screen = camera->WorldToScreen(world);
        return frame.GetPixel(FloorToInt(screen.x), FloorToInt(screen.y));
    }

    void SaveIfAsked(const Texture& frame, const char* name) {
        // Frames are written only if the variable names a folder. An empty string from WritePng
        // means success.
        if (const char* folder = std::getenv("SLIPLINE_SHOT_DIR")) {
            EXPECT_EQ(WritePng((std::filesystem::path(folder) / name).string(), frame), "");
        }
    }

    // Declared before the app, so it is built first and destroyed last: the context still exists
    // while the app and its scene are torn down.
    OffscreenContext context{kSize};
    TestApp app;
    MeshRenderer* ground = nullptr;
    MeshRenderer* box = nullptr;
    std::shared_ptr<Material> boxMaterial;
    Camera* camera = nullptr;
};

TEST_F(RenderScene, ShowsSkyLitAndShadedFacesAndFog) {
    const Texture frame = Draw();
    SaveIfAsked(frame, "scene.png");
    ASSERT_EQ(Shared<Renderer>().Failure(), "");

    // Row 0 is the top of the frame, so this pixel looks at the sky.
    const Color sky = frame.GetPixel(kSize.x / 2, 0);
    EXPECT_GT(sky.b, sky.r) << "the sky overhead is blue";
    // The first point lies on the box's left face, towards the sun, and the second on its front
    // face, which the sun doesn't reach.
    const Color sunny = At(frame, {-1.01f, 1, 6});
    const Color shaded = At(frame, {-0.3f, 1.2f, 4.99f});
    EXPECT_GT(Brightness(sunny), Brightness(shaded) + 0.3f);
    EXPECT_GT(sunny.r, sunny.b) << "the sun is warm";
    EXPECT_GT(shaded.b, shaded.r * 0.85f) << "the shade is cool";

    const Color horizon = Lerp(Color::Hex(0xf0cfa8), kWhite, 0);
    const Color nearGround = At(frame, {-2, 0, 4});
    const Color farGround = At(frame, {-60, 0, 500});
    // Fog draws distant ground towards the horizon's colour: at 500 m less than half of the nearby
    // ground's difference may be left.
    EXPECT_LT(ColorDistance(farGround, horizon), ColorDistance(nearGround, horizon) * 0.5f);
    EXPECT_GT(Shared<Renderer>().LastFrame().drawCalls, 2);
}

TEST_F(RenderScene, LampsThatAreOffOrShineAwayLeaveTheLightSlotsToOnesThatReach) {
    // A night: no sun, little sky, and a red lamp beside the box's face towards the camera.
    Shared<Environment>().sunIntensity = 0;
    Shared<Environment>().ambientIntensity = 0.05f;
    Object::Create("Red Lamp", {{-2.5f, 1.5f, 5}, kIdentity})
        .Add<Light>(Light::Type::Point, Color::Hex(0xff2010), 4, 6);
    const Vec3 face{-1.01f, 1, 6};
    // The red channel with only the red lamp burning is the yardstick for the cases below. It must
    // be clearly bright, or losing the lamp would go unnoticed.
    const float alone = At(Draw(), face).r;
    ASSERT_GT(alone, 0.3f);

    struct Case {
        const char* name;
        Light::Type type;
        float intensity;
        Light::RenderMode mode;
        float range;
    };
    const Case cases[] = {
        {"lamps that are off", Light::Type::Point, 0, Light::RenderMode::Auto, 20},
        {"spots on its far side that shine away, as a car's headlights do", Light::Type::Spot, 30,
         Light::RenderMode::Auto, 20},
        {"small vertex lamps nearer than it", Light::Type::Point, 30, Light::RenderMode::Vertex, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Object*> lamps;
        // As many as a draw may have, all nearer to the box than the red lamp, and blue, so that only the red lamp
        // shows in the red channel.
        for (int i = 0; i < 4; ++i) {
            // The lamps stand at x from -0.3 to 0.3 and z = 6.9, close to the box's centre. With
            // no rotation the spots among them shine along +z, away from the box.
            Object& lamp = Object::Create("Lamp", {{0.2f * static_cast<float>(i) - 0.3f, 1.5f, 6.9f}, kIdentity});
            Light& light = lamp.Add<Light>(c.type, Color::Hex(0x0000ff), c.intensity, c.range);
            light.spotAngle = 60;
            light.renderMode = c.mode;
            lamps.push_back(&lamp);
        }
        // If one of these lamps took the red lamp's slot, the red light would vanish from the face
        // and the value would fall well below the yardstick.
        EXPECT_NEAR(At(Draw(), face).r, alone, 0.05f);
        // Removed at once, so that the next case starts with the red lamp alone.
        for (Object* lamp : lamps) lamp->DestroyNow();
    }
}

/// Point and spot lights brighten the ground under them; dark ones leave their slots to lights that shine. Each case
/// hangs its lamps 1 m above the ground beside the box and measures the ground right under the first.
TEST_F(RenderScene, PointAndSpotLightsLightTheGroundAndDarkOnesGiveWayToLitOnes) {
    struct Lamp {
        Light::Type type;
        float intensity;
        Vec3 offset;  ///< From the measured spot.
    };
    struct Case {
        const char* name;
        std::vector<Lamp> lamps;
        bool lit;
    };
    const Vec3 spot{-1.5f, 0, 4};
    const Lamp pointLamp{Light::Type::Point, 2, {0, 1, 0}};
    const Lamp spotLamp{Light::Type::Spot, 2, {0, 1, 0}};
    // At 0.3 m the dark lamps are nearer to the spot than the lit one at 1 m, so a choice by
    // distance alone would take them first.
    const Lamp darkNearer{Light::Type::Point, 0, {0, 0.3f, 0}};
    const Case cases[] = {
        {"a point light", {pointLamp}, true},
        {"a spot light pointing down", {spotLamp}, true},
        {"a point light at intensity 0", {{Light::Type::Point, 0, {0, 1, 0}}}, false},
        {"a point light behind more dark ones than a draw has slots",
         {pointLamp, darkNearer, darkNearer, darkNearer, darkNearer},
         true},
    };
    Quality::SetLevel(3);
    // The unlit reference is drawn after the level is set, so that it differs from the later
    // frames only by the lamps.
    const Color unlit = At(Draw(), spot);
    for (const Case& c : cases) {
        std::vector<Object*> made;
        for (const Lamp& lamp : c.lamps) {
            // Turned to look straight down. This matters for the spot light only, as a point light
            // shines all round.
            Object& holder = Object::Create("Lamp", {spot + lamp.offset, LookRotation(-kUp, kForward)});
            Light& light = holder.Add<Light>(lamp.type, kWhite, lamp.intensity, 6);
            light.spotAngle = 90;
            made.push_back(&holder);
        }
        const Color seen = At(Draw(), spot);
        if (c.lit) {
            EXPECT_GT(Brightness(seen), Brightness(unlit) + 0.3f) << c.name;
        } else {
            EXPECT_NEAR(Brightness(seen), Brightness(unlit), 0.02f) << c.name;
        }
        for (Object* holder : made) holder->DestroyNow();
    }
}

TEST_F(RenderScene, OverlayLiesOnTopAndKeepsToItsClipRectangle) {
    DrawList2D overlay;
    const auto quad = [&](PixelRect r, std::uint32_t rgba, PixelRect clip) {
        // Indices count from the start of the whole vertex list, not from the batch, so each quad
        // adds its own base.
        const auto base = static_cast<std::uint32_t>(overlay.vertices.size());
        const float x0 = float(r.x), y0 = float(r.y), x1 = float(r.x + r.width), y1 = float(r.y + r.height);
        overlay.vertices.insert(
            overlay.vertices.end(),
            {{{x0, y0}, {}, rgba}, {{x1, y0}, {}, rgba}, {{x1, y1}, {}, rgba}, {{x0, y1}, {}, rgba}});
        // The batch records where its six indices begin, so it has to be added before they are. It
        // has no texture and shows the plain vertex colours.
        overlay.batches.push_back({nullptr, clip, static_cast<std::uint32_t>(overlay.indices.size()), 6});
        overlay.indices.insert(overlay.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    const Vec3 boxOnScreen = camera->WorldToScreen({0, 1, 6});
    const int bx = FloorToInt(boxOnScreen.x), by = FloorToInt(boxOnScreen.y);
    // Colours are packed with alpha in the highest byte and red in the lowest, so 0xff0000ff is
    // opaque red. An empty clip rectangle leaves the quad whole.
    quad({bx - 4, by - 4, 8, 8}, 0xff0000ff, {});      // red, over the box
    quad({2, 2, 40, 10}, 0xff00ff00, {2, 2, 20, 10});  // green, half clipped away
    quad({50, 2, 10, 10}, 0x800000ff, {});             // half-transparent red over the sky
    const Texture plain = Draw();
    const Texture frame = Draw(&overlay);

    EXPECT_EQ(frame.GetPixel(bx, by), kRed);
    EXPECT_EQ(frame.GetPixel(10, 6), kGreen);
    // Column 32 lies inside the quad, which runs from 2 to 42, but past the clip, which ends at
    // 22. The pixel must match the frame without an overlay.
    EXPECT_EQ(frame.GetPixel(32, 6), plain.GetPixel(32, 6)) << "outside the clip rectangle";
    const Color blended = frame.GetPixel(55, 6), under = plain.GetPixel(55, 6);
    // Alpha 0x80 is about one half, so red becomes the mean of 1 and the sky's red, and green
    // falls to half of the sky's.
    EXPECT_NEAR(blended.r, (1 + under.r) / 2, 0.02f);
    EXPECT_NEAR(blended.g, under.g / 2, 0.02f);
}

TEST_F(RenderScene, SunShadowsDarkenTheGroundAndBlobsStandInWithoutThem) {
    // On the ground at the box's right, the side away from the sun.
    const Vec3 inShadow{1.2f, 0, 4.4f};
    const Texture shadowed = Draw();
    SaveIfAsked(shadowed, "shadows.png");
    // The same point without shadows gives the comparison, and the blob can appear only in this
    // state.
    Shared<Renderer>().shadows = false;
    const Texture open = Draw();
    EXPECT_LT(Brightness(At(shadowed, inShadow)), Brightness(At(open, inShadow)) - 0.2f);

    Object::Create("Car", {{-2.5f, 0, 8}, kIdentity}).Add<BlobShadow>();
    const Texture blob = Draw();
    SaveIfAsked(blob, "blob.png");
    EXPECT_LT(Brightness(At(blob, {-2.5f, 0, 8})), Brightness(At(open, {-2.5f, 0, 8})) - 0.2f);
    Shared<Renderer>().shadows = true;
    // The blob's object is still in the scene, so an exact match with the first frame proves that
    // it is passed over while real shadows are on.
    EXPECT_EQ(At(Draw(), {-2.5f, 0, 8}), At(shadowed, {-2.5f, 0, 8})) << "no blob while the sun casts shadows";
}

TEST_F(RenderScene, MirroredObjectsStillFaceOutwards) {
    const Color before = At(Draw(), {-1.01f, 1, 6});
    // A negative scale on one axis reverses the winding of the triangles. Unless the renderer
    // allows for it, culling would drop the outer faces and show the inner ones. The box is
    // symmetric, so the picture should stay the same.
    box->object.SetLocalScale({-2, 2, 2});
    const Color after = At(Draw(), {-1.01f, 1, 6});
    EXPECT_LT(ColorDistance(before, after), 0.05f);
}

TEST_F(RenderScene, TextureChangesReachTheScreen) {
    auto texture = std::make_shared<Texture>("Paint", IVec2{4, 4});
    texture->Fill(kRed);
    boxMaterial->SetTexture(MaterialProperty::kMainTexture, texture);
    const Color red = At(Draw(), {-1.01f, 1, 6});
    // The material keeps the same texture object, so the renderer has to notice that its contents
    // changed after the first draw uploaded them.
    texture->Fill(kBlue);
    const Color blue = At(Draw(), {-1.01f, 1, 6});
    EXPECT_GT(red.r, red.b + 0.3f);
    EXPECT_GT(blue.b, blue.r + 0.3f);
}

TEST_F(RenderScene, QualityLevelsDrawVisiblyDifferentFrames) {
    std::vector<Texture> frames;
    for (int level = 0; level < Quality::kLevelCount; ++level) {
        Quality::SetLevel(level);
        // Choosing a level also saves it, so the stored value must follow at once.
        EXPECT_EQ(Prefs::GetInt("QualityLevel"), level);
        frames.push_back(Draw());
    }
    const auto difference = [](const Texture& a, const Texture& b) {
        float sum = 0;
        // Every second pixel in each direction is enough: 96 * 54 of them are summed over all
        // three channels.
        for (int y = 0; y < kSize.y; y += 2) {
            for (int x = 0; x < kSize.x; x += 2) sum += ColorDistance(a.GetPixel(x, y), b.GetPixel(x, y));
        }
        return sum;
    };
    for (int level = 1; level < Quality::kLevelCount; ++level) {
        EXPECT_GT(difference(frames[level - 1], frames[level]), 1) << "level " << level;
    }
}

TEST_F(RenderScene, CullsWhatNoCameraSeesAndGroupsWhatRepeats) {
    Quality::SetLevel(0);  // no shadow pass, so that every draw is the camera's
    Draw();
    // A copy, because the renderer's own statistics are replaced by the next draw.
    const FrameStats one = Shared<Renderer>().LastFrame();

    box->object.SetPosition({0, 1, -20});  // behind the camera
    Draw();
    // The box out of view saves its 12 triangles and its draw call.
    EXPECT_EQ(Shared<Renderer>().LastFrame().triangles, one.triangles - 12);
    EXPECT_EQ(Shared<Renderer>().LastFrame().drawCalls, one.drawCalls - 1);

    box->object.SetPosition({0, 1, 6});
    for (int i = 1; i < 10; ++i) {
        // The nine copies share the box's mesh and its material, which lets all ten go into one
        // instanced draw. The triangles still count for each: 9 * 12 = 108 more.
        Object::Create("Copy", {{float(i) * 3, 1, 12}, kIdentity})
            .Add<MeshRenderer>(box->SharedMesh(), box->SharedMaterials()[0]);
    }
    Draw();
    EXPECT_EQ(Shared<Renderer>().LastFrame().drawCalls, one.drawCalls) << "instanced";
    EXPECT_EQ(Shared<Renderer>().LastFrame().triangles, one.triangles + 9 * 12);

    for (int i = 0; i < 10; ++i) {
        // Each wall gets a mesh of its own, so instancing can't join them. Being static with a
        // common material is what allows the merge into a single draw.
        MeshRenderer& wall = Object::Create("Wall", {{float(i) * 2, 0.5f, 20}, kIdentity})
                                 .Add<MeshRenderer>(UnitBox(), box->SharedMaterials()[0]);
        wall.isStatic = true;
    }
    Draw();
    EXPECT_EQ(Shared<Renderer>().LastFrame().drawCalls, one.drawCalls + 1) << "merged into one";
}

TEST_F(RenderScene, PostProcessingGradesTheFrameAndBloomsWhatIsBright) {
    Object& lamp = Object::Create("Lamp", {{-2.2f, 1.5f, 5}, kIdentity});
    lamp.SetLocalScale(Vec3(0.6f));
    auto glow = std::make_shared<Material>(Material::Shader::Emissive, kWhite);
    glow->SetColor(MaterialProperty::kEmission, kWhite);
    // A strength well above 1 lifts the lamp far over the bloom threshold set below.
    glow->SetFloat(MaterialProperty::kEmissionStrength, 8);
    lamp.Add<MeshRenderer>(UnitBox(), glow);
    const Texture plain = Draw();
    camera->postProcessing = true;
    const Texture still = Draw();
    EXPECT_EQ(still.GetPixel(20, 60), plain.GetPixel(20, 60)) << "not without a volume";

    PostProcessVolume& volume = Object::Create("Look").Add<PostProcessVolume>();
    // Without saturation red, green and blue become equal. Vignette and bloom are off, so nothing
    // else alters the sampled ground.
    volume.saturation = 0;
    volume.vignette = 0;
    volume.bloomIntensity = 0;
    volume.bloomThreshold = 0.8f;  // the lamp and the sky, not the ground
    const Texture graded = Draw();
    const Color grass = graded.GetPixel(20, 100);
    EXPECT_LT(std::abs(grass.r - grass.g) + std::abs(grass.g - grass.b), 0.03f) << "no colour left";
    // Beside the lamp, its glow spills over what is round it.
    volume.bloomIntensity = 1;
    const Texture bloomed = Draw();
    SaveIfAsked(bloomed, "bloomed.png");
    const Vec3 centre = camera->WorldToScreen(lamp.Position());
    // Eleven pixels left of the lamp's centre. Only the bloom's intensity differs between the two
    // frames, so added brightness here is its glow.
    const int besideX = FloorToInt(centre.x) - 11, besideY = FloorToInt(centre.y);
    EXPECT_GT(Brightness(bloomed.GetPixel(besideX, besideY)), Brightness(graded.GetPixel(besideX, besideY)) + 0.06f);
    EXPECT_EQ(bloomed.GetPixel(20, 100), grass) << "far from it, nothing changes";
}

TEST(RenderQueue, DrawsTheGroundAfterWhatStandsOnIt) {
    TestApp app;
    auto groundLook = std::make_shared<Material>(Material::Shader::Lit, kWhite);
    groundLook->drawOrder = kGroundDrawOrder;
    const auto boxLook = std::make_shared<Material>(Material::Shader::Lit, kWhite);
    const MeshRenderer& ground = Object::Create("Ground").Add<MeshRenderer>(Ground(500), groundLook);
    const MeshRenderer& box = Object::Create("Box", {{0, 1, 40}, kIdentity}).Add<MeshRenderer>(UnitBox(), boxLook);
    // The view and the projection are both left-handed, matching a camera that looks along +z. The
    // frustum comes from their product and so lies in world space.
    const Mat4 view = glm::lookAtLH(Vec3(0, 2, 0), Vec3(0, 1, 40), kUp);
    const ViewSetup setup{{0, 2, 0}, Frustum::FromMatrix(glm::perspectiveLH_NO(1.f, 1.5f, 0.3f, 1000.f) * view)};
    RenderQueue queue;
    queue.Add(setup, {&ground, &box}, nullptr);
    ASSERT_EQ(queue.opaque.size(), 2u);
    // By distance alone the ground would come first, so its place behind the box can only be due
    // to its draw order.
    EXPECT_LT(queue.opaque[1].distance, queue.opaque[0].distance) << "the ground is nearer";
    EXPECT_EQ(queue.opaque[0].material, boxLook.get()) << "and yet drawn last, over fewer pixels";
}

TEST(Renderer, ReportsAMissingContextInsteadOfCrashing) {
    TestApp app;
    // No offscreen context is made in this test, so the draw has nothing to draw with: it has to
    // leave a message and count no draw calls.
    Shared<Renderer>().Draw({64, 64});
    EXPECT_THAT(Shared<Renderer>().Failure(), testing::HasSubstr("OpenGL ES"));
    EXPECT_EQ(Shared<Renderer>().LastFrame().drawCalls, 0);
}

TEST(Renderer, WritesFramesAsPng) {
    TempDir folder;
    Texture image("Image", {3, 2});
    image.Fill(kRed);
    const std::string path = folder.Path() + "/frame.png";
    EXPECT_EQ(WritePng(path, image), "");
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    // The folder doesn't exist and isn't created, so the call returns an error text instead of the
    // empty string.
    EXPECT_NE(WritePng(folder.Path() + "/missing/frame.png", image), "");
}

TEST(Quality, ReadsTheSavedLevelAndFallsBackOnBrokenValues) {
    TestApp app;
    EXPECT_EQ(Quality::Level(), Quality::kDefaultLevel);
    // SetLevel pulls a number that is too high down to the top level, 3. A bad value found in the
    // preferences, be it text or -4, gives the default level instead of the nearest one.
    Quality::SetLevel(7);
    EXPECT_EQ(Quality::Level(), 3);
    Prefs::SetString("QualityLevel", "high");
    EXPECT_EQ(Quality::Level(), Quality::kDefaultLevel);
    Prefs::SetInt("QualityLevel", -4);
    EXPECT_EQ(Quality::Level(), Quality::kDefaultLevel);
}

TEST(MeshRenderer, EditingASharedMeshOrMaterialMakesAPrivateCopy) {
    TestApp app;
    const std::shared_ptr<Mesh> shared = UnitBox();
    const auto material = std::make_shared<Material>(Material::Shader::Lit, kRed);
    MeshRenderer& a = Object::Create("A").Add<MeshRenderer>(shared, material);
    MeshRenderer& b = Object::Create("B").Add<MeshRenderer>(shared, material);

    // The first edit gives this renderer a mesh of its own, while the other renderer and the
    // caller's pointer keep the shared one.
    Mesh& edited = a.EditMesh();
    edited.positions[0].y += 1;
    edited.Changed();
    EXPECT_NE(a.SharedMesh(), shared);
    EXPECT_EQ(b.SharedMesh(), shared);
    EXPECT_EQ(shared->positions[0], edited.positions[0] - kUp);
    EXPECT_EQ(&a.EditMesh(), &edited) << "the private copy is edited in place";
    // One more reference to the private mesh mustn't cause another copy, so the renderer can't
    // decide by counting references. If it did, each edit after a draw would copy the mesh again.
    const MeshRef keptByTheLastFrame = a.SharedMesh();
    EXPECT_EQ(&a.EditMesh(), &edited) << "what the renderer keeps of a drawn frame doesn't make it shared";

    a.EditMaterial().SetColor(MaterialProperty::kColor, kBlue);
    EXPECT_EQ(b.SharedMaterials()[0]->GetColor(MaterialProperty::kColor), kRed);
    EXPECT_EQ(a.SharedMaterials()[0]->GetColor(MaterialProperty::kColor), kBlue);

    Object& clone = a.object.Clone();
    // The clone starts out with the original's private mesh, so its first edit has to copy once
    // more, or it would move the original's vertex too.
    clone.Get<MeshRenderer>()->EditMesh().positions[0].y += 1;
    EXPECT_EQ(a.SharedMesh()->positions[0], edited.positions[0]) << "a clone's edit leaves the original alone";
}

TEST(Camera, MapsWorldToScreenAndBack) {
    TestApp app;
    app.SetScreenSize({800, 600});
    Object& eye = Object::Create("Camera", {{1, 2, -5}, Euler(10, 20, 0)});
    Camera& camera = eye.Add<Camera>();
    for (const Camera::Projection projection : {Camera::Projection::Perspective, Camera::Projection::Orthographic}) {
        camera.projection = projection;
        const Vec3 point{2, 1, 8};
        const Vec3 screen = camera.WorldToScreen(point);
        EXPECT_GT(screen.z, 0);
        const Ray ray = camera.ScreenToRay(Vec2(screen));
        // The point on the ray nearest to the original one, found by projecting onto the
        // direction, which must have length 1. If both mappings agree, the ray runs through the
        // point and the two coincide.
        const Vec3 closest = ray.origin + ray.direction * Dot(point - ray.origin, ray.direction);
        EXPECT_THAT(closest, IsNear(point, 1e-3f));
    }
    camera.projection = Camera::Projection::Perspective;
    // A point straight ahead lands in the middle of the 800 by 600 screen. Behind the camera z
    // turns negative, by which callers can tell such points apart.
    EXPECT_THAT(Vec2(camera.WorldToScreen(eye.Position() + eye.Forward() * 10.f)), IsNear(Vec2(400, 300), 0.01f));
    EXPECT_LT(camera.WorldToScreen(eye.Position() - eye.Forward()).z, 0);
}

TEST(Frustum, KeepsBoxesThatTouchTheViewAndDropsTheRest) {
    // With no view matrix the camera sits at the origin and looks along +z, seeing from 0.5 to
    // 100.
    const Mat4 viewProjection = glm::perspectiveLH_NO(1.f, 1.f, 0.5f, 100.f);
    const Frustum frustum = Frustum::FromMatrix(viewProjection);
    EXPECT_TRUE(frustum.Intersects(Bounds::Around({0, 0, 10}, kOne)));
    EXPECT_TRUE(frustum.Intersects(Bounds::Around({0, 0, 100.4f}, kOne))) << "straddles the far plane";
    EXPECT_FALSE(frustum.Intersects(Bounds::Around({0, 0, -10}, kOne)));
    // At z = 10 the view reaches 10 * tan(0.5), about 5.5, to each side, so a box at x = 50 is far
    // outside.
    EXPECT_FALSE(frustum.Intersects(Bounds::Around({50, 0, 10}, kOne)));
    // Bounds that hold nothing never count as visible.
    EXPECT_FALSE(frustum.Intersects(Bounds{}));
}

}  // namespace
}  // namespace slipline
