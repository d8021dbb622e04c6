/*
 * Answers requests through a callback on the calling thread. Send logs the request, then answers
 * it at once or, while hold is set, parks it until Release. Take hands out each answer once, by
 * ticket.
 */
#include "platform/net/ScriptedNetwork.h"

namespace platform {

int ScriptedNetwork::Send(engine::NetRequest request) {
    const int ticket = next_++;
    sent_.push_back(request);
    if (hold)
        waiting_.emplace(ticket, std::move(request));
    else
        answers_.emplace(ticket, Answer(request));
    return ticket;
}

std::optional<engine::NetAnswer> ScriptedNetwork::Take(int ticket) {
    const auto it = answers_.find(ticket);
    if (it == answers_.end())
        return std::nullopt;
    engine::NetAnswer answer = std::move(it->second);
    answers_.erase(it);
    return answer;
}

void ScriptedNetwork::Release() {
    for (auto& [ticket, request] : waiting_)
        answers_.emplace(ticket, Answer(request));
    waiting_.clear();
}

int ScriptedNetwork::Count(const std::string& method, const std::string& path) const {
    int n = 0;
    // Without a '?', find gives npos and substr keeps the whole path; "/a?x=1" counts as "/a".
    for (const engine::NetRequest& r : sent_)
        n += r.method == method && r.path.substr(0, r.path.find('?')) == path;
    return n;
}

engine::NetAnswer ScriptedNetwork::Answer(const engine::NetRequest& request) const {
    return respond ? respond(request) : engine::NetAnswer{};
}

}  // namespace platform
