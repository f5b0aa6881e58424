// The tenancy operations of ZUZOzevTenant and ZUZOzevSite: sites created,
// set, listed, updated and deleted on the configuration server, with the
// local records kept in step (see ZUZOzevTenant.hpp).
#include "mesh/client_restful/api/RIVOzavMeshConfigApi.hpp"
#include "mesh/client_restful/impl/ZUZOzevTenant.hpp"
#include "mesh/client_restful/impl/ZUZOzevUserManager.hpp"
#include "platform/Settings.hpp"

using platform::Json;

namespace {

// The error of a reply that succeeded without the object the operation
// needs (a status such as 203, an empty body, or no id in it).
platform::Error noSiteReply(const char* operation) {
  // Used when the request itself succeeded, so failure callbacks also receive errors that come
  // from no transport or server fault.
  return rivozavConfigError(kRIVOzavConfigErrorNoReplyObject,
                            std::string("The server's reply to ") + operation + " holds no usable object.");
}

std::shared_ptr<RIVOzavSiteInfoObject> siteMeshEntry(const std::string& meshId, const ZUZOzevGateways& gateways) {
  Json list = Json::array();
  // Absent gateways still send an empty list, never an omitted field.
  if (gateways)
    for (const auto& uuid : *gateways) list.push_back(uuid);
  return RIVOzavSiteInfoObject::initWithmeshId(Json(meshId), std::move(list));
}

ZUZOzevGateways siteGatewaysOf(const Json* value) {
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<std::string> out;
  // Non-string entries are dropped silently; a missing or non-array value gives none rather than
  // an empty list.
  for (const Json& uuid : *value)
    if (uuid.is_string()) out.push_back(uuid.get<std::string>());
  return out;
}

ZUZOzevText siteTextOf(const Json* value) {
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

template <typename Callback, typename... Args>
void notify(const Callback& callback, Args&&... args) {
  // Lets every operation take empty std::function callbacks; each handler below reports through
  // exactly one of success or failure.
  if (callback) callback(std::forward<Args>(args)...);
}

}  // namespace

void ZUZOzevTenant::createSite(const ZUZOzevText& applicationCode, const ZUZOzevText& siteName,
                               const ZUZOzevText& meshId, const ZUZOzevGateways& gatewayUUIDs,
                               ZUZOzevSiteIdSuccess success, ZUZOzevFailure failure) {
  // Without a site id the server assigns one, which the handler reads back from the reply.
  addSite(applicationCode, std::nullopt, siteName, meshId, gatewayUUIDs, std::move(success), std::move(failure));
}

void ZUZOzevTenant::createSite(const ZUZOzevText& applicationCode, const ZUZOzevText& siteName,
                               ZUZOzevSiteIdSuccess success, ZUZOzevFailure failure) {
  createSite(applicationCode, siteName, std::nullopt, std::nullopt, std::move(success), std::move(failure));
}

void ZUZOzevTenant::setSite(const ZUZOzevText& applicationCode, const ZUZOzevText& siteId, const ZUZOzevText& meshId,
                            const ZUZOzevGateways& gatewayUUIDs, ZUZOzevSiteIdSuccess success, ZUZOzevFailure failure) {
  // The server and the local record carry the same name, with or without a
  // mesh id.
  const std::string name = platform::Settings::string("rest.presetSiteName", "iOS House");
  // An absent site id must not turn this into a creation without one.
  addSite(applicationCode, siteId.value_or(""), name, meshId, gatewayUUIDs, std::move(success), std::move(failure));
}

void ZUZOzevTenant::setSite(const ZUZOzevText& applicationCode, const ZUZOzevText& siteId, ZUZOzevSiteIdSuccess success,
                            ZUZOzevFailure failure) {
  setSite(applicationCode, siteId, std::nullopt, std::nullopt, std::move(success), std::move(failure));
}

void ZUZOzevTenant::addSite(const ZUZOzevText& applicationCode, const ZUZOzevText& siteId, const ZUZOzevText& siteName,
                            const ZUZOzevText& meshId, const ZUZOzevGateways& gatewayUUIDs,
                            ZUZOzevSiteIdSuccess success, ZUZOzevFailure failure) {
  std::vector<std::shared_ptr<RIVOzavSiteInfoObject>> meshes;
  // Only a given mesh id is sent to the server; the local record built in the handler takes the
  // arguments as they are.
  if (meshId) meshes.push_back(siteMeshEntry(*meshId, gatewayUUIDs));
  std::optional<Json> name = siteName ? std::optional<Json>(*siteName) : std::nullopt;
  auto request = RIVOzavCreateSiteRequest::initWithname(name, 0, meshes);
  // The handler holds a strong reference, so the tenant lives until the reply arrives even if
  // every other owner lets it go.
  auto self = shared_from_this();
  auto handler = [self, siteName, meshId, gatewayUUIDs, success, failure](int64_t, RIVOzavMessagePtr reply,
                                                                          std::optional<platform::Error> error,
                                                                          std::shared_ptr<RIVOzavErrorResponse>) {
    if (error) return notify(failure, *error);
    auto created = std::dynamic_pointer_cast<RIVOzavCreateSiteResponse>(reply);
    // A reply of another type, or one without a string or integer id, counts as a failure, and no
    // local site is added.
    ZUZOzevText id = created ? zuzozevIdText(created->siteId()) : std::nullopt;
    if (!id) return notify(failure, noSiteReply("the site creation"));
    // The new record starts as "active" (state 0) with the name that was asked for, not a name
    // taken from the reply.
    auto site = std::make_shared<ZUZOzevSite>(self, *id, siteName, "active");
    site->meshes().push_back(std::make_shared<ZUZOzevObject>(meshId, gatewayUUIDs));
    self->sites().push_back(site);
    notify(success, *id);
  };
  auto& api = RIVOzavMeshConfigApi::sharedInstance();
  // setSite always takes this branch, with an empty text when no id was given.
  if (siteId)
    api.createSite(applicationCode, tenantId(), siteId, request, handler);
  else
    api.createSite(applicationCode, tenantId(), request, handler);
}

void ZUZOzevTenant::getSites(const ZUZOzevText& applicationCode, const ZUZOzevText&, ZUZOzevRequestIdSuccess success,
                             ZUZOzevFailure failure) {
  auto self = shared_from_this();
  // Asks for every site in the "active" state; the other filters are left empty.
  RIVOzavMeshConfigApi::sharedInstance().getSites(
      applicationCode, tenantId(), Json("find_all"), std::nullopt, Json("active"), std::nullopt, std::nullopt,
      std::nullopt,
      [self, success, failure](int64_t requestId, RIVOzavMessagePtr reply, std::optional<platform::Error> error,
                               std::shared_ptr<RIVOzavErrorResponse>) {
        if (error) return notify(failure, *error);
        auto listed = std::dynamic_pointer_cast<RIVOzavGetSitesResponse>(reply);
        if (!listed) return notify(failure, noSiteReply("the site listing"));
        for (const auto& info : listed->sites()) {
          ZUZOzevText id = zuzozevIdText(info->siteId());
          // Listed sites without a string or integer id are skipped.
          if (!id) continue;
          auto site = std::make_shared<ZUZOzevSite>(self, id, siteTextOf(info->name()), siteTextOf(info->state()));
          for (const auto& mesh : info->meshes())
            site->meshes().push_back(
                std::make_shared<ZUZOzevObject>(zuzozevIdText(mesh->meshId()), siteGatewaysOf(mesh->gatewaysUuid())));
          auto& sites = self->sites();
          // Matching by id means that listing the same site again updates the existing record
          // rather than adding a second one.
          auto known = std::find_if(sites.begin(), sites.end(), [&](const auto& s) { return s->siteId() == id; });
          if (known == sites.end()) {
            sites.push_back(site);
            continue;
          }
          // The record others may hold takes the listed values.
          (*known)->setName(site->name());
          (*known)->setState(site->state());
          (*known)->meshes() = site->meshes();
        }
        // Local sites missing from the listing are left in the list.
        notify(success, requestId);
      });
}

void ZUZOzevTenant::deleteTenant(ZUZOzevRequestIdSuccess success, ZUZOzevFailure failure) {
  // The copy also keeps each site alive while its deletion request is started.
  const auto sites = sites_;  // each deletion changes the list
  // Site deletions are started without callbacks, and the tenant deletion is sent straight after
  // without waiting for them, so their outcomes are never reported.
  for (const auto& site : sites) site->deleteSite(nullptr, nullptr);
  RIVOzavMeshConfigApi::sharedInstance().deleteTenant(
      ZUZOzevUserManager::bundleIdentifier(), tenantId(),
      [success, failure](int64_t requestId, std::optional<platform::Error> error,
                         std::shared_ptr<RIVOzavErrorResponse>) {
        if (error) return notify(failure, *error);
        notify(success, requestId);
      });
}

void ZUZOzevSite::updateSite(const ZUZOzevText& applicationCode, const ZUZOzevText& siteName,
                             ZUZOzevRequestIdSuccess success, ZUZOzevFailure failure) {
  std::optional<Json> newName;
  // Example: if the current name is "Home", passing "Home" or nothing sends no name and leaves the
  // record as it is; passing "Flat" sends it, and the record is renamed on success.
  if (siteName && siteName != name()) newName = *siteName;
  std::vector<std::shared_ptr<RIVOzavSiteInfoObject>> meshes;
  // meshes_ is read without the lock under the main-thread rule for the lists; meshes without an
  // id are not sent.
  for (const auto& mesh : meshes_)
    if (mesh->meshId) meshes.push_back(siteMeshEntry(*mesh->meshId, mesh->gateways));
  // The site's current state goes too: a body without one is refused.
  auto request = RIVOzavUpdateSiteInfoRequest::initWithname(
      newName, RIVOzavUpdateSiteInfoRequest::stateOfSite(Json(stateToString(state()))), meshes);
  // A site whose tenant is gone is still sent, with no tenant id.
  const auto owner = tenant();
  auto self = shared_from_this();
  RIVOzavMeshConfigApi::sharedInstance().updateSite(
      applicationCode, owner ? owner->tenantId() : std::nullopt, siteId(), request,
      [self, siteName, newName, success, failure](int64_t requestId, RIVOzavMessagePtr reply,
                                                  std::optional<platform::Error> error,
                                                  std::shared_ptr<RIVOzavErrorResponse>) {
        if (error) return notify(failure, *error);
        // An empty reply counts as a failure, and the new name is not taken.
        if (!reply) return notify(failure, noSiteReply("the site update"));
        if (newName) self->setName(siteName);
        notify(success, requestId);
      });
}

void ZUZOzevSite::deleteSite(ZUZOzevRequestIdSuccess success, ZUZOzevFailure failure) {
  const auto owner = tenant();
  auto self = shared_from_this();
  // owner is captured so the tenant outlives the request and the site can be erased from its list
  // when the reply comes.
  RIVOzavMeshConfigApi::sharedInstance().deleteSite(
      ZUZOzevUserManager::bundleIdentifier(), owner ? owner->tenantId() : std::nullopt, siteId(),
      [self, owner, success, failure](int64_t requestId, std::optional<platform::Error> error,
                                      std::shared_ptr<RIVOzavErrorResponse>) {
        if (error) return notify(failure, *error);
        // std::erase removes every pointer equal to this site, duplicates included; a null owner
        // leaves nothing to erase.
        if (owner) std::erase(owner->sites(), self);
        notify(success, requestId);
      });
}
