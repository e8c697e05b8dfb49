#pragma once

namespace slipline {

class Object;

/// Every widget of the theme on one screen, as a player would meet them in the options and the garage: for judging
/// the look on a screenshot, and for checking the layout rules of the theme.
void BuildThemeGallery(Object& root);

}  // namespace slipline
