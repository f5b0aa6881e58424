#pragma once
// Discovery of gateways on the local network: browses for a service type in
// a domain, resolves every service found (10 seconds at most), and hands each
// resolved one, as a DIZGatewayNetService, to every registered delegate.
//
// Invariants: a service is in resolvingServices from its discovery until it
// resolves or fails; services lists what resolved since the last "found".
// Transitions of one service:
//   found    --netServiceBrowserDidFindService---> resolving
//   resolving --netServiceDidResolveAddress------> reported to the delegates
//   resolving --netServiceDidNotResolve (or time-out) -> dropped
//
// The mesh app layer's state manager is meant to register as a delegate and
// authenticate to its place's gateway; until it has that operation, callers
// register their own delegate.
//
// Lives on the main thread; the platform calls back on the main run loop.
#include <memory>
#include <mutex>
#include <vector>

#include "mesh/client_restful/impl/DIZNetService.hpp"
#include "platform/NetService.hpp"

class DIZNetServiceBrowserDelegate {
 public:
  virtual ~DIZNetServiceBrowserDelegate() = default;
  virtual void didFindService(const std::shared_ptr<DIZGatewayNetService>& /*service*/) {}
};

class DIZNetServiceBrowser : public platform::NetServiceBrowserDelegate,
                             public platform::NetServiceDelegate,
                             public std::enable_shared_from_this<DIZNetServiceBrowser> {
 public:
  static constexpr double kResolveTimeoutSeconds = 10.0;
  static DIZNetServiceBrowser& sharedInstance();

  void addDelegate(const std::shared_ptr<DIZNetServiceBrowserDelegate>& delegate);
  void removeDelegate(const std::shared_ptr<DIZNetServiceBrowserDelegate>& delegate);
  std::vector<std::shared_ptr<DIZNetServiceBrowserDelegate>> delegates() const;
  void startBrowsing(const std::string& type, const std::string& domain);
  void stopBrowsing();

  const std::vector<std::shared_ptr<platform::NetService>>& services() const { return services_; }
  const std::vector<std::shared_ptr<platform::NetService>>& resolvingServices() const { return resolving_; }

  void netServiceBrowserDidFindService(platform::NetServiceBrowser& browser,
                                       const std::shared_ptr<platform::NetService>& service,
                                       bool moreComing) override;
  void netServiceDidResolveAddress(platform::NetService& service) override;
  void netServiceDidNotResolve(platform::NetService& service, const platform::Value::Map& errorDict) override;

 private:
  void forget(platform::NetService& service);
  mutable std::mutex delegatesMutex_;
  std::vector<std::shared_ptr<DIZNetServiceBrowserDelegate>> delegates_;
  std::vector<std::shared_ptr<platform::NetService>> services_;
  std::vector<std::shared_ptr<platform::NetService>> resolving_;
  platform::NetServiceBrowser serviceBrowser_;
};
