#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/template.h"

namespace slipline {

/// A scene while it is being built. All of it is dormant, and wakes together when the last stage is done.
class Scene {
public:
    using Builder = std::function<void(Scene&)>;

    explicit Scene(Builder build) { AddStage(std::move(build)); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    /// Destroys what was built and never woken.
    ~Scene();

    /// A new root.
    Object& Add(std::string name, const Pose& pose = {});
    Object& Add(const Template& recipe, const Pose& pose = {});
    /// The first T among what has been built so far, for wiring.
    template <class T>
    T* Get() const {
        for (const Ref<Object>& root : roots_) {
            if (T* const found = root ? root->GetInChildren<T>(Inactive::Include) : nullptr) return found;
        }
        return nullptr;
    }

    /// Queues more building. An asynchronous load runs one stage a frame, and counts them for its progress.
    void AddStage(Builder build) { stages_.push_back(std::move(build)); }

    bool IsBuilt() const { return stages_.empty(); }
    float Progress() const;
    void BuildNextStage();
    void Wake();

private:
    std::vector<Ref<Object>> roots_;
    std::deque<Builder> stages_;
    int stagesBuilt_ = 0;
};

/// How far a load has come.
struct SceneLoad {
    float progress = 0;  ///< 0..1, never falling.
    bool done = false;   ///< The scene is running, or another load has taken this one's place.
};

/// The application's scenes, by build index and name. Reach it through Scenes().
///
/// A load takes effect between frames. Asking again for the pending one changes nothing; asking for another replaces
/// it.
class SceneDirector {
public:
    /// With the build index, after the new scene's creation and enable hooks.
    Event<int> loaded;

    /// Answers the scene's build index: they count from 0 in order of registration.
    int Register(std::string name, Scene::Builder build);
    /// -1 when there is no such scene.
    int IndexOf(std::string_view name) const;
    int Count() const { return static_cast<int>(definitions_.size()); }
    /// Empty when there is no such scene.
    std::string NameOf(int index) const { return Exists(index) ? definitions_[index].name : ""; }

    /// -1 before the first load.
    int ActiveIndex() const { return activeIndex_; }
    std::string ActiveName() const { return NameOf(activeIndex_); }
    bool IsLoading() const { return pending_ != nullptr; }

    /// These log an error, and answer false or null, when there is no such scene.
    bool Load(int index) { return Request(index, true) != nullptr; }
    bool Load(std::string_view name);
    /// Builds it a stage a frame, while the active scene goes on.
    std::shared_ptr<const SceneLoad> LoadAsync(int index) { return Request(index, false); }

    /// Between frames: builds what is due, and changes scene when that was the last of it. True if it did.
    bool Advance();
    void CancelLoad();

private:
    struct Definition {
        std::string name;
        Scene::Builder build;
    };
    struct Pending {
        Pending(int index, Scene::Builder build) : index(index), scene(std::move(build)) {}

        int index;
        Scene scene;
        bool atOnce = false;
        std::shared_ptr<SceneLoad> status = std::make_shared<SceneLoad>();
    };

    bool Exists(int index) const { return index >= 0 && index < Count(); }
    std::shared_ptr<const SceneLoad> Request(int index, bool atOnce);

    std::vector<Definition> definitions_;
    std::unique_ptr<Pending> pending_;
    int activeIndex_ = -1;
};

inline SceneDirector& Scenes() { return Shared<SceneDirector>(); }

}  // namespace slipline
