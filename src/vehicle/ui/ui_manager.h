#pragma once

#include "vehicle/core/component.h"

namespace slipline {

/// The vehicle dashboard canvas of a scene, announced to the scene manager while it is enabled.
class QVX_UIManager : public QVX_UIComponent {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace slipline
