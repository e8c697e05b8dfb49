/*
 * Builds the options panel and connects its widgets to a KZ_OptionsManager that sits on the same
 * panel. BuildOptionsPanel makes the header and three equal columns, and each column's function
 * creates its rows, stores them in the manager's fields and subscribes to their changes. A change
 * runs the manager's setter with the widget itself instead of the new value, so the setter reads
 * the state from there. The field is stored before the subscription, so a handler never meets an
 * empty one.
 */
#include "content/screens/options_screen.h"

#include "content/screens/widgets.h"
#include "game/options/options_manager.h"
#include "game/widgets/pointer_helpers.h"

namespace slipline::content {
namespace {

// The three columns share what two insets and two gaps of 44 leave of the width: with an inset of
// 40, (1800 - 80 - 88) / 3 = 544 units for each.
constexpr Vec2 kPanelSize{1800, 860};
constexpr float kColumnGap = 44;
constexpr float kTitleHeight = 96;
constexpr float kSegmentGap = 10;
constexpr float kSegmentText = 30;  ///< The longest level's name fits its segment without shrinking.

/// The space of one column of settings, top to bottom.
Object& AddSection(Object& row, std::string name, std::string heading, std::string note) {
    Object& column = AddUi(row, std::move(name));
    // The columns share the panel's width evenly, whatever their rows would like.
    LayoutElement& share = column.Add<LayoutElement>();
    share.flexible = {1, 1};
    // A preferred width of zero leaves the whole width to be divided by the flexible shares;
    // otherwise the column with the longest label would come out widest.
    share.preferredSize.x = 0;
    VerticalLayout& lines = column.Add<VerticalLayout>();
    lines.spacing = 12;
    lines.childAlignment = {0.5f, 1};
    AddLabel(column, "Heading", std::move(heading), kTheme.headingSize, Weight::Bold, kTheme.text);
    AddLabel(column, "Note", std::move(note), kTheme.smallSize, Weight::Regular, kTheme.dim);
    return column;
}

/// Keeps a slider row's number in step with the slider, also when the options screen sets it quietly.
Slider& ShowValue(Slider& slider, int decimals) {
    // Finds the number through the tree: the slider's parent is the row, and the row's child named
    // "Value" holds the text. If either is missing, the slider comes back without a reader.
    // Returning the same slider lets the call wrap AddSlider in one expression.
    Object* const row = slider.object.Parent();
    Object* const value = row ? row->FindChild("Value") : nullptr;
    if (!value) return slider;
    KZ_UISliderTextReader& reader = value->Add<KZ_UISliderTextReader>();
    reader.slider = slider;
    reader.text = value->Get<Text>();
    reader.decimals = decimals;
    return slider;
}

/// One part of a row of choices that light one at a time, such as the quality levels.
Toggle& AddSegment(Object& row, std::string name, std::string label, ToggleGroup& group) {
    Object& segment = AddUi(row, std::move(name));
    segment.Add<LayoutElement>().flexible = {1, 0};
    Image& face = AddRounded(segment, kTheme.raised);
    Toggle& toggle = segment.Add<Toggle>();
    toggle.targetGraphic = face;
    toggle.group = group;

    // The lit plate lies between the segment's face and its label. It is made before the label so
    // that the words stay readable over the accent colour.
    Object& lit = AddUi(segment, "On");
    lit.Get<RectTransform>()->Fill();
    AddRounded(lit, kTheme.accent).raycastTarget = false;
    // Starts hidden to match a toggle that is off; as the checkmark, it is then shown and hidden
    // by the toggle.
    lit.SetActive(false);
    toggle.checkmark = lit;

    Object& words = AddUi(segment, "Label");
    words.Get<RectTransform>()->Fill(8, 0, 8, 0);
    Text& text = words.Add<Text>();
    text.text = std::move(label);
    text.font = ThemeFont(Weight::SemiBold);
    text.fontSize = kSegmentText;
    text.color = kTheme.text;
    text.wrap = false;
    text.overflow = Text::Overflow::Shrink;
    text.horizontal = Text::Align::Center;
    return toggle;
}

// Builds the choice of touch controls from a table that pairs each widget's name and label with
// the manager's field for it. A new kind needs a row here and a field in the manager, and
// SetControllerType has to recognise its toggle.
void AddControls(Object& row, KZ_OptionsManager& options) {
    Object& column = AddSection(row, "Controls", "Controls", "On-screen, on a touch screen");
    ToggleGroup& group = column.Add<ToggleGroup>();
    group.allowSwitchOff = true;
    struct Kind {
        const char* name;
        const char* label;
        Ref<Toggle> KZ_OptionsManager::*field;
    };
    const Kind kinds[] = {
        {"Touchscreen", "Steering buttons", &KZ_OptionsManager::touch},
        {"Accelerometer", "Tilt to steer", &KZ_OptionsManager::tilt},
        {"SteeringWheel", "Steering wheel", &KZ_OptionsManager::steeringWheel},
        {"Joystick", "Joystick", &KZ_OptionsManager::joystick},
    };
    for (const Kind& kind : kinds) {
        Toggle& toggle = AddToggle(column, kind.name, kind.label, &group);
        // One kind is always lit, as the handler acts on the toggle that a tap switches off.
        if (kind.field == &KZ_OptionsManager::touch) toggle.SetIsOnWithoutNotify(true);
        // The member access binds first, so this reads as options.*(kind.field) and stores the
        // toggle in the field that the table names.
        options.*kind.field = toggle;
        // Captures the toggle and not the table's entry, as the table is a local that is gone when
        // the first tap comes.
        toggle.onValueChanged.Subscribe(options.Life(),
                                        [&options, &toggle](bool) { options.SetControllerType(toggle); });
    }
}

// Builds the quality levels as one row of segments, then the draw distance and two switches. The
// levels share a toggle group on their own row, separate from the group of the control kinds, so
// choosing in one doesn't touch the other.
void AddGraphics(Object& row, KZ_OptionsManager& options) {
    Object& column = AddSection(row, "Graphics", "Graphics", "Quality, and how far you see");
    Object& levels = AddUi(column, "Quality");
    levels.Add<LayoutElement>().preferredSize = {-1, kTheme.touch};
    HorizontalLayout& line = levels.Add<HorizontalLayout>();
    line.spacing = kSegmentGap;
    // Lets the four segments spread over the column's width, each with the same flexible share.
    line.expandWidth = true;
    ToggleGroup& group = levels.Add<ToggleGroup>();
    struct Level {
        const char* name;
        const char* label;
        Ref<Toggle> KZ_OptionsManager::*field;
    };
    const Level quality[] = {
        {"Low", "Low", &KZ_OptionsManager::low},
        {"Medium", "Medium", &KZ_OptionsManager::med},
        {"High", "High", &KZ_OptionsManager::high},
        {"Ultra", "Ultra", &KZ_OptionsManager::ultra},
    };
    for (const Level& level : quality) {
        Toggle& toggle = AddSegment(levels, level.name, level.label, group);
        options.*level.field = toggle;
        // The new value is dropped, so the call is the same whether the level was switched on or
        // off, and SetQuality has to tell the two apart from the toggle.
        toggle.onValueChanged.Subscribe(options.Life(), [&options, &toggle](bool) { options.SetQuality(toggle); });
    }

    // Runs from 150 to 1000 metres and starts at 350; the number beside it is shown without
    // decimals.
    Slider& distance = ShowValue(AddSlider(column, "DrawDistance", "Draw distance (m)", 150, 1000, 350), 0);
    options.drawDistance = distance;
    distance.onValueChanged.Subscribe(options.Life(),
                                      [&options, &distance](float) { options.SetDrawDistance(distance); });

    Toggle& bloom = AddToggle(column, "PostProcessing", "Bloom and colour");
    options.PP = bloom;
    bloom.onValueChanged.Subscribe(options.Life(), [&options, &bloom](bool) { options.SetPP(bloom); });
    Toggle& shadows = AddToggle(column, "Shadows", "Sun shadows");
    options.shadows = shadows;
    shadows.onValueChanged.Subscribe(options.Life(), [&options, &shadows](bool) { options.SetShadows(shadows); });
}

void AddSoundAndCamera(Object& row, KZ_OptionsManager& options) {
    Object& column = AddSection(row, "SoundAndCamera", "Sound and camera", "Volumes, and the chase camera");
    // Volumes are fractions from 0 to 1 and start at full. Two decimals are needed beside them, as
    // whole numbers would show nothing between silent and full.
    Slider& master = ShowValue(AddSlider(column, "MasterVolume", "Master volume", 0, 1, 1, 2), 2);
    options.masterVolume = master;
    master.onValueChanged.Subscribe(options.Life(), [&options, &master](float) { options.SetMasterVolume(master); });
    Slider& music = ShowValue(AddSlider(column, "MusicVolume", "Music volume", 0, 1, 1, 2), 2);
    options.musicVolume = music;
    music.onValueChanged.Subscribe(options.Life(), [&options, &music](float) { options.SetMusicVolume(music); });

    Toggle& offset = AddToggle(column, "CameraOffset", "Camera leans with speed");
    options.cameraOffset = offset;
    offset.onValueChanged.Subscribe(options.Life(), [&options, &offset](bool) { options.SetCameraOffset(offset); });
    Toggle& lookBack = AddToggle(column, "CameraLookBack", "Look back reversing");
    options.cameraLookBack = lookBack;
    lookBack.onValueChanged.Subscribe(options.Life(),
                                      [&options, &lookBack](bool) { options.SetCameraLookBack(lookBack); });
}

}  // namespace

// Builds the panel and returns the manager on it, so a caller can reach the settings; the main
// menu ignores the result. What the back button does is left to the caller, which lets the same
// panel serve different screens.
KZ_OptionsManager& BuildOptionsPanel(Object& parent, std::function<void()> back) {
    Object& panel = AddPanel(parent, "Options Panel", {0.5f, 0.5f}, {0, -60}, kPanelSize);
    panel.Get<RectTransform>()->pivot = {0.5f, 0.5f};
    // Added before the columns, as their functions store widgets in it and tie their subscriptions
    // to its life. It sits on the panel, so the widgets that the handlers refer to are its own
    // descendants.
    KZ_OptionsManager& options = panel.Add<KZ_OptionsManager>();

    Object& header = AddUi(panel, "Header");
    header.Get<RectTransform>()->Place({0, 1}, {kTheme.inset, -kTheme.inset},
                                       {kPanelSize.x - 2 * kTheme.inset, kTitleHeight});
    Button& backButton = AddIconButton(header, "Back", Icon::kBack);
    backButton.object.Get<RectTransform>()->Place({0, 0.5f}, {0, 0}, Vec2(kTheme.touch));
    backButton.onClick.Subscribe(backButton.Life(), std::move(back));
    Object& title = AddUi(header, "Title Line");
    // Leaves the back button's width and 28 units more free on the left, so the title doesn't run
    // under it.
    title.Get<RectTransform>()->Fill(kTheme.touch + 28, 0, 0, 0);
    title.Add<VerticalLayout>().childAlignment = {0, 0.5f};
    AddTitle(title, "Options", Icon::kSettings);

    Object& row = AddUi(panel, "Columns");
    // The top inset clears the header: 96 units of title and a gap of 24 on top of the panel's own
    // inset. With an inset of 40 the columns are 860 - 40 - 160 = 660 units high.
    row.Get<RectTransform>()->Fill(kTheme.inset, kTheme.inset, kTheme.inset, kTheme.inset + kTitleHeight + 24);
    HorizontalLayout& columns = row.Add<HorizontalLayout>();
    columns.spacing = kColumnGap;
    columns.expandWidth = true;
    columns.childAlignment = {0.5f, 1};
    AddControls(row, options);
    AddGraphics(row, options);
    AddSoundAndCamera(row, options);
    return options;
}

}  // namespace slipline::content
