#pragma once

#include <mutex>
#include <typeinfo>

#include "platform/scene/find.h"
#include "platform/scene/object.h"
#include "vehicle/core/singleton.h"

namespace slipline {

/// A base for a networked component of which there is one, kept across scene loads: the one already known, else the
/// first in the loaded scenes, else a new object named after T that survives scene loads.
template <class T>
class KZ_AurexSingleton : public Component {
public:
    static T& Instance() {
        State& state = Shared<State>();
        const std::scoped_lock lock(state.lock);
        if (state.instance) return *state.instance;
        if (T* const found = Find<T>()) {
            state.instance = found;
            return *found;
        }
        Object& holder = Object::Create(QVX_ClassName(typeid(T)));
        holder.MakePersistent();
        T& made = holder.template Add<T>();
        state.instance = made;
        return made;
    }

private:
    struct State {
        Ref<T> instance;
        std::recursive_mutex lock;  ///< A new instance's hooks may ask for it again.
    };
};

}  // namespace slipline
