/*
 * Simulates a configuration service behind the gateway. State::answer matches "/config" paths and
 * routes them to the tenant, site or file handlers, or records blacklist actions; all of these
 * change one shared State under its mutex. attach registers a responder that holds that State. The
 * read methods take the same mutex and return copies of what requests have stored.
 */
#include "sim/gateway/SimulatedConfigServer.hpp"

#include <regex>
#include <vector>

using platform::Json;

namespace sim {

namespace {

constexpr const char* kConfigType = "application/vnd.zuzozev.config.v1+json";

std::string percentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      // '+' is not turned into a space here.
      out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::map<std::string, std::string> queryOf(const std::string& url) {
  std::map<std::string, std::string> query;
  auto mark = url.find('?');
  if (mark == std::string::npos) return query;
  std::string rest = url.substr(mark + 1);
  size_t at = 0;
  while (at <= rest.size()) {
    size_t end = rest.find('&', at);
    std::string pair = rest.substr(at, end == std::string::npos ? std::string::npos : end - at);
    auto eq = pair.find('=');
    if (!pair.empty())
      query[percentDecoded(pair.substr(0, eq))] = eq == std::string::npos ? "" : percentDecoded(pair.substr(eq + 1));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return query;
}

// Success bodies carry the vendor config content type; errors use plain application/json.
GatewayReply jsonReply(int status, const Json& body) { return {status, body.dump(), kConfigType}; }
GatewayReply notFound() { return {404, R"({"code":404,"message":"Not Found"})", "application/json"}; }

}  // namespace

struct SimulatedConfigServer::State {
  struct Site {
    std::string name;
    std::string state = "active";
    Json meshes = Json::array();
  };
  struct Tenant {
    std::string name;
    std::string state = "active";
    std::map<std::string, Site> sites;
    std::map<std::string, std::pair<std::string, int>> files;  // bytes and revision
  };

  mutable std::mutex mutex;
  std::map<std::string, Tenant> tenants;
  // Device id to the "action" last posted for it.
  std::map<std::string, std::string> blacklist;
  // Tenants and sites share this counter. For example, a first tenant POST gives "tenant-1" and a
  // following site POST gives "site-2".
  int nextId = 1;

  std::optional<GatewayReply> answer(const GatewayInnerRequest& request);
  GatewayReply tenants_(const std::string& method, std::optional<std::string> id, const Json& body);
  GatewayReply sites(Tenant& tenant, const std::string& method, std::optional<std::string> id, const Json& body,
                     const std::map<std::string, std::string>& query);
  GatewayReply files(Tenant& tenant, const std::string& method, const std::string& name, bool metadataOnly,
                     const std::string& body, const std::map<std::string, std::string>& query);

  static Json siteInfo(const std::string& id, const Site& site) {
    return {{"site_id", id}, {"name", site.name}, {"state", site.state}, {"meshes", site.meshes}};
  }
  static Json fileInfo(const std::pair<std::string, int>& file) {
    return {{"size", file.first.size()},
            {"revision", std::to_string(file.second)},
            {"mime_type", "application/octet-stream"},
            {"delete_policy", "keep"}};
  }
};

SimulatedConfigServer::SimulatedConfigServer() : state_(std::make_shared<State>()) {}
SimulatedConfigServer::~SimulatedConfigServer() = default;

void SimulatedConfigServer::attach(SimulatedGateway& gateway) {
  auto state = state_;
  // The responder holds the State itself, so the gateway can keep answering after this server
  // object is gone.
  gateway.addResponder([state](const GatewayInnerRequest& request) { return state->answer(request); });
}

std::optional<GatewayReply> SimulatedConfigServer::State::answer(const GatewayInnerRequest& request) {
  static const std::regex config(
      R"(/config(/blacklist)?/tenants(?:/([^/]+)(?:/(sites|files|file_metadata)(?:/([^/]+))?)?)?.*)");
  // The path is matched without its query, while queryOf reads the query from the full URL.
  const std::string path = request.url.substr(0, request.url.find('?'));
  std::smatch m;
  if (!std::regex_match(path, m, config)) return std::nullopt;
  std::lock_guard lock(mutex);
  const auto query = queryOf(request.url);
  // An empty body counts as {}. A body that is not JSON parses to a discarded value, which the
  // tenant and site handlers refuse with 400; files use the raw body instead.
  Json body = request.body.empty() ? Json::object() : Json::parse(request.body, nullptr, false);
  std::optional<std::string> tenantId;
  if (m[2].matched) tenantId = percentDecoded(m[2]);
  if (m[1].matched) {  // /config/blacklist/tenants/T/sites/S/meshes/M/devices/D
    static const std::regex device(R"(.*/devices/([^/]+))");
    std::smatch d;
    // Only a POST whose last path segment follows "/devices/" is accepted.
    if (request.method != "POST" || !std::regex_match(path, d, device)) return notFound();
    // A missing action is stored as "".
    blacklist[percentDecoded(d[1])] = query.count("action") ? query.at("action") : "";
    return GatewayReply{200, "OK", "text/plain"};
  }
  if (!m[3].matched) return tenants_(request.method, tenantId, body);
  // The tenant id is always set here, because group 3 sits inside group 2 in the pattern.
  auto tenant = tenants.find(*tenantId);
  if (tenant == tenants.end()) return notFound();
  std::optional<std::string> item;
  if (m[4].matched) item = percentDecoded(m[4]);
  if (m[3] == "sites") return sites(tenant->second, request.method, item, body, query);
  // File routes need a file name.
  if (!item) return notFound();
  return files(tenant->second, request.method, *item, m[3] == "file_metadata", request.body, query);
}

GatewayReply SimulatedConfigServer::State::tenants_(const std::string& method, std::optional<std::string> id,
                                                    const Json& body) {
  // The body check applies to every method; a GET sends no body and so passes as {}.
  if (!body.is_object()) return {400, R"({"code":400,"message":"Bad Request"})", "application/json"};
  if (method == "POST") {
    // A POST with an id creates or updates that tenant, and fields missing from the body keep
    // their old values.
    if (!id) id = "tenant-" + std::to_string(nextId++);
    Tenant& tenant = tenants[*id];
    tenant.name = body.value("name", tenant.name);
    tenant.state = body.value("state", tenant.state);
    return jsonReply(201, {{"tenant_id", *id}});
  }
  // Any method other than POST on the bare collection lists all tenants.
  if (!id) {
    Json list = Json::array();
    for (const auto& [tid, t] : tenants) list.push_back({{"tenant_id", tid}, {"name", t.name}, {"state", t.state}});
    return jsonReply(200, {{"tenants", list}});
  }
  auto tenant = tenants.find(*id);
  if (tenant == tenants.end()) return notFound();
  if (method == "DELETE") {
    tenants.erase(tenant);
    return {204, "", "text/plain"};
  }
  // Methods other than POST, DELETE and PATCH read the tenant without changing it.
  if (method == "PATCH") {
    tenant->second.name = body.value("name", tenant->second.name);
    tenant->second.state = body.value("state", tenant->second.state);
  }
  return jsonReply(200, {{"tenant_id", *id}, {"name", tenant->second.name}, {"state", tenant->second.state}});
}

GatewayReply SimulatedConfigServer::State::sites(Tenant& tenant, const std::string& method,
                                                 std::optional<std::string> id, const Json& body,
                                                 const std::map<std::string, std::string>& query) {
  if (!body.is_object()) return {400, R"({"code":400,"message":"Bad Request"})", "application/json"};
  if (method == "POST") {
    if (!id) id = "site-" + std::to_string(nextId++);
    Site& site = tenant.sites[*id];
    site.name = body.value("name", site.name);
    site.state = body.value("state", site.state);
    // "meshes" is replaced as a whole, never merged.
    if (body.contains("meshes")) site.meshes = body["meshes"];
    return jsonReply(201, {{"site_id", *id}});
  }
  if (!id) {
    Json list = Json::array();
    for (const auto& [sid, site] : tenant.sites)
      if (!query.count("state") || query.at("state") == site.state) list.push_back(siteInfo(sid, site));
    return jsonReply(200, {{"sites", list}});
  }
  auto site = tenant.sites.find(*id);
  if (site == tenant.sites.end()) return notFound();
  if (method == "DELETE") {
    tenant.sites.erase(site);
    return {204, "", "text/plain"};
  }
  if (method == "PATCH") {
    site->second.name = body.value("name", site->second.name);
    site->second.state = body.value("state", site->second.state);
    if (body.contains("meshes")) site->second.meshes = body["meshes"];
  }
  return jsonReply(200, siteInfo(*id, site->second));
}

GatewayReply SimulatedConfigServer::State::files(Tenant& tenant, const std::string& method, const std::string& name,
                                                 bool metadataOnly, const std::string& body,
                                                 const std::map<std::string, std::string>& query) {
  auto file = tenant.files.find(name);
  if (method == "PUT" && !metadataOnly) {
    // The phone writes a boolean query value as its number, 0 or 1.
    if (file != tenant.files.end() && query.count("overwrite") &&
        (query.at("overwrite") == "0" || query.at("overwrite") == "false"))
      return {409, R"({"code":409,"message":"File exists"})", "application/json"};
    // A new file starts at revision 1, and each rewrite adds 1. After a DELETE, the next PUT
    // starts at 1 again.
    int revision = file == tenant.files.end() ? 1 : file->second.second + 1;
    tenant.files[name] = {body, revision};
    return jsonReply(201, fileInfo(tenant.files[name]));
  }
  if (file == tenant.files.end()) return notFound();
  // A DELETE on file_metadata reaches the GET check below and gets 404.
  if (method == "DELETE" && !metadataOnly) {
    tenant.files.erase(file);
    return {204, "", "text/plain"};
  }
  if (method != "GET") return notFound();
  if (metadataOnly) return jsonReply(200, fileInfo(file->second));
  return {200, file->second.first, "application/octet-stream"};
}

Json SimulatedConfigServer::tenant(const std::string& tenantId) const {
  std::lock_guard lock(state_->mutex);
  auto t = state_->tenants.find(tenantId);
  // Null for an unknown tenant; otherwise a snapshot that includes its sites.
  if (t == state_->tenants.end()) return nullptr;
  Json sites = Json::array();
  for (const auto& [sid, site] : t->second.sites) sites.push_back(State::siteInfo(sid, site));
  return {{"tenant_id", tenantId}, {"name", t->second.name}, {"state", t->second.state}, {"sites", sites}};
}

std::optional<std::string> SimulatedConfigServer::file(const std::string& tenantId, const std::string& fileName) const {
  std::lock_guard lock(state_->mutex);
  auto t = state_->tenants.find(tenantId);
  if (t == state_->tenants.end()) return std::nullopt;
  auto f = t->second.files.find(fileName);
  if (f == t->second.files.end()) return std::nullopt;
  return f->second.first;
}

std::string SimulatedConfigServer::blacklistAction(const std::string& deviceId) const {
  std::lock_guard lock(state_->mutex);
  auto it = state_->blacklist.find(deviceId);
  // "" both for a device never blacklisted and for one posted without an action.
  return it == state_->blacklist.end() ? "" : it->second;
}

}  // namespace sim
