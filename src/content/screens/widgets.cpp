/*
 * Builds the theme's widgets as trees of objects with rectangles, images, texts and controls.
 * Small helpers make the text, rounded faces, pills and discs, and the larger builders combine
 * them and hand those parts to a control as its target graphic, checkmark, caption or handle. Most
 * builders return the component a caller will want to adjust or listen to, while the objects stay
 * in the tree below the parent. Controls get their range, options and parts first and their
 * starting value last, without notifying listeners.
 */
#include "content/screens/widgets.h"

#include "platform/core/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_rect.h"

namespace slipline {
namespace {

/// Space between a widget's edge and what it holds.
constexpr float kPad = 28;
/// The switch of a toggle.
constexpr Vec2 kSwitchSize{92, 52};
constexpr float kKnobSize = 40;
constexpr float kTrackHeight = 12;
constexpr float kHandleSize = 44;
constexpr float kLabelLine = 52;
constexpr float kListRowHeight = 128;

// Reuses a layout element that is already there and sets only its height, so the preferred width
// stays as it was.
LayoutElement& Height(Object& object, float height) {
    LayoutElement& element = object.GetOrAdd<LayoutElement>();
    element.preferredSize.y = height;
    return element;
}

/// A clear graphic that takes presses over the whole object.
Image& AddHitArea(Object& object) {
    Image& area = object.Add<Image>();
    area.color = kClear;
    return area;
}

// The pivot is the disc's middle, so a caller that moves it with anchoredPosition places its
// centre. It takes no presses, which leaves them to the hit area of the widget around it.
Object& AddDisc(Object& parent, std::string name, Vec2 anchor, float size, Color color) {
    Object& disc = AddUi(parent, std::move(name));
    disc.Get<RectTransform>()->Place(anchor, {0, 0}, Vec2(size), {0.5f, 0.5f});
    Image& image = disc.Add<Image>();
    image.texture = DiscTexture();
    image.color = color;
    image.raycastTarget = false;
    return disc;
}

Image& AddPill(Object& object, Color color) {
    Image& pill = AddRounded(object, color);
    // A border larger than half the height shrinks to it, which rounds the ends fully.
    pill.borderScale = 100;
    pill.raycastTarget = false;
    return pill;
}

}  // namespace

// Callers that need another alignment set it on the returned text, as the slider's value and the
// list row do.
Text& AddText(Object& object, std::string text, float size, Weight weight, Color color) {
    Text& label = object.Add<Text>();
    label.text = std::move(text);
    label.font = ThemeFont(weight);
    label.fontSize = size;
    label.color = color;
    label.wrap = false;
    label.overflow = Text::Overflow::Ellipsis;
    return label;
}

Text& AddIcon(Object& object, char32_t icon, float size, Color color) {
    Text& glyph = object.Add<Text>();
    glyph.text = IconText(icon);
    glyph.font = IconFont();
    glyph.fontSize = size;
    glyph.color = color;
    glyph.wrap = false;
    glyph.horizontal = glyph.vertical = Text::Align::Center;
    return glyph;
}

Object& AddScreen(Object& root, int sortOrder) {
    root.Add<Canvas>().sortOrder = sortOrder;
    return root;
}

Object& AddUi(Object& parent, std::string name) {
    Object& object = parent.AddChild(std::move(name));
    object.Add<RectTransform>();
    return object;
}

// The border is 32 texture pixels and the theme's corner 22 units, so the scale is 22 / 32 =
// 0.6875. Changing the corner in the theme therefore needs no new texture.
Image& AddRounded(Object& object, Color color) {
    Image& image = object.Add<Image>();
    image.texture = RoundedTexture();
    image.type = Image::Type::Sliced;
    image.border = Vec4(RoundedBorder());
    image.borderScale = kTheme.corner / RoundedBorder();
    image.color = color;
    return image;
}

Object& AddPanel(Object& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
    Object& panel = AddUi(parent, std::move(name));
    panel.Get<RectTransform>()->Place(anchor, position, size);
    AddRounded(panel, kTheme.panel);
    return panel;
}

VerticalLayout& AddColumn(Object& panel, float spacing) {
    VerticalLayout& column = panel.Add<VerticalLayout>();
    column.padding = {kTheme.inset, kTheme.inset, kTheme.inset, kTheme.inset};
    column.spacing = spacing;
    return column;
}

Text& AddLabel(Object& parent, std::string name, std::string text, float size, Weight weight, Color color) {
    Object& object = AddUi(parent, std::move(name));
    // Room for ascenders and descenders, rounded up to whole units: body text of 36 gives 52.2 and
    // so 53.
    Height(object, std::ceil(size * 1.45f));
    return AddText(object, std::move(text), size, weight, color);
}

// Returns the words' text, not the row, so that a screen can change its title later. Without an
// icon no object is made for it, and the words start at the row's edge.
Text& AddTitle(Object& parent, std::string text, char32_t icon) {
    Object& row = AddUi(parent, "Title");
    Height(row, kTheme.titleSize * 1.5f);
    HorizontalLayout& line = row.Add<HorizontalLayout>();
    line.spacing = 18;
    line.controlHeight = true;
    if (icon != Icon::kNone) {
        Object& glyph = AddUi(row, "Icon");
        AddIcon(glyph, icon, kTheme.titleSize, kTheme.accent);
    }
    Object& words = AddUi(row, "Text");
    Text& title = AddText(words, std::move(text), kTheme.titleSize, Weight::Bold, kTheme.text);
    // The title takes what is left of the row, and ends in "…" rather than running out of it.
    words.Add<LayoutElement>().flexible = {1, 0};
    // With a preferred width of 0 a long title asks for no room of its own; the flexible share
    // alone decides its width.
    words.Get<LayoutElement>()->preferredSize.x = 0;
    return title;
}

// The size of 420 by 96 is for a button placed freely. In a layout only the height is stated as
// preferred, so the width is left to the layout. The icon and label sit centred as a group, with
// or without the icon.
Button& AddButton(Object& parent, std::string name, std::string label, char32_t icon, ButtonStyle style) {
    const bool primary = style == ButtonStyle::Primary;
    Object& object = AddUi(parent, std::move(name));
    object.Get<RectTransform>()->sizeDelta = {420, kTheme.touch};
    Height(object, kTheme.touch);
    Image& face = AddRounded(object, primary ? kTheme.accent : kTheme.raised);
    Button& button = object.Add<Button>();
    button.targetGraphic = face;

    HorizontalLayout& line = object.Add<HorizontalLayout>();
    line.padding = {kPad, kPad, 0, 0};
    line.spacing = 16;
    line.childAlignment = {0.5f, 0.5f};
    // The accent face is bright and the raised one dark, so each needs its own ink to stay
    // readable.
    const Color ink = primary ? kTheme.onAccent : kTheme.text;
    if (icon != Icon::kNone) AddIcon(AddUi(object, "Icon"), icon, kTheme.iconSize, ink);
    AddText(AddUi(object, "Label"), std::move(label), kTheme.bodySize, Weight::SemiBold, ink);
    return button;
}

Button& AddIconButton(Object& parent, std::string name, char32_t icon, ButtonStyle style) {
    const bool primary = style == ButtonStyle::Primary;
    Object& object = AddUi(parent, std::move(name));
    object.Get<RectTransform>()->sizeDelta = Vec2(kTheme.touch);
    // Unlike the labelled button, this one states its preferred width as well, which asks a layout
    // for a square of 96.
    object.Add<LayoutElement>().preferredSize = Vec2(kTheme.touch);
    Image& face = AddRounded(object, primary ? kTheme.accent : kTheme.raised);
    Button& button = object.Add<Button>();
    button.targetGraphic = face;
    Object& glyph = AddUi(object, "Icon");
    glyph.Get<RectTransform>()->Fill();
    AddIcon(glyph, icon, kTheme.iconSize, primary ? kTheme.onAccent : kTheme.text);
    return button;
}

// The switch is two complete looks on top of each other: the track with a dim knob at its left,
// and over it the lit pill with a bright knob at its right. The whole lit object is the checkmark,
// so showing or hiding it flips the switch without moving a knob.
Toggle& AddToggle(Object& parent, std::string name, std::string label, ToggleGroup* group) {
    Object& row = AddUi(parent, std::move(name));
    row.Get<RectTransform>()->sizeDelta = {600, kTheme.touch};
    Height(row, kTheme.touch);
    AddHitArea(row);
    Toggle& toggle = row.Add<Toggle>();
    toggle.group = group;

    Object& words = AddUi(row, "Label");
    // Keeps the label clear of the switch: 92 for the switch and 20 for the gap leave 112 at the
    // right.
    words.Get<RectTransform>()->Fill(0, 0, kSwitchSize.x + kTheme.gap, 0);
    AddText(words, std::move(label), kTheme.bodySize, Weight::Regular, kTheme.text);

    Object& track = AddUi(row, "Switch");
    track.Get<RectTransform>()->Place({1, 0.5f}, {0, 0}, kSwitchSize, {1, 0.5f});
    toggle.targetGraphic = AddPill(track, kTheme.track);
    // Centred 30 from the left, the 40 wide knob covers 10 to 50 of the 92. The lit knob mirrors
    // it and covers 42 to 82.
    AddDisc(track, "Knob", {0, 0.5f}, kKnobSize, kTheme.dim).Get<RectTransform>()->anchoredPosition = {30, 0};

    Object& lit = AddUi(track, "On");
    lit.Get<RectTransform>()->Fill();
    AddPill(lit, kTheme.accent);
    AddDisc(lit, "Knob", {1, 0.5f}, kKnobSize, kTheme.text).Get<RectTransform>()->anchoredPosition = {-30, 0};
    // Hidden at first, so that the unlit look beneath it is what the row starts with.
    lit.SetActive(false);
    toggle.checkmark = lit;
    return toggle;
}

// The given name goes to the object that holds the Slider, and the row around it gets the name
// with "Row" added, so a search by name finds the control itself. The row is 148 high: 52 for the
// label line and 96 for the touch area below it.
Slider& AddSlider(Object& parent, std::string name, std::string label, float min, float max, float value,
                  int decimals) {
    // Copies the name, because it is needed again for the slider's own object, where it is moved
    // from.
    Object& row = AddUi(parent, name + "Row");
    row.Get<RectTransform>()->sizeDelta = {600, kLabelLine + kTheme.touch};
    Height(row, kLabelLine + kTheme.touch);

    Object& words = AddUi(row, "Label");
    words.Get<RectTransform>()->Place({0, 1}, {0, 0}, {0, kLabelLine}, {0, 1});
    // Moving only the far anchor stretches the label across the row's top; its width of 0 then
    // means no difference from the row's width.
    words.Get<RectTransform>()->anchorMax = {1, 1};
    AddText(words, std::move(label), kTheme.bodySize, Weight::Regular, kTheme.text);
    Object& number = AddUi(row, "Value");
    number.Get<RectTransform>()->Place({1, 1}, {0, 0}, {200, kLabelLine});
    Text& shown = AddText(number, Fixed(value, decimals), kTheme.bodySize, Weight::SemiBold, kTheme.accent);
    shown.horizontal = Text::Align::End;

    // The slider takes presses over a thumb's height, around a thin track.
    Object& area = AddUi(row, std::move(name));
    area.Get<RectTransform>()->Place({0, 0}, {0, 0}, {0, kTheme.touch}, {0, 0});
    area.Get<RectTransform>()->anchorMax = {1, 0};
    AddHitArea(area);
    Slider& slider = area.Add<Slider>();
    slider.minValue = min;
    slider.maxValue = max;
    // Without decimals the text could not show a fraction, so the slider is held to whole numbers
    // too.
    slider.wholeNumbers = decimals == 0;

    Object& track = AddUi(area, "Track");
    // Side insets of half a handle, 22, keep the handle within the area when it is centred on
    // either end. Insets of (96 - 12) / 2 = 42 above and below leave a track 12 thick.
    track.Get<RectTransform>()->Fill(kHandleSize / 2, (kTheme.touch - kTrackHeight) / 2, kHandleSize / 2,
                                     (kTheme.touch - kTrackHeight) / 2);
    AddPill(track, kTheme.track);
    Object& fill = AddUi(track, "Fill");
    fill.Get<RectTransform>()->Fill();
    AddPill(fill, kTheme.accent);
    Object& handle = AddDisc(track, "Handle", {0, 0.5f}, kHandleSize, kTheme.text);
    slider.fillRect = *fill.Get<RectTransform>();
    slider.handleRect = *handle.Get<RectTransform>();
    slider.targetGraphic = handle.Get<Image>();
    // Set after the range and the rectangles it depends on. Nobody is notified, and the number
    // beside the label was already written from the same value.
    slider.SetValueWithoutNotify(value);
    // The handler holds the text by reference, so the subscription is tied to that text's life and
    // must not outlast it.
    slider.onValueChanged.Subscribe(shown.Life(), [&shown, decimals](float now) { shown.text = Fixed(now, decimals); });
    return slider;
}

// As with the slider, the box carries the given name and the row the name with "Row". The label
// takes the left 42 percent and the box the rest: 252 and 348 units in a row 600 wide.
Dropdown& AddDropdown(Object& parent, std::string name, std::string label, std::vector<std::string> options,
                      int value) {
    Object& row = AddUi(parent, name + "Row");
    row.Get<RectTransform>()->sizeDelta = {600, kTheme.touch};
    Height(row, kTheme.touch);
    Object& words = AddUi(row, "Label");
    words.Get<RectTransform>()->Fill();
    words.Get<RectTransform>()->anchorMax = {0.42f, 1};
    AddText(words, std::move(label), kTheme.bodySize, Weight::Regular, kTheme.text);

    Object& box = AddUi(row, std::move(name));
    box.Get<RectTransform>()->Fill();
    box.Get<RectTransform>()->anchorMin = {0.42f, 0};
    Image& face = AddRounded(box, kTheme.raised);
    Dropdown& dropdown = box.Add<Dropdown>();
    dropdown.targetGraphic = face;
    dropdown.options = std::move(options);
    dropdown.rowHeight = kTheme.touch;

    Object& caption = AddUi(box, "Caption");
    // The right inset of 28 + 48 = 76 clears the arrow, which covers 14 to 62 from the box's edge.
    caption.Get<RectTransform>()->Fill(kPad, 0, kPad + kTheme.iconSize, 0);
    dropdown.caption = AddText(caption, "", kTheme.bodySize, Weight::Medium, kTheme.text);
    Object& arrow = AddUi(box, "Arrow");
    arrow.Get<RectTransform>()->Place({1, 0.5f}, {-kPad / 2, 0}, {kTheme.iconSize, kTheme.iconSize}, {1, 0.5f});
    AddIcon(arrow, Icon::kExpand, kTheme.iconSize, kTheme.dim);

    // The list is described as a template rather than built under the box. Its mask clips rows to
    // the panel, while the content hangs from the top edge and grows downward with its rows, which
    // gives the scroll area something to move.
    dropdown.listPanel = Template("DropdownList", [](Object& list) {
        list.Add<RectTransform>();
        // Fully opaque, unlike the theme's raised colour at 0.96, so widgets behind the open list
        // don't show through.
        AddRounded(list, kTheme.raised.WithAlpha(1));
        list.Add<RectMask>();
        ScrollRect& scroll = list.Add<ScrollRect>();
        Object& content = AddUi(list, "Content");
        content.Get<RectTransform>()->Place({0, 1}, {0, 0}, {0, 0}, {0.5f, 1});
        content.Get<RectTransform>()->anchorMax = {1, 1};
        VerticalLayout& rows = content.Add<VerticalLayout>();
        rows.fitHeight = true;
        rows.padding = {8, 8, 8, 8};
        rows.spacing = 4;
        scroll.content = *content.Get<RectTransform>();
    });
    dropdown.row = Template("Option", [](Object& option) {
        option.Add<RectTransform>();
        Height(option, kTheme.touch);
        Image& face = AddRounded(option, kWhite.WithAlpha(0.05f));
        Button& button = option.Add<Button>();
        button.targetGraphic = face;
        // The face is almost clear, so its tints need alphas above 1 to be seen: as factors on
        // 0.05 they give 0.1 when highlighted and 0.2 when pressed.
        button.tints.highlighted = kWhite.WithAlpha(2);
        button.tints.pressed = kWhite.WithAlpha(4);
        Object& words = AddUi(option, "Label");
        words.Get<RectTransform>()->Fill(kPad, 0, kPad + kTheme.iconSize, 0);
        AddText(words, "", kTheme.bodySize, Weight::Regular, kTheme.text);
        // Marks the chosen option; the row's button takes the taps.
        Toggle& chosen = option.Add<Toggle>();
        chosen.interactable = false;
        Object& check = AddUi(option, "Check");
        check.Get<RectTransform>()->Place({1, 0.5f}, {-kPad / 2, 0}, Vec2(kTheme.iconSize), {1, 0.5f});
        AddIcon(check, Icon::kCheck, kTheme.iconSize, kTheme.accent);
        chosen.checkmark = check;
    });
    // Comes last, once the options and the caption are in place for the value to refer to.
    dropdown.SetValueWithoutNotify(value);
    return dropdown;
}

// The hint and the typed text have the same insets, so the first character appears where the hint
// began.
InputField& AddInputField(Object& parent, std::string name, std::string placeholder, int characterLimit) {
    Object& box = AddUi(parent, std::move(name));
    box.Get<RectTransform>()->sizeDelta = {600, kTheme.touch};
    Height(box, kTheme.touch);
    Image& face = AddRounded(box, kTheme.raised);
    InputField& field = box.Add<InputField>();
    field.targetGraphic = face;
    field.characterLimit = characterLimit;

    Object& hint = AddUi(box, "Placeholder");
    hint.Get<RectTransform>()->Fill(kPad, 0, kPad, 0);
    field.placeholder = AddText(hint, std::move(placeholder), kTheme.bodySize, Weight::Regular, kTheme.dim);
    Object& typed = AddUi(box, "Text");
    typed.Get<RectTransform>()->Fill(kPad, 0, kPad, 0);
    field.textComponent = AddText(typed, "", kTheme.bodySize, Weight::Medium, kTheme.text);
    return field;
}

// The whole row is one button, and its width of 800 matters only where no layout sets another.
// Title and subtitle share the space between the icon and the detail.
Button& AddListRow(Object& parent, std::string name, char32_t icon, std::string title, std::string subtitle,
                   std::string detail) {
    Object& row = AddUi(parent, std::move(name));
    row.Get<RectTransform>()->sizeDelta = {800, kListRowHeight};
    Height(row, kListRowHeight);
    Image& face = AddRounded(row, kTheme.raised.WithAlpha(0.7f));
    Button& button = row.Add<Button>();
    button.targetGraphic = face;

    Object& glyph = AddUi(row, "Icon");
    glyph.Get<RectTransform>()->Place({0, 0.5f}, {kPad, 0}, Vec2(kTheme.iconSize + 16), {0, 0.5f});
    AddIcon(glyph, icon, kTheme.iconSize, kTheme.accent);

    // The icon's box starts at 28 and is 64 wide, and a gap of 24 puts the text at 116.
    const float left = kPad + kTheme.iconSize + 16 + 24;
    // The detail is 220 wide and ends 76 from the right edge, so the text stops at 296. A row 800
    // wide leaves 388 for the title.
    const float right = kPad + kTheme.iconSize + 220;
    Object& heading = AddUi(row, "Title");
    // The title fills the upper half less 14 at the top, and the subtitle mirrors it below.
    // Aligned to the end and the start of their halves, they meet at the row's middle whatever
    // their font sizes.
    heading.Get<RectTransform>()->Fill(left, kListRowHeight / 2, right, 14);
    Text& titleText = AddText(heading, std::move(title), kTheme.bodySize, Weight::SemiBold, kTheme.text);
    titleText.vertical = Text::Align::End;
    Object& below = AddUi(row, "Subtitle");
    below.Get<RectTransform>()->Fill(left, 14, right, kListRowHeight / 2);
    Text& subtitleText = AddText(below, std::move(subtitle), kTheme.smallSize, Weight::Regular, kTheme.dim);
    subtitleText.vertical = Text::Align::Start;

    Object& value = AddUi(row, "Detail");
    value.Get<RectTransform>()->Place({1, 0.5f}, {-(kPad + kTheme.iconSize), 0}, {220, kListRowHeight}, {1, 0.5f});
    Text& detailText = AddText(value, std::move(detail), kTheme.bodySize, Weight::SemiBold, kTheme.text);
    detailText.horizontal = Text::Align::End;
    Object& chevron = AddUi(row, "Chevron");
    // Covers 14 to 62 from the right edge, which leaves 14 between it and the detail's end at 76.
    chevron.Get<RectTransform>()->Place({1, 0.5f}, {-kPad / 2, 0}, Vec2(kTheme.iconSize), {1, 0.5f});
    AddIcon(chevron, Icon::kChevron, kTheme.iconSize, kTheme.dim);
    return button;
}

}  // namespace slipline
