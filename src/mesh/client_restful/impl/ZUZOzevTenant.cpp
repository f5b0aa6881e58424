/*
 * Maps tenant and site state names to numbers and back, and reads ids out of JSON replies. It also
 * implements the field accessors of ZUZOzevTenant and ZUZOzevSite; each copies or replaces a
 * single field while holding its record's mutex. A site's tenant is held weakly, so a site does
 * not keep its tenant alive.
 */
#include "mesh/client_restful/impl/ZUZOzevTenant.hpp"

int64_t stateFromString(const std::optional<std::string>& name) {
  if (!name) return 0;
  if (*name == "inactive") return 1;
  if (*name == "deleted") return 2;
  // Matching is exact, so "Active", "ACTIVE" and "" all fall through to 0, as does "active"
  // itself.
  return 0;
}

std::string stateToString(int64_t state) {
  if (state == 1) return "inactive";
  if (state == 2) return "deleted";
  return "active";
}

std::optional<std::string> zuzozevIdText(const platform::Json* value) {
  if (!value) return std::nullopt;
  if (value->is_string()) {
    const auto& text = value->get_ref<const std::string&>();
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
  }
  // Only integer numbers are accepted: 42 gives "42", while 4.2, true or an object give none.
  if (value->is_number_integer()) return value->dump();
  return std::nullopt;
}

namespace {

// Returns a copy made under the lock; fields are locked one at a time, so two separate reads are
// not a consistent pair.
template <typename T>
T readLocked(std::mutex& mutex, const T& field) {
  std::lock_guard lock(mutex);
  return field;
}

template <typename T>
void writeLocked(std::mutex& mutex, T& field, T value) {
  std::lock_guard lock(mutex);
  field = std::move(value);
}

}  // namespace

ZUZOzevTenant::ZUZOzevTenant(std::optional<std::string> tenantId, std::optional<std::string> name,
                             const std::optional<std::string>& state)
    : tenantId_(std::move(tenantId)), name_(std::move(name)), state_(stateFromString(state)) {}

std::optional<std::string> ZUZOzevTenant::tenantId() const { return readLocked(mutex_, tenantId_); }
void ZUZOzevTenant::setTenantId(std::optional<std::string> value) { writeLocked(mutex_, tenantId_, std::move(value)); }
std::optional<std::string> ZUZOzevTenant::name() const { return readLocked(mutex_, name_); }
void ZUZOzevTenant::setName(std::optional<std::string> value) { writeLocked(mutex_, name_, std::move(value)); }
int64_t ZUZOzevTenant::state() const { return readLocked(mutex_, state_); }
void ZUZOzevTenant::setState(int64_t value) { writeLocked(mutex_, state_, value); }

ZUZOzevSite::ZUZOzevSite(std::shared_ptr<ZUZOzevTenant> tenant, std::optional<std::string> siteId,
                         std::optional<std::string> siteName, const std::optional<std::string>& state)
    : tenant_(std::move(tenant)), siteId_(std::move(siteId)), name_(std::move(siteName)),
      state_(stateFromString(state)) {}

// lock() gives null once the tenant has been destroyed, and callers must allow for that.
std::shared_ptr<ZUZOzevTenant> ZUZOzevSite::tenant() const { return readLocked(mutex_, tenant_).lock(); }
void ZUZOzevSite::setTenant(std::shared_ptr<ZUZOzevTenant> value) {
  // Stored weakly: a null tenant, or one that is later destroyed, makes tenant() return null.
  writeLocked(mutex_, tenant_, std::weak_ptr<ZUZOzevTenant>(value));
}
std::optional<std::string> ZUZOzevSite::siteId() const { return readLocked(mutex_, siteId_); }
void ZUZOzevSite::setSiteId(std::optional<std::string> value) { writeLocked(mutex_, siteId_, std::move(value)); }
std::optional<std::string> ZUZOzevSite::name() const { return readLocked(mutex_, name_); }
void ZUZOzevSite::setName(std::optional<std::string> value) { writeLocked(mutex_, name_, std::move(value)); }
int64_t ZUZOzevSite::state() const { return readLocked(mutex_, state_); }
void ZUZOzevSite::setState(int64_t value) { writeLocked(mutex_, state_, value); }
