// libcurl lets go of its buffers (request headers with tokens, reply bodies)
// through the clearing allocator from the very first request of a process on:
// also when that request is refused before anything is sent, its address
// having gone through libcurl's parser.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/URLSession.hpp"
#include "support/ProcessMemory.hpp"

namespace {

using razad_test::MaskedSecret;

TEST(URLSessionMemoryTest, LibcurlClearsWhatItLetsGoFromTheFirstRequestOn) {
  // A process of its own (this program started again), in which libcurl has
  // not been used yet.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        platform::URLRequest request;
        request.url = "gopher://127.0.0.1/";  // refused as unsupported, after libcurl parsed it
        platform::URLSession session;
        session.dataTask(request, [](auto, auto, auto) {});
        const MaskedSecret secret = razad_test::randomHexSecret(24);
        curl_free(razad_test::plantInHeapBlock(secret, 256, 0));
        const size_t left = razad_test::countInProcessMemory(secret);
        std::fprintf(stderr, "left %zu\n", left);
        _exit(left == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "left 0");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
