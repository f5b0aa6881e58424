// Starting again bound at load: a program that runs so already goes on
// without a word; one that cannot be started again goes on as it is, says so
// on the log, and keeps LD_BIND_NOW unset for what it starts itself.
#include "platform/BindAtLoad.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/CapturedLog.hpp"

namespace {

TEST(BindAtLoadTest, AStartThatCannotBeMadeAgainIsLogged) {
  const char* was = std::getenv("LD_BIND_NOW");
  const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
  char name[] = "platform_tests";
  char* argv[] = {name, nullptr};
  for (const bool boundAlready : {true, false}) {
    SCOPED_TRACE(boundAlready ? "bound already" : "not bound");
    if (boundAlready)
      ::setenv("LD_BIND_NOW", "1", 1);
    else
      ::unsetenv("LD_BIND_NOW");
    razad_test::CapturedLog log("BindAtLoad");
    platform::bindEverySymbolAtLoad(argv, "/nonexistent/platform_tests");  // no such program: not started
    EXPECT_EQ(log.contains("could not start again bound at load (No such file or directory)"), !boundAlready);
    EXPECT_EQ(std::getenv("LD_BIND_NOW") != nullptr, boundAlready);
  }
  if (saved)
    ::setenv("LD_BIND_NOW", saved->c_str(), 1);
  else
    ::unsetenv("LD_BIND_NOW");
}

}  // namespace
