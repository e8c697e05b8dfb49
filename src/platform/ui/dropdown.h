#pragma once

#include <string>
#include <vector>

#include "platform/scene/template.h"
#include "platform/ui/selectable.h"

namespace slipline {

class Text;
class RectTransform;

/// Shows the chosen one of several options, and opens a list of them when tapped. The list goes on top of its
/// canvas, under a clear blocker that closes it when the player taps beside it.
class Dropdown : public Selectable, public PointerClickHandler {
public:
    std::vector<std::string> options;
    Ref<Text> caption;  ///< Shows the chosen option.
    /// Builds the open list's panel; its root is placed below the dropdown, as wide as it. The rows go below the
    /// panel's first ScrollRect content, or else straight below the panel.
    Template listPanel;
    /// Builds one row: it needs a Button, and a Text somewhere below it for the option. A Toggle below it is lit on
    /// the chosen option's row, quietly.
    Template row;
    float rowHeight = 96;  ///< Canvas units.
    int visibleRows = 5;
    Event<int> onValueChanged;

    int Value() const { return value_; }
    void SetValue(int index) { Set(index, true); }
    void SetValueWithoutNotify(int index) { Set(index, false); }

    bool IsOpen() const { return bool(list_); }
    void Open();
    void Close();

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnCreate() override { Show(); }
    void OnDisable() override;

private:
    void Set(int index, bool notify);
    void Show();

    int value_ = 0;
    Ref<Object> list_;
    Ref<Object> blocker_;
};

}  // namespace slipline
