/*
 * Builds a template's tree dormant, then parents, places and wakes it, or destroys it unwoken
 * after an inspection.
 */
#include "platform/scene/template.h"

#include "platform/scene/object.h"

namespace slipline {
namespace {

Object& Wake(Object& root, const Template::Builder& prepare) {
    if (prepare) prepare(root);
    const Ref<Object> handle = root;
    Shared<World>().Wake({&handle, 1});
    return root;
}

}  // namespace

Object& Template::BuildDormant() const {
    Object& root = Shared<World>().NewObject(name_, nullptr, true);
    if (build_) build_(root);
    return root;
}

Object& Template::Instantiate(const Pose& pose, Object* parent, const Builder& prepare) const {
    Object& root = BuildDormant();
    // Parenting keeps the local pose, so the pose in the world is set after it; the other way
    // round, the parent's own pose would shift the result.
    root.SetParent(parent, Keep::LocalPose);
    root.SetPose(pose);
    return Wake(root, prepare);
}

Object& Template::Instantiate(Object& parent, const Builder& prepare) const {
    Object& root = BuildDormant();
    root.SetParent(&parent, Keep::LocalPose);
    return Wake(root, prepare);
}

void Template::Inspect(const Builder& look) const {
    Object& root = BuildDormant();
    look(root);
    root.DestroyNow();
}

}  // namespace slipline
