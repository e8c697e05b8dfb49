#pragma once

namespace slipline::content {

/// Registers everything authored for the current application: layers, settings, templates and scenes.
void RegisterAll();

}  // namespace slipline::content
