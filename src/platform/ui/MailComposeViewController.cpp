/*
 * Lays out a compose sheet as one label per line plus Send and Cancel buttons. On finish, a sent
 * mail is recorded in the shared outbox before the delegate is told, so a delegate that reads the
 * outbox already sees it. The outbox is a resettable singleton that canSendMail and tests read.
 */
#include "platform/ui/MailComposeViewController.hpp"

#include "platform/Singletons.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"

namespace platform::ui {

MailOutbox& MailOutbox::shared() { return ResettableSingleton<MailOutbox>::get(); }

void MailComposeViewController::loadView() {
  ViewController::loadView();
  std::string to;
  // Recipients are joined with ", ", so two recipients read "a, b".
  for (const auto& recipient : mail_.toRecipients) to += (to.empty() ? "" : ", ") + recipient;
  std::vector<std::string> lines{"To: " + to, "Subject: " + mail_.subject, mail_.body};
  for (const auto& attachment : mail_.attachments) lines.push_back("Attachment: " + attachment.fileName);
  for (const auto& line : lines) view()->addSubview(std::make_shared<Label>(line));
  const std::pair<const char*, MailComposeResult> buttons[] = {{"Send", MailComposeResult::Sent},
                                                               {"Cancel", MailComposeResult::Cancelled}};
  for (const auto& [title, result] : buttons) {
    auto button = std::make_shared<Button>();
    button->setTitle(std::string(title));
    // Each button's action calls finish with the result paired with its title.
    button->addTarget(this, [this, result = result](Control&) { finish(result); }, TouchUpInside);
    view()->addSubview(button);
  }
}

void MailComposeViewController::finish(MailComposeResult result, std::optional<Error> error) {
  // The strong reference keeps this controller alive if the delegate releases it during the
  // callback.
  auto keep = weak_from_this().lock();
  // Only Sent reaches the outbox; Saved, Cancelled and Failed just tell the delegate.
  if (result == MailComposeResult::Sent) MailOutbox::shared().sent.push_back(mail_);
  if (auto d = mailComposeDelegate()) d->mailComposeControllerDidFinish(*this, result, error);
}

}  // namespace platform::ui
