#pragma once

#include <mutex>
#include <string>
#include <typeinfo>

#include "platform/scene/find.h"

namespace slipline {

/// The class name of a type, without its namespace: the name a registry's own object gets.
std::string GNV_ClassName(const std::type_info& type);

/// The one T of the running scene: the one already known, else the first in the scene, else a new object named after
/// T with a T on it. The first access therefore makes the registry in a scene that has none.
template <class T>
class GNV_Singleton : public Component {
public:
    static T& Instance() {
        State& state = Shared<State>();
        const std::scoped_lock lock(state.m_Lock);
        if (state.m_Instance) return *state.m_Instance;
        if (T* const found = Find<T>()) {
            state.m_Instance = found;
            return *found;
        }
        T& made = Object::Create(GNV_ClassName(typeid(T))).template Add<T>();
        state.m_Instance = made;
        return made;
    }

private:
    struct State {
        Ref<T> m_Instance;
        /// A new instance's hooks may ask for it again.
        std::recursive_mutex m_Lock;
    };
};

}  // namespace slipline
