/*
 * Fills a root with two sample panels, options on the left and a garage on the right, that show
 * the theme's widgets side by side. The widgets get fixed sample values and no click or change
 * handlers, so using them changes nothing beyond the widgets themselves.
 */
#include "content/screens/gallery.h"

#include "content/screens/widgets.h"

namespace slipline {

void BuildThemeGallery(Object& root) {
    AddScreen(root);

    Button& back = AddIconButton(root, "Back", Icon::kBack);
    back.object.Get<RectTransform>()->Place({0, 1}, {48, -48}, Vec2(kTheme.touch));

    Object& options = AddPanel(root, "Options", {0, 0.5f}, {176, 0}, {760, 900});
    // With the pivot on the left edge's middle, the panel runs from x = 176 to 176 + 760 = 936,
    // and fitHeight makes it grow equally up and down.
    options.Get<RectTransform>()->pivot = {0, 0.5f};
    AddColumn(options).fitHeight = true;
    AddTitle(options, "Options", Icon::kSettings);
    ToggleGroup& controls = options.Add<ToggleGroup>();
    AddToggle(options, "Tilt", "Steer by tilting", &controls).SetIsOnWithoutNotify(true);
    AddToggle(options, "Buttons", "Steering buttons", &controls);
    AddSlider(options, "Volume", "Music volume", 0, 100, 70);
    AddDropdown(options, "Quality", "Graphics", {"Low", "Medium", "High", "Ultra"}, 2);
    AddInputField(options, "NameField", "Your driver name", 16);

    Object& garage = AddPanel(root, "Garage", {1, 0.5f}, {-48, 0}, {880, 900});
    // Mirrors the options: the right edge stays 48 units inside the screen.
    garage.Get<RectTransform>()->pivot = {1, 0.5f};
    AddColumn(garage, 16).fitHeight = true;
    AddTitle(garage, "Garage", Icon::kGarage);
    AddListRow(garage, "Finch", Icon::kCar, "Finch", "Light coupé · 360 N·m", "Owned");
    AddListRow(garage, "Kestrel", Icon::kCar, "Kestrel", "Hot hatch · 410 N·m", "12,500");
    AddListRow(garage, "Harrier", Icon::kLock, "Harrier", "Sports saloon · çığır açan", "38,000");
    Object& actions = AddUi(garage, "Actions");
    actions.Add<LayoutElement>().preferredSize = {-1, kTheme.touch};
    HorizontalLayout& line = actions.Add<HorizontalLayout>();
    line.spacing = kTheme.gap;
    line.expandWidth = true;
    AddButton(actions, "BuyCar", "Buy", Icon::kCart, ButtonStyle::Secondary);
    AddButton(actions, "Play", "Drive", Icon::kPlay, ButtonStyle::Primary);
}

}  // namespace slipline
