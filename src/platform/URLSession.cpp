#include "platform/URLSession.hpp"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <mutex>

#include "platform/Dispatch.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"

// How a task runs: the worker thread drives one easy handle through a multi
// handle of its own, so that it can wait on the sockets with a bound of its
// choosing. That gives the idle time-out (no bytes moved for
// `timeoutInterval` seconds, measured here) its precision below a second and
// lets cancel() wake the worker at once (curl_multi_wakeup). The whole-exchange
// time-out is curl's own CURLOPT_TIMEOUT_MS.
//
// Server trust: curl verifies the chain against the system's anchors plus the
// session's extra anchors, which the SSL_CTX hook adds to the context's store.
// With pins, the hook also installs a certificate verification callback that
// runs OpenSSL's chain verification and then accepts only when the SHA-256 of
// the DER SubjectPublicKeyInfo of some certificate of the verified chain
// (leaf, intermediates or anchor) is pinned.

namespace platform {

bool HeaderLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

std::string percentEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

namespace {

using Clock = std::chrono::steady_clock;

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Error urlError(long long code, const std::string& url, const std::string& description) {
  Value::Map info;
  info["NSLocalizedDescription"] = description;
  if (!url.empty()) info["NSErrorFailingURLStringKey"] = url;
  return Error(URLError::kDomain, code, std::move(info));
}

std::string describe(long long code) {
  switch (code) {
    case URLError::kTimedOut: return "The request timed out.";
    case URLError::kCannotConnectToHost: return "Could not connect to the server.";
    case URLError::kCannotFindHost: return "A server with the specified hostname could not be found.";
    case URLError::kCancelled: return "cancelled";
    case URLError::kBadURL: return "bad URL";
    case URLError::kUnsupportedURL: return "unsupported URL";
    case URLError::kNetworkConnectionLost: return "The network connection was lost.";
    case URLError::kHTTPTooManyRedirects: return "too many HTTP redirects";
    case URLError::kBadServerResponse: return "The server returned a bad response.";
    case URLError::kServerCertificateUntrusted: return "The certificate for this server is invalid.";
    case URLError::kSecureConnectionFailed:
      return "An SSL error has occurred and a secure connection to the server cannot be made.";
    default: return "An unknown error occurred.";
  }
}

long long codeFor(CURLcode code) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL: return URLError::kUnsupportedURL;
    case CURLE_URL_MALFORMAT: return URLError::kBadURL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return URLError::kCannotFindHost;
    case CURLE_COULDNT_CONNECT: return URLError::kCannotConnectToHost;
    case CURLE_OPERATION_TIMEDOUT: return URLError::kTimedOut;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return URLError::kServerCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE: return URLError::kSecureConnectionFailed;
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE: return URLError::kNetworkConnectionLost;
    case CURLE_TOO_MANY_REDIRECTS: return URLError::kHTTPTooManyRedirects;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING: return URLError::kBadServerResponse;
    default: return URLError::kUnknown;
  }
}

// A header name is an RFC 9110 token; a value holds no line break or NUL.
bool headerFieldIsSafe(const std::string& name, const std::string& value) {
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (c <= 0x20 || c >= 0x7F || c == ':' || c == '(' || c == ')' || c == ',' || c == '/' || c == ';' || c == '<' ||
        c == '=' || c == '>' || c == '?' || c == '@' || c == '[' || c == '\\' || c == ']' || c == '{' || c == '}' ||
        c == '"')
      return false;
  return value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

bool methodIsToken(const std::string& method) {
  return !method.empty() && std::all_of(method.begin(), method.end(), [](unsigned char c) {
    return std::isupper(c) || std::isdigit(c) || c == '-' || c == '_';
  });
}

std::string trim(std::string s) {
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

Bytes spkiSha256(X509* cert) {
  unsigned char* der = nullptr;
  int len = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(cert), &der);
  if (len <= 0) return {};
  Bytes digest(EVP_MAX_MD_SIZE);
  unsigned int digestLen = 0;
  int ok = EVP_Digest(der, static_cast<size_t>(len), digest.data(), &digestLen, EVP_sha256(), nullptr);
  OPENSSL_free(der);
  if (ok != 1) return {};
  digest.resize(digestLen);
  return digest;
}

}  // namespace

// ---------------------------------------------------------------------------
// Session state shared by its tasks (a task keeps it alive while it runs).

namespace {

struct SessionState {
  URLSessionConfiguration configuration;
  std::vector<X509*> anchors;
  bool anchorsUnreadable = false;
  std::atomic<uint64_t> nextIdentifier{1};

  explicit SessionState(URLSessionConfiguration config) : configuration(std::move(config)) {
    initCurlOnce();
    for (const std::string& path : configuration.anchorCertificatePaths) loadAnchors(path);
  }
  ~SessionState() {
    for (X509* cert : anchors) X509_free(cert);
  }
  SessionState(const SessionState&) = delete;
  SessionState& operator=(const SessionState&) = delete;

  // Reads every certificate of a PEM file; a file without one makes every
  // HTTPS request of the session fail rather than trust less than configured.
  void loadAnchors(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) {
      anchorsUnreadable = true;
      return;
    }
    size_t before = anchors.size();
    while (X509* cert = PEM_read_X509(file, nullptr, nullptr, nullptr)) anchors.push_back(cert);
    std::fclose(file);
    if (anchors.size() == before) anchorsUnreadable = true;
  }

  bool needsTrustHook() const {
    return !anchors.empty() || anchorsUnreadable || !configuration.pinnedPublicKeySha256.empty();
  }
};

// The task handed to callers; the worker holds it too, so dropping it does
// not stop the exchange.
class CurlTask final : public URLSessionTask {
 public:
  explicit CurlTask(uint64_t identifier) : identifier_(identifier) {}
  void cancel() override {
    cancelled_ = true;
    std::lock_guard<std::mutex> lock(mutex_);
    if (multi_) curl_multi_wakeup(multi_);
  }
  uint64_t identifier() const override { return identifier_; }
  bool isCancelled() const { return cancelled_; }
  void attach(CURLM* multi) {
    std::lock_guard<std::mutex> lock(mutex_);
    multi_ = multi;
  }

 private:
  const uint64_t identifier_;
  std::atomic<bool> cancelled_{false};
  std::mutex mutex_;
  CURLM* multi_ = nullptr;
};

struct Outcome {
  std::optional<HTTPResponse> response;
  Bytes body;
  std::optional<Error> error;
};

// One exchange: what curl's callbacks write into, on the worker thread.
struct Transfer {
  const SessionState* session = nullptr;
  const CurlTask* task = nullptr;
  HTTPResponse response;
  Bytes body;
  Clock::time_point lastActivity = Clock::now();
  curl_off_t lastDown = 0, lastUp = 0;
  bool pinMismatch = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  t->body.insert(t->body.end(), data, data + size * count);
  t->lastActivity = Clock::now();
  return size * count;
}

// Keeps the header block of the last response (after redirects and interim
// 1xx replies); repeated fields are joined with ", ".
size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  t->lastActivity = Clock::now();
  std::string line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    t->response.headers.clear();
    t->body.clear();
    return size * count;
  }
  auto colon = line.find(':');
  if (colon == std::string::npos) return size * count;
  std::string name = trim(line.substr(0, colon));
  std::string value = trim(line.substr(colon + 1));
  if (name.empty()) return size * count;
  auto it = t->response.headers.find(name);
  if (it == t->response.headers.end())
    t->response.headers.emplace(std::move(name), std::move(value));
  else
    it->second += ", " + value;
  return size * count;
}

int onProgress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
  auto* t = static_cast<Transfer*>(user);
  if (dlnow != t->lastDown || ulnow != t->lastUp) {
    t->lastDown = dlnow;
    t->lastUp = ulnow;
    t->lastActivity = Clock::now();
  }
  return t->task && t->task->isCancelled() ? 1 : 0;
}

bool pinned(const std::vector<Bytes>& pins, X509* cert) {
  Bytes hash = spkiSha256(cert);
  return !hash.empty() && std::find(pins.begin(), pins.end(), hash) != pins.end();
}

// Replaces OpenSSL's certificate verification for pinned sessions: verify the
// chain as usual (when the session verifies peers), then look for a pinned
// key among the verified chain, or among the presented certificates when the
// session does not verify the chain.
int verifyWithPins(X509_STORE_CTX* store, void* arg) {
  auto* t = static_cast<Transfer*>(arg);
  const URLSessionConfiguration& config = t->session->configuration;
  bool chainOk = X509_verify_cert(store) == 1;
  if (config.verifyPeer && !chainOk) return 0;

  bool match = false;
  if (config.verifyPeer) {
    STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(store);
    for (int i = 0; chain && i < sk_X509_num(chain) && !match; ++i)
      match = pinned(config.pinnedPublicKeySha256, sk_X509_value(chain, i));
  } else {
    if (X509* leaf = X509_STORE_CTX_get0_cert(store)) match = pinned(config.pinnedPublicKeySha256, leaf);
    STACK_OF(X509)* presented = X509_STORE_CTX_get0_untrusted(store);
    for (int i = 0; presented && i < sk_X509_num(presented) && !match; ++i)
      match = pinned(config.pinnedPublicKeySha256, sk_X509_value(presented, i));
  }
  if (!match) {
    t->pinMismatch = true;
    X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
    return 0;
  }
  if (!config.verifyPeer) X509_STORE_CTX_set_error(store, X509_V_OK);
  return 1;
}

CURLcode onSslContext(CURL*, void* sslctx, void* user) {
  auto* t = static_cast<Transfer*>(user);
  auto* ctx = static_cast<SSL_CTX*>(sslctx);
  const SessionState& session = *t->session;
  if (session.anchorsUnreadable) return CURLE_SSL_CACERT_BADFILE;
  X509_STORE* store = SSL_CTX_get_cert_store(ctx);
  for (X509* anchor : session.anchors) X509_STORE_add_cert(store, anchor);  // a duplicate is harmless
  if (!session.configuration.pinnedPublicKeySha256.empty()) {
    // VERIFY_PEER even when the chain is not verified: a failed pin check
    // must end the handshake.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_cert_verify_callback(ctx, verifyWithPins, t);
  }
  return CURLE_OK;
}

using EasyPtr = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using SlistPtr = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;
using MimePtr = std::unique_ptr<curl_mime, decltype(&curl_mime_free)>;

// Checks the URL before curl sees it: unparseable -> kBadURL, a scheme other
// than http or https -> kUnsupportedURL.
std::optional<long long> checkURL(const std::string& url) {
  CURLU* handle = curl_url();
  if (!handle) return URLError::kUnknown;
  std::optional<long long> problem;
  char* scheme = nullptr;
  if (url.empty() || curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    problem = URLError::kBadURL;
  } else if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
    problem = URLError::kBadURL;
  } else {
    std::string s(scheme);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    if (s != "http" && s != "https") problem = URLError::kUnsupportedURL;
  }
  curl_free(scheme);
  curl_url_cleanup(handle);
  return problem;
}

Outcome perform(const SessionState& session, const URLRequest& request, CurlTask* task) {
  const URLSessionConfiguration& config = session.configuration;
  Outcome out;
  auto fail = [&](long long code, std::string description = {}) {
    out.error = urlError(code, request.url, description.empty() ? describe(code) : description);
    return out;
  };
  if (task && task->isCancelled()) return fail(URLError::kCancelled);
  if (auto problem = checkURL(request.url)) return fail(*problem);
  if (!methodIsToken(request.method)) return fail(URLError::kUnknown, "The request has an invalid method.");

  Headers headers = config.additionalHeaders;
  for (const auto& [name, value] : request.headers) headers[name] = value;
  if (!request.multipart.empty()) headers.erase("Content-Type");  // curl adds it with the boundary
  SlistPtr headerList(nullptr, &curl_slist_free_all);
  auto append = [&headerList](const std::string& line) {
    curl_slist* grown = curl_slist_append(headerList.get(), line.c_str());
    if (!grown) return false;  // the list is left as it was
    (void)headerList.release();
    headerList.reset(grown);
    return true;
  };
  for (const auto& [name, value] : headers) {
    if (!headerFieldIsSafe(name, value))
      return fail(URLError::kUnknown, "The request has an invalid header field.");
    // "Name;" is curl's way to send a field with an empty value.
    if (!append(value.empty() ? name + ";" : name + ": " + value)) return fail(URLError::kUnknown);
  }
  if (!headers.count("Expect") && !append("Expect:")) return fail(URLError::kUnknown);  // no 100-continue wait

  EasyPtr easy(curl_easy_init(), &curl_easy_cleanup);
  if (!easy) return fail(URLError::kUnknown);
  CURL* e = easy.get();
  Transfer transfer;
  transfer.session = &session;
  transfer.task = task;
  char errorText[CURL_ERROR_SIZE] = {0};

  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 16L);
  curl_easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");  // loopback is never proxied
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList.get());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &transfer);

  // Trust: a fresh TLS session for every exchange so that each one is
  // verified (and pinned) in full.
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, config.verifyPeer ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, config.verifyHost ? 2L : 0L);
  curl_easy_setopt(e, CURLOPT_SSL_SESSIONID_CACHE, 0L);
#if LIBCURL_VERSION_NUM >= 0x075700
  curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);  // the hook adds anchors to the store: never share it
#endif
  if (session.needsTrustHook()) {
    curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, onSslContext);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &transfer);
  }

  // Time-outs: the request's idle limit (or the session's), and the session's
  // limit for the whole exchange. A year or more counts as a year.
  constexpr double kLongest = 365.0 * 24 * 3600;
  const double idleSeconds = std::min(
      request.timeoutInterval > 0 ? request.timeoutInterval : config.timeoutIntervalForRequest, kLongest);
  const double resourceSeconds = std::min(config.timeoutIntervalForResource, kLongest);
  const auto idleLimit = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(idleSeconds));
  if (idleSeconds > 0) curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(idleSeconds * 1000) + 1);
  if (resourceSeconds > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(resourceSeconds * 1000) + 1);

  // Method and body.
  MimePtr mime(nullptr, &curl_mime_free);
  const std::string& method = request.method;
  static const char kEmpty[] = "";
  if (method == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else if (!request.multipart.empty()) {
    mime.reset(curl_mime_init(e));
    for (const MultipartPart& part : request.multipart) {
      curl_mimepart* p = curl_mime_addpart(mime.get());
      curl_mime_name(p, part.name.c_str());
      curl_mime_data(p, reinterpret_cast<const char*>(part.data.data()), part.data.size());
      if (!part.filename.empty()) curl_mime_filename(p, part.filename.c_str());
      if (!part.contentType.empty()) curl_mime_type(p, part.contentType.c_str());
    }
    curl_easy_setopt(e, CURLOPT_MIMEPOST, mime.get());
    if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (method == "GET") {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else if (method == "POST" || method == "PUT" || method == "PATCH" || !request.body.empty()) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS,
                     request.body.empty() ? kEmpty : reinterpret_cast<const char*>(request.body.data()));
    if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else {
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  // Drive the exchange.
  CURLM* multi = curl_multi_init();
  if (!multi) return fail(URLError::kUnknown);
  curl_multi_add_handle(multi, e);
  if (task) task->attach(multi);
  enum class Stop { None, Cancelled, IdleTimeout, Internal } stop = Stop::None;
  CURLcode result = CURLE_OK;
  transfer.lastActivity = Clock::now();
  for (;;) {
    if (task && task->isCancelled()) {
      stop = Stop::Cancelled;
      break;
    }
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      stop = Stop::Internal;
      break;
    }
    if (running == 0) {
      int queued = 0;
      CURLMsg* msg = curl_multi_info_read(multi, &queued);
      result = msg && msg->msg == CURLMSG_DONE ? msg->data.result : CURLE_GOT_NOTHING;
      break;
    }
    int waitMs = 1000;
    if (idleSeconds > 0) {
      auto left = transfer.lastActivity + idleLimit - Clock::now();
      if (left <= Clock::duration::zero()) {
        stop = Stop::IdleTimeout;
        break;
      }
      auto leftMs = std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1;
      waitMs = static_cast<int>(std::min<long long>(waitMs, leftMs));
    }
    curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
  }
  if (task) task->attach(nullptr);
  curl_multi_remove_handle(multi, e);
  curl_multi_cleanup(multi);

  switch (stop) {
    case Stop::Cancelled: return fail(URLError::kCancelled);
    case Stop::IdleTimeout: return fail(URLError::kTimedOut);
    case Stop::Internal: return fail(URLError::kUnknown);
    case Stop::None: break;
  }
  if (result != CURLE_OK) {
    if (transfer.pinMismatch) return fail(URLError::kServerCertificateUntrusted);
    if (result == CURLE_ABORTED_BY_CALLBACK && task && task->isCancelled()) return fail(URLError::kCancelled);
    long long code = codeFor(result);
    return fail(code, code == URLError::kUnknown && errorText[0] ? std::string(errorText) : std::string());
  }

  long status = 0;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
  char* effective = nullptr;
  curl_easy_getinfo(e, CURLINFO_EFFECTIVE_URL, &effective);
  transfer.response.statusCode = status;
  transfer.response.url = effective ? effective : request.url;
  out.response = std::move(transfer.response);
  out.body = std::move(transfer.body);
  return out;
}

}  // namespace

struct URLSession::Impl : SessionState {
  using SessionState::SessionState;
};

// ---------------------------------------------------------------------------

URLSession& URLSession::shared() { return ResettableSingleton<URLSession>::get(); }

void URLSession::configureShared(const URLSessionConfiguration& configuration) {
  // Tasks already running keep the configuration they started with.
  shared().impl_ = std::make_shared<Impl>(configuration);
}

URLSession::URLSession(URLSessionConfiguration configuration)
    : impl_(std::make_shared<Impl>(std::move(configuration))) {}

URLSession::~URLSession() = default;

const URLSessionConfiguration& URLSession::configuration() const { return impl_->configuration; }

std::shared_ptr<URLSessionTask> URLSession::dataTask(const URLRequest& request, Completion completion) {
  auto task = std::make_shared<CurlTask>(impl_->nextIdentifier++);
  DispatchQueue::global().async([impl = impl_, task, request, completion = std::move(completion)]() mutable {
    auto outcome = std::make_shared<Outcome>(perform(*impl, request, task.get()));
    if (!completion) return;
    RunLoop::main().post([outcome, completion = std::move(completion)] {
      completion(std::move(outcome->response), std::move(outcome->body), std::move(outcome->error));
    });
  });
  return task;
}

void URLSession::sendSynchronously(const URLRequest& request, std::optional<HTTPResponse>& response, Bytes& body,
                                   std::optional<Error>& error) {
  Outcome outcome = perform(*impl_, request, nullptr);
  response = std::move(outcome.response);
  body = std::move(outcome.body);
  error = std::move(outcome.error);
}

}  // namespace platform
