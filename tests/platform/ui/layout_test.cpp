/*
 * Checks the rectangles that column, row and grid layouts give their children, and the sizes that
 * containers and wrapped text take from their content. Most cases build boxes, run a frame so that
 * the layouts are solved, and compare canvas rectangles. The template case runs no frame, because
 * it shows that instantiating alone solves the layout before OnCreate is called.
 */
#include "platform/ui/layout.h"

#include "platform/scene/template.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace slipline {
namespace {

/// Notes where it stands when its creation hook runs.
class PlaceProbe : public Component {
public:
    // Kept as it was during OnCreate, so a layout solved later can't hide a hook that ran too
    // early.
    Rect seen;

private:
    void OnCreate() override { seen = object.Get<RectTransform>()->CanvasRect(); }
};

class Layouts : public UiTest {};

TEST_F(Layouts, AreSolvedBeforeCreationHooksRun) {
    Ref<PlaceProbe> probe;
    Template("Menu", [&](Object& menu) {
        menu.Add<RectTransform>().Place({0, 1}, {100, -100}, {400, 600});
        VerticalLayout& column = menu.Add<VerticalLayout>();
        column.padding = {.left = 10, .right = 10, .top = 20, .bottom = 0};
        column.spacing = 8;
        for (const char* name : {"Play", "Garage", "Options"}) {
            Object& row = menu.AddChild(name);
            row.Add<RectTransform>();
            row.Add<LayoutElement>().preferredSize = {-1, 100};
            // Overwritten on each pass, so it ends up on "Options", the third row, whose place
            // depends on both rows above it.
            probe = row.Add<PlaceProbe>();
        }
    }).Instantiate(root);
    // The column's top is at 1080 - 100, its rows 100 high and 8 apart below 20 of padding.
    EXPECT_EQ(probe->seen, (Rect{{110, 980 - 20 - 2 * 108 - 100}, {490, 980 - 20 - 2 * 108}}));
}

TEST_F(Layouts, RowsShareWhatIsLeftByFlexibilityAndContentFitsItsChildren) {
    Object& bar = Box("Bar", {0, 0}, {1000, 100});
    HorizontalLayout& row = bar.Add<HorizontalLayout>();
    row.spacing = 10;
    row.expandHeight = true;
    Object& icon = Box(bar, "Icon", {0, 0}, {100, 50});
    Object& label = Box(bar, "Label", {0, 0}, {100, 50});
    label.Add<LayoutElement>().flexible = {1, 0};
    Object& score = Box(bar, "Score", {0, 0}, {200, 50});

    Object& list = Box("List", {0, 0}, {500, 10});
    list.Get<RectTransform>()->pivot = {0, 1};
    VerticalLayout& column = list.Add<VerticalLayout>();
    column.fitHeight = true;
    column.spacing = 5;
    for (int i = 0; i < 4; ++i) Box(list, "Row", {0, 0}, {500, 90});
    app.RunFrames();

    EXPECT_EQ(icon.Get<RectTransform>()->CanvasRect(), (Rect{{0, 0}, {100, 100}}));
    // The label is the one flexible child, so it takes what the others leave: 1000 - 100 - 200 - 2
    // * 10 = 680, from 110 to 790.
    EXPECT_EQ(label.Get<RectTransform>()->CanvasRect(), (Rect{{110, 0}, {790, 100}}));
    EXPECT_EQ(score.Get<RectTransform>()->CanvasRect(), (Rect{{800, 0}, {1000, 100}}));
    EXPECT_EQ(list.Get<RectTransform>()->Size(), Vec2(500, 4 * 90 + 3 * 5));
}

TEST_F(Layouts, GridsFillRowsFromTheTopLeftAndWrappedTextGrowsItsRow) {
    Object& grid = Box("Grid", {0, 0}, {700, 700});
    GridLayout& cells = grid.Add<GridLayout>();
    cells.cellSize = {200, 100};
    cells.spacing = {10, 10};
    cells.childAlignment = {0, 1};
    for (int i = 0; i < 4; ++i) Box(grid, "Cell", {0, 0}, {1, 1});
    app.RunFrames();
    // Three cells and two gaps need 620 of the 700 units and a fourth would need 830, so the last
    // cell starts a second row. Its top is at 700 - 100 - 10 = 590.
    EXPECT_EQ(grid.Children()[3]->Get<RectTransform>()->CanvasRect(), (Rect{{0, 490}, {200, 590}}));

    Object& column = Box("Column", {1000, 0}, {300, 1000});
    column.Add<VerticalLayout>();
    Object& paragraph = column.AddChild("Paragraph");
    paragraph.Add<RectTransform>();
    Text& text = paragraph.Add<Text>();
    text.font = LoadFont(kTestFont);
    text.text = "A long way round the harbour and back again";
    app.RunFrames();
    EXPECT_NEAR(paragraph.Get<RectTransform>()->Size().y, text.PreferredSize(300).y, 0.01f);
    // More than one and a half line heights means at least two lines, without which the check
    // above would say nothing about wrapping.
    EXPECT_GT(text.PreferredSize(300).y, text.font->LineHeight() * text.fontSize * 1.5f) << "it wraps";
}

}  // namespace
}  // namespace slipline
