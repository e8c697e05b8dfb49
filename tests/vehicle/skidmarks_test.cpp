#include "vehicle/effects/skidmarks.h"

#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/resources.h"
#include "platform/scene/scenes.h"
#include "platform/scene/template.h"
#include "support/test_app.h"
#include "vehicle/core/scene_manager.h"
#include "vehicle/settings/ground_materials.h"

namespace slipline {
namespace {

using Section = QVX_Skidmarks::MarkSection;

Template MarkMesh() {
    return Template("Marks", [](Object& root) {
        root.Add<MeshRenderer>(std::make_shared<Mesh>(), std::make_shared<Material>());
        root.Add<QVX_Skidmarks>();
    });
}

/// A strip of `count` sections 0.5 m apart along +z, from `z`.
int Strip(QVX_Skidmarks& marks, int count, float z = 1, int last = -1) {
    for (int i = 0; i < count; ++i) last = marks.AddSkidMark({1, 0, z + 0.5f * i}, kUp, 0.8f, 0.3f, last);
    return last;
}

/// One mark mesh, awake in a scene.
class Skidmarks : public testing::Test {
protected:
    int Strip(int count, float z = 1, int last = -1) { return slipline::Strip(*marks, count, z, last); }

    TestApp app;
    QVX_Skidmarks* marks = MarkMesh().Instantiate().Get<QVX_Skidmarks>();
};

TEST_F(Skidmarks, RefusesWhatIsNoMarkAndKeepsTooCloseOnes) {
    struct Case {
        const char* what;
        Vec3 pos, normal;
        float intensity;
        int lastIndex;
        int expected;
    };
    const int first = Strip(2);  // counters 0 and 1
    const Case cases[] = {
        {"negative intensity", {1, 0, 9}, kUp, -0.1f, -1, -1},
        {"at the origin", {}, kUp, 0.5f, -1, -1},
        {"no normal", {1, 0, 9}, {}, 0.5f, -1, -1},
        {"0.19 m from its previous section", {1, 0, 1.69f}, kUp, 0.5f, first, first},
        {"0.21 m from its previous section", {1, 0, 1.71f}, kUp, 0.5f, first, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(marks->AddSkidMark(c.pos, c.normal, c.intensity, 0.3f, c.lastIndex), c.expected) << c.what;
    EXPECT_FLOAT_EQ(marks->skidmarks[2].intensity, 0.5f);
    marks->AddSkidMark({1, 0, 5}, kUp, 1.7f, 0.3f, -1);
    EXPECT_FLOAT_EQ(marks->skidmarks[3].intensity, 1);
}

TEST_F(Skidmarks, AStripIsLiftedAndAsWideAsTheTyre) {
    Strip(2);
    const Section& end = marks->skidmarks[1];
    EXPECT_NEAR(end.pos.y, marks->groundOffset, 1e-6f);
    EXPECT_NEAR(Distance(end.posl, end.posr), 0.3f, 1e-5f);
    // The strip's start takes its end's edges: the first quad has no length.
    EXPECT_EQ(marks->skidmarks[0].posl, end.posl);
}

TEST_F(Skidmarks, SectionsTooFarApartOrOverwrittenAreNotDrawn) {
    int last = Strip(3);
    last = marks->AddSkidMark({1, 0, 30}, kUp, 1, 0.3f, last);  // 28 m on: a degenerate quad
    QVX_Skidmarks::MeshArrays arrays = QVX_Skidmarks::BuildArrays(marks->skidmarks, marks->numMarks, marks->maxMarks);
    ASSERT_EQ(arrays.vertices.size(), 12u);
    EXPECT_EQ(arrays.vertices[8], kZero);
    EXPECT_NE(arrays.vertices[4], kZero);

    // 1025 sections: the 1025th takes slot 0, and only sections whose previous counter is above numMarks - 1024
    // (counter 1) are drawn: counters 3 to 1024.
    marks->numMarks = 0;
    Strip(1025, 100);
    EXPECT_EQ(marks->skidmarks[0].pos.z, 100 + 0.5f * 1024);
    arrays = QVX_Skidmarks::BuildArrays(marks->skidmarks, marks->numMarks, marks->maxMarks);
    EXPECT_EQ(arrays.triangles.size(), 6u * 1022);
}

TEST_F(Skidmarks, TheJobAndTheMainThreadBuildTheSameMesh) {
    QVX_Skidmarks& other = *MarkMesh().Instantiate().Get<QVX_Skidmarks>();
    for (QVX_Skidmarks* mesh : {marks, &other}) {
        const int last = slipline::Strip(*mesh, 40);
        slipline::Strip(*mesh, 30, 50, last);
        slipline::Strip(*mesh, 5, 80);
    }
    other.updated = false;
    QVX_SceneManager::mutlithreadingSupported() = false;
    app.RunFrames();
    other.updated = true;
    QVX_SceneManager::mutlithreadingSupported() = true;
    app.RunFrames();
    EXPECT_TRUE(other.asyncDrawing);
    app.RunFrames(2);
    EXPECT_FALSE(other.asyncDrawing);

    const Mesh& here = *marks->CurrentMesh();
    const Mesh& job = *other.CurrentMesh();
    EXPECT_GT(here.TriangleCount(), 60u);
    EXPECT_EQ(job.positions, here.positions);
    EXPECT_EQ(job.normals, here.normals);
    EXPECT_EQ(job.uvs, here.uvs);
    EXPECT_EQ(job.colors.size(), here.colors.size());
    EXPECT_EQ(job.subMeshes, here.subMeshes);
}

// A job draw whose mesh goes, with its object or with its whole scene, before the job is joined: nothing is written
// to what is gone, nothing is logged.
TEST(SkidmarkJobs, DestroyingTheMeshOrLeavingTheSceneInTheMiddleOfADrawIsSafe) {
    for (const bool leaveScene : {false, true}) {
        SCOPED_TRACE(leaveScene ? "leaving the scene" : "destroying the mesh");
        TestApp app;
        Scenes().Register("Drift", [](Scene&) {});
        Scenes().Register("Menu", [](Scene&) {});
        ASSERT_TRUE(Scenes().Load("Drift"));
        app.RunFrames();
        QVX_SceneManager::mutlithreadingSupported() = true;
        Ref<QVX_Skidmarks> marks = *MarkMesh().Instantiate().Get<QVX_Skidmarks>();
        Strip(*marks, 200);
        // Gone at the end of the frame whose late step starts the draw's job, before the job is joined in the next.
        if (leaveScene) {
            ASSERT_TRUE(Scenes().Load("Menu"));
        } else {
            marks->object.Destroy();
        }
        app.RunFrames();
        EXPECT_FALSE(marks);
        app.RunFrames(3);
        EXPECT_TRUE(app.Errors().empty());
    }
}

TEST_F(Skidmarks, TheServiceRoutesMarksByGroundAndSkipsAChangeOfGround) {
    Resources::Register("QVX_GroundMaterials", [] {
        QVX_GroundMaterials table;
        table.frictions.resize(2);
        for (auto& row : table.frictions) row.skidmark = MarkMesh();
        return table;
    });
    QVX_SkidmarksManager& manager = QVX_SkidmarksManager::Instance();
    ASSERT_EQ(manager.skidmarks.size(), 2u);
    EXPECT_EQ(manager.skidmarks[1]->object.Parent(), &manager.object);
    QVX_SceneManager::mutlithreadingSupported() = false;
    int last = -1;
    for (int i = 0; i < 5; ++i) last = manager.AddSkidMark({0, 0, 1.f + i}, kUp, 1, 0.25f, last, 0);
    EXPECT_EQ(last, 4);
    // A wheel on the other ground resets the service's last ground: that call makes no mark, the next one does.
    EXPECT_EQ(manager.AddSkidMark({5, 0, 1}, kUp, 1, 0.25f, -1, 1), -1);
    EXPECT_EQ(manager.AddSkidMark({5, 0, 1}, kUp, 1, 0.25f, -1, 1), 0);
    app.RunFrames();
    EXPECT_EQ(manager.skidmarks[0]->CurrentMesh()->TriangleCount(), 8u);

    manager.CleanSkidmarks();
    app.RunFrames();
    EXPECT_EQ(manager.skidmarks[0]->CurrentMesh()->TriangleCount(), 0u);
}

}  // namespace
}  // namespace slipline
