#pragma once

#include <mutex>
#include <string>
#include <typeinfo>

#include "platform/scene/find.h"
#include "vehicle/core/component.h"

namespace slipline {

/// The class name of a type, without its namespace, as the log prints it.
std::string QVX_ClassName(const std::type_info& type);

/// The one T of the running scenes: the one already known, else the first in the scene, else a new object named after
/// T.
template <class T>
class QVX_Singleton : public QVX_GenericComponent {
public:
    static T& Instance() {
        State& state = Shared<State>();
        const std::scoped_lock lock(state.m_Lock);
        if (state.m_Instance) return *state.m_Instance;
        if (T* const found = Find<T>()) {
            state.m_Instance = found;
            return *found;
        }
        T& made = Object::Create(QVX_ClassName(typeid(T))).template Add<T>();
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
