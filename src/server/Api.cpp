/*
 * Answers the HTTP requests for players, runs, boards, health and the site's files, turning each
 * outcome into a status and, for the API, a JSON body. Mount binds the routes, and each handler
 * checks the request's form first and asks the leaderboard only once that passes. An empty result
 * from the board means the store failed and becomes a 503, while a present value carries the
 * actual answer. A run passes through token check, rate count and rule check in that order before
 * it is recorded.
 */
#include "server/Api.h"

#include <httplib.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>

#include "server/Leaderboard.h"
#include "server/PlayerName.h"
#include "server/RunCheck.h"
#include "server/Secrets.h"
#include "server/StaticSite.h"

namespace tessel::server {

using nlohmann::json;

namespace {

constexpr std::size_t kIdBytes = 8;
constexpr std::size_t kTokenBytes = 16;
constexpr int kDefaultTop = 10;
constexpr int kMaxTop = 100;
constexpr const char* kJson = "application/json";
constexpr const char* kBoardPath = R"(/api/boards/([^/]+)/([^/]+))";

void Answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), kJson);
}

void Fail(httplib::Response& res, int status, const std::string& message) {
    Answer(res, status, {{"error", message}});
}

void Unavailable(httplib::Response& res) {
    Fail(res, 503, "the leaderboard store is unavailable");
}

// The false turns off exceptions, so malformed text comes back as a discarded value. Arrays and
// bare values are refused as well, which lets callers use find on the result without checking its
// type.
std::optional<json> ParseObject(const std::string& text) {
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    return parsed;
}

// Ids are the server's own: 16 hex digits. Anything else is nobody, without asking Redis.
bool LooksLikeId(const std::string& id) {
    return id.size() == kIdBytes * 2 &&
           id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Returns an empty string for a missing header, another scheme, or "Bearer " with nothing after
// it, so callers need a single test. The scheme is matched with its exact case.
std::string BearerToken(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view kScheme = "Bearer ";
    if (header.size() <= kScheme.size() || header.compare(0, kScheme.size(), kScheme) != 0)
        return {};
    return header.substr(kScheme.size());
}

std::optional<int> TopCount(const httplib::Request& req) {
    if (!req.has_param("top"))
        return kDefaultTop;
    const std::string text = req.get_param_value("top");
    int top = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), top);
    // The whole text has to be consumed: "10x" parses as 10 but stops at the x and is refused, and
    // an empty value fails with an error. Only an absent parameter gets the default.
    if (error != std::errc() || end != text.data() + text.size() || top < 1 || top > kMaxTop)
        return std::nullopt;
    return top;
}

json StandingJson(const Standing& standing) {
    return {
        {"rank", standing.rank}, {"score", standing.score}, {"percentile", standing.percentile}};
}

// Repeats the paths bound in Mount so the catch-all handlers can tell a wrong method from an
// unknown path; a new API route has to be added in both places.
bool IsApiPath(const std::string& path) {
    static const std::regex kBoard(kBoardPath);
    return path == "/api/players" || path == "/api/runs" || path == "/healthz" ||
           std::regex_match(path, kBoard);
}

}  // namespace

// The handlers capture this, so the Api must outlive the server's use of them.
void Api::Mount(httplib::Server& server) {
    using Req = const httplib::Request&;
    using Res = httplib::Response&;
    server.Post("/api/players", [this](Req req, Res res) { AddPlayer(req, res); });
    server.Post("/api/runs", [this](Req req, Res res) { AddRun(req, res); });
    server.Get(kBoardPath, [this](Req req, Res res) { ShowBoard(req, res); });
    server.Get("/healthz", [this](Req req, Res res) { Health(req, res); });
    // Handlers are tried in the order they were added and the first match answers, so the
    // catch-all patterns must stay below the specific routes.
    server.Get(".*", [this](Req req, Res res) { ServeFile(req, res); });
    server.Post(".*", [this](Req req, Res res) { Other(req, res); });
    server.Put(".*", [this](Req req, Res res) { Other(req, res); });
    server.Patch(".*", [this](Req req, Res res) { Other(req, res); });
    server.Delete(".*", [this](Req req, Res res) { Other(req, res); });
    server.Options(".*", [this](Req req, Res res) { Other(req, res); });
    // What the library answers by itself (a bad request line, a body too large, no route)
    // still speaks JSON.
    server.set_error_handler([](Req, Res res) {
        // Error statuses set by the handlers pass through here too; a body that is already there
        // keeps its more precise message.
        if (!res.body.empty())
            return;
        const char* message = res.status == 413   ? "the body is too large"
                              : res.status == 404 ? "not found"
                              : res.status == 405 ? "method not allowed"
                                                  : "bad request";
        Fail(res, res.status, message);
    });
    server.set_exception_handler(
        [](Req, Res res, std::exception_ptr) { Fail(res, 500, "internal error"); });
}

void Api::AddPlayer(const httplib::Request& req, httplib::Response& res) {
    const auto body = ParseObject(req.body);
    if (!body)
        return Fail(res, 400, "the body is not a JSON object");
    const auto found = body->find("name");
    if (found == body->end() || !found->is_string())
        return Fail(res, 422, "a name is needed");
    const auto name = CleanPlayerName(found->get_ref<const std::string&>());
    if (!name)
        return Fail(res, 422, "a name is 1 to 16 letters, digits, spaces, _ or -");
    const auto token = RandomHex(kTokenBytes);
    // Only the hash is handed to the board. The token itself leaves in the 201 answer and cannot
    // be read back later.
    const std::string hash = token ? Sha256Hex(*token) : std::string();
    if (hash.empty())
        return Fail(res, 503, "no random token could be made");
    // A clash of two 64-bit random ids is rare; one more draw settles it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto id = RandomHex(kIdBytes);
        if (!id)
            return Fail(res, 503, "no random id could be made");
        // Empty means the store failed and ends the request; false means the id is taken, and the
        // loop draws another while keeping the same name and token.
        const auto added = board_.AddPlayer(*id, *name, hash);
        if (!added)
            return Unavailable(res);
        if (*added)
            return Answer(res, 201, {{"id", *id}, {"token", *token}});
    }
    Fail(res, 503, "no free player id was found");
}

void Api::AddRun(const httplib::Request& req, httplib::Response& res) {
    const auto body = ParseObject(req.body);
    if (!body)
        return Fail(res, 400, "the body is not a JSON object");
    const auto player = body->find("player");
    const auto run = body->find("run");
    if (player == body->end() || !player->is_string() || run == body->end() || !run->is_object())
        return Fail(res, 400, "the body needs a player id and a run");
    const std::string& id = player->get_ref<const std::string&>();
    const std::string token = BearerToken(req);
    // A malformed id gets the same answer as an unknown player or a wrong token, so the reply
    // doesn't tell which of them it was.
    if (token.empty() || !LooksLikeId(id))
        return Fail(res, 401, "unknown player or wrong token");
    const auto kept = board_.TokenHash(id);
    if (!kept)
        return Unavailable(res);
    // An empty kept hash stands for no such player and is refused before the comparison, so it can
    // never match anything.
    if (kept->empty() || !SameSecret(Sha256Hex(token), *kept))
        return Fail(res, 401, "unknown player or wrong token");

    // Whole minutes since the epoch name the counting window, so the allowance starts afresh at
    // each minute boundary rather than sliding.
    const auto minute = std::chrono::duration_cast<std::chrono::minutes>(now_().time_since_epoch());
    const auto sent = board_.CountRun(id, minute.count());
    if (!sent)
        return Unavailable(res);
    // A count of 30 still passes and 31 is refused. Counting comes before the rule check, so
    // invalid runs use up the allowance too and the check's work stays bounded per player.
    if (*sent > kRunsPerMinute)
        return Fail(res, 429, "too many runs: at most 30 a minute");

    const RunVerdict verdict = runs_.Check(*run);
    if (verdict.outcome != RunVerdict::Outcome::Valid)
        return Answer(res, 422, {{"error", verdict.reason}, {"move", verdict.move}});
    // Board and score are taken from the verdict, not from fields read here out of the request.
    const auto standing = board_.Record(verdict.board, id, verdict.score);
    if (!standing)
        return Unavailable(res);
    Answer(res, 201,
           {{"score", verdict.score},
            {"rank", standing->rank},
            {"of", standing->of},
            {"percentile", standing->percentile}});
}

void Api::ShowBoard(const httplib::Request& req, httplib::Response& res) {
    auto key = ParseBoardPath(req.matches[1].str(), req.matches[2].str());
    // The path parser knows only the form of a number; how many challenges exist is known to
    // runs_, so a well-formed level past the last one is refused here.
    if (!key || (key->kind == BoardKey::Kind::Challenge && key->number > runs_.Levels()))
        return Fail(res, 404, "no such board");
    const auto top = TopCount(req);
    if (!top)
        return Fail(res, 422, "top is 1 to 100");
    std::string id = req.get_param_value("player");
    // A malformed player id is no error: it is cleared, and the board is still shown.
    if (!LooksLikeId(id))
        id.clear();
    const auto page = board_.Page(*key, *top, id);
    if (!page)
        return Unavailable(res);
    json rows = json::array();
    for (const auto& row : page->top)
        rows.push_back({{"rank", row.rank}, {"name", row.name}, {"score", row.score}});
    Answer(res, 200,
           {{"count", page->count},
            {"top", std::move(rows)},
            {"player", page->player ? StandingJson(*page->player) : json(nullptr)}});
}

void Api::Health(const httplib::Request&, httplib::Response& res) {
    if (!board_.Reachable())
        return Unavailable(res);
    Answer(res, 200, {{"redis", "ok"}});
}

void Api::Other(const httplib::Request& req, httplib::Response& res) {
    // A path that exists under another method is a 405, anything else a 404.
    if (IsApiPath(req.path) || (site_.Enabled() && site_.Find(req.path)))
        return Fail(res, 405, "method not allowed");
    Fail(res, 404, "not found");
}

void Api::ServeFile(const httplib::Request& req, httplib::Response& res) {
    // Board and health requests were matched by their own routes, so an API path arriving here is
    // one that takes POST only.
    if (IsApiPath(req.path))
        return Fail(res, 405, "method not allowed");
    const auto file = site_.Find(req.path);
    if (!file)
        return Fail(res, 404, "not found");
    // Both headers are set before the ETag comparison so that a 304 carries them as well.
    res.set_header("Cache-Control", file->cacheControl);
    res.set_header("ETag", file->etag);
    if (req.get_header_value("If-None-Match") == file->etag) {
        res.status = 304;
        return;
    }
    std::ifstream in(file->path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that can't be opened has the fail bit without the end-of-file bit. The iterators read
    // from the buffer and leave the stream's flags alone, so an empty file still goes out as a
    // 200.
    if (!in && !in.eof())
        return Fail(res, 404, "not found");
    res.status = 200;
    res.set_content(std::move(content), file->contentType.c_str());
}

}  // namespace tessel::server
