// The roads through the demo home that the crawler walks.
#include "apps/razad/Crawler.hpp"

namespace razad {
namespace {

std::vector<std::string> signInAs(const std::string& user, const std::string& password) {
  // The fields may keep what an earlier sign-in typed.
  return {"erase f1", "type f1 " + user, "erase f2", "type f2 " + password, "tap Login", "wait 10"};
}

}  // namespace

const std::vector<CrawlRoad>& demoRoads() {
  static const std::vector<CrawlRoad> roads{
      {"homeowner", signInAs("9000000001", "demo-home-1"), {}},
      {"second homeowner", signInAs("9000000002", "demo-home-2"), {}},
      // The second homeowner lets the simulated installer in, who configures
      // the place; the walk starts on the configured home.
      {"installer",
       signInAs("9000000002", "demo-home-2"),
       {"open ProceedConfigurationViewController", "tap Proceed", "type f1 9123456780", "tap \"Generate OTP\"",
        "wait 10", "expect \"You have successfully granted access\"", "tap Proceed", "wait 14",
        "expect \"Setup complete\"", "tap \"Go to Home\"", "wait 12"}},
  };
  return roads;
}

}  // namespace razad
