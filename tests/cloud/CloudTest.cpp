/*
 * Implements the cloud test fixture. CloudLog installs a log sink that appends each line of the
 * "cloud" channel to a buffer and puts the default sink back when destroyed. CloudTest starts a
 * fresh simulated cloud for each test after the base setup, and on teardown drains pending work
 * before stopping it. completionInto makes completions that count their runs and keep the last
 * reply in a shared Received.
 */
#include "CloudTest.hpp"

#include <mutex>

#include "platform/Keychain.hpp"
#include "platform/Log.hpp"
#include "platform/Settings.hpp"

namespace cloud_test {

struct CloudLog::Lines {
  std::mutex mutex;
  std::string text;
};

CloudLog::CloudLog() : lines_(std::make_shared<Lines>()) {
  // The sink keeps its own share of the buffer and locks it, because log lines may arrive from the
  // network thread as well as the test's.
  platform::Log::setSink([lines = lines_](std::string_view channel, std::string_view message) {
    if (channel != "cloud") return;
    std::lock_guard lock(lines->mutex);
    lines->text.append(message).append("\n");
  });
}

CloudLog::~CloudLog() { platform::Log::restoreDefault(); }

std::string CloudLog::text() const {
  std::lock_guard lock(lines_->mutex);
  return lines_->text;
}

void CloudTest::SetUp() {
  AppTest::SetUp();
  sim::SimulatedCloud::prepareClient();
  cloud_ = std::make_unique<sim::SimulatedCloud>();
  cloud_->start();
  cloud_->configureClient();
}

void CloudTest::TearDown() {
  drain();
  cloud_->stop();
  AppTest::TearDown();
  cloud_.reset();
}

std::string CloudTest::addSignedInUser() {
  std::string uuid = cloud_->addUser(kUserName, kPassword, "Asha", "asha@example.com");
  platform::Keychain::shared().set("UserName", kUserName);
  platform::Keychain::shared().set("Password", kPassword);
  return uuid;
}

std::shared_ptr<Received> CloudTest::receiver() { return std::make_shared<Received>(); }

CloudCompletion CloudTest::completionInto(const std::shared_ptr<Received>& received) {
  return [received](CloudReply reply) {
    ++received->calls;
    received->reply = std::move(reply);
  };
}

platform::Json CloudTest::bodyOf(const sim::CloudRequest& request) {
  auto json = platform::parseJson(request.body);
  return json ? *json : platform::Json();
}

}  // namespace cloud_test
