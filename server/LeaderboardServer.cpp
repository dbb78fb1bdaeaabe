/*
 * Answers the leaderboard's HTTP requests: each one passes the rate limiter, then the route for
 * its path checks the input, calls the store and writes JSON or an HTML page. The constructor sets
 * the limits and registers the routes, so the caller only has to call bind() and then serve().
 * Handlers may run at once on several pool threads; they share the settings, which do not change
 * after construction, and the store and limiter, which do their own locking. An empty optional
 * from the store becomes a 503.
 */
#include "LeaderboardServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <regex>

namespace cdlb {

namespace {

using nlohmann::json;

// The parentheses matter: this is the first group in every route that uses it, so handlers read
// the board as req.matches[1]. Another group placed before it would shift that number.
const std::string boardPattern = "([A-Za-z0-9_-]{1,64})";
// Matches exactly the ids createPlayer makes, 16 lower-case hex digits; a path with anything else
// reaches no handler.
const std::string playerPattern = "([0-9a-f]{16})";

void fail(httplib::Response& res, int status, const std::string& message)
{
    res.status = status;
    res.set_content(json{{"error", message}}.dump(), "application/json");
}

void reply(httplib::Response& res, int status, const json& body)
{
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

json rowsJson(const std::vector<Row>& rows)
{
    // Starting from json::array() makes an empty board answer with an empty list; a default json
    // value would be written as null.
    json entries = json::array();
    for (const Row& r : rows) entries.push_back({{"rank", r.rank}, {"id", r.id}, {"name", r.name}, {"score", r.score}});
    return json{{"entries", entries}};
}

// A name is what other players see: short, and plain letters, digits, spaces, - and _.
bool validName(const std::string& name)
{
    static const std::regex plain("[A-Za-z0-9 _-]{1,24}");
    return std::regex_match(name, plain);
}

// A query number within [low, high], `fallback` when absent; nullopt when malformed.
std::optional<int> queryNumber(const httplib::Request& req, const char* key, int fallback, int low, int high)
{
    // A missing parameter takes the fallback without a range check, so the fallback must itself
    // lie within the limits.
    if (!req.has_param(key)) return fallback;
    const std::string text = req.get_param_value(key);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared too: "10x"
    // parses as 10 but is refused. An empty value fails with an error.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

// A missing header, another scheme and a prefix with nothing after it all give an empty string,
// which the score route answers with 401. The prefix is compared with its exact case.
std::string bearerToken(const httplib::Request& req)
{
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    return header.starts_with(prefix) ? header.substr(prefix.size()) : std::string();
}

// Works in one pass over the input, so the ampersands it adds are not escaped again. Both quote
// characters are covered, which lets the result stand inside an attribute as well as in text.
std::string escapeHtml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string boardPage(const std::string& board, const std::vector<Row>& rows)
{
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Copperdrake leaderboard</title>\n"
                       "<style>body{font-family:sans-serif;background:#1c2838;color:#fff;margin:2em}"
                       "table{border-collapse:collapse}td,th{padding:.3em 1em;text-align:left}"
                       "tr.entry:nth-child(even){background:#26364a}th{color:#ffc83d}</style></head>\n<body>\n"
                       "<h1>Copperdrake: " + escapeHtml(board) + "</h1>\n";
    // Each return has to close the document itself; this one ends it before any table is opened.
    if (rows.empty()) return html + "<p id=\"empty\">No scores yet.</p>\n</body></html>\n";
    html += "<table id=\"board\"><thead><tr><th>Rank</th><th>Player</th><th>Stars</th></tr></thead><tbody>\n";
    for (const Row& r : rows)
        html += "<tr class=\"entry\"><td class=\"rank\">" + std::to_string(r.rank) + "</td><td class=\"name\">" + escapeHtml(r.name) +
                "</td><td class=\"score\">" + std::to_string(r.score) + "</td></tr>\n";
    return html + "</tbody></table>\n</body></html>\n";
}

} // namespace

// Members are initialised in the order the class declares them. The limiter reads settings_, not
// the parameter, which has already been moved from, so settings_ must stay declared before
// limiter_.
LeaderboardServer::LeaderboardServer(ServerSettings settings, RedisPool& redis)
    : settings_(std::move(settings)), store_(redis), limiter_(settings_.requestsPerSecond), http_(std::make_unique<httplib::Server>())
{
    http_->set_payload_max_length(settings_.maxBodyBytes);
    // Small JSON answers: without this, Nagle's wait meets the client's delayed ACK (40 ms).
    http_->set_tcp_nodelay(true);
    // httplib calls this when it starts listening and deletes the queue itself, hence the plain
    // new. The thread count is captured by value.
    http_->new_task_queue = [threads = settings_.threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // A stalled client holds a request thread while the server waits on it, so each wait for
    // reading or writing is bounded to five seconds.
    http_->set_read_timeout(5, 0);
    http_->set_write_timeout(5, 0);
    http_->set_keep_alive_max_count(1000);
    routes();
}

// Defined here, where httplib::Server is a complete type, because the header only forward-declares
// it and unique_ptr needs the full type to delete it.
LeaderboardServer::~LeaderboardServer() = default;

int LeaderboardServer::bind(const std::string& host, int port)
{
    // With port 0 the system picks the port, and the caller learns it only from this return value.
    if (port == 0) return http_->bind_to_any_port(host.c_str());
    return http_->bind_to_port(host.c_str(), port) ? port : -1;
}

void LeaderboardServer::serve() { http_->listen_after_bind(); }

void LeaderboardServer::stop() { http_->stop(); }

void LeaderboardServer::routes()
{
    // Runs before route matching, so requests for unknown paths use up tokens too. Unhandled lets
    // routing go on; Handled sends the response as it stands.
    http_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (limiter_.allow(req.remote_addr)) return httplib::Server::HandlerResponse::Unhandled;
        res.set_header("Retry-After", "1");
        fail(res, 429, "too many requests");
        return httplib::Server::HandlerResponse::Handled;
    });
    // Every board route answers 404 for a board the server does not keep.
    auto known = [this](const httplib::Request& req, httplib::Response& res) {
        // known has already written the 404 when it returns false, so handlers just return. They
        // capture it by copy because it is a local of routes(), which ends long before they run.
        if (settings_.boards.contains(req.matches[1].str())) return true;
        fail(res, 404, "unknown board");
        return false;
    };

    http_->Post("/api/players", [this](const httplib::Request& req, httplib::Response& res) {
        // An empty body counts as an empty object, so a player can be created with the default
        // name. The false argument makes malformed JSON give a discarded value instead of an
        // exception.
        json body = req.body.empty() ? json::object() : json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) return fail(res, 400, "the body is not a JSON object");
        std::string name = "Player";
        if (body.contains("name")) {
            // The type is tested first, since get would throw on a value that is not a string.
            if (!body["name"].is_string() || !validName(body["name"].get<std::string>()))
                return fail(res, 400, "name: 1 to 24 letters, digits, spaces, - or _");
            name = body["name"].get<std::string>();
        }
        auto player = store_.createPlayer(name);
        if (!player) return fail(res, 503, "storage unavailable");
        reply(res, 201, {{"id", player->id}, {"token", player->token}, {"name", player->name}});
    });

    http_->Post("/api/boards/" + boardPattern + "/scores", [this, known](const httplib::Request& req, httplib::Response& res) {
        if (!known(req, res)) return;
        const std::string token = bearerToken(req);
        if (token.empty()) return fail(res, 401, "a Bearer token is required");
        // Here an empty body is refused, because parsing it gives a discarded value.
        json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) return fail(res, 400, "the body is not a JSON object");
        if (!body.contains("player") || !body["player"].is_string()) return fail(res, 400, "player: the player's id is required");
        // Only JSON integers pass: 250 is accepted, 250.0 is not.
        if (!body.contains("score") || !body["score"].is_number_integer()) return fail(res, 400, "score: a whole number is required");
        const std::string player = body["player"].get<std::string>();
        const std::int64_t score = body["score"].get<std::int64_t>();
        if (score < settings_.minScore || score > settings_.maxScore)
            return fail(res, 400, "score: outside " + std::to_string(settings_.minScore) + " to " + std::to_string(settings_.maxScore));
        // The request's own checks come first, so a malformed one costs no Redis round trip. This
        // check must stay ahead of report, which does not look at the token.
        switch (store_.checkToken(player, token)) {
        case BoardStore::Check::refused: return fail(res, 403, "the token does not belong to this player");
        case BoardStore::Check::unavailable: return fail(res, 503, "storage unavailable");
        case BoardStore::Check::valid: break;
        }
        auto best = store_.report(req.matches[1].str(), player, score);
        if (!best) return fail(res, 503, "storage unavailable");
        // The answer holds the stored best, not the score just sent: a player with 250 who reports
        // 200 gets 250 back.
        reply(res, 200, {{"best", best->score}, {"rank", best->rank}});
    });

    http_->Get("/api/boards/" + boardPattern + "/top", [this, known](const httplib::Request& req, httplib::Response& res) {
        if (!known(req, res)) return;
        auto count = queryNumber(req, "count", 10, 1, 100);
        if (!count) return fail(res, 400, "count: 1 to 100");
        auto rows = store_.top(req.matches[1].str(), *count);
        if (!rows) return fail(res, 503, "storage unavailable");
        reply(res, 200, rowsJson(*rows));
    });

    http_->Get("/api/boards/" + boardPattern + "/around/" + playerPattern, [this, known](const httplib::Request& req, httplib::Response& res) {
        if (!known(req, res)) return;
        auto span = queryNumber(req, "span", 2, 0, 25);
        if (!span) return fail(res, 400, "span: 0 to 25");
        auto rows = store_.around(req.matches[1].str(), req.matches[2].str(), *span);
        if (!rows) return fail(res, 503, "storage unavailable");
        // The store returns an empty list, not an empty optional, for a player who is not on the
        // board, which keeps this 404 apart from the 503 above.
        if (rows->empty()) return fail(res, 404, "the player has no score on this board");
        reply(res, 200, rowsJson(*rows));
    });

    http_->Get("/boards/" + boardPattern, [this, known](const httplib::Request& req, httplib::Response& res) {
        if (!known(req, res)) return;
        auto count = queryNumber(req, "count", 10, 1, 100);
        if (!count) return fail(res, 400, "count: 1 to 100");
        auto rows = store_.top(req.matches[1].str(), *count);
        if (!rows) return fail(res, 503, "storage unavailable");
        res.set_content(boardPage(req.matches[1].str(), *rows), "text/html; charset=utf-8");
    });
}

} // namespace cdlb
