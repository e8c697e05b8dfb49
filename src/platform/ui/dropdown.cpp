/*
 * Keeps a chosen index in step with its caption, and builds a temporary list of rows to choose
 * from. Open adds a blocker and then the list directly to the canvas, fills in the rows, and sizes
 * and places the panel. Tapping a row sets the value and closes; tapping the blocker only closes.
 * list_ and blocker_ live outside the dropdown's own subtree, so Close has to remove them.
 */
#include "platform/ui/dropdown.h"

#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace slipline {
namespace {

/// Gap between the dropdown and its open list, in canvas units.
constexpr float kListGap = 8;

/// Closes its dropdown when tapped.
class DropdownBlocker : public Component, public PointerClickHandler {
public:
    // The blocker hangs below the canvas, not the dropdown, so its owner may be gone before it.
    Ref<Dropdown> owner;

    void OnPointerClick(const PointerEvent&) override {
        if (owner) owner->Close();
    }
};

}  // namespace

// Out-of-range indices go to the nearest option: 7 of three options becomes 2. The empty case must
// leave first, as std::clamp needs a lower bound no greater than the upper.
void Dropdown::Set(int index, bool notify) {
    if (options.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    if (index == value_) return;
    value_ = index;
    Show();
    if (notify) onValueChanged.Raise(value_);
}

// options is public and may have shrunk below value_, or be empty; the caption is then blank.
void Dropdown::Show() {
    if (caption) caption->text = value_ < static_cast<int>(options.size()) ? options[value_] : "";
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (IsOpen())
        Close();
    else
        Open();
}

// Disabling the dropdown wouldn't by itself take away the list, which is a child of the canvas.
void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Close();
}

void Dropdown::Open() {
    RectTransform* const own = object.Get<RectTransform>();
    Canvas* const canvas = own ? own->GetCanvas() : nullptr;
    if (IsOpen() || !canvas || !row) return;
    Object& top = canvas->object;

    // The blocker covers the whole canvas, under the list and over all else.
    Object& blocker = top.AddChild("DropdownBlocker");
    blocker.Add<RectTransform>().Fill();
    blocker.Add<Image>().color = kClear;
    blocker.Add<DropdownBlocker>().owner = *this;
    blocker_ = blocker;

    Object& list = listPanel ? listPanel.Instantiate(top) : top.AddChild("DropdownList");
    list.name = "DropdownList";
    RectTransform& place = list.GetOrAdd<RectTransform>();
    list_ = list;

    ScrollRect* const scroll = list.GetInChildren<ScrollRect>();
    Object& rows = scroll && scroll->content ? scroll->content->object : list;
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        Object& item = row.Instantiate(rows);
        item.name = "Option" + std::to_string(i);
        // The height calculation below counts on rows of exactly this height.
        if (LayoutElement* const element = item.Get<LayoutElement>()) element->preferredSize.y = rowHeight;
        if (Text* const label = item.GetInChildren<Text>()) label->text = options[i];
        if (Toggle* const mark = item.GetInChildren<Toggle>()) mark->SetIsOnWithoutNotify(i == value_);
        if (Button* const button = item.GetInChildren<Button>()) {
            // The subscription is tied to the row's life, and i is copied for each row. Choosing
            // the current option raises no event, but still closes the list.
            button->onClick.Subscribe(item.Life(), [this, i] {
                SetValue(i);
                Close();
            });
        }
    }

    // As tall as its rows, up to visibleRows of them, with whatever padding and spacing the panel's list adds.
    const int count = static_cast<int>(options.size());
    // What the group wants beyond the rows is padding and spacing: for three rows of 96 and a
    // preferred height of 320, extra is 32 and the panel is 288 + 32 = 320 high. An empty list
    // still gets the height of one row.
    const LayoutGroup* const group = rows.Get<LayoutGroup>();
    const float extra = group ? group->PreferredSize().y - rowHeight * static_cast<float>(count) : 0;
    const float height = rowHeight * static_cast<float>(std::clamp(count, 1, std::max(1, visibleRows))) + extra;
    // Canvas y grows upwards from 0 at the bottom. With a lower edge at 500 and a height of 320,
    // 500 - 8 - 320 = 172 fits, so the list hangs from 492. With the edge at 300 the result is
    // -28, and it goes above.
    const Rect mine = own->CanvasRect();
    // Below the dropdown where there is room, otherwise above it.
    const bool below = mine.min.y - kListGap - height >= 0;
    place.Place({0, 0}, {mine.min.x, below ? mine.min.y - kListGap : mine.max.y + kListGap}, {mine.Size().x, height},
                {0, below ? 1.f : 0.f});
    SolveLayoutAround(rows);
}

// Does nothing when already closed. Clearing both references makes IsOpen answer false at once, so
// Open can build a new list.
void Dropdown::Close() {
    if (list_) list_->Destroy();
    if (blocker_) blocker_->Destroy();
    list_ = nullptr;
    blocker_ = nullptr;
}

}  // namespace slipline
