#include "game/fx/Button.h"

namespace tessel {

void Button::ClickedButton() {}

}  // namespace tessel
