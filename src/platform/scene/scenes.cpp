/*
 * Builds scenes out of sight and swaps them in between frames. A request copies the registered
 * builder into a pending load, whose roots stay dormant, and later calls to Advance run its stages
 * one by one or make the switch. The switch unloads the old scene, builds any stages left, wakes
 * the new roots together and then raises the event.
 */
#include "platform/scene/scenes.h"

#include <algorithm>
#include <utility>

namespace slipline {

Scene::~Scene() {
    for (const Ref<Object>& root : roots_) {
        if (root) root->DestroyNow();
    }
}

Object& Scene::Add(std::string name, const Pose& pose) {
    Object& root = Shared<World>().NewObject(std::move(name), nullptr, true);
    root.SetPose(pose);
    roots_.push_back(root);
    return root;
}

Object& Scene::Add(const Template& recipe, const Pose& pose) {
    Object& root = recipe.BuildDormant();
    root.SetPose(pose);
    roots_.push_back(root);
    return root;
}

float Scene::Progress() const { return static_cast<float>(stagesBuilt_) / (stagesBuilt_ + stages_.size()); }

void Scene::BuildNextStage() {
    // Leaves the queue before it runs, so stages it adds line up behind those already waiting.
    const Builder build = std::move(stages_.front());
    stages_.pop_front();
    build(*this);
    ++stagesBuilt_;
}

// Gives up the roots as it wakes them, so the destructor finds nothing left to destroy.
void Scene::Wake() { Shared<World>().Wake(std::exchange(roots_, {})); }

int SceneDirector::Register(std::string name, Scene::Builder build) {
    definitions_.push_back({std::move(name), std::move(build)});
    return Count() - 1;
}

int SceneDirector::IndexOf(std::string_view name) const {
    const auto found = std::ranges::find(definitions_, name, &Definition::name);
    return found == definitions_.end() ? -1 : static_cast<int>(found - definitions_.begin());
}

bool SceneDirector::Load(std::string_view name) {
    if (IndexOf(name) >= 0) return Load(IndexOf(name));
    Log::Error("There is no scene named \"{}\"", name);
    return false;
}

std::shared_ptr<const SceneLoad> SceneDirector::Request(int index, bool atOnce) {
    if (!Exists(index)) {
        Log::Error("There is no scene with build index {}", index);
        return nullptr;
    }
    if (pending_ && pending_->index != index) CancelLoad();
    if (!pending_) pending_ = std::make_unique<Pending>(index, definitions_[index].build);
    // A later request can hurry a pending load, but not slow it down again.
    pending_->atOnce |= atOnce;
    return pending_->status;
}

void SceneDirector::CancelLoad() {
    if (pending_) pending_->status->done = true;
    pending_.reset();
}

bool SceneDirector::Advance() {
    if (!pending_) return false;
    Scene& scene = pending_->scene;
    if (!pending_->atOnce && !scene.IsBuilt()) {
        scene.BuildNextStage();
        // A stage that queues more can lower the ratio: 1 built of 2 is 0.5, and if the second
        // adds 3 it becomes 2 of 5, so the higher value is kept.
        pending_->status->progress = std::max(pending_->status->progress, scene.Progress());
        return false;
    }

    // From here on, a hook that asks for a scene makes a new request.
    const std::unique_ptr<Pending> load = std::move(pending_);
    Shared<World>().UnloadScene();
    while (!scene.IsBuilt()) scene.BuildNextStage();
    activeIndex_ = load->index;
    *load->status = {.progress = 1, .done = true};
    scene.Wake();
    loaded.Raise(activeIndex_);
    return true;
}

}  // namespace slipline
