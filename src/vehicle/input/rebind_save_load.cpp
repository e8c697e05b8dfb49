#include "vehicle/input/rebind_save_load.h"

#include "platform/storage/prefs.h"
#include "vehicle/input/input_actions.h"

namespace slipline {
namespace {

InputActionAsset* Asset() {
    QVX_InputActions* const actions = QVX_InputActions::Instance();
    return actions ? actions->inputActions.get() : nullptr;
}

}  // namespace

void QVX_RebindSaveLoad::Save() {
    if (InputActionAsset* const asset = Asset()) Prefs::SetString(kKey, asset->SaveBindingOverrides());
}

void QVX_RebindSaveLoad::Load() {
    InputActionAsset* const asset = Asset();
    const std::string saved = Prefs::GetString(kKey);
    if (!asset || saved.empty()) return;
    // Cleared first, so that a value that can't be read leaves the defaults rather than half of an old set.
    asset->RemoveAllBindingOverrides();
    asset->LoadBindingOverrides(saved);
}

}  // namespace slipline
