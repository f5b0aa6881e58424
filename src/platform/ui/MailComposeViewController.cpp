#include "platform/ui/MailComposeViewController.hpp"

#include "platform/Singletons.hpp"

namespace platform::ui {

MailOutbox& MailOutbox::shared() { return ResettableSingleton<MailOutbox>::get(); }

void MailComposeViewController::finish(MailComposeResult result, std::optional<Error> error) {
  auto keep = weak_from_this().lock();
  if (result == MailComposeResult::Sent) MailOutbox::shared().sent.push_back(mail_);
  if (auto d = mailComposeDelegate()) d->mailComposeControllerDidFinish(*this, result, error);
}

}  // namespace platform::ui
