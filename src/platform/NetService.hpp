#pragma once
// The stand-in for the platform's DNS service discovery (browsing for a
// service type in a domain and resolving a found service to its socket
// addresses and TXT record). The backend is an in-process directory
// (NetServiceDirectory) on which simulated peers publish their services; no
// multicast is sent. Addresses are Linux socket-address records
// (sockaddr_in, sockaddr_in6, sockaddr_ll) as bytes; TXT records map a key
// to its value bytes.
//
// Browsers and services live on the main thread and call their delegates on
// the main run loop; a resolution that has not finished within its time-out
// (a run-loop timer, so it follows the test clock) fails. The directory is
// thread-safe.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"
#include "platform/Value.hpp"

namespace platform {

class Timer;

struct NetServiceRecord {
  std::string name;
  std::string type;    // e.g. "_radezarev._tcp."
  std::string domain;  // e.g. "local"
  std::vector<Bytes> addresses;
  std::map<std::string, Bytes> txtRecord;
  // How a resolution of this service ends: with the record, with an error,
  // or never (so that the resolver's time-out ends it).
  enum class Resolution { Resolves, Fails, NeverAnswers } resolution = Resolution::Resolves;
};

class NetServiceDirectory {
 public:
  using Listener = std::function<void(const NetServiceRecord&)>;
  static NetServiceDirectory& shared();

  // Adds or replaces (by name, type and domain) a service; browsers that
  // search its type and domain hear of it.
  void publish(NetServiceRecord record);
  void unpublish(const std::string& name, const std::string& type, const std::string& domain);
  std::vector<NetServiceRecord> services(const std::string& type, const std::string& domain) const;
  std::optional<NetServiceRecord> find(const std::string& name, const std::string& type,
                                       const std::string& domain) const;
  // Called on the main queue for every later publish.
  uint64_t addListener(Listener listener);
  void removeListener(uint64_t token);

 private:
  mutable std::mutex mutex_;
  std::vector<NetServiceRecord> records_;
  std::map<uint64_t, Listener> listeners_;
  uint64_t nextToken_ = 1;
};

class NetService;

class NetServiceDelegate {
 public:
  virtual ~NetServiceDelegate() = default;
  virtual void netServiceDidResolveAddress(NetService& /*service*/) {}
  virtual void netServiceDidNotResolve(NetService& /*service*/, const Value::Map& /*errorDict*/) {}
};

class NetService : public std::enable_shared_from_this<NetService> {
 public:
  NetService(std::string name, std::string type, std::string domain);
  ~NetService();
  const std::string& name() const { return name_; }
  const std::string& type() const { return type_; }
  const std::string& domain() const { return domain_; }
  // Filled once resolved.
  const std::vector<Bytes>& addresses() const { return addresses_; }
  const std::map<std::string, Bytes>& txtRecordData() const { return txt_; }

  void setDelegate(std::weak_ptr<NetServiceDelegate> delegate) { delegate_ = std::move(delegate); }
  void resolveWithTimeout(double seconds);
  void stop();

 private:
  void finish(bool resolved, Value::Map error);
  std::string name_, type_, domain_;
  std::vector<Bytes> addresses_;
  std::map<std::string, Bytes> txt_;
  std::weak_ptr<NetServiceDelegate> delegate_;
  std::shared_ptr<Timer> timeout_;
  bool resolving_ = false;
};

class NetServiceBrowser;

class NetServiceBrowserDelegate {
 public:
  virtual ~NetServiceBrowserDelegate() = default;
  virtual void netServiceBrowserDidFindService(NetServiceBrowser& /*browser*/,
                                               const std::shared_ptr<NetService>& /*service*/,
                                               bool /*moreComing*/) {}
};

class NetServiceBrowser {
 public:
  NetServiceBrowser() = default;
  ~NetServiceBrowser();
  void setDelegate(std::weak_ptr<NetServiceBrowserDelegate> delegate) { delegate_ = std::move(delegate); }
  // Reports every service of the type already published, then every later
  // one, until stop().
  void searchForServicesOfType(const std::string& type, const std::string& domain);
  void stop();

 private:
  void found(const NetServiceRecord& record, bool moreComing);
  std::weak_ptr<NetServiceBrowserDelegate> delegate_;
  std::string type_, domain_;
  uint64_t listener_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Error-dictionary keys of a failed resolution.
inline constexpr const char* kNetServicesErrorCode = "NSNetServicesErrorCode";
inline constexpr long long kNetServicesNotFound = -72002;
inline constexpr long long kNetServicesTimeout = -72007;

}  // namespace platform
