/*
 * Matches each request against the routes in registration order by method and path segments.
 * Segments starting with ':' capture the percent-decoded text, and query parameters are copied
 * into the call. Bearer or Basic credentials are then checked, and the handler runs with the data
 * mutex held. The helpers at the end give replies their JSON body and 401 challenges.
 */
#include "sim/cloud/CloudRouter.hpp"

namespace sim {
namespace {

// "/api/user" gives ["api","user"] and "/" gives [""]. A trailing slash adds an empty segment, so
// "/a/" does not match "/a". A path without a leading '/' gives no segments.
std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> segments;
  size_t start = 1;
  if (path.empty() || path[0] != '/') return segments;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    segments.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return segments;
}

}  // namespace

std::optional<platform::Json> CloudCall::json() const { return platform::parseJson(request.body); }

std::string CloudCall::capture(const std::string& name) const {
  auto it = captures.find(name);
  return it == captures.end() ? std::string() : it->second;
}

// The pattern is split once at registration. When two routes could match, the earlier one wins.
void CloudRouter::add(const std::string& method, const std::string& pattern, RouteAuth auth, RouteHandler handler) {
  routes_.push_back(Route{method, splitPath(pattern), auth, std::move(handler)});
}

// Bearer strips the 7-character "Bearer " and asks tokens_. Basic decodes "name:password" and
// splits at the first colon, so a password may contain colons. The name is found by contact or
// email and compared with the stored password.
std::optional<std::string> CloudRouter::authenticate(RouteAuth auth, const httplib::Request& request) {
  std::string authorization = request.get_header_value("Authorization");
  if (auth == RouteAuth::bearer) {
    if (authorization.rfind("Bearer ", 0) != 0) return std::nullopt;
    return tokens_.userOfAccessToken(authorization.substr(7));
  }
  if (authorization.rfind("Basic ", 0) != 0) return std::nullopt;
  auto decoded = base64Decode(authorization.substr(6));
  if (!decoded) return std::nullopt;
  size_t colon = decoded->find(':');
  if (colon == std::string::npos) return std::nullopt;
  // dispatch calls this before taking the same mutex, so the lock is not held twice.
  std::lock_guard<std::mutex> lock(dataMutex_);
  CloudUser* user = data_.userByName(decoded->substr(0, colon));
  if (!user || user->password != decoded->substr(colon + 1)) return std::nullopt;
  return user->uuid;
}

void CloudRouter::dispatch(const httplib::Request& request, httplib::Response& response) {
  // The query is cut off before splitting; its values come from request.params instead.
  std::string rawPath = request.target.substr(0, request.target.find('?'));
  auto segments = splitPath(rawPath);
  for (const auto& route : routes_) {
    if (route.method != request.method || route.segments.size() != segments.size()) continue;
    std::map<std::string, std::string> captures;
    bool matches = true;
    for (size_t i = 0; i < segments.size() && matches; ++i) {
      const std::string& want = route.segments[i];
      if (!want.empty() && want[0] == ':')
        captures[want.substr(1)] = percentDecode(segments[i], false);
      else
        matches = want == segments[i];
    }
    if (!matches) continue;

    CloudCall call{request, std::move(captures), {}, {}};
    for (const auto& [name, value] : request.params) call.query.emplace(name, value);
    if (route.auth != RouteAuth::none) {
      auto user = authenticate(route.auth, request);
      if (!user) {
        // A failed bearer check says the token is invalid only when a Bearer header was sent;
        // otherwise the reply just asks for authentication.
        if (route.auth == RouteAuth::basic) return refuseBasic(response);
        bool gaveToken = request.get_header_value("Authorization").rfind("Bearer ", 0) == 0;
        return refuseBearer(response, gaveToken ? std::optional<std::string>("The access token is not valid")
                                                : std::nullopt);
      }
      call.userUuid = *user;
    }
    // Locked only around the handler, after authentication, which locks for Basic on its own.
    std::lock_guard<std::mutex> lock(dataMutex_);
    route.handler(call, response, data_);
    return;
  }
  // No route matched both method and path.
  reply(response, 404, {{"code", "404"}, {"message", "No such operation"}});
}

void reply(httplib::Response& response, int status, const platform::Json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json;charset=UTF-8");
}

namespace {
constexpr const char* kRealm = "realm=\"razad\"";
}  // namespace

// Without a description the reply is a plain "unauthorized"; with one, both the challenge and the
// body say "invalid_token".
void refuseBearer(httplib::Response& response, const std::optional<std::string>& description) {
  std::string challenge = std::string("Bearer ") + kRealm;
  platform::Json body = {{"error", "unauthorized"}, {"error_description", "Full authentication is required"}};
  if (description) {
    challenge += ", error=\"invalid_token\", error_description=\"" + *description + "\"";
    body = {{"error", "invalid_token"}, {"error_description", *description}};
  }
  response.set_header("WWW-Authenticate", challenge);
  reply(response, 401, body);
}

void refuseBasic(httplib::Response& response) {
  response.set_header("WWW-Authenticate", std::string("Basic ") + kRealm + ", charset=\"UTF-8\"");
  reply(response, 401, {{"error", "unauthorized"}, {"error_description", "Full authentication is required"}});
}

// The keys of extra are written after the defaults, so extra can replace "code" or "message".
platform::Json success(const platform::Json& extra) {
  platform::Json body = {{"code", "200"}, {"message", "Success"}};
  for (auto it = extra.begin(); it != extra.end(); ++it) body[it.key()] = it.value();
  return body;
}

platform::Json refusal(const std::string& code, const std::string& message) {
  return {{"code", code}, {"message", message}};
}

// A missing key or a value that is not a string gives "", so {"uuid":5} reads as no uuid.
std::string text(const platform::Json& body, const char* key) {
  auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace sim
