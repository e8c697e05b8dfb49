/*
 * Answers scene searches by exact name or tag with a predicate handed to the world; of several
 * objects sharing a name, FindObject returns the front one.
 */
#include "platform/scene/find.h"

namespace slipline {

Object* FindObject(std::string_view name) {
    const std::vector<Object*> found =
        Shared<World>().Objects([&](const Object& object) { return object.IsActive() && object.name == name; });
    return found.empty() ? nullptr : found.front();
}

std::vector<Object*> FindObjectsWithTag(std::string_view tag) {
    return Shared<World>().Objects([&](const Object& object) { return object.IsActive() && object.tag == tag; });
}

}  // namespace slipline
