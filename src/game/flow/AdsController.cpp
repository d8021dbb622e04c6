#include "game/flow/AdsController.h"

namespace tessel {

AdsController::~AdsController() {
    if (instance == this)
        instance = nullptr;
}

void AdsController::Awake() {
    instance = this;
}

void AdsController::ShowBanner() {}

}  // namespace tessel
