/*
 * Runs one HTTP exchange across two threads. On the network thread, begin() builds the libcurl
 * easy handle, the body, header and progress callbacks fill a Reply, and end() turns the result
 * into an Outcome that is posted to the main queue. On the main thread, the idle and resource
 * timers run, and deliver() invalidates both timers before running the completion once. cancel()
 * and timeOut() set the atomic stop_, which onProgress reads to abort. The callbacks write
 * lastActivity_, which the idle timer reads.
 */
#include "platform/URLSessionTransfer.hpp"

#include <algorithm>
#include <cctype>

#include "platform/SecureClear.hpp"
#include "platform/URLSessionErrors.hpp"

namespace platform {
namespace {

// A time-out due within this many seconds counts as due (run-loop times are
// doubles near 1.7e9 s).
constexpr double kDueSlackSeconds = 0.001;
// Redirects followed before kHTTPTooManyRedirects.
constexpr long kMaxRedirects = 16;
// A year or more counts as a year.
constexpr double kLongestSeconds = 365.0 * 24 * 3600;

std::string trim(std::string s) {
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  // base() of the found reverse iterator points just past the last non-space character, so that
  // character is kept. An all-space line is already empty after the first erase.
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

bool isHttps(const std::string& url) {
  static const std::string kScheme = "https:";
  return url.size() > kScheme.size() &&
         std::equal(kScheme.begin(), kScheme.end(), url.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

// Owned by the network thread through reply_. Destroying it frees the easy handle, so that may
// happen only once the handle is out of the multi handle.
struct SessionTransfer::Reply {
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  curl_mime* mime = nullptr;
  HTTPResponse response;
  Bytes body;
  // Totals from the previous progress call. Activity counts only when one of them changes, so
  // libcurl's repeated calls with nothing moved do not hold off the idle time-out.
  curl_off_t lastDown = 0, lastUp = 0;
  bool tooLarge = false;
  bool httpsOnlyRedirects = false;
  // Filled in during the TLS handshake. Its mismatch flag lets outcomeOf() tell a pin failure from
  // other TLS failures.
  SessionTrust::PinCheck pins;
  char errorText[CURL_ERROR_SIZE] = {0};

  ~Reply() {
    clearBytes(body);  // a reply not handed over
    if (easy) curl_easy_cleanup(easy);
    if (mime) curl_mime_free(mime);
    if (headerList) curl_slist_free_all(headerList);
  }
  // Takes the line (it may carry a token) and clears it.
  bool appendHeader(std::string line) {
    curl_slist* grown = curl_slist_append(headerList, line.c_str());
    clearText(line);
    if (!grown) return false;  // the list is left as it was
    headerList = grown;
    return true;
  }
};

// Both limits are capped at a year. A request interval of 0 or less takes the session's value:
// timeoutInterval -1 with a session value of 30 gives idleSeconds_ 30. The idle wait counts from
// construction until the first byte.
SessionTransfer::SessionTransfer(std::shared_ptr<SessionState> session, URLRequest request,
                                 URLSession::Completion completion)
    : session_(std::move(session)),
      request_(std::move(request)),
      identifier_(session_->nextIdentifier++),
      idleSeconds_(std::min(request_.timeoutInterval > 0 ? request_.timeoutInterval
                                                         : session_->configuration.timeoutIntervalForRequest,
                            kLongestSeconds)),
      resourceSeconds_(std::min(session_->configuration.timeoutIntervalForResource, kLongestSeconds)),
      lastActivity_(RunLoop::main().now()),
      completion_(std::move(completion)) {}

// The request's body and header values may carry a password or a token.
SessionTransfer::~SessionTransfer() { request_.clearSecrets(); }

// ---- Main thread ----------------------------------------------------------

void SessionTransfer::cancel() {
  // Only the first stop wins. A cancel after a time-out or a second cancel changes nothing and
  // wakes no one.
  Stop expected = Stop::none;
  if (stop_.compare_exchange_strong(expected, Stop::cancelled)) NetworkThread::shared().wake();
}

// Goes through post() like any other outcome, so deliver() still drops it if something was
// delivered first.
void SessionTransfer::fail(Error error) { post(Outcome{std::nullopt, {}, std::move(error)}); }

void SessionTransfer::armTimers() {
  // A transfer already delivered, for example by fail(), gets no timers, since deliver() would
  // never invalidate them.
  if (delivered_) return;
  if (idleSeconds_ > 0) idleTimer_ = scheduleIdleTimer(idleSeconds_);
  if (resourceSeconds_ > 0) {
    // The timers hold weak references, so a pending timer does not keep a finished transfer alive.
    // A timer whose transfer is gone does nothing.
    std::weak_ptr<SessionTransfer> weak = weak_from_this();
    resourceTimer_ = Timer::scheduled(resourceSeconds_, false, [weak](Timer&) {
      if (auto transfer = weak.lock()) transfer->timeOut();
    });
  }
}

std::shared_ptr<Timer> SessionTransfer::scheduleIdleTimer(double seconds) {
  std::weak_ptr<SessionTransfer> weak = weak_from_this();
  return Timer::scheduled(seconds, false, [weak](Timer&) {
    if (auto transfer = weak.lock()) transfer->idleTimerFired();
  });
}

// The idle limit counts from the last byte moved: fire then, or wait on.
void SessionTransfer::idleTimerFired() {
  // Example: a 10 s limit and a byte at 104.0. A timer firing at 110.0 finds due 114.0 and left
  // 4.0, so it waits 4 s more instead of timing out.
  double due = lastActivity_.load() + idleSeconds_;
  double left = due - RunLoop::main().now();
  if (left > kDueSlackSeconds) {
    idleTimer_ = scheduleIdleTimer(left);
    return;
  }
  timeOut();
}

void SessionTransfer::timeOut() {
  Stop expected = Stop::none;
  // Loses to an earlier cancel or time-out, so the idle and resource timers cannot both deliver.
  if (!stop_.compare_exchange_strong(expected, Stop::timedOut)) return;
  // The error is delivered without waiting for the network thread. That thread's later outcome
  // (kTimedOut from outcomeOf()) is dropped by deliver().
  deliver(Outcome{std::nullopt, {}, url_errors::make(URLError::kTimedOut, request_.url)});
  NetworkThread::shared().wake();  // the network thread drops the exchange
}

void SessionTransfer::post(Outcome outcome) {
  // The outcome sits behind a shared_ptr so the posted block can be copied without copying the
  // body. shared_from_this keeps the transfer alive until the block runs.
  auto shared = std::make_shared<Outcome>(std::move(outcome));
  RunLoop::main().post([self = shared_from_this(), shared] { self->deliver(std::move(*shared)); });
}

void SessionTransfer::deliver(Outcome outcome) {
  if (delivered_) return;
  delivered_ = true;
  // Both timers are stopped before the completion runs, so neither fires into a finished task.
  for (auto* timer : {&idleTimer_, &resourceTimer_}) {
    if (*timer) (*timer)->invalidate();
    timer->reset();
  }
  // The completion is moved out first and delivered_ is already set. The completion may therefore
  // drop the last reference to the task, or call back into it, without running twice.
  auto completion = std::move(completion_);
  completion_ = nullptr;
  if (completion) completion(std::move(outcome.response), std::move(outcome.body), std::move(outcome.error));
}

// ---- Network thread -------------------------------------------------------

CURL* SessionTransfer::begin() {
  const URLSessionConfiguration& config = session_->configuration;
  // On any failure below, nullptr is returned and the handles already made stay in the Reply,
  // which frees them when it goes.
  reply_ = std::make_unique<Reply>();
  Reply& r = *reply_;
  for (const auto& [name, value] : request_.headers)
    // "Name;" is libcurl's way to send a field with an empty value.
    if (!r.appendHeader(value.empty() ? name + ";" : name + ": " + value)) return nullptr;
  if (!request_.headers.count("Expect") && !r.appendHeader("Expect:")) return nullptr;  // no 100-continue wait

  r.easy = curl_easy_init();
  if (!r.easy) return nullptr;
  CURL* e = r.easy;
  // Redirects are restricted only when the exchange starts on https and the session verifies or
  // pins. A plain-http start, or an unverified and unpinned session, may follow redirects to http.
  r.httpsOnlyRedirects = isHttps(request_.url) && (config.verifyPeer || !config.pinnedPublicKeySha256.empty());

  curl_easy_setopt(e, CURLOPT_URL, request_.url.c_str());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r.errorText);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, r.httpsOnlyRedirects ? "https" : "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");  // loopback is never proxied
  // An empty list offers every encoding libcurl supports and decodes before onBody, so the reply
  // limit counts decoded bytes.
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, r.headerList);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
  // `this` is the user pointer of every callback. They reach the Reply through reply_.
  curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
  // Refused early when the announced length is already too large (a HEAD
  // reply announces a body it does not carry); the body callback counts what
  // arrives, after decompression.
  if (request_.method != "HEAD")
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(*config.maximumReplyBytes));

  // Trust: the session's own store (no bundle read per exchange), and a fresh
  // connection and TLS session for every exchange so that each one is
  // verified (and pinned) in full; sessions of different trust share the
  // multi handle, so no connection may pass from one to another.
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, config.verifyPeer ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, config.verifyHost ? 2L : 0L);
  // libcurl loads no CA file or folder itself; onSslContext installs the session's store instead.
  curl_easy_setopt(e, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_SESSIONID_CACHE, 0L);
  curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, onSslContext);
  curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, this);

  setMethodAndBody(e);
  return e;
}

// Example: DELETE with neither body nor parts takes the last branch as a bare custom method.
// DELETE with a body is sent as a POST body under the DELETE name.
void SessionTransfer::setMethodAndBody(CURL* e) {
  static const char kEmpty[] = "";
  const std::string& method = request_.method;
  if (method == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else if (!request_.multipart.empty()) {
    reply_->mime = curl_mime_init(e);
    for (const MultipartPart& part : request_.multipart) {
      curl_mimepart* p = curl_mime_addpart(reply_->mime);
      curl_mime_name(p, part.name.c_str());
      curl_mime_data(p, reinterpret_cast<const char*>(part.data.data()), part.data.size());
      if (!part.filename.empty()) curl_mime_filename(p, part.filename.c_str());
      if (!part.contentType.empty()) curl_mime_type(p, part.contentType.c_str());
    }
    curl_easy_setopt(e, CURLOPT_MIMEPOST, reply_->mime);
    if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (method == "GET") {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else if (method == "POST" || method == "PUT" || method == "PATCH" || !request_.body.empty()) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
    // request_ is untouched until the destructor, so the body pointer stays valid for the whole
    // exchange. kEmpty gives a valid pointer for a zero-length body.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS,
                     request_.body.empty() ? kEmpty : reinterpret_cast<const char*>(request_.body.data()));
    if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else {
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
}

void SessionTransfer::end(CURLcode result) {
  Outcome outcome = outcomeOf(result);
  // The outcome is taken first, because outcomeOf() reads the easy handle and moves the headers
  // and body out of the Reply.
  reply_.reset();  // the easy handle is out of the multi handle: free it here
  post(std::move(outcome));
}

SessionTransfer::Outcome SessionTransfer::outcomeOf(CURLcode result) {
  Outcome out;
  auto fail = [&](long long code, const std::string& description = {}) {
    out.error = url_errors::make(code, request_.url, description);
    return std::move(out);
  };
  // A stop reason outranks libcurl's result. An exchange aborted through onProgress reports
  // kCancelled or kTimedOut, not the abort code.
  switch (stop_.load()) {
    case Stop::cancelled: return fail(URLError::kCancelled);
    case Stop::timedOut: return fail(URLError::kTimedOut);
    case Stop::none: break;
  }
  if (!reply_ || !reply_->easy) return fail(URLError::kUnknown);
  Reply& r = *reply_;
  if (result != CURLE_OK) {
    // Checked before codeFor(), because the handshake's failure code does not say a pin caused it.
    // Likewise, onBody's refusal surfaces as a write failure, and tooLarge turns it into the size
    // error.
    if (r.pins.mismatch) return fail(URLError::kServerCertificateUntrusted);
    if (r.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
      return fail(URLError::kDataLengthExceedsMaximum,
                  "The reply is larger than " + std::to_string(*session_->configuration.maximumReplyBytes) +
                      " bytes, the most this session accepts.");
    // The exchange started on https, so an unsupported protocol can only come from a redirect to
    // http that was refused.
    if (r.httpsOnlyRedirects && result == CURLE_UNSUPPORTED_PROTOCOL)
      return fail(URLError::kAppTransportSecurityRequiresSecureConnection);
    long long code = url_errors::codeFor(result);
    return fail(code, code == URLError::kUnknown ? std::string(r.errorText) : std::string());
  }
  long status = 0;
  // The effective URL is the address after redirects. The request's own url is used when libcurl
  // gives none.
  curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &status);
  char* effective = nullptr;
  curl_easy_getinfo(r.easy, CURLINFO_EFFECTIVE_URL, &effective);
  r.response.statusCode = status;
  r.response.url = effective ? effective : request_.url;
  out.response = std::move(r.response);
  out.body = std::move(r.body);
  return out;
}

void SessionTransfer::noteActivity() { lastActivity_.store(RunLoop::main().now()); }

size_t SessionTransfer::onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<SessionTransfer*>(user);
  Reply& r = *t->reply_;
  size_t length = size * count;
  // Written as a subtraction so nothing overflows. The body never exceeds the limit, so the
  // difference never wraps. Example: limit 100, 90 bytes kept, a 20-byte chunk: 20 > 10 ends the
  // exchange.
  if (length > *t->session_->configuration.maximumReplyBytes - r.body.size()) {
    r.tooLarge = true;
    return 0;  // libcurl ends the exchange
  }
  reserveCleared(r.body, length);  // a body may carry tokens
  r.body.insert(r.body.end(), data, data + length);
  t->noteActivity();
  return length;
}

// Keeps the header block of the last response (after redirects and interim
// 1xx replies); repeated fields are joined with ", ".
size_t SessionTransfer::onHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<SessionTransfer*>(user);
  Reply& r = *t->reply_;
  t->noteActivity();
  std::string line(data, size * count);
  // A status line starts a new response (a redirect or an interim reply), so the previous headers
  // and any body kept from it are dropped.
  if (line.rfind("HTTP/", 0) == 0) {
    r.response.headers.clear();
    clearBytes(r.body);
    return size * count;
  }
  auto colon = line.find(':');
  // Lines without a colon, such as the blank line ending the block, are skipped.
  if (colon == std::string::npos) return size * count;
  std::string name = trim(line.substr(0, colon));
  std::string value = trim(line.substr(colon + 1));
  if (name.empty()) return size * count;
  // Lookup goes through HeaderLess, so "Vary: a" then "vary: b" give one field "a, b" under the
  // first spelling.
  auto it = r.response.headers.find(name);
  if (it == r.response.headers.end())
    r.response.headers.emplace(std::move(name), std::move(value));
  else
    it->second += ", " + value;
  return size * count;
}

int SessionTransfer::onProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
  auto* t = static_cast<SessionTransfer*>(user);
  Reply& r = *t->reply_;
  if (downloaded != r.lastDown || uploaded != r.lastUp) {
    r.lastDown = downloaded;
    r.lastUp = uploaded;
    t->noteActivity();
  }
  // A nonzero return makes libcurl abort the exchange. This is how cancel() and timeOut() reach
  // the network thread after waking it.
  return t->stopRequested() ? 1 : 0;
}

CURLcode SessionTransfer::onSslContext(CURL*, void* context, void* user) {
  auto* t = static_cast<SessionTransfer*>(user);
  // Runs for the TLS context of each connection. An error from prepare(), such as an unreadable
  // anchor file, fails the connection.
  return t->session_->trust.prepare(static_cast<SSL_CTX*>(context), t->reply_->pins);
}

}  // namespace platform
