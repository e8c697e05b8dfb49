#pragma once

// The theme's widgets, built as object trees. Each takes the parent to build below, which may be dormant, and gives
// the object a name that tools and checks can find it by. Sizes are reference canvas units.

#include <string>
#include <vector>

#include "content/screens/theme.h"
#include "platform/scene/object.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace slipline {

/// A root canvas that scales the reference to the screen.
Object& AddScreen(Object& root, int sortOrder = 0);

/// A child with a rectangle and nothing else.
Object& AddUi(Object& parent, std::string name);

/// A line of the theme's text on an object: one line, cut with an ellipsis when it doesn't fit.
Text& AddText(Object& object, std::string text, float size, Weight weight, Color color);
/// An icon of the icon font, centred on its object.
Text& AddIcon(Object& object, char32_t icon, float size, Color color);

/// A rounded rectangle of the theme, in a colour.
Image& AddRounded(Object& object, Color color);

/// A dark translucent panel, anchored at a point of its parent. Its content goes in a column inside its insets.
Object& AddPanel(Object& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size);

/// The column inside a panel, for its rows: top to bottom, as wide as the panel.
VerticalLayout& AddColumn(Object& panel, float spacing = kTheme.gap);

/// A line of text of a fixed height in a column.
Text& AddLabel(Object& parent, std::string name, std::string text, float size = kTheme.bodySize,
               Weight weight = Weight::Regular, Color color = kTheme.text);
/// A panel's heading, large and bold, with an optional icon before it.
Text& AddTitle(Object& parent, std::string text, char32_t icon = Icon::kNone);

enum class ButtonStyle {
    Primary,    ///< Accent coloured: the one thing to do next.
    Secondary,  ///< Raised and quiet.
};

/// A full-width button with an optional icon before its label.
Button& AddButton(Object& parent, std::string name, std::string label, char32_t icon = Icon::kNone,
                  ButtonStyle style = ButtonStyle::Secondary);
/// A square button with only an icon, such as the way back.
Button& AddIconButton(Object& parent, std::string name, char32_t icon, ButtonStyle style = ButtonStyle::Secondary);

/// A row with a label and a switch at its end. The whole row takes the tap.
Toggle& AddToggle(Object& parent, std::string name, std::string label, ToggleGroup* group = nullptr);

/// A row with a label, the value as text, and a track with a handle below them.
Slider& AddSlider(Object& parent, std::string name, std::string label, float min, float max, float value,
                  int decimals = 0);

/// A row with a label and a box that opens the list of options.
Dropdown& AddDropdown(Object& parent, std::string name, std::string label, std::vector<std::string> options,
                      int value = 0);

/// A box to type into, with a placeholder while it is empty.
InputField& AddInputField(Object& parent, std::string name, std::string placeholder, int characterLimit = 0);

/// A tappable row of a list: an icon, a title and a line under it, a detail at its end and a chevron.
Button& AddListRow(Object& parent, std::string name, char32_t icon, std::string title, std::string subtitle,
                   std::string detail);

}  // namespace slipline
