#pragma once

#include <string>

#include "engine/Component.h"

namespace tessel {

// Names a screen for the automation report: it is listed while its node is shown.
class ReportedPanel : public engine::Component {
  public:
    std::string name;
};

}  // namespace tessel
