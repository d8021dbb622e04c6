#pragma once

#include "engine/Component.h"

namespace tessel {

// Advertising. For now only the registry and the banner hook every game start calls.
class AdsController : public engine::Component {
  public:
    static inline AdsController* instance = nullptr;
    static AdsController* Instance() { return instance; }

    ~AdsController() override;
    void Awake() override;

    // A new bottom banner for every game; placeholder until the advertising service is wired.
    void ShowBanner();
};

}  // namespace tessel
