#pragma once

#include <string>

#include "engine/Component.h"

namespace tessel {

// Names a tappable control for the automation report, with the screen it belongs to; it is
// listed while it can be tapped.
class ReportedButton : public engine::Component {
  public:
    std::string panel;
    std::string name;
};

}  // namespace tessel
