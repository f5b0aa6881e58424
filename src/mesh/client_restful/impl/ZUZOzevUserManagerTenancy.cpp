// The tenant operations of ZUZOzevUserManager: creating a tenant and
// adopting a tenant id on the configuration server.
#include "mesh/client_restful/api/RIVOzavMeshConfigApi.hpp"
#include "mesh/client_restful/impl/ZUZOzevUserManager.hpp"
#include "platform/Settings.hpp"

using platform::Json;

namespace {

using TenantSuccess = std::function<void(std::shared_ptr<ZUZOzevTenant>)>;

// The reply handler of both operations: `adopt` turns the id the server
// answered with into the current tenant.
RIVOzavResponseHandler tenantReply(const char* operation, ZUZOzevText fallbackId,
                                   std::function<std::shared_ptr<ZUZOzevTenant>(const std::string&)> adopt,
                                   TenantSuccess success, ZUZOzevFailure failure) {
  // Captures everything by value; operation stays a raw pointer, and both callers pass string
  // literals. The leading number and the error-response argument are not used.
  return [=](int64_t, RIVOzavMessagePtr reply, std::optional<platform::Error> error,
             std::shared_ptr<RIVOzavErrorResponse>) {
    if (error) {
      if (failure) failure(*error);
      return;
    }
    // A reply of any other type yields no id and ends in failure, even when a fallback id was
    // given.
    auto created = std::dynamic_pointer_cast<RIVOzavCreateTenantResponse>(reply);
    ZUZOzevText id = created ? zuzozevIdText(created->tenantId()) : std::nullopt;
    // The fallback applies only to a create-tenant reply without an id. setTenant passes the
    // requested id; createTenant passes none, so there such a reply fails.
    if (created && !id) id = fallbackId;
    if (!id) {
      if (failure)
        failure(rivozavConfigError(kRIVOzavConfigErrorNoReplyObject,
                                   std::string("The server's reply to ") + operation + " holds no tenant id."));
      return;
    }
    // adopt runs first, so the manager already holds the new tenant when success is called.
    auto tenant = adopt(*id);
    if (success) success(tenant);
  };
}

}  // namespace

// Reads the setting on each call, so setApplicationId does not change what this returns.
std::string ZUZOzevUserManager::bundleIdentifier() {
  return platform::Settings::string("app.bundleIdentifier", "com.razad.ezed");
}

void ZUZOzevUserManager::createTenant(const ZUZOzevText& applicationCode, const ZUZOzevText& username,
                                      TenantSuccess success, ZUZOzevFailure failure) {
  auto request = RIVOzavCreateTenantRequest::initWithname(username ? std::optional<Json>(*username) : std::nullopt, 0);
  auto adopt = [username](const std::string& id) {
    auto tenant = std::make_shared<ZUZOzevTenant>(id, username, "active");
    // Goes through sharedInstance at reply time rather than capturing this.
    sharedInstance().setTenant(tenant);
    return tenant;
  };
  RIVOzavMeshConfigApi::sharedInstance().createTenant(
      applicationCode, request, tenantReply("the tenant creation", std::nullopt, adopt, success, failure));
}

void ZUZOzevUserManager::setTenant(const ZUZOzevText& applicationCode, const ZUZOzevText& tenantId,
                                   TenantSuccess success, ZUZOzevFailure failure) {
  // The name is fixed when the request is built; renaming the tenant afterwards does not reach
  // adopt.
  const ZUZOzevText name = tenant_ ? tenant_->name() : std::nullopt;
  auto request = RIVOzavCreateTenantRequest::initWithname(name ? std::optional<Json>(*name) : std::nullopt, 0);
  auto adopt = [name](const std::string& id) {
    auto& manager = sharedInstance();
    // A matching id keeps the existing tenant object; any other id, or no tenant at all, gets a
    // new one with the captured name.
    if (!manager.tenant() || manager.tenant()->tenantId() != id)
      manager.setTenant(std::make_shared<ZUZOzevTenant>(id, name, "active"));
    return manager.tenant();
  };
  RIVOzavMeshConfigApi::sharedInstance().createTenant(
      applicationCode, tenantId, request, tenantReply("the tenant adoption", tenantId, adopt, success, failure));
}
