/*
 * Sends requests through the browser's fetch and keeps the answers by ticket until they are asked
 * for. Send gives each call a heap record that outlives it; Done takes that record back, copies
 * the answer out of the fetch and passes it to Finish, which stores it for Take. A weak pointer in
 * the record tells whether the network object is still there.
 */
#include "platform/web/WebNetwork.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <vector>

namespace platform {

namespace {

// What a fetch in flight needs: where to report, and the texts its call points into.
struct InFlight {
    std::weak_ptr<WebNetwork*> network;
    int ticket = 0;
    std::string url;
    std::string body;
    std::string authorization;
    std::vector<const char*> headers;
};

// Called for success and failure alike, so both end as an answer with the fetch's status. The
// record is owned here again and freed on return.
void Done(emscripten_fetch_t* fetch) {
    std::unique_ptr<InFlight> flight(static_cast<InFlight*>(fetch->userData));
    engine::NetAnswer answer;
    answer.status = fetch->status;
    if (fetch->data && fetch->numBytes > 0)
        answer.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    // The body was copied above because closing frees the fetch with its data.
    emscripten_fetch_close(fetch);
    if (auto network = flight->network.lock())
        (*network)->Finish(flight->ticket, std::move(answer));
}

}  // namespace

WebNetwork::WebNetwork() : self_(std::make_shared<WebNetwork*>(this)) {
    if (const char* origin = emscripten_run_script_string("location.origin"))
        origin_ = origin;
}

WebNetwork::~WebNetwork() = default;

int WebNetwork::Send(engine::NetRequest request) {
    const int ticket = next_++;
    auto flight = std::make_unique<InFlight>();
    flight->network = self_;
    flight->ticket = ticket;
    flight->url = request.path;
    flight->body = std::move(request.body);
    flight->headers = {"Accept", "application/json", "Content-Type", "application/json"};
    if (!request.token.empty()) {
        flight->authorization = "Bearer " + request.token;
        flight->headers.push_back("Authorization");
        // The pointer stays good because the record is on the heap and this text is not changed
        // again.
        flight->headers.push_back(flight->authorization.c_str());
    }
    flight->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = flight->headers.data();
    if (!flight->body.empty()) {
        attr.requestData = flight->body.data();
        attr.requestDataSize = flight->body.size();
    }
    attr.timeoutMSecs = 8000;
    attr.onsuccess = Done;
    attr.onerror = Done;
    attr.userData = flight.get();
    // Done frees the record, so the url is copied and ownership given up before the call.
    const std::string url = flight->url;
    flight.release();
    emscripten_fetch(&attr, url.c_str());
    return ticket;
}

std::optional<engine::NetAnswer> WebNetwork::Take(int ticket) {
    const auto it = done_.find(ticket);
    // Nothing for a ticket still in flight, or one whose answer was already taken.
    if (it == done_.end())
        return std::nullopt;
    engine::NetAnswer answer = std::move(it->second);
    done_.erase(it);
    return answer;
}

void WebNetwork::Finish(int ticket, engine::NetAnswer answer) {
    done_.emplace(ticket, std::move(answer));
}

}  // namespace platform
