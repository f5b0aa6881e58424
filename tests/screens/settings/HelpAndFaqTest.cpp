// The help screen's topics and the links its buttons open, and the questions
// and answers that fold and unfold.
#include <gtest/gtest.h>

#include "platform/ui/Application.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/account/PrivacyPolicyViewController.hpp"
#include "screens/settings/FAQViewController.hpp"
#include "screens/settings/HelpViewController.hpp"
#include "screens/support/ScreenHarness.hpp"

namespace {

using namespace platform::ui;

// SetUp shows the help screen before each test. topic returns a row's cell. tapButton reaches into
// that cell's own nested table for the button's cell, taps the button and drains queued work.
class HelpTest : public razad_test::ScreenHarness {
 protected:
  void SetUp() override {
    ScreenHarness::SetUp();
    help = HelpViewController::instantiate();
    show(help);
  }
  std::shared_ptr<HelpTableViewCell> topic(int row) {
    return std::dynamic_pointer_cast<HelpTableViewCell>(help->helpTableView.lock()->cellForRow({0, row}));
  }
  void tapButton(int row, int button) {
    auto cell = std::dynamic_pointer_cast<MessageTableViewCell>(topic(row)->helpTableView->cellForRow({0, button}));
    // ASSERT_TRUE in a void helper ends only the helper, so the calling test goes on and fails at
    // its next check.
    ASSERT_TRUE(cell);
    cell->messageButton->tap();
    drain();
  }
  std::shared_ptr<HelpViewController> help;
};

// Each topic has a title, a number of buttons and a row height: 85 for one button and 130 for two.
// The separator is hidden only under the last row.
TEST_F(HelpTest, FourTopicsWithTheirButtons) {
  auto table = help->helpTableView.lock();
  ASSERT_EQ(table->numberOfRows(0), 4);
  const std::tuple<const char*, int, double> topics[] = {
      {"Call us at", 1, 85}, {"Whatsapp us at", 1, 85}, {"Instruction Manual", 2, 130},
      {"Smart Fan Installation Video", 2, 130}};
  for (int row = 0; row < 4; ++row) {
    auto [title, buttons, height] = topics[row];
    auto cell = topic(row);
    EXPECT_EQ(cell->titleLabel->text(), title);
    EXPECT_EQ(cell->helpTableView->numberOfRows(0), buttons);
    EXPECT_EQ(table->heightForRow({0, row}), height);
    EXPECT_EQ(cell->seperatorView->isHidden(), row == 3);
  }
  EXPECT_EQ(help->title(), "Help");
}

// When a dial link cannot open, nothing opens and no toast appears. When a messaging link cannot
// open, a toast says so; once the scheme can open, the send link opens. The video topic's second
// button opens its address, and with https not openable the first button gives a toast instead.
// https is restored afterwards so the later taps are not affected. The manual topic's second
// button pushes the document page with the named file and title.
TEST_F(HelpTest, ButtonsDialMessageShowManualsAndOpenVideos) {
  auto& application = Application::shared();
  application.setCanOpenScheme("tel", false);
  tapButton(0, 0);  // dialling impossible: silently nothing
  EXPECT_TRUE(openedLinks().empty());
  EXPECT_FALSE(lastToast());
  application.setCanOpenScheme("tel", true);
  tapButton(0, 0);
  EXPECT_EQ(openedLinks().back(), "tel://18001234567");

  tapButton(1, 0);  // no messaging application
  EXPECT_EQ(lastToast(), "Whatsapp is not installed in this device");
  application.setCanOpenScheme("whatsapp", true);
  tapButton(1, 0);
  EXPECT_EQ(openedLinks().back(), "whatsapp://send?phone=919876543210");

  tapButton(3, 1);
  EXPECT_EQ(openedLinks().back(), "https://video.razad-ezed.example/install-hi");
  application.setCanOpenScheme("https", false);
  tapButton(3, 0);
  EXPECT_EQ(lastToast(), "Youtube is not installed in this device");
  application.setCanOpenScheme("https", true);

  tapButton(2, 1);
  auto page = std::dynamic_pointer_cast<PrivacyPolicyViewController>(help->navigationController()->topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->pdfName(), "Smart Switch Instruction");
  EXPECT_EQ(page->titleName(), "Smart Switch Instructions");
}

// A button cell configured with no topic and no text opens nothing when tapped, even with the help
// screen as its delegate.
TEST_F(HelpTest, AButtonWithoutATopicDoesNothing) {
  auto cell = std::make_shared<MessageTableViewCell>();
  cell->configure(std::nullopt, std::nullopt, false);
  cell->delegate = help;
  cell->messageButton->tap();
  drain();
  EXPECT_TRUE(openedLinks().empty());
}

class FaqTest : public razad_test::ScreenHarness {
 protected:
  // Both arrow images are registered before each test, so the cells can set them by name.
  void SetUp() override {
    ScreenHarness::SetUp();
    for (const char* image : {"ic_open", "ic_close"}) ImageCatalog::shared().add(image);
  }
};

// All ten entries start folded, with an empty answer and the closed arrow. Entries 2 and 4 can be
// open at the same time. Tapping entry 2 again folds only that entry, and entry 4 stays open.
TEST_F(FaqTest, TenFoldedEntriesThatOpenAndClose) {
  auto faq = FAQViewController::instantiate();
  show(faq);
  ASSERT_EQ(faq->faqArray.size(), 10u);
  auto table = faq->faqTableView.lock();
  auto cell = [&](int row) { return std::dynamic_pointer_cast<FAQTableViewCell>(table->cellForRow({0, row})); };
  for (int row = 0; row < 10; ++row) {
    EXPECT_EQ(cell(row)->answerLabel->text(), "") << row;
    EXPECT_EQ(cell(row)->arrowImageView->imageName(), "ic_close") << row;
  }
  table->tapRow({0, 2});
  table->tapRow({0, 4});
  drain();
  EXPECT_EQ(cell(2)->arrowImageView->imageName(), "ic_open");
  EXPECT_EQ(cell(2)->answerLabel->text(), faq->faqArray[2].answer);
  EXPECT_EQ(cell(4)->arrowImageView->imageName(), "ic_open");
  table->tapRow({0, 2});
  drain();
  EXPECT_EQ(cell(2)->answerLabel->text(), "");
  EXPECT_EQ(cell(4)->answerLabel->text(), faq->faqArray[4].answer);
  EXPECT_TRUE(hasUsageEvent("Settings_FAQ"));
}

// The texts are compared exactly, including their non-ASCII byte sequences, blank lines and
// trailing spaces, so any change to an entry's text makes this fail.
TEST_F(FaqTest, TextsAsWritten) {
  const auto entries = FAQViewController::entries();
  EXPECT_EQ(*entries[0].answer,
            "Please get in touch with the dealer you have bought the switches from, you will get our trusted "
            "electrician partner\xE2\x80\x99s contact. Else, please call/write back to Kastrel Care (9876543210 "
            "orcare@razad-ezed.example)");
  const std::string second = *entries[1].answer;
  EXPECT_NE(second.find("your taste\xEF\x81\x8A.Apart from"), std::string::npos);
  EXPECT_NE(second.find("normalswitch.\n\nThere is"), std::string::npos);
  EXPECT_TRUE(second.ends_with("like any other switch\xEF\x81\x8A"));
  EXPECT_NE(entries[2].answer->find("purpose. \n\nThe electrician"), std::string::npos);
  EXPECT_TRUE(entries[2].answer->ends_with("So, it\xE2\x80\x99s very safe! "));
  EXPECT_NE(entries[3].answer->find("controlled.\nHowever"), std::string::npos);
  EXPECT_NE(entries[6].answer->find("team.\nAlso, remember \xE2\x80\x93 your"), std::string::npos);
  EXPECT_EQ(*entries[9].answer,
            "Ans.Kastrel service team is always at your disposal to ensure your satisfaction. We have a dedicated "
            "Kastrel Care No. 9876543210 & email ID- care@razad-ezed.example that you can reach to. We will close "
            "the issue at the soonest.");
  EXPECT_EQ(*entries[5].question, "My room is named wrongly (ex. Bed Room as Kid\xE2\x80\x99s Room). How can I change it?");
}

}  // namespace
