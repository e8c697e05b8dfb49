/*
 * Writes the player's changed bindings out as JSON text and puts them back from it. Saving walks
 * the maps and records just the bindings whose overridePath is set, so the others go on following
 * their built paths. Loading works in two passes: it checks the entries into a list, then clears
 * the present overrides and applies the list through ApplyBindingOverride.
 */
#include <nlohmann/json.hpp>

#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/input/action.h"
#include "platform/input/control_path.h"

namespace slipline {
namespace {

/// One entry of the saved JSON, checked.
struct SavedOverride {
    InputAction* action;
    int bindingIndex;
    std::string path;
};

// The pointer leads into the entry itself, so it lasts only as long as the document. A missing key
// and a value of another type, such as a number, both give null.
const std::string* StringField(const Json& entry, const char* key) {
    const auto found = entry.find(key);
    return found != entry.end() && found->is_string() ? found->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

std::string InputActionAsset::SaveBindingOverrides() const {
    Json entries = Json::array();
    for (const auto& map : maps_) {
        for (int actionIndex = 0; actionIndex < map->ActionCount(); ++actionIndex) {
            const InputAction& action = map->Action(actionIndex);
            for (int index = 0; index < static_cast<int>(action.bindings.size()); ++index) {
                if (action.bindings[index].overridePath.empty()) continue;
                Json entry = Json::object();
                entry["action"] = action.FullName();
                entry["id"] = action.BindingId(index);
                entry["path"] = action.bindings[index].overridePath;
                entries.push_back(std::move(entry));
            }
        }
    }
    Json document = Json::object();
    document["bindings"] = std::move(entries);
    return document.dump();
}

bool InputActionAsset::LoadBindingOverrides(std::string_view json) {
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    const Json document = Json::parse(json.begin(), json.end(), nullptr, false);
    const auto list = document.is_object() ? document.find("bindings") : document.end();
    if (document.is_discarded() || list == document.end() || !list->is_array()) {
        Log::Warning("The saved controls can't be read; the default controls stay");
        return false;
    }

    std::vector<SavedOverride> overrides;
    for (const Json& entry : *list) {
        const std::string* const action = entry.is_object() ? StringField(entry, "action") : nullptr;
        const std::string* const id = entry.is_object() ? StringField(entry, "id") : nullptr;
        const std::string* const path = entry.is_object() ? StringField(entry, "path") : nullptr;
        InputAction* const target = action ? FindAction(*action) : nullptr;
        const int index = target && id ? target->FindBinding(*id) : -1;
        // The index is tested first: it is -1 when target is null, so target is used only once it
        // is known to exist. A composite's head is refused because the paths belong to its parts.
        if (index < 0 || !path || !ParseControlPath(*path) || target->bindings[index].IsComposite()) {
            Log::Warning("A saved control is left out: {}", entry.dump());
            continue;
        }
        overrides.push_back({target, index, *path});
    }

    // An empty list gets here too, so {"bindings": []} clears every override and answers true.
    RemoveAllBindingOverrides();
    for (SavedOverride& saved : overrides)
        saved.action->ApplyBindingOverride(saved.bindingIndex, std::move(saved.path));
    return true;
}

}  // namespace slipline
