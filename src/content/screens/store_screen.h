#pragma once

#include "platform/scene/object.h"

namespace slipline {

class KZ_MainMenuManager;

namespace content {

/// The coin store: three packs, each with its shown price and the coins it grants, and the confirmation that grants
/// them. No payment is taken, and the page says so. Sets the manager's store panel, its confirmation and its price
/// label. Widgets: Pack5000, Pack25000, Pack60000, ConfirmPurchase, CancelPurchase and Back.
Object& BuildStore(Object& root, KZ_MainMenuManager& manager);

/// Opens the store; its way back leads to `from`.
void OpenStore(KZ_MainMenuManager& manager, Object& from);

/// The store page's memory of where it was opened from.
class StorePage : public Component {
public:
    Ref<Object> cameFrom;
};

}  // namespace content
}  // namespace slipline
