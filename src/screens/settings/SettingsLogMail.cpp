// Mailing the day's log from the settings screen: five lines describing the
// phone, the application and the user are appended to the log, which is then
// attached to a mail to the support mailbox (the setting "support.mailbox").
#include "app/model/StoredKeys.hpp"
#include "platform/Keychain.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Settings.hpp"
#include "platform/ui/Console.hpp"
#include "platform/ui/Screen.hpp"
#include "screens/settings/AppBundle.hpp"
#include "screens/settings/SettingsViewController.hpp"
#include "utilities/CurrentUser.hpp"
#include "utilities/DateText.hpp"
#include "utilities/NWLog.hpp"
#include "utilities/PhoneModel.hpp"

using namespace platform::ui;

void SettingsViewController::mailTodaysLog() {
  auto& console = Console::shared();
  // Without a mail account set up, the message goes to the console and nothing is written to the
  // log.
  if (!MailComposeViewController::canSendMail()) return console.print("Email cannot be sent");
  // These five lines are written to the log before logData is read below, so the attachment ends
  // with them.
  NWLog::log("Mobile model: " + std::string(rawValue(UIDevice::modelType())), LogCategory::details);
  NWLog::log("Mobile iOS version : " + platform::ui::Device::current().systemVersion, LogCategory::details);
  if (auto version = bundleShortVersion()) NWLog::log("App version : " + *version, LogCategory::details);
  // A missing stored user name or user uid is logged as an empty value rather than skipping the
  // line.
  NWLog::log("User Contact Number : " + platform::Keychain::shared().string(keychain_item::kUserName).value_or(""),
             LogCategory::details);
  NWLog::log("User Uid : " + currentUserUid().value_or(""), LogCategory::details);

  auto composer = std::make_shared<MailComposeViewController>();
  // The recipient comes from the support mailbox setting and is empty when that setting is unset.
  composer->setToRecipients({platform::Settings::string(kSupportMailboxSetting, "")});
  composer->setSubject("Log");
  composer->setMessageBody("Please find Today's Log", false);
  // This screen receives the finish callback, which prints the outcome and closes the composer.
  composer->setMailComposeDelegate(std::dynamic_pointer_cast<SettingsViewController>(shared_from_this()));
  // With no log data, an empty attachment is sent; its name ends in today's date formatted
  // day-month-year.
  composer->addAttachmentData(NWLog::logData().value_or(platform::Bytes{}), "text/plain",
                              "Veloria " + DateText::format(platform::RunLoop::main().now(), "dd-MM-yyyy"));
  present(composer, true);
}

void SettingsViewController::mailComposeControllerDidFinish(MailComposeViewController& composer,
                                                            MailComposeResult result,
                                                            const std::optional<platform::Error>& error) {
  if (error) dismiss(true);
  auto& console = Console::shared();
  switch (result) {
    case MailComposeResult::Cancelled:
      console.print("Cancelled");
      break;
    case MailComposeResult::Failed:
      console.print("Sending mail failed");
      break;
    case MailComposeResult::Sent:
      console.print("Mail sent successfully");
      break;
    // A saved draft prints nothing.
    case MailComposeResult::Saved:
      break;
  }
  // The composer is dismissed for every result.
  composer.dismiss(true);
}
