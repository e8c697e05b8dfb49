/*
 * Finds the surface table among the resources and turns a surface index into one of its rows.
 */
#include "vehicle/settings/ground_materials.h"

#include "platform/scene/resources.h"

namespace slipline {

QVX_GroundMaterials* QVX_GroundMaterials::Instance() {
    return Resources::Load<QVX_GroundMaterials>("QVX_GroundMaterials");
}

// With three rows, 2 gives the last, while -1 and 3 both give row 0.
const QVX_GroundMaterials::GroundMaterialFrictions* QVX_GroundMaterials::Row(int index) const {
    if (frictions.empty()) return nullptr;
    return index >= 0 && static_cast<std::size_t>(index) < frictions.size() ? &frictions[index] : &frictions[0];
}

}  // namespace slipline
