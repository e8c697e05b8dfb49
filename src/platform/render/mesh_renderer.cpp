#include "platform/render/mesh_renderer.h"

namespace slipline {
namespace {

/// Answers the held value to edit, copying it first unless this holder made it. What the renderer keeps of a drawn
/// frame also holds it, so the count of holders can't tell.
template <class T>
T& Own(std::shared_ptr<const T>& held, bool& owned) {
    if (!owned || !held) {
        held = held ? std::make_shared<T>(*held) : std::make_shared<T>();
        owned = true;
    }
    // Made above as a mutable T, so taking the constness away is sound.
    return const_cast<T&>(*held);
}

}  // namespace

MeshRenderer::MeshRenderer(MeshRef mesh, std::vector<MaterialRef> materials)
    : mesh_(std::move(mesh)), materials_(std::move(materials)), ownMaterials_(materials_.size(), false) {}

MeshRenderer::MeshRenderer(MeshRef mesh, MaterialRef material) : mesh_(std::move(mesh)) {
    materials_.push_back(std::move(material));
    ownMaterials_.push_back(false);
}

MeshRenderer::MeshRenderer(const MeshRenderer& original)
    : Component(original),
      castShadows(original.castShadows),
      isStatic(original.isStatic),
      cullDistance(original.cullDistance),
      mesh_(original.mesh_),
      materials_(original.materials_),
      ownMaterials_(original.materials_.size(), false) {}

void MeshRenderer::SetSharedMesh(MeshRef mesh) {
    mesh_ = std::move(mesh);
    ownMesh_ = false;
}

Mesh& MeshRenderer::EditMesh() { return Own(mesh_, ownMesh_); }

void MeshRenderer::SetSharedMaterials(std::vector<MaterialRef> materials) {
    materials_ = std::move(materials);
    ownMaterials_.assign(materials_.size(), false);
}

Material& MeshRenderer::EditMaterial(std::size_t slot) {
    if (materials_.size() <= slot) materials_.resize(slot + 1);
    ownMaterials_.resize(materials_.size(), false);
    bool owned = ownMaterials_[slot];
    Material& material = Own(materials_[slot], owned);
    ownMaterials_[slot] = owned;
    return material;
}

const Material* MeshRenderer::MaterialFor(std::size_t subMesh) const {
    if (materials_.empty()) return nullptr;
    return materials_[std::min(subMesh, materials_.size() - 1)].get();
}

Bounds MeshRenderer::WorldBounds() const {
    return mesh_ ? mesh_->LocalBounds().Transformed(object.Matrix()) : Bounds{};
}

}  // namespace slipline
