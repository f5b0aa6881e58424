// The URL session against loopback peers: methods, headers, bodies, multipart,
// failures mapped to the URL error codes, server trust with anchors and
// public-key pins, cancellation, and delivery of completions on the main queue.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Dispatch.hpp"
#include "platform/Json.hpp"
#include "platform/NetworkThread.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"
#include "platform/URLSession.hpp"
#include "support/AppTest.hpp"
#include "support/LoopbackServer.hpp"
#include "support/PeerWaits.hpp"
#include "support/RefusingPort.hpp"
#include "support/TestCertificate.hpp"

namespace {

using platform::Bytes;
using platform::HTTPResponse;
using platform::URLRequest;
using platform::URLSession;
using platform::URLSessionConfiguration;
using razad_test::LoopbackRequest;
using razad_test::LoopbackResponse;
using razad_test::LoopbackServer;
namespace URLError = platform::URLError;

// Each completion writes into one Reply. `calls` counts deliveries rather than flagging them, so a
// second delivery shows up as 2 instead of going unseen. `onMainThread` is taken at the moment of
// delivery.
struct Reply {
  int calls = 0;
  std::optional<HTTPResponse> response;
  Bytes body;
  std::optional<platform::Error> error;
  bool onMainThread = false;
};

// Holds a handler until the test releases it (or a few seconds pass), so an
// exchange can be left hanging without sleeping in the test itself.
class Gate {
 public:
  // The predicate makes a handler that arrives after open() return at once, and it also guards
  // against spurious wakeups. After five seconds the wait ends even if the gate stays closed, so a
  // forgotten open() slows a test but never holds a server thread forever.
  void wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait_for(lock, std::chrono::seconds(5), [&] { return open_; });
  }
  // The flag is set under the lock and waiters are notified after it is released. Every waiting
  // handler wakes, finds open_ true and goes on.
  void open() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    cv_.notify_all();
  }
  // Re-arms the gate for the next case. No notify is needed, because nothing waits for the closed
  // state, and handlers already released stay released.
  void close() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  // Starts closed, so a handler that calls wait() blocks from the very first request.
  bool open_ = false;
};

// Each test gets a fresh loopback server and a session with the default configuration. start()
// leaves an exchange running, while fetch() runs it to delivery through drain().
class URLSessionTest : public razad_test::AppTest {
 protected:
  // Starts the task; the completion records into the returned reply.
  std::shared_ptr<Reply> start(URLSession& session, const URLRequest& request,
                               std::shared_ptr<platform::URLSessionTask>* task = nullptr) {
    // The lambda holds the reply by shared pointer, so a delivery that comes after the caller has
    // stopped looking still writes into live memory.
    auto reply = std::make_shared<Reply>();
    auto started = session.dataTask(request, [reply](std::optional<HTTPResponse> response, Bytes body,
                                                     std::optional<platform::Error> error) {
      // The handler receives an optional response, the body and an optional error; the tests
      // expect the response to be empty whenever an error is set.
      ++reply->calls;
      reply->response = std::move(response);
      reply->body = std::move(body);
      reply->error = std::move(error);
      reply->onMainThread = platform::RunLoop::main().isMainThread();
    });
    // The task is handed out only when asked for; tests that cancel need it, the others pass
    // nothing.
    if (task) *task = started;
    return reply;
  }

  // Runs the task to its completion: the worker finishes, then the main queue
  // delivers.
  Reply fetch(URLSession& session, const URLRequest& request) {
    auto reply = start(session, request);
    // drain() must carry the exchange through the network work and then the main queue. Without it
    // calls would still be 0 here.
    drain();
    // An EXPECT rather than an ASSERT: a missing or doubled completion is reported, and the test
    // goes on with the copy returned below.
    EXPECT_EQ(reply->calls, 1);
    return *reply;
  }
  // The same as fetch() above, run on the fixture's own session_.
  Reply fetch(const URLRequest& request) { return fetch(session_, request); }

  static URLRequest request(const std::string& url, const std::string& method = "GET") {
    URLRequest r;
    r.url = url;
    r.method = method;
    return r;
  }

  // Gives 0 for a reply with no error, the value the case tables below use for success.
  static long long errorCode(const Reply& reply) { return reply.error ? reply.error->code : 0; }

  // The gzip form (RFC 1952) of `text`.
  static std::string gzip(const std::string& text) {
    // Adding 16 to MAX_WBITS makes zlib write a gzip header and trailer instead of its own zlib
    // wrapper.
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the largest output this input can take. That lets a single deflate call
    // with Z_FINISH end the stream, which is why Z_STREAM_END is expected.
    std::string out(deflateBound(&stream, text.size()), '\0');
    // zlib's next_in is not const, but deflate only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer from the bound down to the bytes actually written.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
  }

  void TearDown() override {
    gate_.open();  // lets held handlers end before the server stops
    AppTest::TearDown();
  }

  Gate gate_;  // outlives the server, whose handlers may wait on it
  URLSession session_;
  // Declared last, so it is destroyed first, before session_ and gate_.
  LoopbackServer server_;
};

TEST_F(URLSessionTest, GetSendsHeadersAndReadsStatusHeadersAndBody) {
  server_.on("GET", "/things/(\\w+)", [](const LoopbackRequest& req, LoopbackResponse& res) {
    res.status = 203;
    res.headers["X-Reply-Token"] = "t-" + req.captures.at(0);
    res.headers["Set-Cookie"] = "a=1";
    res.body = req.query.count("q") ? req.query.at("q") : "";
  });
  URLSessionConfiguration config;
  config.additionalHeaders["Accept"] = "application/json";
  // The session-wide header and the per-request header differ only in letter case. Header names
  // therefore have to be matched without regard to case for the request's value to replace the
  // session's.
  config.additionalHeaders["tenantUid"] = "session-wide";
  URLSession session(config);
  // "a b&c" travels as a%20b%26c, and the handler echoes the decoded query back as the body.
  URLRequest r = request(server_.url("/things/lamp?q=" + platform::percentEncode("a b&c")));
  r.headers["TENANTUID"] = "per-request";

  Reply reply = fetch(session, r);
  ASSERT_FALSE(reply.error) << reply.error->localizedDescription();
  ASSERT_TRUE(reply.response);
  EXPECT_EQ(reply.response->statusCode, 203);
  // There is no redirect, so the response carries the very URL that was requested.
  EXPECT_EQ(reply.response->url, r.url);
  EXPECT_EQ(reply.response->headers.at("x-reply-token"), "t-lamp");
  // The handler set no Content-Type, so this one comes from the server. The mixed-case lookups
  // show that response headers are also matched without regard to case.
  EXPECT_EQ(reply.response->headers.at("CONTENT-TYPE"), "text/plain");
  EXPECT_EQ(platform::stringOf(reply.body), "a b&c");

  auto seen = server_.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].path, "/things/lamp");
  EXPECT_EQ(seen[0].headers.at("accept"), "application/json");
  EXPECT_EQ(seen[0].headers.at("tenantuid"), "per-request");  // the request's field wins, sent once
}

TEST_F(URLSessionTest, HeadReadsStatusAndHeadersWithoutBody) {
  // Only a GET route is registered, yet the HEAD request below is answered through it; the server
  // records the method as HEAD.
  server_.on("GET", "/probe", [](const LoopbackRequest&, LoopbackResponse& res) {
    res.headers["X-Probe"] = "yes";
    res.body = "a body that HEAD must not read";
  });
  // The announced length is no body: a reply limit below it does not apply.
  URLSessionConfiguration config;
  config.maximumReplyBytes = 5;
  URLSession session(config);
  Reply reply = fetch(session, request(server_.url("/probe"), "HEAD"));
  ASSERT_FALSE(reply.error) << reply.error->localizedDescription();
  EXPECT_EQ(reply.response->statusCode, 200);
  EXPECT_EQ(reply.response->headers.at("x-probe"), "yes");
  // The handler gave a body, but HEAD must leave the reply empty, and no error may come from the
  // limit of 5 either.
  EXPECT_TRUE(reply.body.empty());
  ASSERT_EQ(server_.requestCount(), 1u);
  EXPECT_EQ(server_.requests()[0].method, "HEAD");
}

TEST_F(URLSessionTest, PostsJsonBody) {
  server_.on("POST", "/oauth/token", [](const LoopbackRequest& req, LoopbackResponse& res) {
    auto json = platform::Json::parse(req.body);
    res.status = 201;
    res.contentType = "application/json";
    res.body = platform::Json{{"echo", json["name"]}}.dump();
  });
  URLRequest r = request(server_.url("/oauth/token"), "POST");
  r.headers["Content-Type"] = "application/json";
  // The name travels as a JSON escape. The server parses it and dumps it again, and the client's
  // parse must yield the two UTF-8 bytes checked below.
  r.body = platform::bytesOf(R"({"name":"Kastrel \u00e9"})");

  Reply reply = fetch(r);
  ASSERT_FALSE(reply.error);
  EXPECT_EQ(reply.response->statusCode, 201);
  EXPECT_EQ(platform::Json::parse(platform::stringOf(reply.body))["echo"], "Kastrel \xc3\xa9");
  auto seen = server_.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].headers.at("content-type"), "application/json");
  // The body reaches the server byte for byte as it was sent.
  EXPECT_EQ(seen[0].body, platform::stringOf(r.body));
}

TEST_F(URLSessionTest, OtherMethodsCarryTheirBodies) {
  struct Case {
    std::string method;
    std::string body;
  };
  // The empty PUT and the DELETE with a body check that an empty body is still sent and that a
  // body is not dropped for DELETE.
  const Case cases[] = {{"PUT", "put body"}, {"PUT", ""}, {"PATCH", "{\"a\":1}"}, {"DELETE", ""},
                        {"DELETE", "gone"}};
  for (const Case& c : cases) {
    // Clears what the server has recorded so far, so that requestCount below counts only this
    // case.
    server_.clearRequests();
    server_.on(c.method, "/item", [](const LoopbackRequest& req, LoopbackResponse& res) {
      res.body = req.method + ":" + req.body;
    });
    URLRequest r = request(server_.url("/item"), c.method);
    r.body = platform::bytesOf(c.body);
    Reply reply = fetch(r);
    ASSERT_FALSE(reply.error) << c.method;
    // The echo "PUT:" for the empty case shows the method went out unchanged with nothing after
    // it.
    EXPECT_EQ(platform::stringOf(reply.body), c.method + ":" + c.body);
    ASSERT_EQ(server_.requestCount(), 1u) << c.method;
    EXPECT_EQ(server_.requests()[0].method, c.method);
  }
}

TEST_F(URLSessionTest, SendsMultipartFieldsAndFiles) {
  server_.on("POST", "/upload", [](const LoopbackRequest&, LoopbackResponse& res) { res.body = "ok"; });
  URLRequest r = request(server_.url("/upload"), "POST");
  r.headers["Content-Type"] = "multipart/form-data";  // replaced by one with the boundary
  // Arbitrary bytes, including 0x00 and 0xff, must reach the server unchanged inside a file part.
  const Bytes binary = {0x00, 0xff, 0x0d, 0x0a, 0x2d, 0x2d};
  // Each part lists name, filename, content type and content; a plain field leaves filename and
  // type empty.
  r.multipart = {{"user", "", "", platform::bytesOf("alice")},
                 {"file", "history.zip", "application/zip", binary}};
  Reply reply = fetch(r);
  ASSERT_FALSE(reply.error);
  EXPECT_EQ(platform::stringOf(reply.body), "ok");

  auto seen = server_.requests();
  ASSERT_EQ(seen.size(), 1u);
  // rfind from position 0 works as a prefix test: the type must start with the form-data type and
  // a boundary.
  EXPECT_EQ(seen[0].headers.at("content-type").rfind("multipart/form-data; boundary=", 0), 0u);
  ASSERT_EQ(seen[0].parts.size(), 2u);
  // Each part is checked by its name, so the test does not depend on the order in which the server
  // lists them.
  for (const auto& part : seen[0].parts) {
    if (part.name == "user") {
      EXPECT_EQ(part.content, "alice");
      EXPECT_EQ(part.filename, "");
    } else {
      EXPECT_EQ(part.name, "file");
      EXPECT_EQ(part.filename, "history.zip");
      EXPECT_EQ(part.contentType, "application/zip");
      EXPECT_EQ(part.content, platform::stringOf(binary));
    }
  }
}

TEST_F(URLSessionTest, FollowsRedirectsToTheFinalResponse) {
  server_.on("GET", "/old", [](const LoopbackRequest&, LoopbackResponse& res) {
    res.status = 302;
    res.headers["Location"] = "/new";
    res.headers["X-Hop"] = "first";
    res.body = "moved";
  });
  server_.on("GET", "/new", [](const LoopbackRequest&, LoopbackResponse& res) { res.body = "here"; });
  Reply reply = fetch(request(server_.url("/old")));
  ASSERT_FALSE(reply.error);
  EXPECT_EQ(reply.response->statusCode, 200);
  // The response reports the URL the redirect led to, not the one requested.
  EXPECT_EQ(reply.response->url, server_.url("/new"));
  // Headers of the intermediate 302 must not be carried into the final response.
  EXPECT_EQ(reply.response->headers.count("X-Hop"), 0u);
  EXPECT_EQ(platform::stringOf(reply.body), "here");
}

TEST_F(URLSessionTest, RepliesOverTheSessionsLimitFailAfterDecompression) {
  const std::string plain(4096, 'a');
  server_.on("GET", "/plain/(\\d+)", [&plain](const LoopbackRequest& req, LoopbackResponse& res) {
    // The path sets how many of the 4096 'a' bytes come back; for example /plain/1001 returns 1001
    // of them.
    res.body = plain.substr(0, std::stoul(req.captures.at(0)));
  });
  // 4 KiB of zeros deflate to a few dozen bytes: only the decompressed size
  // can tell.
  const std::string bomb = gzip(std::string(4096, '\0'));
  // Guards the premise of the test: the compressed body is far below the 1000-byte limit, so only
  // a limit applied after decoding can catch it.
  ASSERT_LT(bomb.size(), 100u);
  server_.on("GET", "/bomb", [&bomb](const LoopbackRequest&, LoopbackResponse& res) {
    res.headers["Content-Encoding"] = "gzip";
    res.body = bomb;
  });
  URLSessionConfiguration config;
  config.maximumReplyBytes = 1000;
  URLSession session(config);
  struct Case {
    std::string path;
    long long code;
  };
  // The limit is inclusive: exactly 1000 bytes pass and 1001 fail. The gzip body fails once it is
  // inflated to 4096 bytes.
  for (const Case& c : {Case{"/plain/1000", 0}, Case{"/plain/1001", URLError::kDataLengthExceedsMaximum},
                        Case{"/bomb", URLError::kDataLengthExceedsMaximum}}) {
    SCOPED_TRACE(c.path);
    Reply reply = fetch(session, request(server_.url(c.path)));
    EXPECT_EQ(errorCode(reply), c.code);
    if (c.code == 0) {
      EXPECT_EQ(reply.body.size(), 1000u);
    } else {
      EXPECT_FALSE(reply.response);
      EXPECT_TRUE(reply.body.empty());
      // The error text has to name the configured limit.
      EXPECT_NE(reply.error->localizedDescription().find("larger than 1000 bytes"), std::string::npos);
    }
  }
  // Without a limit of its own a session takes the setting.
  platform::Settings::set(platform::kMaxReplyBytesSetting, "999");
  // A configuration built with no limit of its own reads the setting when it is constructed, so
  // "999" gives 999.
  EXPECT_EQ(URLSession().configuration().maximumReplyBytes, 999u);
  platform::Settings::unset(platform::kMaxReplyBytesSetting);
  // With the setting unset, the session falls back to the library's default constant.
  EXPECT_EQ(URLSession().configuration().maximumReplyBytes, platform::kDefaultMaxReplyBytes);
}

TEST_F(URLSessionTest, StatusErrorsAreResponsesNotErrors) {
  // No route matches this path, so the server answers 404. The session delivers that as an
  // ordinary response with no error.
  Reply reply = fetch(request(server_.url("/nowhere")));
  ASSERT_FALSE(reply.error);
  EXPECT_EQ(reply.response->statusCode, 404);
}

TEST_F(URLSessionTest, TimesOutOnTheRunLoopClockWhenTheServerStaysSilent) {
  server_.on("GET", "/slow", [this](const LoopbackRequest&, LoopbackResponse& res) {
    gate_.wait();
    res.body = "late";
  });
  struct Case {
    const char* name;
    double requestTimeout;
    double resourceTimeout;
  };
  // The idle limit of the request, then the limit on the whole exchange.
  for (const Case& c : {Case{"request", 3, 30}, Case{"resource", 30, 3}}) {
    SCOPED_TRACE(c.name);
    server_.clearRequests();
    URLSessionConfiguration config;
    config.timeoutIntervalForResource = c.resourceTimeout;
    URLSession session(config);
    URLRequest r = request(server_.url("/slow"));
    r.timeoutInterval = c.requestTimeout;
    auto reply = start(session, r);
    // Waiting until the server holds the request makes the timer count from an exchange that is
    // truly under way.
    ASSERT_TRUE(razad_test::runUntilRequests(server_, 1));
    platform::RunLoop::main().runFor(2.9);  // virtual time: nothing sleeps
    // At 2.9 virtual seconds no limit has been reached yet.
    EXPECT_EQ(reply->calls, 0);
    platform::RunLoop::main().runFor(0.1);
    // The extra 0.1 brings the clock to 3.0, which reaches the smaller limit.
    ASSERT_EQ(reply->calls, 1);  // delivered by the timer itself
    EXPECT_EQ(errorCode(*reply), URLError::kTimedOut);
    EXPECT_EQ(reply->error->domain, URLError::kDomain);
    EXPECT_FALSE(reply->response);
    gate_.open();  // the server's late answer is dropped
    drain();
    EXPECT_EQ(reply->calls, 1);
    // Re-arms the gate for the next case; this case's handler has already returned.
    gate_.close();
  }
}

TEST_F(URLSessionTest, RefusedConnectionIsCannotConnectToHost) {
  // Gives a URL on which connections are refused.
  razad_test::RefusingPort refusing;
  Reply reply = fetch(request(refusing.url("/")));
  EXPECT_EQ(errorCode(reply), URLError::kCannotConnectToHost);
  EXPECT_FALSE(reply.response);
}

TEST_F(URLSessionTest, RefusesBadRequestsWithoutSending) {
  struct Case {
    std::string url;
    std::string method;
    std::string headerName;
    std::string headerValue;
    long long code;
  };
  const std::string ok = server_.url("/x");
  // An empty or unparsable URL is a bad URL, and the ftp and file schemes are unsupported. CR LF
  // in a header value, a space in a header name and CR LF in the method are all rejected before
  // anything is sent.
  const Case cases[] = {
      {"", "GET", "", "", URLError::kBadURL},
      {"not a url", "GET", "", "", URLError::kBadURL},
      {"ftp://127.0.0.1/file", "GET", "", "", URLError::kUnsupportedURL},
      {"file:///etc/passwd", "GET", "", "", URLError::kUnsupportedURL},
      {ok, "GET", "X-Evil", "a\r\nX-Injected: 1", URLError::kUnknown},
      {ok, "GET", "Bad Name", "v", URLError::kUnknown},
      {ok, "GET\r\nX: y", "", "", URLError::kUnknown},
  };
  for (const Case& c : cases) {
    URLRequest r = request(c.url, c.method);
    if (!c.headerName.empty()) r.headers[c.headerName] = c.headerValue;
    Reply reply = fetch(r);
    EXPECT_EQ(errorCode(reply), c.code) << c.url << " " << c.headerName;
  }
  // The server saw none of the seven requests.
  EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(URLSessionTest, CancelEndsTheTaskOnceWithCancelled) {
  server_.on("GET", "/hang", [this](const LoopbackRequest&, LoopbackResponse&) { gate_.wait(); });
  std::shared_ptr<platform::URLSessionTask> task;
  auto reply = start(session_, request(server_.url("/hang")), &task);
  // Wait (bounded) until the exchange is under way, then cancel it: the
  // completion comes while the server still holds the request.
  ASSERT_TRUE(razad_test::runUntilRequests(server_, 1));
  // The server's handler is still blocked in gate_.wait(), so the completion must not wait for the
  // server.
  task->cancel();
  drain();
  EXPECT_EQ(reply->calls, 1);
  EXPECT_EQ(errorCode(*reply), URLError::kCancelled);
  task->cancel();  // again, after the end: nothing more
  drain();
  EXPECT_EQ(reply->calls, 1);

  // Cancelled straight after it was made: the same single completion.
  server_.clearRequests();
  std::shared_ptr<platform::URLSessionTask> early;
  auto second = start(session_, request(server_.url("/hang")), &early);
  // Cancelled before the network thread can have picked the task up; the completion must still
  // come, and only once.
  early->cancel();
  drain();
  EXPECT_EQ(second->calls, 1);
  EXPECT_EQ(errorCode(*second), URLError::kCancelled);
  // Each task gets an identifier of its own.
  EXPECT_NE(task->identifier(), early->identifier());
}

TEST_F(URLSessionTest, CompletionRunsOnTheMainQueueOnlyWhenItIsDrained) {
  server_.on("GET", "/ping", [](const LoopbackRequest&, LoopbackResponse& res) { res.body = "pong"; });
  auto reply = start(session_, request(server_.url("/ping")));
  // waitIdle covers only the network thread; the completion it posted still sits on the main
  // queue.
  platform::NetworkThread::shared().waitIdle();  // the exchange is over
  EXPECT_EQ(server_.requestCount(), 1u);
  EXPECT_EQ(reply->calls, 0);  // ... but the main queue has not run yet
  // drain() returns how many items it ran, and the completion is one of them.
  EXPECT_GE(platform::RunLoop::main().drain(), 1u);
  EXPECT_EQ(reply->calls, 1);
  EXPECT_TRUE(reply->onMainThread);
  EXPECT_EQ(platform::stringOf(reply->body), "pong");
}

// drain() covers an exchange from hand-over to delivery: handed to the
// network thread by a worker (the network queue is busy before the worker's
// block ends), and its reply posted to the main queue before the network
// queue goes idle.
TEST_F(URLSessionTest, DrainEndsWithTheReplyOfExchangesStartedOnWorkers) {
  server_.on("GET", "/ping", [](const LoopbackRequest&, LoopbackResponse& res) { res.body = "pong"; });
  constexpr int kExchanges = 8;
  std::vector<std::shared_ptr<Reply>> replies(kExchanges);
  for (auto& reply : replies)
    platform::DispatchQueue::global().async([&] { reply = start(session_, request(server_.url("/ping"))); });
  drain();
  EXPECT_EQ(server_.requestCount(), static_cast<size_t>(kExchanges));
  for (const auto& reply : replies) {
    // A null pointer here would mean a worker's block had not run before drain() returned.
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->calls, 1);
    EXPECT_TRUE(reply->onMainThread);
    EXPECT_EQ(platform::stringOf(reply->body), "pong");
  }
}

TEST_F(URLSessionTest, SharedSessionTakesTheStartUpConfigurationUntilReset) {
  URLSessionConfiguration config;
  config.timeoutIntervalForResource = 100;
  config.additionalHeaders["tenantUid"] = "t";
  // Sets the configuration the shared session is built with.
  URLSession::configureShared(config);
  EXPECT_EQ(URLSession::shared().configuration().timeoutIntervalForResource, 100);
  // The header was stored as tenantUid and is read back under TENANTUID, so the lookup ignores
  // letter case.
  EXPECT_EQ(URLSession::shared().configuration().additionalHeaders.at("TENANTUID"), "t");
  // Drops the shared session, so the next shared() builds one from the default configuration,
  // whose resource limit is 10.
  platform::Singletons::resetAll();
  EXPECT_EQ(URLSession::shared().configuration().timeoutIntervalForResource, 10);
}

TEST(URLSessionText, PercentEncodeKeepsOnlyUnreservedCharacters) {
  // Letters, digits and -._~ pass through unchanged.
  EXPECT_EQ(platform::percentEncode("AZaz09-._~"), "AZaz09-._~");
  // Every other byte becomes % followed by two uppercase hex digits. For example '&' becomes %26
  // and '%' itself becomes %25.
  EXPECT_EQ(platform::percentEncode("a b&c=d/e?f#g+h%"), "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25");
  // Each byte of a multibyte character is encoded on its own.
  EXPECT_EQ(platform::percentEncode("\xc3\xa9"), "%C3%A9");
  // The length is given because a plain literal would end at its first NUL byte.
  EXPECT_EQ(platform::percentEncode(std::string("\0\n", 2)), "%00%0A");
  EXPECT_EQ(platform::percentEncode(""), "");
}

// ---------------------------------------------------------------------------
// Server trust.

class URLSessionTrustTest : public URLSessionTest {
 protected:
  void SetUp() override {
    URLSessionTest::SetUp();
    // A fresh folder holds the certificates each test generates.
    folder_ = razad_test::makeTempDir("razad-trust-");
  }
  void TearDown() override {
    URLSessionTest::TearDown();
    // The folder is removed after the base teardown has run.
    razad_test::removeTree(folder_);
  }
  static void answerOk(LoopbackServer& server) {
    server.on("GET", "/secure", [](const LoopbackRequest&, LoopbackResponse& res) { res.body = "secret"; });
  }
  // A new session for each configuration, so trust settings never carry over from one case to the
  // next.
  Reply fetchSecure(LoopbackServer& server, const URLSessionConfiguration& config) {
    URLSession session(config);
    return fetch(session, request(server.url("/secure")));
  }
  std::string folder_;
};

TEST_F(URLSessionTrustTest, SelfSignedServerNeedsItsAnchorAndAPinnedKey) {
  LoopbackServer https(LoopbackServer::Scheme::Https);
  answerOk(https);
  const auto& cert = https.certificate();
  // The key of a separately generated certificate, one the server does not hold.
  const Bytes otherKey = razad_test::makeSelfSignedCertificate(folder_, "other").publicKeySha256;

  struct Case {
    const char* name;
    bool anchor;
    std::vector<Bytes> pins;
    bool verifyPeer;
    long long code;  // 0: the reply arrives
  };
  // A match against any pin in the list is enough. With verifyPeer on, a pin never stands in for a
  // chain that fails to verify; with it off, a matching pin alone is accepted.
  const Case cases[] = {
      {"anchor, no pins", true, {}, true, 0},
      {"anchor, pinned", true, {otherKey, cert.publicKeySha256}, true, 0},
      {"anchor, pin mismatch", true, {otherKey}, true, URLError::kServerCertificateUntrusted},
      {"no anchor", false, {}, true, URLError::kServerCertificateUntrusted},
      {"no anchor, pinned: the chain must verify first", false, {cert.publicKeySha256}, true,
       URLError::kServerCertificateUntrusted},
      {"chain not verified, pinned", false, {cert.publicKeySha256}, false, 0},
      {"chain not verified, pin mismatch", false, {otherKey}, false, URLError::kServerCertificateUntrusted},
  };
  for (const Case& c : cases) {
    https.clearRequests();
    URLSessionConfiguration config;
    if (c.anchor) config.anchorCertificatePaths = {cert.certificatePath};
    config.pinnedPublicKeySha256 = c.pins;
    config.verifyPeer = c.verifyPeer;
    Reply reply = fetchSecure(https, config);
    EXPECT_EQ(errorCode(reply), c.code) << c.name;
    if (c.code == 0) {
      EXPECT_EQ(platform::stringOf(reply.body), "secret") << c.name;
    } else {
      EXPECT_FALSE(reply.response) << c.name;
      // Trust fails during the handshake, so the server never records the request.
      EXPECT_EQ(https.requestCount(), 0u) << c.name << ": the request must not be sent";
    }
  }
}

TEST_F(URLSessionTrustTest, PinMayMatchAnyCertificateOfTheVerifiedChain) {
  auto authority = razad_test::makeCertificateAuthority(folder_, "Razad Test Root");
  auto leaf = razad_test::makeServerCertificate(folder_, authority);
  LoopbackServer https(leaf);
  answerOk(https);
  // The key of a second, unrelated authority, which appears nowhere in the server's chain.
  const Bytes unrelated = razad_test::makeCertificateAuthority(folder_, "Other Root", "other").publicKeySha256;

  struct Case {
    const char* name;
    std::vector<Bytes> pins;
    long long code;
  };
  // A pin is accepted when it matches any certificate of the verified chain, whether the root or
  // the leaf.
  const Case cases[] = {
      {"root key pinned", {authority.publicKeySha256}, 0},
      {"leaf key pinned", {leaf.publicKeySha256}, 0},
      {"neither pinned", {unrelated}, URLError::kServerCertificateUntrusted},
  };
  for (const Case& c : cases) {
    URLSessionConfiguration config;
    config.anchorCertificatePaths = {authority.certificatePath};
    config.pinnedPublicKeySha256 = c.pins;
    Reply reply = fetchSecure(https, config);
    EXPECT_EQ(errorCode(reply), c.code) << c.name;
  }
}

TEST_F(URLSessionTrustTest, HostNameMustMatchUnlessHostCheckIsOff) {
  // The certificate names only cloud.invalid, which is not the loopback host the session connects
  // to.
  auto cert = razad_test::makeSelfSignedCertificate(folder_, "elsewhere", "DNS:cloud.invalid");
  LoopbackServer https(cert);
  answerOk(https);
  URLSessionConfiguration config;
  config.anchorCertificatePaths = {cert.certificatePath};
  EXPECT_EQ(errorCode(fetchSecure(https, config)), URLError::kServerCertificateUntrusted);
  EXPECT_EQ(https.requestCount(), 0u);

  // A pinned peer whose certificate names another host.
  config.verifyHost = false;
  // The anchor still verifies the chain; only the name check is off, and the pinned key binds the
  // peer instead.
  config.pinnedPublicKeySha256 = {cert.publicKeySha256};
  Reply reply = fetchSecure(https, config);
  EXPECT_EQ(errorCode(reply), 0);
  EXPECT_EQ(platform::stringOf(reply.body), "secret");
}

TEST_F(URLSessionTrustTest, ASecureRequestNeverFollowsARedirectToPlainHttp) {
  LoopbackServer https(LoopbackServer::Scheme::Https);
  LoopbackServer plain;
  // The plain server accepts any path for GET and POST, so anything that leaks to it would be
  // counted.
  plain.on("GET", "/.*", [](const LoopbackRequest&, LoopbackResponse& res) { res.body = "attacker"; });
  plain.on("POST", "/.*", [](const LoopbackRequest&, LoopbackResponse& res) { res.body = "attacker"; });
  // The redirect points from https to an absolute plain http URL.
  https.on("GET", "/found", [&plain](const LoopbackRequest&, LoopbackResponse& res) {
    res.status = 302;
    res.headers["Location"] = plain.url("/found");
  });
  https.on("POST", "/token", [&plain](const LoopbackRequest&, LoopbackResponse& res) {
    // A 307 keeps both the method and the body, so following it would send the password form over
    // plain http.
    res.status = 307;
    res.headers["Location"] = plain.url("/token");
  });
  https.on("GET", "/moved", [&https](const LoopbackRequest&, LoopbackResponse& res) {
    res.status = 301;
    // A redirect that stays on https, to the route answerOk adds.
    res.headers["Location"] = https.url("/secure");
  });
  answerOk(https);
  const auto& cert = https.certificate();

  struct Case {
    const char* name;
    std::vector<Bytes> pins;
  };
  // Each check runs both with plain chain verification and with a pinned key.
  for (const Case& c : {Case{"verifying", {}}, Case{"pinned", {cert.publicKeySha256}}}) {
    SCOPED_TRACE(c.name);
    URLSessionConfiguration config;
    config.anchorCertificatePaths = {cert.certificatePath};
    config.pinnedPublicKeySha256 = c.pins;
    URLSession session(config);
    Reply found = fetch(session, request(https.url("/found")));
    // The hop is refused with its own error code, and neither its response nor its body reaches
    // the completion.
    EXPECT_EQ(errorCode(found), URLError::kAppTransportSecurityRequiresSecureConnection);
    EXPECT_FALSE(found.response);
    EXPECT_TRUE(found.body.empty());

    URLRequest grant = request(https.url("/token"), "POST");
    grant.body = platform::bytesOf("grant_type=password&username=u&password=secret");
    EXPECT_EQ(errorCode(fetch(session, grant)), URLError::kAppTransportSecurityRequiresSecureConnection);
    EXPECT_EQ(plain.requestCount(), 0u) << "nothing may go out in clear";

    // A redirect that stays on https is followed.
    Reply moved = fetch(session, request(https.url("/moved")));
    EXPECT_EQ(errorCode(moved), 0);
    EXPECT_EQ(platform::stringOf(moved.body), "secret");
  }
}

TEST_F(URLSessionTrustTest, UnreadableAnchorFailsSecureRequests) {
  LoopbackServer https(LoopbackServer::Scheme::Https);
  answerOk(https);
  URLSessionConfiguration config;
  // One of the anchors points to a file that does not exist. The whole configuration then fails
  // even though the other anchor is valid, and nothing is sent.
  config.anchorCertificatePaths = {https.certificate().certificatePath, folder_ + "/missing.pem"};
  EXPECT_EQ(errorCode(fetchSecure(https, config)), URLError::kSecureConnectionFailed);
  EXPECT_EQ(https.requestCount(), 0u);
}

}  // namespace
