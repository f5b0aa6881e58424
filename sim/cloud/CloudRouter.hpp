#pragma once
// Inside the simulated cloud: the routes of its REST operations, matched
// segment by segment on the raw (still percent-encoded) path so that an
// encoded "/" inside a value stays inside its segment. Each route states the
// credentials it needs; its handler runs with the cloud's data locked.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.hpp"
#include "sim/cloud/CloudData.hpp"
#include "sim/cloud/TokenService.hpp"

namespace sim {

enum class RouteAuth { none, bearer, basic };

struct CloudCall {
  const httplib::Request& request;
  std::map<std::string, std::string> captures;  // ":name" segments, decoded
  std::map<std::string, std::string> query;     // decoded
  std::string userUuid;                         // who the credentials belong to

  // The body as JSON, or nothing when it is not JSON.
  std::optional<platform::Json> json() const;
  std::string capture(const std::string& name) const;
};

using RouteHandler = std::function<void(const CloudCall&, httplib::Response&, CloudData&)>;

class CloudRouter {
 public:
  CloudRouter(std::mutex& dataMutex, CloudData& data, TokenService& tokens)
      : dataMutex_(dataMutex), data_(data), tokens_(tokens) {}

  // `pattern` is a path such as "/api/place/:uuid/rooms".
  void add(const std::string& method, const std::string& pattern, RouteAuth auth, RouteHandler handler);
  // Answers the request; 404 when no route matches.
  void dispatch(const httplib::Request& request, httplib::Response& response);

 private:
  struct Route {
    std::string method;
    std::vector<std::string> segments;
    RouteAuth auth;
    RouteHandler handler;
  };
  std::optional<std::string> authenticate(RouteAuth auth, const httplib::Request& request);

  std::mutex& dataMutex_;
  CloudData& data_;
  TokenService& tokens_;
  std::vector<Route> routes_;
};

// The JSON replies of the cloud.
void reply(httplib::Response& response, int status, const platform::Json& body);
// 401 for a bearer route (RFC 6750 section 3): the challenge, with the error
// "invalid_token" when a token was given (`description` set).
void refuseBearer(httplib::Response& response, const std::optional<std::string>& description);
// 401 for a Basic route (RFC 7617).
void refuseBasic(httplib::Response& response);
// {"code": "200", "message": "Success"} plus `extra`'s members.
platform::Json success(const platform::Json& extra = platform::Json::object());
// {"code": <code>, "message": <message>}, answered with HTTP status 200 as the
// cloud does for refused operations.
platform::Json refusal(const std::string& code, const std::string& message);
// A request body's text member; empty when it is absent or not text.
std::string text(const platform::Json& body, const char* key);

void addAccountRoutes(CloudRouter& router);
void addPlaceRoutes(CloudRouter& router);
void addIotHubRoutes(CloudRouter& router);
void addUsageRoutes(CloudRouter& router);
void addProbeRoute(CloudRouter& router);

}  // namespace sim
