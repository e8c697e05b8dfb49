/*
 * Builds the coin store page with its purchase confirmation, registers both with the main menu
 * manager, and opens the page on request. A tap on a pack card goes two ways: to the card's own
 * store item, which holds the price and amount, and to the dialog's amount line. The dialog's two
 * buttons call the manager to cancel or confirm. The page's StorePage remembers the menu the
 * player came from, written on opening and read by the back button. BuildStore has to run before
 * OpenStore has any effect.
 */
#include "content/screens/store_screen.h"

#include "content/screens/widgets.h"
#include "game/garage/purchasable.h"
#include "game/menu/main_menu_manager.h"
#include "platform/core/text.h"

namespace slipline::content {
namespace {

constexpr float kEdge = 56;
constexpr Vec2 kPackCard{440, 500};
constexpr Vec2 kDialog{960, 520};
constexpr char32_t kCoins = 0xe263;  ///< "monetization_on"

/// A coin pack on offer: what it shows as its price, and what it grants.
struct Pack {
    const char* name;
    const char* title;
    float price;
    int amount;
};

// Each entry becomes one card. The row in BuildStore is sized for three cards, so adding or
// removing a pack means changing that width too.
constexpr Pack kPacks[] = {
    {"Pack5000", "Pocket money", 0.99f, 5000},
    {"Pack25000", "Garage fund", 4.99f, 25000},
    {"Pack60000", "Team budget", 9.99f, 60000},
};

/// Thousands apart, as a player reads coins: "25,000".
std::string Grouped(int amount) {
    std::string digits = std::to_string(amount);
    // Works from the right, so an inserted comma never shifts a position still to be visited. For
    // 25000 the first position is 2, giving "25,000", and the next is -1, which ends the loop.
    // Stopping above 0 keeps "500" from gaining a leading comma. The amount must not be negative,
    // as a minus sign would be counted as a digit.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
    return digits;
}

// These lines lie on a card that is itself the button, so they take no pointer hits of their own.
Text& AddLine(Object& parent, std::string name, std::string text, float size, Weight weight, Color color) {
    Text& line = AddLabel(parent, std::move(name), std::move(text), size, weight, color);
    line.horizontal = Text::Align::Center;
    line.overflow = Text::Overflow::Shrink;
    line.raycastTarget = false;
    return line;
}

// `dialogAmount` is kept by reference in the click handler, so it must live as long as the card;
// both belong to the same page.
void AddPackCard(Object& row, const Pack& pack, Text& dialogAmount) {
    Object& card = AddUi(row, pack.name);
    card.Add<LayoutElement>().preferredSize = kPackCard;
    Image& face = AddRounded(card, kTheme.panel);
    Button& button = card.Add<Button>();
    button.targetGraphic = face;
    KZ_UI_StoreItemButton& item = card.Add<KZ_UI_StoreItemButton>();
    item.price = pack.price;
    item.amount = pack.amount;

    VerticalLayout& lines = card.Add<VerticalLayout>();
    lines.padding = {32, 32, 40, 32};
    lines.spacing = 6;
    Object& glyph = AddUi(card, "Icon");
    glyph.Add<LayoutElement>().preferredSize = {-1, 120};
    AddIcon(glyph, kCoins, 110, kTheme.accent).raycastTarget = false;
    AddLine(card, "Title", pack.title, kTheme.bodySize, Weight::Medium, kTheme.dim);
    AddLine(card, "Amount", Grouped(pack.amount) + " coins", kTheme.headingSize, Weight::Bold, kTheme.text);
    AddLine(card, "Price", "$ " + Fixed(pack.price, 2), kTheme.bodySize, Weight::SemiBold, kTheme.accent);
    AddLine(card, "Free", "Free: no payment taken", kTheme.smallSize - 2, Weight::Regular, kTheme.dim);
    // Only looks like a button: it has no click handler, and its shape and label let the tap
    // through to the card.
    Object& get = AddUi(card, "Get");
    get.Add<LayoutElement>().preferredSize = {-1, kTheme.touch};
    AddRounded(get, kTheme.accent).raycastTarget = false;
    Text& label = AddText(get, "Get coins", kTheme.bodySize, Weight::SemiBold, kTheme.onAccent);
    label.horizontal = Text::Align::Center;
    label.raycastTarget = false;

    // Made once here and copied into the handler, which runs long after this function has
    // returned.
    const std::string amount = "You get " + Grouped(pack.amount) + " coins";
    button.onClick.Subscribe(item, &KZ_UI_StoreItemButton::OnClick);
    button.onClick.Subscribe(button.Life(), [&dialogAmount, amount] { dialogAmount.text = amount; });
}

}  // namespace

Object& BuildStore(Object& root, KZ_MainMenuManager& manager) {
    Object& page = AddUi(root, "Store");
    page.Get<RectTransform>()->Fill();
    StorePage& state = page.Add<StorePage>();
    manager.storeMenu = page;

    Button& back = AddIconButton(page, "Back", Icon::kBack);
    back.object.Get<RectTransform>()->Place({0, 1}, {kEdge, -kEdge}, Vec2(kTheme.touch));
    back.onClick.Subscribe(back.Life(), [&manager, &state] {
        // The purchase is cancelled before leaving. With no menu remembered, the main menu opens
        // instead.
        manager.CancelPurchaseStoreItem();
        manager.OpenMenu(state.cameFrom ? state.cameFrom.Get() : manager.mainMenu.Get());
    });
    Object& heading = AddUi(page, "Heading");
    heading.Get<RectTransform>()->Place({0.5f, 1}, {0, -kEdge}, {1000, kTheme.touch});
    Text& title = AddText(heading, "Coin store", kTheme.titleSize, Weight::Bold, kTheme.text);
    title.horizontal = Text::Align::Center;
    Object& note = AddUi(page, "No Payment");
    // The offset adds up the heading's distance from the top, its height and a gap of 8.
    note.Get<RectTransform>()->Place({0.5f, 1}, {0, -kEdge - kTheme.touch - 8}, {1300, 56});
    Text& noteText = AddText(note, "No payment is taken here: every pack is free, its price only for show",
                             kTheme.bodySize - 4, Weight::Regular, kTheme.dim);
    noteText.horizontal = Text::Align::Center;
    noteText.overflow = Text::Overflow::Shrink;

    // The confirmation, built first so that the cards can name their coins in it; drawn over them.
    Object& dialog = AddUi(page, "Purchase Confirmation");
    dialog.Get<RectTransform>()->Fill();
    Object& shade = AddUi(dialog, "Shade");
    shade.Get<RectTransform>()->Fill();
    shade.Add<Image>().color = kTheme.blocker;
    Object& panel = AddPanel(dialog, "Confirmation Panel", {0.5f, 0.5f}, {0, 0}, kDialog);
    panel.Get<Image>()->color = kTheme.panel.WithAlpha(0.98f);
    VerticalLayout& column = AddColumn(panel, 16);
    column.padding = {56, 56, 48, 48};
    AddTitle(panel, "Add these coins?", kCoins);
    // Empty until a card is tapped, when that card's handler writes its "You get ..." line here.
    Text& amount = AddLabel(panel, "Amount", "", kTheme.headingSize, Weight::Bold, kTheme.text);
    Text& price = AddLabel(panel, "StorePrice", "", kTheme.bodySize, Weight::SemiBold, kTheme.accent);
    manager.storeItemPriceText = price;
    Text& free = AddLabel(panel, "Free", "The price is only shown; nothing is charged.", kTheme.smallSize,
                          Weight::Regular, kTheme.dim);
    free.overflow = Text::Overflow::Shrink;
    Object& buttons = AddUi(panel, "Confirmation Buttons");
    buttons.Add<LayoutElement>().preferredSize = {-1, kTheme.touch};
    HorizontalLayout& pair = buttons.Add<HorizontalLayout>();
    pair.spacing = 24;
    pair.controlWidth = true;
    pair.expandWidth = true;
    Button& cancel = AddButton(buttons, "CancelPurchase", "Cancel", Icon::kClose);
    // No preferred width and an equal flexible share on both buttons: they split the row evenly,
    // however long their labels are.
    cancel.object.Get<LayoutElement>()->flexible = {1, 0};
    cancel.object.Get<LayoutElement>()->preferredSize.x = 0;
    cancel.onClick.Subscribe(manager, &KZ_MainMenuManager::CancelPurchaseStoreItem);
    Button& confirm = AddButton(buttons, "ConfirmPurchase", "Add coins", Icon::kCheck, ButtonStyle::Primary);
    confirm.object.Get<LayoutElement>()->flexible = {1, 0};
    confirm.object.Get<LayoutElement>()->preferredSize.x = 0;
    confirm.onClick.Subscribe(manager, &KZ_MainMenuManager::ConfirmPurchaseStoreItem);
    manager.purchaseConfirmationMenu = dialog;
    manager.storeConfirmationButtons = buttons;

    Object& row = AddUi(page, "Packs");
    // Three cards and the two gaps between them: 3 * 440 + 2 * 48 = 1416 wide. The 48 must match
    // the spacing set below.
    row.Get<RectTransform>()->Place({0.5f, 0.5f}, {0, -70}, {3 * kPackCard.x + 2 * 48, kPackCard.y});
    HorizontalLayout& cards = row.Add<HorizontalLayout>();
    cards.spacing = 48;
    cards.controlWidth = cards.controlHeight = true;
    for (const Pack& pack : kPacks) AddPackCard(row, pack, amount);
    // The dialog draws over the cards and takes the taps while it is open.
    dialog.SetSiblingIndex(static_cast<int>(page.Children().size()) - 1);
    // Hidden in its own right, not just through the page, or it would appear as soon as the page
    // is shown.
    dialog.SetActive(false);
    page.SetActive(false);
    return page;
}

// Does nothing while the manager has no store page. `from` is where the back button will lead, and
// each call replaces the previous one.
void OpenStore(KZ_MainMenuManager& manager, Object& from) {
    if (!manager.storeMenu) return;
    if (StorePage* const state = manager.storeMenu->Get<StorePage>()) state->cameFrom = from;
    manager.OpenMenu(manager.storeMenu);
}

}  // namespace slipline::content
