#include "server/RunCheck.h"

namespace tessel::server {

// Until the rules' replay is linked in, nothing is proved, so nothing is accepted.
RunVerdict RunCheck::Replay(const nlohmann::json&, RunVerdict verdict) const {
    verdict.outcome = RunVerdict::Outcome::Invalid;
    verdict.reason = "runs cannot be replayed yet";
    return verdict;
}

}  // namespace tessel::server
