/*
 * Writes a vehicle's damage to the saved settings as JSON text and puts such text back on the
 * vehicle. A save refreshes the part's snapshot, turns it into text and stores it under a key made
 * from the save name. A load reads the text, checks it against the mesh and wheel counts of the
 * vehicle, and hands it to Adopt only when the whole of it fits, after which the damage check is
 * run. The Raw methods do this within the call, while the others start routines that give a job
 * its own data and look the damage part up again after the wait.
 */
#include "vehicle/damage/damage_data.h"

#include <nlohmann/json.hpp>

#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/storage/prefs.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/effects/lights.h"

namespace slipline {
namespace {

using MeshList = std::vector<QVX_Damage::OriginalMeshVerts>;
using WheelList = std::vector<QVX_Damage::OriginalWheelPos>;

Json VectorJson(Vec3 v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
Json QuatJson(Quat q) { return {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}}; }

Json MeshesJson(const MeshList& meshes) {
    Json list = Json::array();
    for (const QVX_Damage::OriginalMeshVerts& mesh : meshes) {
        Json vertices = Json::array();
        for (const Vec3& vertex : mesh.meshVerts) vertices.push_back(VectorJson(vertex));
        list.push_back({{"meshVerts", std::move(vertices)}});
    }
    return list;
}

Json WheelsJson(const WheelList& wheels) {
    Json list = Json::array();
    for (const QVX_Damage::OriginalWheelPos& wheel : wheels) {
        list.push_back(
            {{"wheelPosition", VectorJson(wheel.wheelPosition)}, {"wheelRotation", QuatJson(wheel.wheelRotation)}});
    }
    return list;
}

/// A finite number under that key.
std::optional<float> Number(const Json& object, const char* key) {
    // Absence and a wrong type give the same empty result, so a null or a string under the key is
    // refused rather than read as zero.
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number()) return {};
    const float value = found->get<float>();
    // Finiteness is tested after narrowing to float, so 1e39, a valid JSON number but beyond the
    // float limit of about 3.4e38, is refused too.
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

std::optional<Vec3> ReadVector(const Json& json) {
    if (!json.is_object()) return {};
    const auto x = Number(json, "x"), y = Number(json, "y"), z = Number(json, "z");
    if (!x || !y || !z) return {};
    return Vec3(*x, *y, *z);
}

std::optional<Quat> ReadQuat(const Json& json) {
    if (!json.is_object()) return {};
    const auto x = Number(json, "x"), y = Number(json, "y"), z = Number(json, "z"), w = Number(json, "w");
    if (!x || !y || !z || !w) return {};
    // The constructor takes w first, unlike the x, y, z, w order in which the parts are written
    // and read.
    return Quat(*w, *x, *y, *z);
}

// Reads one entry per mesh, matched by position alone. Counts of {3, 0} need two entries, the
// first with three vertices and the second with an empty array; one vertex more or less refuses
// the whole list.
std::optional<MeshList> ReadMeshes(const Json& json, const std::vector<std::size_t>& counts) {
    if (!json.is_array() || json.size() != counts.size()) return {};
    MeshList meshes(counts.size());
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const Json& mesh = json[i];
        // The key must be checked before it is read: indexing a const Json by a missing key is
        // undefined and doesn't give null.
        if (!mesh.is_object() || !mesh.contains("meshVerts")) return {};
        const Json& vertices = mesh["meshVerts"];
        if (!vertices.is_array() || vertices.size() != counts[i]) return {};
        meshes[i].meshVerts.reserve(counts[i]);
        for (const Json& vertex : vertices) {
            const std::optional<Vec3> read = ReadVector(vertex);
            if (!read) return {};
            meshes[i].meshVerts.push_back(*read);
        }
    }
    return meshes;
}

// Wheels carry no name in the text, so the order of the array is what ties a pose to its wheel.
std::optional<WheelList> ReadWheels(const Json& json, std::size_t count) {
    if (!json.is_array() || json.size() != count) return {};
    WheelList wheels;
    for (const Json& wheel : json) {
        if (!wheel.is_object() || !wheel.contains("wheelPosition") || !wheel.contains("wheelRotation")) return {};
        const std::optional<Vec3> position = ReadVector(wheel["wheelPosition"]);
        const std::optional<Quat> rotation = ReadQuat(wheel["wheelRotation"]);
        if (!position || !rotation) return {};
        wheels.push_back({*position, *rotation});
    }
    return wheels;
}

// Saving and loading both build the key here, so a save name of "car1" is found again under
// "car1_DamageData". Two vehicles saved under one name share that entry.
std::string KeyOf(const std::string& saveName) { return saveName + std::string(QVX_DamageData::kKeySuffix); }

/// The snapshot of the damage part as it is now, written out; the worker half of a save.
std::string Serialise(QVX_Damage::DamageData data) { return QVX_DamageData::ToJson(data); }

// Takes text and shape by value, so the job works on its own data and doesn't touch the vehicle
// while parsing.
std::optional<QVX_Damage::DamageData> ParseJob(std::string text, QVX_DamageData::Shape shape) {
    return QVX_DamageData::Parse(text, shape);
}

// Logs the missing part itself, so callers just return on null.
QVX_Damage* DamageOf(QVX_CarController& carController) {
    QVX_Damage* const damage = carController.Damage();
    if (!damage) {
        Log::Error("Damage component couldn't found on the vehicle named: {}!", carController.object.name);
    }
    return damage;
}

void Store(QVX_Damage& damage, const std::string& saveName, const std::string& text) {
    Prefs::SetString(KeyOf(saveName), text);
    Log::Info("Damage Saved For {}", damage.object.Root().name);
}

/// Puts a parsed snapshot on the part, and has it shown.
void Adopt(QVX_Damage& damage, QVX_Damage::DamageData data) {
    // Nothing is checked from here on: the lists must already have passed Parse with this
    // vehicle's shape.
    damage.originalMeshData = std::move(data.originalMeshData);
    damage.originalWheelData = std::move(data.originalWheelData);
    damage.damagedMeshData = std::move(data.damagedMeshData);
    damage.damagedWheelData = std::move(data.damagedWheelData);
    // Which lamps are broken comes back; how worn the others are does not.
    for (std::size_t i = 0; i < damage.lights.size() && i < data.lightData.size(); ++i) {
        if (QVX_Light* const light = damage.lights[i]) light->broken = data.lightData[i];
    }
    // Moved last, because the loop above still reads the list. The loop stops at the shorter of
    // the two lists: with four lamps and two entries, the last two lamps keep their state.
    damage.damageData.lightData = std::move(data.lightData);
    damage.repairNow = false;
    damage.repaired = false;
    // The flags are set before the callers run the damage check, which then starts with deforming
    // on and no repair asked for.
    damage.deformingNow = true;
    damage.deformed = false;
}

// The parameters are held by value because the routine outlives the call that started it; a
// reference to the caller's save name could dangle after the first wait.
Routine SaveRoutine(Ref<QVX_CarController> vehicle, std::string saveName) {
    QVX_Damage* damage = vehicle ? vehicle->Damage() : nullptr;
    if (!damage) co_return;
    damage->damageData.Initialize(*damage);
    // The job gets a copy, so the part may go on changing during the wait without altering what is
    // written.
    QVX_Damage::DamageData copy = damage->damageData;
    auto job = RunJob(&Serialise, std::move(copy));
    const std::string text = co_await job;
    // The vehicle or its damage part may have gone during the wait, so the pointer from before is
    // looked up again. If it is gone, nothing is stored and an earlier save under that name stays.
    damage = vehicle ? vehicle->Damage() : nullptr;
    if (!damage) co_return;
    Store(*damage, saveName, text);
}

Routine LoadRoutine(Ref<QVX_CarController> vehicle, std::string text, QVX_DamageData::Shape shape) {
    auto job = RunJob(&ParseJob, std::move(text), std::move(shape));
    std::optional<QVX_Damage::DamageData> data = co_await job;
    QVX_Damage* const damage = vehicle ? vehicle->Damage() : nullptr;
    if (!damage) co_return;
    if (!data) {
        // The vehicle is still there at this point, since the damage part was just reached through
        // it.
        Log::Error("Damage data couldn't found on the vehicle named: {}!", vehicle->object.name);
        co_return;
    }
    Adopt(*damage, std::move(*data));
    damage->StartRoutine(damage->CheckDamage());
    Log::Info("Damage data loaded on vehicle named: {}", vehicle->object.name);
}

}  // namespace

std::string QVX_DamageData::ToJson(const QVX_Damage::DamageData& data) {
    Json json;
    json["originalMeshData"] = MeshesJson(data.originalMeshData);
    json["damagedMeshData"] = MeshesJson(data.damagedMeshData);
    json["originalWheelData"] = WheelsJson(data.originalWheelData);
    json["damagedWheelData"] = WheelsJson(data.damagedWheelData);
    Json lights = Json::array();
    // Each lamp becomes a JSON boolean, the one type Parse accepts in this list.
    for (const bool broken : data.lightData) lights.push_back(broken);
    json["lightData"] = std::move(lights);
    return json.dump();
}

QVX_DamageData::Shape QVX_DamageData::ShapeOf(const QVX_Damage& damage, QVX_CarController& carController) {
    Shape shape;
    for (const Ref<MeshRenderer>& mesh : damage.meshFilters) {
        // A missing mesh counts as 0 instead of being skipped, which keeps the counts in step with
        // meshFilters: meshes of 120 and 80 vertices with a missing one between them give {120, 0,
        // 80}.
        shape.vertexCounts.push_back(mesh && mesh->SharedMesh() ? mesh->SharedMesh()->VertexCount() : 0);
    }
    shape.wheels = carController.AllWheelColliders().size();
    return shape;
}

std::optional<QVX_Damage::DamageData> QVX_DamageData::Parse(const std::string& text, const Shape& shape) {
    // The last argument turns exceptions off, so text that isn't JSON comes back as a discarded
    // value, tested next.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return {};
    // Only these four keys are required; lightData may be absent.
    for (const char* key : {"originalMeshData", "damagedMeshData", "originalWheelData", "damagedWheelData"}) {
        if (!json.contains(key)) return {};
    }
    std::optional<MeshList> original = ReadMeshes(json["originalMeshData"], shape.vertexCounts);
    std::optional<MeshList> damaged = ReadMeshes(json["damagedMeshData"], shape.vertexCounts);
    std::optional<WheelList> originalWheels = ReadWheels(json["originalWheelData"], shape.wheels);
    std::optional<WheelList> damagedWheels = ReadWheels(json["damagedWheelData"], shape.wheels);
    if (!original || !damaged || !originalWheels || !damagedWheels) return {};
    // Filled by position, so this order must follow the fields of DamageData. The two mesh lists
    // share a type, as do the two wheel lists, so swapping a pair would still compile.
    QVX_Damage::DamageData data{
        std::move(*original), std::move(*damaged), std::move(*originalWheels), std::move(*damagedWheels), {}};
    // Without this key the list stays empty and Adopt leaves the lamps as they are. Its length
    // isn't compared with the vehicle's lamps, as Adopt copes with a difference.
    if (json.contains("lightData")) {
        if (!json["lightData"].is_array()) return {};
        for (const Json& broken : json["lightData"]) {
            if (!broken.is_boolean()) return {};
            data.lightData.push_back(broken.get<bool>());
        }
    }
    return data;
}

void QVX_DamageData::SaveDamageRaw(QVX_CarController& carController, const std::string& saveName) {
    QVX_Damage* const damage = DamageOf(carController);
    if (!damage) return;
    damage->damageData.Initialize(*damage);
    Store(*damage, saveName, ToJson(damage->damageData));
}

// Returns without waiting for the text to be stored, so a load made right after it may still read
// the previous save.
void QVX_DamageData::SaveDamage(QVX_CarController& carController, const std::string& saveName) {
    QVX_Damage* const damage = DamageOf(carController);
    if (!damage) return;
    damage->StartRoutine(SaveRoutine(carController, saveName));
}

void QVX_DamageData::LoadDamageRaw(QVX_CarController& carController, const std::string& saveName) {
    QVX_Damage* const damage = DamageOf(carController);
    if (!damage) return;
    // Parsing ends before the part is touched, so a refused snapshot leaves the present damage
    // whole.
    std::optional<QVX_Damage::DamageData> data =
        Parse(Prefs::GetString(KeyOf(saveName)), ShapeOf(*damage, carController));
    if (!data) {
        Log::Error("Damage data couldn't found on the vehicle named: {}!", carController.object.name);
        return;
    }
    Adopt(*damage, std::move(*data));
    damage->CheckDamageRaw();
    Log::Info("Damage data loaded on vehicle named: {}", carController.object.name);
}

void QVX_DamageData::LoadDamage(QVX_CarController& carController, const std::string& saveName) {
    QVX_Damage* const damage = DamageOf(carController);
    if (!damage) return;
    // The settings are read and the vehicle measured here, before the routine starts, which leaves
    // just the parsing to the job.
    damage->StartRoutine(
        LoadRoutine(carController, Prefs::GetString(KeyOf(saveName)), ShapeOf(*damage, carController)));
}

}  // namespace slipline
