/*
 * Simulates service discovery over one shared directory of records. A publish replaces any record
 * with the same name, type and domain, then tells listeners through the main run loop. A browser
 * registers such a listener and also reports the records present when its search starts. A
 * resolution looks its record up once, at the start, and then either posts a result or leaves the
 * time-out to end it. The first of the two to arrive is the one reported.
 */
#include "platform/NetService.hpp"

#include <algorithm>

#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"

namespace platform {

namespace {
bool same(const NetServiceRecord& r, const std::string& name, const std::string& type, const std::string& domain) {
  return r.name == name && r.type == type && r.domain == domain;
}
}  // namespace

NetServiceDirectory& NetServiceDirectory::shared() { return ResettableSingleton<NetServiceDirectory>::get(); }

void NetServiceDirectory::publish(NetServiceRecord record) {
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(mutex_);
    std::erase_if(records_, [&](const NetServiceRecord& r) { return same(r, record.name, record.type, record.domain); });
    records_.push_back(record);
    for (const auto& [token, listener] : listeners_) listeners.push_back(listener);
  }
  // Listeners are copied under the lock and called later on the main run loop, so one removed
  // after this publish still hears this record.
  for (auto& listener : listeners) RunLoop::main().post([listener, record] { listener(record); });
}

void NetServiceDirectory::unpublish(const std::string& name, const std::string& type, const std::string& domain) {
  std::lock_guard lock(mutex_);
  // Nobody is told of a removal; browsers report additions only.
  std::erase_if(records_, [&](const NetServiceRecord& r) { return same(r, name, type, domain); });
}

std::vector<NetServiceRecord> NetServiceDirectory::services(const std::string& type,
                                                            const std::string& domain) const {
  std::lock_guard lock(mutex_);
  std::vector<NetServiceRecord> out;
  for (const auto& r : records_)
    if (r.type == type && r.domain == domain) out.push_back(r);
  return out;
}

std::optional<NetServiceRecord> NetServiceDirectory::find(const std::string& name, const std::string& type,
                                                          const std::string& domain) const {
  std::lock_guard lock(mutex_);
  for (const auto& r : records_)
    if (same(r, name, type, domain)) return r;
  return std::nullopt;
}

uint64_t NetServiceDirectory::addListener(Listener listener) {
  std::lock_guard lock(mutex_);
  listeners_[nextToken_] = std::move(listener);
  // Tokens start at 1, so 0 can stand for no listener, as the browser's stop() relies on.
  return nextToken_++;
}

void NetServiceDirectory::removeListener(uint64_t token) {
  std::lock_guard lock(mutex_);
  listeners_.erase(token);
}

NetService::NetService(std::string name, std::string type, std::string domain)
    : name_(std::move(name)), type_(std::move(type)), domain_(std::move(domain)) {}

NetService::~NetService() {
  if (timeout_) timeout_->invalidate();
}

void NetService::resolveWithTimeout(double seconds) {
  // Stopping first cancels any resolution still running, so its timer and posted result do
  // nothing.
  stop();
  resolving_ = true;
  std::weak_ptr<NetService> weak = weak_from_this();
  timeout_ = Timer::scheduled(seconds, false, [weak](Timer&) {
    if (auto self = weak.lock()) self->finish(false, {{kNetServicesErrorCode, kNetServicesTimeout}});
  });
  // The record is taken now, so a publish made after this call does not change the result.
  auto record = NetServiceDirectory::shared().find(name_, type_, domain_);
  // Nothing is posted, so only the timer can end this resolution.
  if (record && record->resolution == NetServiceRecord::Resolution::NeverAnswers) return;
  RunLoop::main().post([weak, record] {
    auto self = weak.lock();
    // A resolution already stopped or timed out drops this result.
    if (!self || !self->resolving_) return;
    if (!record || record->resolution == NetServiceRecord::Resolution::Fails) {
      self->finish(false, {{kNetServicesErrorCode, kNetServicesNotFound}});
      return;
    }
    self->addresses_ = record->addresses;
    self->txt_ = record->txtRecord;
    self->finish(true, {});
  });
}

void NetService::stop() {
  resolving_ = false;
  if (timeout_) timeout_->invalidate();
  timeout_.reset();
}

void NetService::finish(bool resolved, Value::Map error) {
  // Only the first of the timer and the posted result gets past this check, since stop() clears
  // resolving_.
  if (!resolving_) return;
  stop();
  auto self = shared_from_this();  // the delegate may drop its last reference
  if (auto d = delegate_.lock()) {
    if (resolved)
      d->netServiceDidResolveAddress(*this);
    else
      d->netServiceDidNotResolve(*this, error);
  }
}

NetServiceBrowser::~NetServiceBrowser() { stop(); }

void NetServiceBrowser::searchForServicesOfType(const std::string& type, const std::string& domain) {
  stop();
  // A fresh token per search: stop() drops it, so callbacks posted for an earlier search find it
  // expired and do nothing.
  alive_ = std::make_shared<bool>(true);
  type_ = type;
  domain_ = domain;
  std::weak_ptr<bool> alive = alive_;
  listener_ = NetServiceDirectory::shared().addListener([this, alive](const NetServiceRecord& record) {
    // The alive check keeps the raw this from being used after stop() or destruction.
    if (alive.lock() && record.type == type_ && record.domain == domain_) found(record, false);
  });
  auto existing = NetServiceDirectory::shared().services(type, domain);
  RunLoop::main().post([this, alive, existing] {
    // moreComing is true for all but the last record, so three records report true, true, false; a
    // delegate that stops mid-loop ends the reports.
    for (size_t i = 0; i < existing.size() && alive.lock(); ++i) found(existing[i], i + 1 < existing.size());
  });
}

void NetServiceBrowser::stop() {
  if (listener_) NetServiceDirectory::shared().removeListener(listener_);
  listener_ = 0;
  alive_.reset();
}

void NetServiceBrowser::found(const NetServiceRecord& record, bool moreComing) {
  // Each report makes a new NetService, which the delegate must keep to resolve it.
  if (auto d = delegate_.lock())
    d->netServiceBrowserDidFindService(*this, std::make_shared<NetService>(record.name, record.type, record.domain),
                                       moreComing);
}

}  // namespace platform
