// The tokens of a token reply leave nothing behind once they are removed
// from the keychain (as a sign-out removes them): not the reply's body, its
// text, its JSON, nor the copies made on the way to the keychain.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "CloudTest.hpp"
#include "app/model/StoredKeys.hpp"
#include "cloud/CloudSettings.hpp"
#include "cloud/NetworkUtility.hpp"
#include "platform/Crypto.hpp"
#include "platform/Keychain.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"
#include "support/ProcessMemory.hpp"

namespace cloud_test {
namespace {

using razad_test::MaskedSecret;
using razad_test::countInProcessMemory;

// A token endpoint on loopback that answers one grant with the given tokens
// and keeps nothing of them: it reads and writes through a mapping of its
// own, cleared once the reply is sent. (A server with buffers on the heap
// would leave copies that a scan could not tell from the application's.)
class OneTokenReply {
 public:
  OneTokenReply(const MaskedSecret& access, const MaskedSecret& refresh) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 1) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    buffer_ = static_cast<char*>(::mmap(nullptr, kBuffer, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    thread_ = std::thread([this, &access, &refresh] { answer(access, refresh); });
  }
  ~OneTokenReply() {
    if (thread_.joinable()) thread_.join();
    if (buffer_ != MAP_FAILED) ::munmap(buffer_, kBuffer);
    ::close(listener_);
  }
  int port() const { return port_; }

 private:
  static constexpr size_t kBuffer = 64 * 1024;

  void append(size_t& at, const char* text) {
    const size_t n = std::strlen(text);
    std::memcpy(buffer_ + at, text, n);
    at += n;
  }
  void appendUnmasked(size_t& at, const MaskedSecret& secret) {
    for (char c : secret.masked()) buffer_[at++] = static_cast<char>(c ^ MaskedSecret::kMask);
  }

  void answer(const MaskedSecret& access, const MaskedSecret& refresh) {
    pollfd wait{listener_, POLLIN, 0};
    if (buffer_ == MAP_FAILED || ::poll(&wait, 1, 10000) != 1) return;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return;
    // The request: headers, then as many bytes as its Content-Length says.
    size_t got = 0;
    for (int reads = 0; reads < 100 && got < kBuffer / 2; ++reads) {
      pollfd readable{connection, POLLIN, 0};
      if (::poll(&readable, 1, 10000) != 1) break;
      const ssize_t n = ::read(connection, buffer_ + got, kBuffer / 2 - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
      const std::string_view text(buffer_, got);
      const size_t end = text.find("\r\n\r\n");
      if (end == std::string_view::npos) continue;
      const size_t field = text.find("Content-Length: ");
      const size_t body = field == std::string_view::npos ? 0 : std::strtoul(buffer_ + field + 16, nullptr, 10);
      if (got >= end + 4 + body) break;
    }
    size_t at = kBuffer / 2;
    append(at, "{\"access_token\":\"");
    appendUnmasked(at, access);
    append(at, "\",\"token_type\":\"bearer\",\"expires_in\":3600,\"refresh_token\":\"");
    appendUnmasked(at, refresh);
    append(at, "\",\"scope\":\"openid\"}");
    const size_t bodySize = at - kBuffer / 2;
    char head[160];
    const int headSize = std::snprintf(head, sizeof head,
                                       "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: %zu\r\n"
                                       "Connection: close\r\n\r\n",
                                       bodySize);
    (void)!::write(connection, head, static_cast<size_t>(headSize));
    (void)!::write(connection, buffer_ + kBuffer / 2, bodySize);
    ::shutdown(connection, SHUT_WR);
    ::close(connection);
    std::memset(buffer_, 0, kBuffer);
  }

  int listener_ = -1;
  int port_ = 0;
  char* buffer_ = static_cast<char*>(MAP_FAILED);
  std::thread thread_;
};

MaskedSecret randomToken() {
  auto raw = platform::crypto::randomBytes(24);
  std::string text = platform::toHex(raw);
  platform::clearBytes(raw);
  return MaskedSecret::take(text);
}

class TokenMemoryTest : public CloudTest {};

TEST_F(TokenMemoryTest, ATokenReplyLeavesNothingOnceTheTokensAreRemoved) {
  const MaskedSecret access = randomToken();
  const MaskedSecret refresh = randomToken();
  OneTokenReply endpoint(access, refresh);
  ASSERT_NE(endpoint.port(), 0);
  platform::Settings::set(cloud_settings::kBaseUrl, "http://127.0.0.1:" + std::to_string(endpoint.port()) + "/api");
  platform::Singletons::resetAll();  // the cloud client made afresh for that address
  addSignedInUser();

  NetworkUtility::Token token;
  NetworkUtility::getAuthToken(std::nullopt, [&](NetworkUtility::Token t) { token = std::move(t); });
  settle();
  ASSERT_TRUE(token);
  token.reset();
  ASSERT_TRUE(platform::Keychain::shared().contains(keychain_item::kRefreshToken));
  ASSERT_GT(countInProcessMemory(access), 0u);  // held in the keychain

  platform::Keychain::shared().removeItems({keychain_item::kToken, keychain_item::kRefreshToken});
  settle();
  EXPECT_EQ(countInProcessMemory(access), 0u);
  EXPECT_EQ(countInProcessMemory(refresh), 0u);
}

}  // namespace
}  // namespace cloud_test
