#pragma once

#include "vehicle/core/component.h"

namespace slipline {

/// The vehicle dashboard canvas of a scene. For now it only tells the scene manager that it comes and goes; the gauges
/// and panels are still to be added.
class QVX_UIManager : public QVX_UIComponent {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace slipline
