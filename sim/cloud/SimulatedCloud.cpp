/*
 * Simulates the cloud's HTTP(S) server on loopback, holding its data in memory. Every method is
 * routed to Impl::answer. Under stateMutex, answer records the request, notes the bearer's user,
 * and cuts the connection if the cloud is quiet; otherwise it may take an armed fault, which can
 * hold, delay or replace the answer. Requests with no fault, and slow ones after their delay, go
 * to the router, which works on the data under dataMutex. Tests reach that data through the same
 * lock, arm faults and read records under stateMutex, and call stop to wake held requests before
 * the server shuts down.
 */
#include "sim/cloud/SimulatedCloud.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "platform/Settings.hpp"
#include "sim/cloud/CloudFolder.hpp"
#include "sim/cloud/CloudRouter.hpp"
#include "sim/cloud/TokenService.hpp"
#include "sim/http/LoopbackHttpServer.hpp"

namespace sim {
namespace {

// How long the server waits for a handshake or a request's bytes.
constexpr time_t kPeerPatienceSeconds = 30;

// An armed fault. `remaining` counts the matching requests still to get it, and the entry is
// erased when it reaches zero. Only slow uses `delayMilliseconds`, and only refusal uses
// `message`.
struct Fault {
  CloudFault fault;
  std::string pathContains;
  int remaining;
  int delayMilliseconds;
  std::string message;  // of a refusal
};

// Copies out of httplib's request what a test inspects later, so a record outlives its connection.
// The path stops at the first '?': "/api/place/7?x=1" gives "/api/place/7", and with no '?' find
// returns npos, so the whole target is kept.
CloudRequest recordOf(const httplib::Request& request) {
  CloudRequest record;
  record.method = request.method;
  record.target = request.target;
  record.path = request.target.substr(0, request.target.find('?'));
  // A header name can occur more than once; repeats are joined with ", " in arrival order, so "a"
  // then "b" reads "a, b".
  for (const auto& [name, value] : request.headers) {
    auto it = record.headers.find(name);
    if (it == record.headers.end())
      record.headers.emplace(name, value);
    else
      it->second += ", " + value;
  }
  record.body = request.body;
  // Only multipart file fields become parts, each keeping its field name, filename, type and
  // content.
  for (const auto& [name, file] : request.files)
    record.parts.push_back({file.name, file.filename, file.content_type, file.content});
  return record;
}

}  // namespace

// An absent header reads as empty text; hasHeader tells it apart from a header sent empty.
std::string CloudRequest::header(const std::string& name) const {
  auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

bool CloudRequest::hasHeader(const std::string& name) const { return headers.count(name) > 0; }

// The router is declared after dataMutex, data and tokens, so those are already built when it
// takes references to them, since members initialise in declaration order.
struct SimulatedCloud::Impl {
  Options options;
  std::unique_ptr<CloudFolder> folder;  // the certificate's (HTTPS only)
  ServerCertificate certificate;
  TokenService tokens;
  std::mutex dataMutex;
  CloudData data;
  CloudRouter router{dataMutex, data, tokens};

  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;

  mutable std::mutex stateMutex;  // faults, records, held requests
  std::condition_variable released;
  std::vector<Fault> faults;
  std::vector<CloudRequest> records;
  uint64_t releaseGeneration = 0;
  bool stopping = false;
  std::atomic<bool> quiet{false};

  // The client secret falls back to the setting read here, once, so a later change to that setting
  // does not reach this cloud. With HTTPS the certificate is made now, before start needs it.
  explicit Impl(Options o)
      : options(std::move(o)),
        tokens(options.clientId,
               options.clientSecret.value_or(platform::Settings::string("cloud.oauth.clientSecret", "")),
               options.accessTokenLifetimeSeconds) {
    if (options.https) {
      folder = std::make_unique<CloudFolder>();
      certificate = makeSelfSignedCertificate(folder->path(), "cloud");
    }
    // The token route takes no bearer check; tokens.grant works from the body and the
    // Authorization header, and checks passwords through the callback, which gives the user's
    // uuid, or nothing for an unknown name or a wrong password.
    router.add("POST", "/oauth/token", RouteAuth::none, [this](const CloudCall& call, httplib::Response& res,
                                                                CloudData& data) {
      // The password check needs the data, which the router has locked.
      auto answer = tokens.grant(call.request.body, call.request.get_header_value("Authorization"),
                                 [&data](const std::string& name, const std::string& password)
                                     -> std::optional<std::string> {
                                   CloudUser* user = data.userByName(name);
                                   if (!user || user->password != password) return std::nullopt;
                                   return user->uuid;
                                 });
      // RFC 6749 section 5.1: no cache may keep a token reply.
      res.set_header("Cache-Control", "no-store");
      res.set_header("Pragma", "no-cache");
      // A challenge is sent only when the grant produced one.
      if (!answer.wwwAuthenticate.empty()) res.set_header("WWW-Authenticate", answer.wwwAuthenticate);
      reply(res, answer.status, answer.body);
    });
    // Read at construction, so later setting changes do not reach an existing cloud.
    data.otpForNewCodes = platform::Settings::string(kOneTimePasswordSetting, "1234");
    addAccountRoutes(router);
    addPlaceRoutes(router);
    addIotHubRoutes(router);
    addUsageRoutes(router);
    addProbeRoute(router);
    addAccountLinkRoutes(router);
  }

  // The fault for this request, if one is armed for it.
  std::optional<Fault> takeFault(const std::string& path) {
    // Takes the first armed fault, in arming order, whose text occurs in the path; empty text
    // matches any path. The copy is made before the count drops, so with times 2 the first match
    // leaves 1 and the second erases it. The return right after the erase keeps the loop from
    // advancing an invalid iterator.
    for (auto it = faults.begin(); it != faults.end(); ++it) {
      if (path.find(it->pathContains) == std::string::npos) continue;
      Fault fault = *it;
      if (--it->remaining <= 0) faults.erase(it);
      return fault;
    }
    return std::nullopt;
  }

  // The status line and headers promise one byte that never comes: the
  // server closes the connection, and the client's exchange fails.
  static void cutBeforeAnswering(httplib::Response& response) {
    // Declaring one byte whose provider fails makes httplib drop the connection before the client
    // has a whole reply.
    response.set_content_provider(1, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
  }

  // The record is kept first, so quiet and faulted requests still show in requests(). Quiet is
  // tested before takeFault, so a quiet cloud does not use up armed faults.
  void answer(const httplib::Request& request, httplib::Response& response) {
    std::optional<Fault> fault;
    {
      std::unique_lock<std::mutex> lock(stateMutex);
      records.push_back(recordOf(request));
      const std::string authorization = request.get_header_value("Authorization");
      // rfind at position 0 is a prefix test, and substr(7) drops "Bearer ". An unknown or expired
      // token leaves bearerUser empty.
      if (authorization.rfind("Bearer ", 0) == 0)
        records.back().bearerUser = tokens.userOfAccessToken(authorization.substr(7)).value_or("");
      if (quiet.load()) return cutBeforeAnswering(response);
      fault = takeFault(records.back().path);
      if (fault && fault->fault == CloudFault::noAnswer) {
        // Held until released or stopped; the client gives up first.
        uint64_t generation = releaseGeneration;
        released.wait_for(lock, std::chrono::milliseconds(options.maxHoldMilliseconds),
                          [&] { return stopping || releaseGeneration != generation; });
        response.status = 503;
        return;
      }
      // A slow request waits out its delay with the lock given up; only stop cuts it short, not
      // releaseHeldRequests. It then falls through to the router.
      if (fault && fault->fault == CloudFault::slow)
        released.wait_for(lock, std::chrono::milliseconds(fault->delayMilliseconds), [&] { return stopping; });
    }
    // These answers are built outside stateMutex. Slow reaches the default case and is dispatched
    // normally.
    if (fault) {
      switch (fault->fault) {
        case CloudFault::unauthorized:
          return refuseBearer(response, "Access token expired");
        case CloudFault::notFound:
          return reply(response, 404, {{"code", "404"}, {"message", "Not found"}});
        case CloudFault::serverError:
          return reply(response, 500, {{"code", "500"}, {"message", "Internal server error"}});
        case CloudFault::refusal:
          return reply(response, 200, {{"code", 999}, {"message", fault->message}});
        default:
          break;
      }
    }
    // The router takes dataMutex itself.
    router.dispatch(request, response);
  }
};

SimulatedCloud::SimulatedCloud() : SimulatedCloud(Options{}) {}

SimulatedCloud::SimulatedCloud(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {
  // The callback holds a raw Impl pointer; the destructor removes the peer before impl_ goes.
  peers_.add(kPeerName, [impl = impl_.get()](bool quiet) { impl->quiet.store(quiet); });
}

// The peer goes first so no callback reaches a stopping cloud; the server is then stopped and
// joined before the certificate folder is dropped.
SimulatedCloud::~SimulatedCloud() {
  peers_.remove(kPeerName);
  stop();
  impl_->folder.reset();
}

void SimulatedCloud::start() {
  // Calling start again does nothing; after stop the server is null, so start can run anew.
  if (impl_->server) return;
  if (impl_->options.https)
    impl_->server = std::make_unique<httplib::SSLServer>(impl_->certificate.certificatePath.c_str(),
                                                         impl_->certificate.privateKeyPath.c_str());
  else
    impl_->server = std::make_unique<httplib::Server>();
  auto& server = *impl_->server;
  // Fails, for example, when an SSL server cannot load its certificate or key.
  if (!server.is_valid()) throw std::runtime_error("simulated cloud: cannot set up the server");
  // The client may be a sanitized test on a busy machine: a handshake or a
  // request that takes seconds to arrive is slow, not lost.
  server.set_read_timeout(kPeerPatienceSeconds);
  server.set_write_timeout(kPeerPatienceSeconds);
  // One catch-all handler per method sends everything to answer(); the router does the path
  // matching.
  auto dispatch = [this](const httplib::Request& req, httplib::Response& res) { impl_->answer(req, res); };
  server.Get(".*", dispatch);
  server.Post(".*", dispatch);
  server.Put(".*", dispatch);
  server.Delete(".*", dispatch);
  server.Patch(".*", dispatch);
  impl_->port = sim::listenOnLoopback(server, impl_->thread, "simulated cloud");
}

// Setting stopping and waking every waiter first ends held and slow requests at once instead of
// after their full wait. stopping is cleared at the end so a later start can hold requests again.
void SimulatedCloud::stop() {
  if (!impl_->server) return;
  {
    std::lock_guard<std::mutex> lock(impl_->stateMutex);
    impl_->stopping = true;
  }
  impl_->released.notify_all();
  impl_->server->stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  impl_->server.reset();
  std::lock_guard<std::mutex> lock(impl_->stateMutex);
  impl_->stopping = false;
}

int SimulatedCloud::port() const { return impl_->port; }

std::string SimulatedCloud::origin() const {
  // Before start the port is 0.
  return std::string(impl_->options.https ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port);
}

std::string SimulatedCloud::apiBaseUrl() const { return origin() + "/api"; }

// Empty text over plain HTTP, where no folder is made.
std::string SimulatedCloud::certificateFolder() const { return impl_->folder ? impl_->folder->path() : std::string(); }

const ServerCertificate& SimulatedCloud::certificate() const { return impl_->certificate; }

// The uuid is fresh and is the key in users; the contact number is not checked, so two users may
// share one.
std::string SimulatedCloud::addUser(const std::string& contactNumber, const std::string& password,
                                    const std::string& firstName, const std::string& email) {
  std::lock_guard<std::mutex> lock(impl_->dataMutex);
  CloudData& data = impl_->data;
  CloudUser user;
  user.id = data.nextId;
  user.uuid = data.newUuid();
  user.contactNumber = contactNumber;
  user.password = password;
  user.firstName = firstName;
  user.email = email;
  user.status = 1;
  std::string uuid = user.uuid;
  data.users[uuid] = std::move(user);
  return uuid;
}

void SimulatedCloud::expireAccessTokens() { impl_->tokens.expireAccessTokens(); }
void SimulatedCloud::expireRefreshTokens() { impl_->tokens.expireRefreshTokens(); }
int SimulatedCloud::passwordGrants() const { return impl_->tokens.passwordGrants(); }
int SimulatedCloud::refreshGrants() const { return impl_->tokens.refreshGrants(); }
int SimulatedCloud::refreshTokenReuses() const { return impl_->tokens.refreshTokenReuses(); }

std::mutex& SimulatedCloud::dataMutex() { return impl_->dataMutex; }
CloudData& SimulatedCloud::data() { return impl_->data; }

// Faults are appended, so an earlier fault on an overlapping path is taken first.
void SimulatedCloud::injectFault(CloudFault fault, const std::string& pathContains, int times,
                                 int delayMilliseconds) {
  std::lock_guard<std::mutex> lock(impl_->stateMutex);
  impl_->faults.push_back(Fault{fault, pathContains, times, delayMilliseconds, {}});
}

void SimulatedCloud::injectRefusal(const std::string& pathContains, const std::string& message, int times) {
  std::lock_guard<std::mutex> lock(impl_->stateMutex);
  impl_->faults.push_back(Fault{CloudFault::refusal, pathContains, times, 0, message});
}

void SimulatedCloud::clearFaults() {
  std::lock_guard<std::mutex> lock(impl_->stateMutex);
  impl_->faults.clear();
}

// The bump happens under the lock that waiters test their predicate under, so a notify sent
// outside the lock cannot be missed.
void SimulatedCloud::releaseHeldRequests() {
  {
    std::lock_guard<std::mutex> lock(impl_->stateMutex);
    ++impl_->releaseGeneration;
  }
  impl_->released.notify_all();
}

// The same atomic the peer callback sets; answer() reads it per request.
void SimulatedCloud::setQuiet(bool quiet) { impl_->quiet.store(quiet); }

// A copy taken under the lock, so callers can iterate while the server keeps adding records.
std::vector<CloudRequest> SimulatedCloud::requests() const {
  std::lock_guard<std::mutex> lock(impl_->stateMutex);
  return impl_->records;
}

// Matches against the path without the query; empty text matches every record.
std::vector<CloudRequest> SimulatedCloud::requests(const std::string& pathContains) const {
  std::vector<CloudRequest> matching;
  for (auto& request : requests())
    if (request.path.find(pathContains) != std::string::npos) matching.push_back(std::move(request));
  return matching;
}

void SimulatedCloud::clearRequests() {
  std::lock_guard<std::mutex> lock(impl_->stateMutex);
  impl_->records.clear();
}

// Writes process-wide settings that the client reads, and that the cloud's constructor reads for
// the secret.
void SimulatedCloud::prepareClient(const std::string& requestTimeoutSeconds) {
  platform::Settings::set("cloud.oauth.clientSecret", "test-client-secret");
  platform::Settings::set("cloud.tenantUid", "pwwxyslqx");
  platform::Settings::set("cloud.requestTimeout", requestTimeoutSeconds);
}

// certificatesDir is empty text over plain HTTP.
void SimulatedCloud::configureClient() const {
  platform::Settings::set("cloud.baseUrl", apiBaseUrl());
  platform::Settings::set("cloud.certificatesDir", certificateFolder());
}

}  // namespace sim
