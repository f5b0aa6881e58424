/*
 * Declares the help screen's data and its three-level chain of table cells. A Help is one topic,
 * and its HelpModes are the buttons under it. The screen keeps the topics in `helpList`, each
 * HelpTableViewCell holds a copy of one, and each MessageTableViewCell keeps only its button's
 * text, type and flag. Taps go up through MessageDelegate, which both the row cell and the screen
 * implement, so the row cell forwards to the screen. Every delegate link is a weak pointer, so a
 * cell never keeps its receiver alive.
 */
#pragma once
// The help screen: four topics (call, WhatsApp, instruction manuals,
// installation videos), each a row with one button per contact or document.
// A button's tap reaches the screen through the row (MessageDelegate), which
// dials, opens WhatsApp, shows a manual or opens a video. The telephone
// numbers and video links are settings. Scene "HelpViewController" of
// storyboard "Main". Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/MailComposeViewController.hpp"
#include "platform/ui/TableView.hpp"
#include "screens/common/BaseViewController.hpp"

// Chooses both the row height and the action taken when a button under the topic is tapped.
enum class HelpType { call, instruction, whatsapp, video };

struct HelpModes {
  // For call and WhatsApp this is the number as read from the settings; for manuals and videos it
  // is the button title that messageButtonTapped matches.
  std::string mailOrNumber;
  std::optional<std::string> icon;
  bool isWhatsAppNumber = false;
};

struct Help {
  std::optional<std::string> title;
  std::optional<std::string> icon;
  HelpType type;
  std::vector<HelpModes> list;
};

class MessageDelegate {
 public:
  virtual ~MessageDelegate() = default;
  virtual void messageButtonTapped(HelpType type, const std::optional<std::string>& text, bool isWhatsAppNumber) = 0;
};

class MessageTableViewCell : public platform::ui::TableViewCell {
 public:
  const char* kind() const override { return "MessageTableViewCell"; }
  MessageTableViewCell();
  void configure(const std::optional<std::string>& text, std::optional<HelpType> type, bool isWhatsAppNumber);
  void helpButtonAction();

  std::shared_ptr<platform::ui::Button> messageButton;
  std::weak_ptr<MessageDelegate> delegate;
  // Unset until configure runs; a tap before then is ignored.
  std::optional<HelpType> heplType;
  std::optional<std::string> buttonTitle;
  bool isWhatsAppNumber = false;
};

class HelpTableViewCell : public platform::ui::TableViewCell,
                          public platform::ui::TableViewDataSource,
                          public platform::ui::TableViewDelegate,
                          public MessageDelegate {
 public:
  // Each button row in the inner table is this tall, whatever the topic.
  static constexpr double kButtonRowHeight = 35;
  const char* kind() const override { return "HelpTableViewCell"; }
  HelpTableViewCell();
  void awakeFromNib() override;
  void configure();

  // Neither scrolls nor draws separators; its data source and delegate are this cell, set in
  // awakeFromNib.
  std::shared_ptr<platform::ui::TableView> helpTableView;
  std::shared_ptr<platform::ui::ImageView> iconImage;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::View> seperatorView;
  std::weak_ptr<MessageDelegate> delegate;
  // True on the screen's last row and unset on the others; the separator view's visibility is set
  // alongside it.
  std::optional<bool> hideSeperatorView;
  // Set by the screen before configure; without it the inner table has no rows and the title and
  // icon are cleared.
  std::optional<Help> help;

  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                           const platform::ui::IndexPath&) override;
  std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override {
    return kButtonRowHeight;
  }
  void messageButtonTapped(HelpType type, const std::optional<std::string>& text, bool isWhatsAppNumber) override;
};

class HelpViewController : public BaseViewController,
                           public platform::ui::TableViewDataSource,
                           public platform::ui::TableViewDelegate,
                           public platform::ui::MailComposeDelegate,
                           public MessageDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "HelpViewController";
  // Settings: the numbers as shown (digit groups apart) and the video links.
  static constexpr const char* kCustomerCareSetting = "help.customerCareNumber";
  static constexpr const char* kWhatsAppSetting = "help.whatsAppNumber";
  static constexpr const char* kEnglishVideoSetting = "help.videoEnglish";
  static constexpr const char* kHindiVideoSetting = "help.videoHindi";
  static std::shared_ptr<HelpViewController> instantiate();
  const char* kind() const override { return "HelpViewController"; }

  std::weak_ptr<platform::ui::TableView> helpTableView;
  // Rebuilt by loadHelpList on each appearance; row i of the table shows element i.
  std::vector<Help> helpList;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void loadHelpList();
  void didTapOnBackBUtton();

  int numberOfRowsInSection(platform::ui::TableView&, int) override { return static_cast<int>(helpList.size()); }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                           const platform::ui::IndexPath&) override;
  std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
  void messageButtonTapped(HelpType type, const std::optional<std::string>& text, bool isWhatsAppNumber) override;
  // Dismisses the composer with animation, whatever the result or error.
  void mailComposeControllerDidFinish(platform::ui::MailComposeViewController& composer,
                                      platform::ui::MailComposeResult, const std::optional<platform::Error>&) override {
    composer.dismiss(true);
  }

 private:
  void showDocument(const std::string& pdfName, const std::string& title);
};
