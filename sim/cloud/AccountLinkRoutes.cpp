// The simulated cloud's side of linking a user's account with the voice
// assistant: the address list the linking screens open, the address a linking
// request from the assistant application leads to, the sign-in page, and the
// token return that completes the link.
//
// A user's link goes: none -> pending (a code issued with the addresses) ->
// linked (the code came back with that user's bearer token). The sign-in page
// stands for the voice service's: it answers with the callback address a
// person's allowing would redirect to.
#include "sim/cloud/CloudRouter.hpp"

namespace sim {
namespace {

constexpr const char* kSignInPath = "/alexa/signin";
constexpr const char* kTokenPath = "/api/user/alexa/token";
constexpr const char* kAssistantApp = "https://alexa.razad.invalid/spa/skill-account-linking";
constexpr const char* kLinkedPage = "https://alexa.razad.invalid/skill/linked";

std::string originOf(const httplib::Request& request) {
  return std::string(request.ssl ? "https://" : "http://") + request.get_header_value("Host");
}

// A fresh code for the user's pending link; the sign-in page's address with it.
std::string beginLink(const CloudCall& call, CloudData& data) {
  const std::string code = data.newUuid();
  data.accountLinks[call.userUuid] = {{"code", code}, {"linked", false}};
  return originOf(call.request) + kSignInPath + "?state=" + code;
}

void answerText(httplib::Response& res, const std::string& text) {
  res.status = 200;
  res.set_content(text, "text/plain");
}

}  // namespace

void addAccountLinkRoutes(CloudRouter& router) {
  router.add("GET", "/api/alexa/lwaUrl", RouteAuth::bearer,
             [](const CloudCall& call, httplib::Response& res, CloudData& data) {
               const std::string signIn = beginLink(call, data);
               const std::string state = data.accountLinks[call.userUuid]["code"];
               reply(res, 200,
                     platform::Json::array({{{"type", "lwa"}, {"url", signIn}},
                                            {{"type", "app"}, {"url", std::string(kAssistantApp) + "?state=" + state}}}));
             });

  // A linking request the assistant application sent through a universal link.
  router.add("GET", "/api/alexa/appUrl", RouteAuth::bearer,
             [](const CloudCall& call, httplib::Response& res, CloudData& data) {
               if (!call.query.count("client_id")) return reply(res, 400, refusal("400", "client_id missing"));
               answerText(res, beginLink(call, data));
             });

  // The person allowed the link: where the sign-in redirects.
  router.add("GET", kSignInPath, RouteAuth::none, [](const CloudCall& call, httplib::Response& res, CloudData&) {
    const auto state = call.query.find("state");
    if (state == call.query.end()) return reply(res, 400, refusal("400", "state missing"));
    answerText(res, originOf(call.request) + kTokenPath + "?code=" + state->second + "&state=" + state->second);
  });

  router.add("GET", kTokenPath, RouteAuth::bearer, [](const CloudCall& call, httplib::Response& res, CloudData& data) {
    auto link = data.accountLinks.find(call.userUuid);
    const auto code = call.query.find("code");
    if (link == data.accountLinks.end() || code == call.query.end() || link->second["code"] != code->second)
      return reply(res, 400, refusal("400", "Unknown code"));
    link->second["linked"] = true;
    answerText(res, kLinkedPage);
  });
}

}  // namespace sim
