#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/core/color.h"
#include "vehicle/core/singleton.h"

namespace slipline {

class Mesh;
class MeshRenderer;

/// One surface's tyre marks as one strip mesh: a ring of mark sections, each a centre with a left and a right edge,
/// turned into quads late in the frame after any change, on the main thread or by a worker job.
class QVX_Skidmarks : public QVX_GenericComponent {
public:
    /// One section of a strip.
    struct MarkSection {
        Vec3 pos;             ///< World position of the centre, lifted off the ground.
        Vec3 normal;          ///< Ground normal.
        Vec4 tangent;         ///< Unit sideways direction, w = 1.
        Vec3 posl;            ///< Left edge.
        Vec3 posr;            ///< Right edge.
        float intensity = 0;  ///< 0..1, the vertex colour's alpha.
        int lastIndex = 0;    ///< Mark counter of the previous section of the strip; -1 starts a strip.
    };

    /// What the mesh is made of: built from a copy of the ring, the same on either thread.
    struct MeshArrays {
        std::vector<Vec3> vertices;
        std::vector<Vec3> normals;
        std::vector<Vec4> tangents;
        std::vector<std::uint32_t> triangles;
        std::vector<Color> colors;
        std::vector<Vec2> uvs;
    };

    /// Set when the component goes; a job that finds it set drops its result.
    std::shared_ptr<std::atomic<bool>> cancellationTokenSource;
    bool asyncDrawing = false;  ///< A job draw is running.
    Ref<MeshRenderer> meshFilter;
    int maxMarks = 1024;         ///< Ring size.
    float groundOffset = 0.02f;  ///< m a section is lifted along the normal.
    float minDistance = 0.04f;   ///< m², compared with the squared distance to the previous section.
    int numMarks = 0;            ///< Running mark counter, never wrapped; counter n sits in slot n mod maxMarks.
    std::vector<MarkSection> skidmarks;
    bool updated = false;  ///< The ring changed since the last draw.

    /// The counter of the new or continued section, or -1 (which the wheel passes back to start a new strip).
    int AddSkidMark(Vec3 pos, Vec3 normal, float intensity, float width, int lastIndex);
    /// The mesh of the ring as it stands, drawn on the calling thread.
    void DrawRaw();
    /// Builds the arrays from a ring; what the job runs.
    static MeshArrays BuildArrays(const std::vector<MarkSection>& ring, int numMarks, int maxMarks);
    /// The strip mesh; empty before creation.
    const Mesh* CurrentMesh() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    Routine Draw();
    void Write(const MeshArrays& arrays);
};

/// The scene's one skidmark service: a strip mesh per row of the ground table, and the routing of each wheel's mark
/// to the mesh of the ground under it.
class QVX_SkidmarksManager : public QVX_Singleton<QVX_SkidmarksManager> {
public:
    std::vector<Ref<QVX_Skidmarks>> skidmarks;  ///< One per ground row.
    std::vector<int> skidmarksIndexes;          ///< Last result per row.
    /// One for the whole scene: a call whose ground differs from the previous call's makes no mark.
    int _lastGroundIndex = 0;

    int AddSkidMark(Vec3 pos, Vec3 normal, float intensity, float width, int lastIndex, int groundIndex);
    /// Empties every mesh, or one.
    void CleanSkidmarks();
    void CleanSkidmarks(int index);

protected:
    void OnCreate() override;
};

}  // namespace slipline
