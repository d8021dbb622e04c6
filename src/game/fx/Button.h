#pragma once

#include "game/fx/OnClickButton.h"

namespace tessel {

// A world button with the feedback only: its click does nothing.
class Button : public OnClickButton {
  public:
    void ClickedButton() override;
};

}  // namespace tessel
