// What a phone would do outside the application is recorded: pasteboard,
// mail, web pages, web sign-in, image picker, sounds and haptics.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/Reachability.hpp"
#include "platform/RunLoop.hpp"
#include "platform/ui/ImagePickerController.hpp"
#include "platform/ui/MailComposeViewController.hpp"
#include "platform/ui/Pasteboard.hpp"
#include "platform/ui/SystemSound.hpp"
#include "platform/ui/WebAuthenticationSession.hpp"
#include "platform/ui/WebView.hpp"
#include "support/AppTest.hpp"

using namespace platform::ui;

namespace {

// Fixture for the recorders that capture what a device would do outside the app.
class RecordersTest : public razad_test::AppTest {};

TEST_F(RecordersTest, PasteboardKeepsWhatWasCopied) {
  auto& board = Pasteboard::general();
  board.setString("9876543210");
  EXPECT_EQ(board.string(), "9876543210");
  // Setting nothing also counts as a change, so the two sets give a change count of 2.
  board.setString(std::nullopt);
  EXPECT_EQ(board.string(), std::nullopt);
  EXPECT_EQ(board.changeCount(), 2);
}

// Records every result in order and counts the finishes that came with an error.
class MailResult : public MailComposeDelegate {
 public:
  void mailComposeControllerDidFinish(MailComposeViewController&, MailComposeResult r,
                                      const std::optional<platform::Error>& e) override {
    results.push_back(r);
    errors += e ? 1 : 0;
  }
  std::vector<MailComposeResult> results;
  int errors = 0;
};

// Only a Sent finish puts mail in the outbox; the delegate hears Cancelled, Sent and Failed alike,
// and only Failed carried an error.
TEST_F(RecordersTest, MailComposerRecordsTheMailAndTellsItsDelegate) {
  auto delegate = std::make_shared<MailResult>();
  auto mail = std::make_shared<MailComposeViewController>();
  mail->setToRecipients({"support@example.test"});
  mail->setSubject("Log");
  mail->setMessageBody("Please find Today's Log", false);
  mail->addAttachmentData(platform::bytesOf("log"), "text/plain", "Veloria 05-03-2024");
  mail->setMailComposeDelegate(delegate);
  mail->finish(MailComposeResult::Cancelled);
  EXPECT_TRUE(MailOutbox::shared().sent.empty());
  mail->finish(MailComposeResult::Sent);
  mail->finish(MailComposeResult::Failed, platform::Error("mail", 1));
  ASSERT_EQ(MailOutbox::shared().sent.size(), 1u);
  // The attachment keeps the file name exactly as given.
  EXPECT_EQ(MailOutbox::shared().sent[0].attachments[0].fileName, "Veloria 05-03-2024");
  EXPECT_EQ(delegate->results.size(), 3u);
  EXPECT_EQ(delegate->errors, 1);
  // canSendMail reads the outbox's flag, so a test can turn mail off.
  MailOutbox::shared().canSendMail = false;
  EXPECT_FALSE(MailComposeViewController::canSendMail());
}

// Records start, finish and fail navigation events in the order they arrive.
class Navigation : public WebViewNavigationDelegate {
 public:
  void didStartProvisionalNavigation(WebView&) override { events.push_back("start"); }
  void didFinishNavigation(WebView&) override { events.push_back("finish"); }
  void didFailNavigation(WebView&, const platform::Error&) override { events.push_back("fail"); }
  std::vector<std::string> events;
};

TEST_F(RecordersTest, WebViewsRecordLoadsAndScripts) {
  auto web = std::make_shared<WebView>();
  auto navigation = std::make_shared<Navigation>();
  web->setNavigationDelegate(navigation);
  // Each load begins with a start event; finishLoading or failLoading ends it. url() reports the
  // latest load even when that load failed, and loads() keeps each request's timeout.
  web->load({"https://maker.example.test/privacy-policy", 60});
  EXPECT_TRUE(web->isLoading());
  web->finishLoading();
  web->loadFileURL("/resources/Manual.pdf", "/resources");
  web->failLoading(platform::Error("web", -1009));
  EXPECT_EQ(navigation->events, (std::vector<std::string>{"start", "finish", "start", "fail"}));
  EXPECT_EQ(web->url(), "/resources/Manual.pdf");
  EXPECT_EQ(web->loads()[0].timeoutInterval, 60);

  std::optional<platform::Value> answer;
  // scriptAnswer supplies the result for any script; the completion runs only when the main queue
  // is drained.
  web->scriptAnswer = [](const std::string&) { return platform::Value("ok"); };
  web->evaluateJavaScript("document.body.style.zoom = 3", [&](const auto& value, const auto&) { answer = value; });
  drain();
  EXPECT_EQ(answer, platform::Value("ok"));
  EXPECT_EQ(web->evaluatedScripts().size(), 1u);
}

TEST_F(RecordersTest, WebSignInSessionsAreRecordedAndEndedByTheTest) {
  std::vector<std::string> outcomes;
  // Each outcome is the returned URL, or "error" with the code; the error is read only when no URL
  // came back.
  auto completion = [&](const std::optional<std::string>& url, const std::optional<platform::Error>& error) {
    outcomes.push_back(url ? *url : "error " + std::to_string(error->code));
  };
  auto first = std::make_shared<WebAuthenticationSession>("https://signin.example.test", "https://maker.example.test/api/user/alexa/token", completion);
  auto second = std::make_shared<WebAuthenticationSession>("https://signin.example.test", std::nullopt, completion,
                                                           WebAuthenticationSession::Kind::SafariServices);
  // A second start on a running session is refused.
  EXPECT_TRUE(first->start());
  EXPECT_FALSE(first->start());
  // After cancel, even a later complete call reaches no completion.
  first->cancel();
  first->complete("https://maker.example.test/api/user/alexa/token?code=1");
  EXPECT_TRUE(outcomes.empty()) << "a cancelled session calls nobody";
  second->start();
  // The failing session reports code 1 through the shared completion.
  second->fail();
  EXPECT_EQ(outcomes, std::vector<std::string>{"error 1"});
  // The recorder keeps every started session, including the cancelled one; last() is the most
  // recent.
  EXPECT_EQ(WebAuthenticationRecorder::shared().started.size(), 2u);
  EXPECT_EQ(WebAuthenticationRecorder::shared().last(), second);
}

// Records each edited image, null included, and counts cancellations.
class Picked : public ImagePickerControllerDelegate {
 public:
  void imagePickerDidFinishPicking(ImagePickerController&, const PickedMedia& m) override { edited.push_back(m.editedImage); }
  void imagePickerDidCancel(ImagePickerController&) override { ++cancels; }
  std::vector<ImagePtr> edited;
  int cancels = 0;
};

TEST_F(RecordersTest, ImagePickerAvailabilityAndResults) {
  EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
  // Availability is set per source type; the camera starts available.
  ImagePickerController::setSourceTypeAvailable(ImagePickerSourceType::Camera, false);
  EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
  auto picker = std::make_shared<ImagePickerController>();
  auto delegate = std::make_shared<Picked>();
  picker->setDelegate(delegate);
  auto photo = Image::withData({1}), cropped = Image::withData({2});
  // Without editing allowed, the pick reports no edited image; with it, the cropped image comes
  // through.
  picker->pick(photo, cropped);
  picker->allowsEditing = true;
  picker->pick(photo, cropped);
  picker->cancel();
  EXPECT_EQ(delegate->edited, (std::vector<ImagePtr>{nullptr, cropped}));
  EXPECT_EQ(delegate->cancels, 1);
}

TEST_F(RecordersTest, SoundsAndHapticsAreRecorded) {
  SystemSound::play(1519);
  ImpactFeedbackGenerator(ImpactFeedbackGenerator::Style::Heavy).impactOccurred();
  NotificationFeedbackGenerator().notificationOccurred(NotificationFeedbackGenerator::Type::Error);
  // Sounds are kept by number, and haptics as "kind:style" strings in the order they occurred.
  EXPECT_EQ(SystemSound::played(), std::vector<uint32_t>{1519});
  EXPECT_EQ(Haptics::shared().events, (std::vector<std::string>{"impact:heavy", "notification:error"}));
}

}  // namespace

namespace {

// Runs on the test clock so runFor advances virtual time, and forces the network state. TearDown
// restores the system state so later tests are not affected.
class WebPageTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::RunLoop::main().useTestClock();
    setNetwork(true);
  }
  void TearDown() override {
    platform::Reachability::shared().useSystemState();
    AppTest::TearDown();
  }
  // Builds a consistent state: a reachable network is WiFi with the reachable flag, an unreachable
  // one has no connection and no flags.
  static void setNetwork(bool reachable) {
    platform::NetworkState state;
    state.reachable = reachable;
    state.kind = reachable ? platform::ConnectionKind::WiFi : platform::ConnectionKind::None;
    state.flags = reachable ? platform::Reachability::kReachable : 0;
    platform::Reachability::shared().setState(state);
  }
  // Records each ending: finish, or fail with its error code.
  struct Ending : WebViewNavigationDelegate {
    std::vector<std::string> events;
    void didFinishNavigation(WebView&) override { events.push_back("finish"); }
    void didFailNavigation(WebView&, const platform::Error& e) override {
      events.push_back("fail " + std::to_string(e.code));
    }
  };
};

// Each case stays loading for half a page time and has ended, with exactly one ending event, after
// another full page time. Web pages depend on the network; file loads and HTML strings finish
// without it; mail links and missing files fail.
TEST_F(WebPageTest, ALoadEndsOnItsOwnAsAPhoneWouldShowIt) {
  const std::string folder = razad_test::makeTempDir();
  // The file that the existing-file cases load.
  std::ofstream(folder + "/Manual.pdf") << "%PDF-1.4";
  const struct {
    std::function<void(WebView&)> load;
    bool network;
    std::string ending;
  } cases[] = {
      {[](WebView& w) { w.load({"https://maker.example.test/privacy-policy", 60}); }, true, "finish"},
      {[](WebView& w) { w.load({"https://maker.example.test/privacy-policy", 60}); }, false, "fail -1009"},
      {[](WebView& w) { w.load({"mailto:care@maker.example.test", 60}); }, true, "fail -1002"},
      {[&](WebView& w) { w.loadFileURL(folder + "/Manual.pdf", folder); }, false, "finish"},
      {[&](WebView& w) { w.loadFileURL(folder + "/Missing.pdf", folder); }, true, "fail -1100"},
      {[&](WebView& w) { w.load({"file://" + folder + "/Manual.pdf", 60}); }, true, "finish"},
      {[](WebView& w) { w.loadHTMLString("<p>Terms</p>"); }, false, "finish"},
  };
  for (const auto& c : cases) {
    // The network state is set before the view is made, so each case sees its own state.
    setNetwork(c.network);
    auto web = std::make_shared<WebView>();
    auto ending = std::make_shared<Ending>();
    web->setNavigationDelegate(ending);
    c.load(*web);
    platform::RunLoop::main().runFor(WebView::kPageSeconds / 2);
    EXPECT_TRUE(web->isLoading());
    platform::RunLoop::main().runFor(WebView::kPageSeconds);
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(ending->events, std::vector<std::string>{c.ending}) << c.ending;
  }
  razad_test::removeTree(folder);
}

// A later load replaces an earlier one, whose ending is never reported; a load ended by the test
// is not ended again when its time runs out.
TEST_F(WebPageTest, ALaterLoadOrTheTestEndsTheLoadOnce) {
  auto web = std::make_shared<WebView>();
  auto ending = std::make_shared<Ending>();
  web->setNavigationDelegate(ending);
  web->load({"mailto:care@maker.example.test", 60});
  platform::RunLoop::main().runFor(WebView::kPageSeconds / 2);
  web->load({"https://maker.example.test/terms", 60});  // replaces the first, which never ends
  platform::RunLoop::main().runFor(WebView::kPageSeconds);
  EXPECT_EQ(ending->events, std::vector<std::string>{"finish"});
  web->load({"https://maker.example.test/faq", 60});
  // The test ends this load at once; the longer run afterwards must add no second ending for it.
  web->finishLoading();
  platform::RunLoop::main().runFor(WebView::kPageSeconds * 2);
  EXPECT_EQ(ending->events, (std::vector<std::string>{"finish", "finish"}));
}

}  // namespace
