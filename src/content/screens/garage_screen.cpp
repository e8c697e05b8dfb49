/*
 * Builds the garage page as a tree of UI objects and wires its controls to the car customization
 * components. BuildGarage puts a KZ_ModHandler on the root, builds eight panels into one holder at
 * the right and stores them in the handler, then makes eight category tabs whose clicks ask the
 * handler for their panel. The panels share helpers: AddCard and AddLock for things bought once,
 * AddUpgradeRow for levels, AddSetupSlider for tuning. The page is left hidden; OpenGarage shows
 * it, records the menu to return to and clicks the paint tab, so BuildGarage has to run first.
 */
#include "content/screens/garage_screen.h"

#include <cmath>
#include <functional>
#include <memory>

#include "content/cars/custom_looks.h"
#include "content/cars/custom_wheels.h"
#include "content/screens/store_screen.h"
#include "content/screens/widgets.h"
#include "game/garage/customization_buttons.h"
#include "game/garage/customization_controls.h"
#include "game/garage/mod_handler.h"
#include "game/garage/purchasable.h"
#include "game/menu/main_menu_manager.h"
#include "game/menu/showroom_camera.h"
#include "platform/core/text.h"
#include "platform/ui/layout.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/scene_manager.h"
#include "vehicle/customization/customizer.h"
#include "vehicle/customization/setup_manager.h"

namespace slipline::content {
namespace {

constexpr float kEdge = 56;                           ///< Canvas units between the screen's edge and what sits at it.
constexpr float kHeader = kEdge + kTheme.touch + 24;  ///< From the top to the first thing below the header.
constexpr float kTabsWidth = 480;
// Two tabs and a gap fill kTabsWidth: BuildGarage takes 480 - 2 * 232 = 16 as the horizontal gap.
// A wider tab eats into it, and above 240 the gap turns negative and the tabs overlap.
constexpr Vec2 kTab{232, kTheme.touch};
constexpr float kPanelWidth = 680;
constexpr float kPanelInset = 28;
// Three cards and two gaps of 19 take 3 * 190 + 2 * 19 = 608 units, which fits the 680 - 2 * 28 =
// 624 inside a panel's padding.
constexpr Vec2 kCard{190, 168};
// Down a card of 168 go 12 units of margin, 78 of picture, 2 of gap, 36 of name, 32 of price and 8
// of margin. That is exactly the card's height, so a taller picture runs into the name unless
// kCard.y grows too.
constexpr float kCardPicture = 78;
// The level column reaches 66 + 40 = 106 units below the row's top, so the row can't shrink below
// that without cutting into it.
constexpr float kUpgradeRow = 126;
constexpr float kSliderLine = 32;  ///< The label line above a setup slider.
// With the label line a setup cell is 32 + 88 = 120 units high; BuildSetup sizes its pages in
// multiples of that sum.
constexpr float kSliderArea = 88;
constexpr float kViewBar = 840;
// Pixels along each side of a drawn rim. DrawRim computes 128 * 128 = 16,384 pixels one by one for
// each wheel, so doubling the size makes four times the work.
constexpr int kPictureSize = 128;

// Prices in coins: looks once each, unlocked on every car; upgrades per level.
constexpr int kPaintPrice = 2000;
constexpr int kWheelPrice = 4000;
constexpr int kSpoilerPrice = 5000;
constexpr int kSirenPrice = 3000;
constexpr int kDecalPrice = 2500;
constexpr int kNeonPrice = 6000;
constexpr int kUpgradePrice = 2500;

constexpr char32_t kPalette = 0xe40a;     ///< "palette"
constexpr char32_t kTire = 0xe019;        ///< "album": a disc with its hub
constexpr char32_t kBrush = 0xe3ae;       ///< "brush"
constexpr char32_t kGlow = 0xe0f0;        ///< "lightbulb"
constexpr char32_t kWingIcon = 0xe539;    ///< "flight"
constexpr char32_t kSirenIcon = 0xe7f7;   ///< "notifications_active": a ringing alarm
constexpr char32_t kBlock = 0xe14b;       ///< "block": a choice of nothing.
constexpr char32_t kRotate = 0xe863;      ///< "autorenew"
constexpr char32_t kSwapHoriz = 0xe8d4;   ///< "swap_horiz"
constexpr char32_t kSwapVert = 0xe8d5;    ///< "swap_vert"
constexpr char32_t kEngineIcon = 0xe80e;  ///< "whatshot": a flame
constexpr char32_t kBrakeIcon = 0xe160;   ///< "report": a stop sign

/// A setup slider's label and range: the range fits the shown car each time its panel opens, and the label follows
/// the value with as many decimals as the value needs.
class GarageSliderLabel : public Component {
public:
    Ref<Slider> slider;
    Ref<Text> value;
    // Digits after the point in the label. AddSetupSlider also limits the slider to whole numbers
    // when this is 0, so the label then hides no fraction.
    int decimals = 0;
    // Picks this slider's limits out of a car's setup. The colour sliders leave it empty and so
    // keep the limits they were built with.
    std::function<QVX_SetupRange(const QVX_SetupLimits&)> range;

protected:
    // Refits the limits each time the slider is enabled, since another car may be active by then.
    // Without an active car, a customizer or a customization manager, the slider keeps the limits
    // it has.
    void OnEnable() override {
        // NaN equals nothing, not even itself, so the next OnFrame sees a difference and writes
        // the text even when the value hasn't moved.
        shown_ = NAN;
        QVX_CarController* const car = QVX_SceneManager::Instance().activePlayerVehicle;
        QVX_Customizer* const customizer = car ? car->Customizer() : nullptr;
        QVX_VehicleUpgrade_CustomizationManager* const setup =
            customizer ? customizer->CustomizationManager() : nullptr;
        if (slider && setup && range) {
            const QVX_SetupRange fitted = range(setup->limits);
            slider->minValue = fitted.minimum;
            slider->maxValue = fitted.maximum;
        }
    }
    // Polls the value rather than listening to the slider's event, so a value set with
    // SetValueWithoutNotify reaches the label too. The text is rewritten only when the value
    // differs from the one shown.
    void OnFrame() override {
        if (!slider || !value || slider->Value() == shown_) return;
        shown_ = slider->Value();
        value->text = Fixed(shown_, decimals);
    }

private:
    float shown_ = NAN;
};

// The page fills the root, so what is placed in it can be anchored to the root's own edges.
Object& AddPage(Object& root, std::string name) {
    Object& page = AddUi(root, std::move(name));
    page.Get<RectTransform>()->Fill();
    return page;
}

/// A rim seen from the side: tyre, lip, spokes and hub, drawn for a wheel card.
Texture DrawRim(std::string name, int spokes, float spokeWidth, float twist, bool dish) {
    Texture texture(std::move(name), {kPictureSize, kPictureSize}, Texture::Filter::Mipmapped, Texture::Wrap::Clamp);
    const Color tyre = Color::Hex(0x1c1e22), lip = Color::Hex(0xd9dde3), face = Color::Hex(0xaeb5bf),
                hole = Color::Hex(0x2a2e35), hub = Color::Hex(0x6d747e);
    for (int y = 0; y < kPictureSize; ++y) {
        for (int x = 0; x < kPictureSize; ++x) {
            // Maps the pixel's centre to -1..1, so r is 0 at the hub and 1 at the tyre's outer
            // edge; x = 0 gives 0.5 / 64 - 1 = -0.992. The colour is then decided from the outside
            // in, each smaller radius overwriting the one before, so the order of the tests
            // matters. Corners beyond r = 1 stay clear.
            const Vec2 p = (Vec2(x, y) + 0.5f) / (kPictureSize * 0.5f) - 1.f;
            const float r = Length(p);
            Color color = kClear;
            if (r <= 1) color = tyre;
            if (r <= 0.74f) color = lip;
            if (r <= 0.68f) {
                // The twist shifts the pattern more the farther out a pixel lies: 2.2 gives 2.2 *
                // 0.68 = 1.5 radians at the lip, which bends the spokes into curves. With 0 they
                // run straight.
                const float angle = std::atan2(p.y, p.x) + twist * r;
                // Counts sectors around the circle and keeps the fraction, which runs from 0 to 1
                // across one sector. atan2 starts at -pi, which is -7 for 14 spokes, and fmod
                // keeps the sign of its input, so 64 lifts the sum above zero; being whole, it
                // leaves the fraction alone. A whole number of spokes makes the pattern meet
                // without a seam at plus and minus pi.
                const float sector = std::fmod(angle / (2 * kPi) * spokes + 64.f, 1.f);
                // The spoke sits in the middle of its sector. With 5 spokes a sector is 72
                // degrees, and a width of 0.42 covers 0.29 to 0.71 of it, about 30 degrees.
                const bool spoke = std::abs(sector - 0.5f) < spokeWidth * 0.5f;
                // A dish turns the pattern round: the face is solid, and the spokes' places become
                // holes between 0.4 and 0.58 of the radius.
                color = dish ? (spoke && r > 0.4f && r < 0.58f ? hole : face) : (spoke ? face : hole);
            }
            // Comes after the spokes, so it covers their inner ends.
            if (r <= 0.2f) color = hub;
            // Soft edge of the tyre.
            if (r > 0.97f && r <= 1) color = color.WithAlpha((1 - r) / 0.03f);
            texture.SetPixel(x, y, color);
        }
    }
    return texture;
}

/// One picture for each of the changeable wheels, in the list's order: "Mesh", "Star", "Turbine", "Split", "Dish".
TextureRef RimPicture(std::size_t index) {
    // The row number has to match the wheel's index in CustomWheelTemplates, because BuildWheels
    // passes that index on.
    struct Look {
        int spokes;
        float width;
        float twist;
        bool dish;
    };
    static constexpr Look kLooks[] = {{14, 0.35f, 0, false},
                                      {5, 0.42f, 0, false},
                                      {12, 0.45f, 2.2f, false},
                                      {10, 0.3f, 0, false},
                                      {8, 0.4f, 0, true}};
    // An index past the table starts over instead of reading outside it: a sixth wheel, index 5,
    // gets the first look again under the name "Rim 5".
    const Look& look = kLooks[index % std::size(kLooks)];
    return std::make_shared<const Texture>(
        DrawRim("Rim " + std::to_string(index), look.spokes, look.width, look.twist, look.dish));
}

/// What a card shows above its name.
struct Picture {
    Color swatch = kClear;  ///< A rounded plate of this colour, when it isn't clear.
    TextureRef texture;     ///< An image over the plate.
    // Colours the texture or the disc. The icon doesn't use it and is drawn in the theme's text
    // colour.
    Color tint = kWhite;
    char32_t icon = Icon::kNone;
    bool disc = false;  ///< The texture is the theme's soft disc, for a glow.
};

/// A card of a panel's grid: its picture, name and price, with a lock over it while it is locked. A price of 0 is
/// free and has no lock.
Button& AddCard(Object& grid, std::string name, std::string label, const Picture& picture, int price) {
    // The card only draws the lock's badge; AddLock adds the component that sells it. Both compare
    // the price with 0, so a caller has to pass the same price to both, or a badge appears with
    // nothing to buy behind it.
    Object& card = AddUi(grid, std::move(name));
    Image& face = AddRounded(card, kTheme.raised);
    Button& button = card.Add<Button>();
    button.targetGraphic = face;

    Object& art = AddUi(card, "Picture");
    art.Get<RectTransform>()->Place({0.5f, 1}, {0, -12}, {kCard.x - 24, kCardPicture});
    // The alpha alone decides whether there is a plate, so a swatch that comes with alpha 0
    // wouldn't show; BuildPaints sets it to 1 for that case.
    if (picture.swatch.a > 0) {
        Image& plate = AddRounded(art, picture.swatch);
        // The plate, image and glyphs are taken out of touch handling, so a tap on the picture
        // goes to the card's face, the button's target.
        plate.raycastTarget = false;
    }
    if (picture.texture || picture.disc) {
        Object& image = AddUi(art, "Image");
        image.Get<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, Vec2(kCardPicture - 8));
        Image& shown = image.Add<Image>();
        // The disc wins when a picture has both a disc and a texture.
        shown.texture = picture.disc ? DiscTexture() : picture.texture;
        shown.color = picture.tint;
        shown.raycastTarget = false;
    }
    if (picture.icon != Icon::kNone) {
        Object& glyph = AddUi(art, "Icon");
        glyph.Get<RectTransform>()->Fill();
        AddIcon(glyph, picture.icon, 64, kTheme.text).raycastTarget = false;
    }

    Object& words = AddUi(card, "Name");
    words.Get<RectTransform>()->Place({0.5f, 0}, {0, 40}, {kCard.x - 16, 36}, {0.5f, 0});
    Text& title = AddText(words, std::move(label), kTheme.smallSize - 2, Weight::SemiBold, kTheme.text);
    title.horizontal = Text::Align::Center;
    // A long name shrinks to the 190 - 16 = 174 units it has instead of running over the card's
    // edge.
    title.overflow = Text::Overflow::Shrink;

    Object& cost = AddUi(card, "Price Label");
    cost.Get<RectTransform>()->Place({0.5f, 0}, {0, 8}, {kCard.x - 16, 32}, {0.5f, 0});
    // A priced card starts with an empty price line; only a free one gets its words here.
    Text& costText = AddText(cost, price > 0 ? "" : "Free", kTheme.smallSize - 4, Weight::Medium, kTheme.accent);
    costText.horizontal = Text::Align::Center;

    if (price > 0) {
        // A badge at the picture's corner, so that the picture still shows what the coins buy.
        Object& lock = AddUi(card, "Locked");
        lock.Get<RectTransform>()->Place({1, 1}, {-4, -4}, Vec2(52));
        Image& badge = lock.Add<Image>();
        badge.texture = DiscTexture();
        badge.color = Color::Hex(0x05070c, 0.85f);
        badge.raycastTarget = false;
        Object& glyph = AddUi(lock, "Icon");
        glyph.Get<RectTransform>()->Fill();
        AddIcon(glyph, Icon::kLock, 30, kTheme.text).raycastTarget = false;
    }
    return button;
}

/// The lock on a card: bought once, for every car.
void AddLock(Button& card, int price) {
    // A "None" card arrives with a price of 0 and stays a plain button.
    if (price <= 0) return;
    KZ_UIPurchasable& lock = card.object.Add<KZ_UIPurchasable>();
    lock.price = price;
    lock.button = card;
    // Called last, when the price and the button are already in place.
    lock.SetDefaults();
}

/// A panel of the garage over the right of the screen: its heading, a hint and whatever goes below.
Object& AddClassPanel(Object& holder, std::string name, std::string title, char32_t icon, std::string hint) {
    // The panel fills its holder, so panels built into the same holder lie exactly over each
    // other. The category tabs switch between them through KZ_ModHandler::ChooseClass.
    Object& panel = AddUi(holder, std::move(name));
    panel.Get<RectTransform>()->Fill();
    AddRounded(panel, kTheme.panel);
    VerticalLayout& column = AddColumn(panel, 14);
    column.padding = {kPanelInset, kPanelInset, kPanelInset, kPanelInset};
    column.expandWidth = true;
    // An empty title or hint adds nothing to the column. BuildSetup leaves both out, and its two
    // tabs take the top place.
    if (!title.empty()) AddTitle(panel, std::move(title), icon);
    if (!hint.empty()) {
        Text& line = AddLabel(panel, "Hint", std::move(hint), kTheme.smallSize - 2, Weight::Regular, kTheme.dim);
        line.overflow = Text::Overflow::Shrink;
    }
    return panel;
}

/// The cards' grid of a panel, three to a row.
Object& AddGrid(Object& panel, std::size_t cards) {
    Object& grid = AddUi(panel, "Choices");
    GridLayout& cells = grid.Add<GridLayout>();
    cells.cellSize = kCard;
    cells.spacing = {19, 16};
    cells.columns = 3;
    // A partly filled row counts as a whole one: 10 cards give ceil(3.33) = 4 rows and 4 * 168 + 3
    // * 16 = 720 units. The division has to be in floats, since an integer one would lose the last
    // row. The 3 and the 16 repeat the columns and vertical spacing set above and must change with
    // them.
    const float rows = std::ceil(static_cast<float>(cards) / 3);
    grid.Add<LayoutElement>().preferredSize = {-1, rows * kCard.y + (rows - 1) * 16};
    return grid;
}

constexpr const char* kLockHint = "Tap a lock to buy, then tap to fit";

// Each card carries its own QVX_UI_Color, and a click runs that component's OnClick. The swatch is
// read from ColorOf with the same picked colour, so the card and the component can't name
// different colours. Nine cards make three rows, 3 * 168 + 2 * 16 = 536 units.
Object& BuildPaints(Object& holder) {
    Object& panel = AddClassPanel(holder, "Paint Panel", "Paint", kPalette, kLockHint);
    static const std::pair<QVX_UI_Color::PickedColor, const char*> kPaints[] = {
        {QVX_UI_Color::PickedColor::Orange, "Orange"}, {QVX_UI_Color::PickedColor::Red, "Red"},
        {QVX_UI_Color::PickedColor::Green, "Green"},   {QVX_UI_Color::PickedColor::Blue, "Blue"},
        {QVX_UI_Color::PickedColor::Black, "Black"},   {QVX_UI_Color::PickedColor::White, "White"},
        {QVX_UI_Color::PickedColor::Cyan, "Cyan"},     {QVX_UI_Color::PickedColor::Magenta, "Magenta"},
        {QVX_UI_Color::PickedColor::Pink, "Pink"},
    };
    Object& grid = AddGrid(panel, std::size(kPaints));
    for (const auto& [picked, label] : kPaints) {
        const Color swatch = QVX_UI_Color::ColorOf(picked).WithAlpha(1);
        Button& card = AddCard(grid, std::string("Paint") + label, label, {.swatch = swatch}, kPaintPrice);
        QVX_UI_Color& paint = card.object.Add<QVX_UI_Color>();
        paint.pickedColor = picked;
        card.onClick.Subscribe(paint, &QVX_UI_Color::OnClick);
        AddLock(card, kPaintPrice);
    }
    return panel;
}

// The position i ties together the template, the wheelIndex behind the click and the picture from
// RimPicture. Reordering the templates without the looks in RimPicture leaves the names right but
// puts the wrong pictures above them.
Object& BuildWheels(Object& holder) {
    Object& panel = AddClassPanel(holder, "Wheels Panel", "Wheels", kTire, kLockHint);
    const std::vector<Template> wheels = CustomWheelTemplates();
    Object& grid = AddGrid(panel, wheels.size());
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        // "Star Wheel" is the star.
        std::string label = wheels[i].Name();
        // The suffix is 6 characters with its space, so "Star Wheel" is cut from 10 to 4 and its
        // card is named "WheelStar". A name without the suffix is kept whole.
        if (label.ends_with(" Wheel")) label.resize(label.size() - 6);
        std::string cardName = "Wheel" + label;
        std::erase(cardName, ' ');
        Button& card = AddCard(grid, cardName, label, {.texture = RimPicture(i)}, kWheelPrice);
        QVX_UI_Wheel& wheel = card.object.Add<QVX_UI_Wheel>();
        wheel.wheelIndex = static_cast<int>(i);
        card.onClick.Subscribe(wheel, &QVX_UI_Wheel::OnClick);
        AddLock(card, kWheelPrice);
    }
    return panel;
}

/// The spoilers' and the sirens' panels: a free "None" card, then the parts, in the managers' order.
template <class Choice, void (Choice::*kAction)()>
Object& BuildParts(Object& holder, std::string name, std::string title, char32_t icon, std::string prefix,
                   const std::vector<std::string>& parts, int price) {
    // The click method is a template argument because the two component types name theirs
    // differently, OnClick for spoilers and Upgrade for sirens. Three spoilers and "None" make 4
    // cards in two rows; two sirens and "None" make 3 in one.
    Object& panel = AddClassPanel(holder, std::move(name), std::move(title), icon, kLockHint);
    Object& grid = AddGrid(panel, parts.size() + 1);
    // -1 stands for no part and goes into choice.index as it is. The cast keeps the comparison
    // signed: against an unsigned size, -1 would become a huge number and the loop would not run
    // at all.
    for (int i = -1; i < static_cast<int>(parts.size()); ++i) {
        const bool none = i < 0;
        const std::string label = none ? "None" : parts[i];
        std::string cardName = prefix + (none ? "None" : label);
        // Only the object's name loses its spaces, not the label: "Light Bar" gives
        // "SirenLightBar".
        std::erase(cardName, ' ');
        Button& card = AddCard(grid, cardName, label, {.icon = none ? kBlock : icon}, none ? 0 : price);
        Choice& choice = card.object.Add<Choice>();
        choice.index = i;
        card.onClick.Subscribe(choice, kAction);
        AddLock(card, none ? 0 : price);
    }
    return panel;
}

// Works in two steps: a side tab runs QVX_UI_DecalSetLocation::Upgrade, and a card then runs
// QVX_UI_Decal::Upgrade with its own material. The cards hold no side of their own, so one grid
// serves the four sides.
Object& BuildDecals(Object& holder) {
    Object& panel = AddClassPanel(holder, "Decals Panel", "Decals", kBrush, "Choose a side, then a decal for it");
    // The side buttons steer every decal card.
    Object& sides = AddUi(panel, "Sides");
    sides.Add<LayoutElement>().preferredSize = {-1, kTheme.touch};
    HorizontalLayout& row = sides.Add<HorizontalLayout>();
    row.spacing = 12;
    row.controlWidth = true;
    row.expandWidth = true;
    ToggleGroup& group = sides.Add<ToggleGroup>();
    // The position in this list is the location number given to the component: 0 front, 1 back, 2
    // left, 3 right. Changing the order changes which side a tab stands for.
    static const char* const kSides[] = {"Front", "Back", "Left", "Right"};
    for (int side = 0; side < 4; ++side) {
        Object& tab = AddUi(sides, std::string("Decal") + kSides[side]);
        tab.Add<LayoutElement>().flexible = {1, 0};
        Image& face = AddRounded(tab, kTheme.raised);
        Toggle& toggle = tab.Add<Toggle>();
        toggle.targetGraphic = face;
        toggle.SetGroup(&group);
        Object& lit = AddUi(tab, "On");
        lit.Get<RectTransform>()->Fill();
        AddRounded(lit, kTheme.accent).raycastTarget = false;
        // The mark's first state is set by hand to agree with the toggle, which is set further
        // down without a notification.
        lit.SetActive(side == 0);
        toggle.checkmark = lit;
        Object& words = AddUi(tab, "Label");
        words.Get<RectTransform>()->Fill();
        Text& label = AddText(words, kSides[side], kTheme.smallSize, Weight::SemiBold, kTheme.text);
        label.horizontal = Text::Align::Center;
        label.raycastTarget = false;
        QVX_UI_DecalSetLocation& location = tab.Add<QVX_UI_DecalSetLocation>();
        location.location = side;
        toggle.SetIsOnWithoutNotify(side == 0);
        // The toggle reports being switched off as well, with on false. Acting on that would let
        // the side being left compete with the one just chosen.
        toggle.onValueChanged.Subscribe(location.Life(), [&location](bool on) {
            if (on) location.Upgrade();
        });
    }

    const std::span<const MaterialRef> decals = DecalMaterials();
    Object& grid = AddGrid(panel, decals.size() + 1);
    const Color plate = Color::Hex(0x3a4150);
    for (int i = -1; i < static_cast<int>(decals.size()); ++i) {
        const bool none = i < 0;
        // "None" is a material of its own that goes through the same component, so taking a decal
        // off follows the same path as putting one on.
        const MaterialRef material = none ? NullDecalMaterial() : decals[i];
        const std::string label = none ? "None" : material->name;
        std::string cardName = "Decal" + (none ? std::string("None") : label);
        std::erase(cardName, ' ');
        const Picture picture =
            none ? Picture{.icon = kBlock}
                 : Picture{.swatch = plate, .texture = material->GetTexture(MaterialProperty::kMainTexture)};
        Button& card = AddCard(grid, cardName, label, picture, none ? 0 : kDecalPrice);
        QVX_UI_Decal& decal = card.object.Add<QVX_UI_Decal>();
        decal.material = material;
        card.onClick.Subscribe(decal, &QVX_UI_Decal::Upgrade);
        AddLock(card, none ? 0 : kDecalPrice);
    }
    return panel;
}

// Follows the decals' pattern without the sides: index -1 is the free "Off" card with
// NullNeonMaterial, and the rest follow the order of NeonMaterials.
Object& BuildNeons(Object& holder) {
    Object& panel = AddClassPanel(holder, "Neon Panel", "Neon", kGlow, kLockHint);
    const std::span<const MaterialRef> neons = NeonMaterials();
    Object& grid = AddGrid(panel, neons.size() + 1);
    for (int i = -1; i < static_cast<int>(neons.size()); ++i) {
        const bool none = i < 0;
        const MaterialRef material = none ? NullNeonMaterial() : neons[i];
        const std::string label = none ? "Off" : material->name;
        // The card shows a neon as a soft disc in the material's own colour over a dark plate. The
        // alpha is set to 1 so that a translucent material still gives a full glow.
        const Color glow = none ? kClear : material->GetColor(MaterialProperty::kColor).WithAlpha(1);
        const Picture picture =
            none ? Picture{.icon = kBlock} : Picture{.swatch = Color::Hex(0x0b0e14), .tint = glow, .disc = true};
        Button& card =
            AddCard(grid, "Neon" + (none ? std::string("Off") : label), label, picture, none ? 0 : kNeonPrice);
        QVX_UI_Neon& neon = card.object.Add<QVX_UI_Neon>();
        neon.material = material;
        card.onClick.Subscribe(neon, &QVX_UI_Neon::Upgrade);
        AddLock(card, none ? 0 : kNeonPrice);
    }
    return panel;
}

/// A row of the upgrades: the whole row buys the next level.
void AddUpgradeRow(Object& panel, QVX_UI_Upgrade::UpgradeClass path, std::string name, std::string title,
                   std::string about, char32_t icon) {
    Object& row = AddUi(panel, std::move(name));
    row.Add<LayoutElement>().preferredSize = {-1, kUpgradeRow};
    Image& face = AddRounded(row, kTheme.raised);
    Button& button = row.Add<Button>();
    button.targetGraphic = face;

    Object& glyph = AddUi(row, "Icon");
    glyph.Get<RectTransform>()->Place({0, 0.5f}, {20, 0}, Vec2(72), {0, 0.5f});
    AddIcon(glyph, icon, 56, kTheme.accent).raycastTarget = false;
    Object& words = AddUi(row, "Words");
    // 108 on the left clears the icon, which ends at 20 + 72 = 92. 250 on the right clears the
    // level column, which begins 24 + 210 = 234 units in from the right edge.
    words.Get<RectTransform>()->Fill(108, 14, 250, 14);
    VerticalLayout& lines = words.Add<VerticalLayout>();
    lines.spacing = 2;
    AddLabel(words, "Title", std::move(title), kTheme.bodySize - 2, Weight::SemiBold, kTheme.text).raycastTarget =
        false;
    Text& line = AddLabel(words, "About", std::move(about), kTheme.smallSize - 4, Weight::Regular, kTheme.dim);
    line.overflow = Text::Overflow::Shrink;
    line.raycastTarget = false;

    Object& level = AddUi(row, "Level");
    level.Get<RectTransform>()->Place({1, 1}, {-24, -12}, {210, 56});
    Text& levelText = AddText(level, "0", kTheme.headingSize, Weight::Bold, kTheme.text);
    levelText.horizontal = Text::Align::End;
    levelText.raycastTarget = false;
    Object& top = AddUi(row, "Top");
    top.Get<RectTransform>()->Place({1, 1}, {-24, -66}, {210, 40});
    // Fixed text: the limit of 5 is written here and in BuildUpgrades' hint, and neither place
    // sets it.
    Text& topText = AddText(top, "of 5", kTheme.smallSize - 4, Weight::Regular, kTheme.dim);
    topText.horizontal = Text::Align::End;
    topText.raycastTarget = false;
    Object& cost = AddUi(row, "Price Label");
    cost.Get<RectTransform>()->Place({1, 0.5f}, {-110, 0}, {150, 48}, {1, 0.5f});
    Text& costText = AddText(cost, "", kTheme.smallSize, Weight::SemiBold, kTheme.accent);
    costText.horizontal = Text::Align::End;
    costText.raycastTarget = false;

    // This component knows which path the row stands for, and the purchasable below knows the
    // price. Both are given the same level text.
    QVX_UI_Upgrade& upgrade = row.Add<QVX_UI_Upgrade>();
    upgrade.upgradeClass = path;
    upgrade.levelText = levelText;
    // The price pays for the level and raises it, so the button's own click stays unbound.
    KZ_UIPurchasable_ForUpgrades& price = row.Add<KZ_UIPurchasable_ForUpgrades>();
    price.price = kUpgradePrice;
    price.levelText = levelText;
    price.SetDefaults();
}

// The hint spells out the price and the number of levels by hand, so it has to be edited together
// with kUpgradePrice.
Object& BuildUpgrades(Object& holder) {
    Object& panel =
        AddClassPanel(holder, "Upgrades Panel", "Upgrades", Icon::kBuild, "Each level costs $ 2500, up to 5");
    using Path = QVX_UI_Upgrade::UpgradeClass;
    AddUpgradeRow(panel, Path::Engine, "UpgradeEngine", "Engine", "More torque at every rpm", kEngineIcon);
    AddUpgradeRow(panel, Path::Handling, "UpgradeHandling", "Handling", "Stronger traction help", Icon::kTune);
    AddUpgradeRow(panel, Path::Brake, "UpgradeBrake", "Brakes", "Stops sooner", kBrakeIcon);
    AddUpgradeRow(panel, Path::Speed, "UpgradeSpeed", "Top speed", "A longer final drive", Icon::kSpeed);
    return panel;
}

/// A labelled slider of the setup: the name and value above a thumb-high track.
Slider& AddSetupSlider(Object& parent, std::string name, std::string label, float min, float max, int decimals,
                       std::function<QVX_SetupRange(const QVX_SetupLimits&)> range) {
    // The given name goes to the touch area that carries the Slider, and the cell around it gets
    // the name with "Cell" added. min and max are what the slider starts with; GarageSliderLabel
    // replaces them with the car's limits when it has a range function.
    Object& cell = AddUi(parent, name + "Cell");
    cell.Add<LayoutElement>().preferredSize = {-1, kSliderLine + kSliderArea};
    cell.Get<LayoutElement>()->flexible = {1, 0};
    Object& words = AddUi(cell, "Label");
    words.Get<RectTransform>()->Place({0, 1}, {0, 0}, {0, kSliderLine}, {0, 1});
    // Place has given the label a width of 0 at the left corner. Moving the right anchor to the
    // far edge stretches it over the cell, whatever width the layout gives; the touch area below
    // is stretched the same way.
    words.Get<RectTransform>()->anchorMax = {1, 1};
    AddText(words, std::move(label), kTheme.smallSize - 2, Weight::Regular, kTheme.text);
    Object& number = AddUi(cell, "Value");
    number.Get<RectTransform>()->Place({1, 1}, {0, 0}, {160, kSliderLine});
    Text& shown = AddText(number, "", kTheme.smallSize - 2, Weight::SemiBold, kTheme.accent);
    shown.horizontal = Text::Align::End;

    Object& area = AddUi(cell, std::move(name));
    area.Get<RectTransform>()->Place({0, 0}, {0, 0}, {0, kSliderArea}, {0, 0});
    area.Get<RectTransform>()->anchorMax = {1, 0};
    // An invisible image over the whole area gives touches something to land on, so a thumb can
    // take hold anywhere in the 88 units and not just on the thin track.
    area.Add<Image>().color = kClear;
    Slider& slider = area.Add<Slider>();
    slider.minValue = min;
    slider.maxValue = max;
    slider.wholeNumbers = decimals == 0;
    Object& track = AddUi(area, "Track");
    // The insets of (88 - 12) / 2 = 38 above and below leave a track 12 units high. The 22 at the
    // sides is half the 44-unit knob, so the knob stays inside the area at both ends.
    track.Get<RectTransform>()->Fill(22, (kSliderArea - 12) / 2, 22, (kSliderArea - 12) / 2);
    AddRounded(track, kTheme.track).borderScale = 100;
    Object& fill = AddUi(track, "Fill");
    fill.Get<RectTransform>()->Fill();
    AddRounded(fill, kTheme.accent).borderScale = 100;
    Object& handle = AddUi(track, "Handle");
    handle.Get<RectTransform>()->Place({0, 0.5f}, {0, 0}, Vec2(44), {0.5f, 0.5f});
    Image& knob = handle.Add<Image>();
    knob.texture = DiscTexture();
    knob.color = kTheme.text;
    slider.fillRect = *fill.Get<RectTransform>();
    slider.handleRect = *handle.Get<RectTransform>();
    slider.targetGraphic = knob;

    GarageSliderLabel& follow = cell.Add<GarageSliderLabel>();
    follow.slider = slider;
    follow.value = shown;
    follow.decimals = decimals;
    follow.range = std::move(range);
    return slider;
}

/// A row of two cells side by side.
Object& AddPair(Object& parent, std::string name) {
    // The cells stand in the order they are added, so the caller adds the left one first. The row
    // is as high as one cell from AddSetupSlider.
    Object& row = AddUi(parent, std::move(name));
    row.Add<LayoutElement>().preferredSize = {-1, kSliderLine + kSliderArea};
    HorizontalLayout& cells = row.Add<HorizontalLayout>();
    cells.spacing = 28;
    cells.controlWidth = true;
    cells.expandWidth = true;
    return row;
}

// Holds two pages in one column, suspension and colours, with one shown at a time. The suspension
// sliders come from a table and write through QVX_UI_CustomizationSlider; the colour sliders
// belong to two QVX_ColorPickerBySliders, one for smoke and one for lamps.
Object& BuildSetup(Object& holder) {
    using Class = QVX_UI_CustomizationSlider::CustomizationClass;
    Object& panel = AddClassPanel(holder, "Setup Panel", "", Icon::kNone, "");
    panel.Get<VerticalLayout>()->spacing = 8;

    // Borrows the two-cell row of the sliders, then overrides the height and spacing, which are
    // meant for sliders.
    Object& tabs = AddPair(panel, "Setup Tabs");
    tabs.Get<LayoutElement>()->preferredSize.y = kTheme.touch;
    tabs.Get<HorizontalLayout>()->spacing = 16;
    Object& suspension = AddUi(panel, "Suspension");
    VerticalLayout& suspensionRows = suspension.Add<VerticalLayout>();
    suspensionRows.spacing = 6;
    // Five rows of 120 and four gaps of 6 make 624 units. The 5 is the number of entries in kRows
    // and doesn't follow it, so a sixth row needs 6 and 5 here.
    suspension.Add<LayoutElement>().preferredSize = {-1, 5 * (kSliderLine + kSliderArea) + 4 * 6};
    Object& colours = AddUi(panel, "Colours");
    VerticalLayout& colourRows = colours.Add<VerticalLayout>();
    colourRows.spacing = 6;
    colours.Add<LayoutElement>().preferredSize = {-1, 3 * (kSliderLine + kSliderArea) + 2 * 6};
    // Hidden at first, so the suspension page has the column to itself below the tabs.
    colours.SetActive(false);
    for (const auto& [tabName, label, page, other] :
         {std::tuple{"SetupSuspension", "Suspension", &suspension, &colours},
          std::tuple{"SetupColours", "Lamps & smoke", &colours, &suspension}}) {
        Button& tab = AddButton(tabs, tabName, label);
        tab.object.Get<LayoutElement>()->flexible = {1, 0};
        // The list of tuples lives only as long as the loop, while the click handler runs much
        // later. It therefore keeps copies of the two pointers, not references into the list.
        Object* const shown = page;
        Object* const hidden = other;
        tab.onClick.Subscribe(tab.Life(), [shown, hidden, &tabs, &tab] {
            hidden->SetActive(false);
            shown->SetActive(true);
            // Every tab is set back to the plain colour before the tapped one is lit. The other
            // way round, this loop would put out the tab just lit.
            for (Object* const each : tabs.Children()) {
                if (Image* const face = each->Get<Image>()) face->color = kTheme.raised;
            }
            tab.targetGraphic->color = kTheme.accent;
        });
    }
    // The suspension page starts out visible without a click, so its tab is lit by hand.
    tabs.Children().front()->Get<Image>()->color = kTheme.accent;

    struct Row {
        const char* name;
        const char* label;
        Class front, rear;
        int decimals;
        // A pointer to a member names the limits without needing a car. The front and rear sliders
        // of a row share it.
        QVX_SetupRange QVX_SetupLimits::*range;
    };
    static const Row kRows[] = {
        {"Camber", "camber °", Class::Cambers_Front, Class::Cambers_Rear, 0, &QVX_SetupLimits::camber},
        {"Springs", "springs", Class::SuspensionSprings_Front, Class::SuspensionSprings_Rear, 0,
         &QVX_SetupLimits::springForce},
        {"Dampers", "dampers", Class::SuspensionDampers_Front, Class::SuspensionDampers_Rear, 0,
         &QVX_SetupLimits::damper},
        {"Travel", "travel m", Class::SuspensionDistances_Front, Class::SuspensionDistances_Rear, 2,
         &QVX_SetupLimits::suspensionDistance},
        {"RideHeight", "ride height", Class::SuspensionTargets_Front, Class::SuspensionTargets_Rear, 2,
         &QVX_SetupLimits::suspensionTarget},
    };
    for (const Row& row : kRows) {
        Object& pair = AddPair(suspension, std::string(row.name) + " Row");
        for (const bool front : {true, false}) {
            const QVX_SetupRange QVX_SetupLimits::*member = row.range;
            // A default QVX_SetupLimits supplies the limits to build with, as no car is consulted
            // here. Later the lambda reads the same member from the shown car's limits.
            const QVX_SetupRange fallback = QVX_SetupLimits{}.*member;
            Slider& slider = AddSetupSlider(pair, (front ? "Front" : "Rear") + std::string(row.name),
                                            (front ? "Front " : "Rear ") + std::string(row.label), fallback.minimum,
                                            fallback.maximum, row.decimals,
                                            [member](const QVX_SetupLimits& limits) { return limits.*member; });
            QVX_UI_CustomizationSlider& setter = slider.object.Add<QVX_UI_CustomizationSlider>();
            setter.customizationClass = front ? row.front : row.rear;
            // The value is dropped because OnSlider takes no argument. The subscription is tied to
            // the setter's life, since the lambda holds the setter by reference.
            slider.onValueChanged.Subscribe(setter.Life(), [&setter](float) { setter.OnSlider(); });
        }
    }

    // Despite its name this is the red row: it holds the red sliders of both smoke and lamps. The
    // rows go by colour, and the pickers are the columns.
    Object& smokeRow = AddPair(colours, "Red Row");
    Object& greenRow = AddPair(colours, "Green Row");
    Object& blueRow = AddPair(colours, "Blue Row");
    // Spreads one picker's three sliders over the three rows. They get no range function, so they
    // stay at 0 to 1 for every car.
    const auto picker = [&](std::string prefix, std::string title, QVX_ColorPickerBySliders::ColorType type) {
        Object& holderObject = AddUi(colours, prefix + " Picker");
        // The picker's own object only carries the component. Ignoring layout keeps it from taking
        // a fourth row, which the page's height of 3 * 120 + 2 * 6 = 372 has no room for.
        holderObject.Add<LayoutElement>().ignoreLayout = true;
        QVX_ColorPickerBySliders& mix = holderObject.Add<QVX_ColorPickerBySliders>();
        mix.colorType = type;
        mix.redSlider = AddSetupSlider(smokeRow, prefix + "Red", title + " red", 0, 1, 2, {});
        mix.greenSlider = AddSetupSlider(greenRow, prefix + "Green", title + " green", 0, 1, 2, {});
        mix.blueSlider = AddSetupSlider(blueRow, prefix + "Blue", title + " blue", 0, 1, 2, {});
    };
    // Smoke comes first and so lands in the left column, with the lamps on the right.
    picker("Smoke", "Smoke", QVX_ColorPickerBySliders::ColorType::WheelSmoke);
    picker("Lamps", "Lamps", QVX_ColorPickerBySliders::ColorType::Headlights);
    return panel;
}

/// A slider of the turntable bar: an icon, then a thumb-high track.
Slider& AddViewSlider(Object& bar, std::string name, char32_t icon, float min, float max, float value) {
    // Built like AddSetupSlider but with an icon in place of the label and value. It has no
    // GarageSliderLabel, so its limits stay fixed whichever car is shown.
    Object& cell = AddUi(bar, name + "Cell");
    cell.Add<LayoutElement>().flexible = {1, 0};
    AddRounded(cell, kTheme.panel).raycastTarget = false;
    Object& glyph = AddUi(cell, "Icon");
    glyph.Get<RectTransform>()->Place({0, 0.5f}, {12, 0}, Vec2(56), {0, 0.5f});
    AddIcon(glyph, icon, 40, kTheme.dim);
    Object& area = AddUi(cell, std::move(name));
    area.Get<RectTransform>()->Fill(72, 0, 16, 0);
    area.Add<Image>().color = kClear;
    Slider& slider = area.Add<Slider>();
    slider.minValue = min;
    slider.maxValue = max;
    Object& track = AddUi(area, "Track");
    // Measured from kTheme.touch, the bar's height, instead of kSliderArea; the track again comes
    // out 12 units high.
    track.Get<RectTransform>()->Fill(22, (kTheme.touch - 12) / 2, 22, (kTheme.touch - 12) / 2);
    AddRounded(track, kTheme.track).borderScale = 100;
    Object& fill = AddUi(track, "Fill");
    fill.Get<RectTransform>()->Fill();
    AddRounded(fill, kTheme.accent).borderScale = 100;
    Object& handle = AddUi(track, "Handle");
    handle.Get<RectTransform>()->Place({0, 0.5f}, {0, 0}, Vec2(44), {0.5f, 0.5f});
    Image& knob = handle.Add<Image>();
    knob.texture = DiscTexture();
    knob.color = kTheme.text;
    slider.fillRect = *fill.Get<RectTransform>();
    slider.handleRect = *handle.Get<RectTransform>();
    slider.targetGraphic = knob;
    // The limits are set by now, so the start value is placed within them. No notification goes
    // out, and callers subscribe only after this returns, so building the bar doesn't call the
    // handler.
    slider.SetValueWithoutNotify(value);
    return slider;
}

// Lays out the spin switch, the turn and the tilt in one row beside the heading. The three
// controls pass their changes straight to KZ_ModHandler.
void BuildViewBar(Object& page, KZ_ModHandler& garage) {
    Object& bar = AddUi(page, "View");
    bar.Get<RectTransform>()->Place({0, 1}, {kEdge + kTheme.touch + 300, -kEdge}, {kViewBar, kTheme.touch});
    HorizontalLayout& cells = bar.Add<HorizontalLayout>();
    cells.spacing = 16;
    cells.controlWidth = true;
    cells.expandWidth = true;

    Object& spinCell = AddUi(bar, "Spin Cell");
    spinCell.Add<LayoutElement>().flexible = {1, 0};
    AddRounded(spinCell, kTheme.panel).raycastTarget = false;
    Toggle& spin = AddToggle(spinCell, "Turntable", "Spin");
    spin.object.Get<RectTransform>()->Fill(24, 0, 16, 0);
    // Shows the switch as on without telling the handler, so ToggleAutoRotation first runs when
    // the switch is changed later.
    spin.SetIsOnWithoutNotify(true);
    spin.onValueChanged.Subscribe(garage, &KZ_ModHandler::ToggleAutoRotation);

    Slider& turn = AddViewSlider(bar, "ViewTurn", kSwapHoriz, 0, 360, 215);
    turn.onValueChanged.Subscribe(garage, &KZ_ModHandler::SetHorizontal);
    Slider& tilt = AddViewSlider(bar, "ViewTilt", kSwapVert, 4, 32, 9);
    tilt.onValueChanged.Subscribe(garage, &KZ_ModHandler::SetVertical);
}

}  // namespace

// The handler sits on the root and not on the page, so hiding the page doesn't switch it off. The
// steps depend on each other: the panels fill the handler's panel fields, the tab loop reads those
// and fills its button fields, and firstTab reads one of the buttons.
Object& BuildGarage(Object& root, KZ_MainMenuManager& manager) {
    KZ_ModHandler& garage = root.Add<KZ_ModHandler>();
    garage.activeButtonColor = kTheme.accent;
    Object& page = AddPage(root, "Garage Page");
    GaragePage& state = page.Add<GaragePage>();
    Button& back = AddIconButton(page, "Back", Icon::kBack);
    back.object.Get<RectTransform>()->Place({0, 1}, {kEdge, -kEdge}, Vec2(kTheme.touch));
    // Hides the page itself, then opens the menu that OpenGarage recorded, or the main menu when
    // none is recorded. The lambda holds manager, page and state by reference, so they have to
    // outlive the back button.
    back.onClick.Subscribe(back.Life(), [&manager, &page, &state] {
        page.SetActive(false);
        manager.OpenMenu(state.cameFrom ? state.cameFrom.Get() : manager.mainMenu.Get());
    });
    Object& heading = AddUi(page, "Heading");
    heading.Get<RectTransform>()->Place({0, 1}, {kEdge + kTheme.touch + 24, -kEdge}, {280, kTheme.touch});
    AddText(heading, "Garage", kTheme.titleSize, Weight::Bold, kTheme.text);
    BuildViewBar(page, garage);

    // Coins are a tap away from every lock.
    Button& store = AddIconButton(page, "GetCoins", Icon::kCart, ButtonStyle::Primary);
    store.object.Get<RectTransform>()->Place({1, 1}, {-kEdge - 360 - kTheme.gap, -kEdge}, Vec2(kTheme.touch));
    // Hides the garage before the store opens, so the two pages aren't shown over each other, and
    // hands the store this page.
    store.onClick.Subscribe(store.Life(), [&manager, &page] {
        page.SetActive(false);
        OpenStore(manager, page);
    });

    // The panels on the right, below the header.
    Object& panels = AddUi(page, "Panels");
    RectTransform& place = *panels.Get<RectTransform>();
    // Anchored along the whole right edge, so the height follows the canvas. It stands kEdge above
    // the bottom, and sizeDelta.y takes off kHeader and kEdge, which puts the top exactly kHeader
    // below the canvas's top. At a height of 1080 that leaves 944 less kTheme.touch.
    place.anchorMin = {1, 0};
    place.anchorMax = {1, 1};
    place.pivot = {1, 0};
    place.anchoredPosition = {-kEdge, kEdge};
    place.sizeDelta = {kPanelWidth, -(kHeader + kEdge)};
    // The eight panels go into the handler before the tab loop below, which takes each panel's
    // pointer once and keeps it. A panel built later would leave its tab holding a null pointer.
    garage.colorClass = BuildPaints(panels);
    garage.wheelClass = BuildWheels(panels);
    garage.modificationClass = BuildSetup(panels);
    garage.upgradesClass = BuildUpgrades(panels);
    garage.decalsClass = BuildDecals(panels);
    garage.neonsClass = BuildNeons(panels);
    garage.spoilerClass = BuildParts<QVX_UI_Spoiler, &QVX_UI_Spoiler::OnClick>(
        panels, "Spoilers Panel", "Spoilers", kWingIcon, "Spoiler", {"Ducktail", "Wing", "GT Wing"}, kSpoilerPrice);
    garage.sirenClass = BuildParts<QVX_UI_Siren, &QVX_UI_Siren::Upgrade>(panels, "Sirens Panel", "Sirens", kSirenIcon,
                                                                         "Siren", {"Light Bar", "Beacon"}, kSirenPrice);

    // The categories, two to a row, at the bottom left; the reset below them.
    Object& tabs = AddUi(page, "Categories");
    // Starts one gap above the reset button, which takes up kTheme.touch from kEdge upwards. Eight
    // tabs in two columns make the 4 rows and 3 gaps of the height; a ninth tab needs a fifth row
    // here.
    tabs.Get<RectTransform>()->Place({0, 0}, {kEdge, kEdge + kTheme.touch + kTheme.gap},
                                     {kTabsWidth, 4 * kTab.y + 3 * 16});
    GridLayout& grid = tabs.Add<GridLayout>();
    grid.cellSize = kTab;
    grid.spacing = {kTabsWidth - 2 * kTab.x, 16};
    grid.columns = 2;
    struct Tab {
        const char* name;
        const char* label;
        char32_t icon;
        // Pointers to the handler's fields let one loop wire every tab: panel is read to know what
        // to open, and button is filled in.
        Ref<Object> KZ_ModHandler::*panel;
        Ref<Button> KZ_ModHandler::*button;
    };
    static const Tab kTabs[] = {
        {"TabPaint", "Paint", kPalette, &KZ_ModHandler::colorClass, &KZ_ModHandler::bodyPaintButton},
        {"TabWheels", "Wheels", kTire, &KZ_ModHandler::wheelClass, &KZ_ModHandler::rimButton},
        {"TabUpgrades", "Upgrade", Icon::kBuild, &KZ_ModHandler::upgradesClass, &KZ_ModHandler::upgradeButton},
        {"TabSetup", "Setup", Icon::kTune, &KZ_ModHandler::modificationClass, &KZ_ModHandler::customizationButton},
        {"TabDecals", "Decals", kBrush, &KZ_ModHandler::decalsClass, &KZ_ModHandler::decalsButton},
        {"TabNeon", "Neon", kGlow, &KZ_ModHandler::neonsClass, &KZ_ModHandler::neonsButton},
        {"TabSpoilers", "Spoiler", kWingIcon, &KZ_ModHandler::spoilerClass, &KZ_ModHandler::spoilersButton},
        {"TabSirens", "Sirens", kSirenIcon, &KZ_ModHandler::sirenClass, &KZ_ModHandler::sirensButton},
    };
    for (const Tab& tab : kTabs) {
        Button& button = AddButton(tabs, tab.name, tab.label, tab.icon);
        // The smaller, shrinking text is applied only if the button has a child called "Label";
        // without one the button simply keeps its own style.
        if (Object* const words = button.object.FindChild("Label")) {
            Text& label = *words->Get<Text>();
            label.fontSize = kTheme.smallSize + 4;
            label.overflow = Text::Overflow::Shrink;
        }
        garage.*tab.button = button;
        Object* const panel = (garage.*tab.panel).Get();
        // The handler gets the panel to show and the button that was tapped, so the open panel and
        // the lit tab change in the same click.
        button.onClick.Subscribe(button.Life(), [&garage, &button, panel] {
            garage.ChooseClass(panel);
            garage.CheckButtonColors(&button);
        });
    }
    Button& reset = AddButton(page, "ResetCar", "Back to stock", Icon::kRefresh);
    reset.object.Get<RectTransform>()->Place({0, 0}, {kEdge, kEdge}, {kTabsWidth, kTheme.touch});
    reset.onClick.Subscribe(garage, &KZ_ModHandler::ResetVehicle);

    // Reads a field that the tab loop has just filled; before the loop there would be nothing to
    // dereference.
    state.firstTab = *garage.bodyPaintButton;
    // Leaves no panel chosen and the page hidden. The first panel comes from the click that
    // OpenGarage raises.
    garage.ChooseClass(nullptr);
    page.SetActive(false);
    return page;
}

// Takes the page that BuildGarage returned and the menu the player is coming from. Opening goes
// through the paint tab's own click, so the panel and tab colours are set just as they are by a
// tap.
void OpenGarage(KZ_MainMenuManager& manager, Object& garage, Object& from) {
    GaragePage* const state = garage.Get<GaragePage>();
    KZ_ModHandler* const handler = KZ_ModHandler::Instance();
    // Does nothing when the object has no GaragePage or there is no handler. The handler isn't
    // used directly afterwards, but the tab's click works through it.
    if (!state || !handler) return;
    // Overwritten at each opening, so Back leads to the menu used last.
    state->cameFrom = from;
    manager.OpenMenu(&garage);
    // It opens on the paint.
    if (state->firstTab) state->firstTab->onClick.Raise();
}

}  // namespace slipline::content
