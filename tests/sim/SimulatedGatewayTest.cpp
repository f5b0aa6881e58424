// The simulated gateway unsealed (standing in for the cloud's servers): canned
// routes, accepted requests with status links, device state, and its
// announcement on the service directory.
#include <gtest/gtest.h>


#include "platform/NetService.hpp"
#include "platform/URLSession.hpp"
#include "sim/gateway/SimulatedGateway.hpp"
#include "support/AppTest.hpp"

namespace {

using platform::Json;

class SimGateway : public razad_test::AppTest {
 protected:
  void SetUp() override {
    razad_test::AppTest::SetUp();
    gateway_.start();
  }
  void TearDown() override {
    gateway_.stop();
    razad_test::AppTest::TearDown();
  }
  // (status, body) of one exchange.
  std::pair<long, std::string> exchange(const std::string& method, const std::string& path, std::string body = "") {
    platform::URLRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(gateway_.port()) + path;
    request.method = method;
    request.body = platform::bytesOf(body);
    std::optional<std::pair<long, std::string>> out;
    platform::URLSession::shared().dataTask(request, [&](std::optional<platform::HTTPResponse> r, platform::Bytes b,
                                                         std::optional<platform::Error>) {
      out = {r ? r->statusCode : 0, platform::stringOf(b)};
    });
    EXPECT_TRUE(runUntil([&] { return out.has_value(); }, method + " " + path + " answered"));
    return out.value_or(std::pair<long, std::string>{-1, ""});
  }

  sim::SimulatedGateway gateway_{{}};
};

TEST_F(SimGateway, AnswersCannedRoutesAndRecordsThem) {
  gateway_.on("GET", "/config/tenants", {200, R"({"tenants":[]})"});
  EXPECT_EQ(exchange("GET", "/cgi-bin/zuzozev/config/tenants"), std::make_pair(200L, std::string(R"({"tenants":[]})")));
  EXPECT_EQ(exchange("GET", "/cgi-bin/zuzozev/config/other").first, 404);
  auto requests = gateway_.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].url, "/config/tenants");
  EXPECT_FALSE(requests[0].sealed);
}

TEST_F(SimGateway, AcceptedRequestsArePendingThenComplete) {
  gateway_.acceptThenComplete("POST", "/cnc/x", 1, R"({"status":"Completed"})");
  auto accepted = exchange("POST", "/cgi-bin/zuzozev/cnc/x", "{}");
  ASSERT_EQ(accepted.first, 202);
  const std::string link = Json::parse(accepted.second)["status_url"];
  EXPECT_EQ(Json::parse(exchange("GET", link).second)["status"], "Pending");
  EXPECT_EQ(Json::parse(exchange("GET", link).second)["status"], "Completed");
  EXPECT_EQ(exchange("GET", link).first, 404);
}

TEST_F(SimGateway, KeepsPowerStatePerDevice) {
  const std::string base = "/cgi-bin/zuzozev/cnc/tenants/T/sites/S/meshes/M/devices/";
  EXPECT_EQ(exchange("POST", base + "7/models/power/messages/set_state", R"({"state":"On"})").first, 202);
  EXPECT_EQ(gateway_.deviceState("7", "power"), Json::parse(R"({"state":"On"})"));
  EXPECT_EQ(gateway_.deviceState("8", "power"), Json(nullptr));
  EXPECT_EQ(Json::parse(exchange("GET", base + "7/models/power/messages/get_state").second)["state"][0]["state"], "On");
}

TEST_F(SimGateway, AnnouncesItselfOnTheServiceDirectory) {
  gateway_.publish("gw-1");
  auto services = platform::NetServiceDirectory::shared().services("_radezarev._tcp.", "local");
  ASSERT_EQ(services.size(), 1u);
  EXPECT_EQ(platform::stringOf(services[0].txtRecord.at("gw_uuid")), gateway_.options().gatewayUUID);
  EXPECT_EQ(platform::stringOf(services[0].txtRecord.at("cgi_base_path")), "/cgi-bin/zuzozev");
  EXPECT_EQ(services[0].addresses.at(0).size(), 16u);  // a sockaddr_in
}

}  // namespace
