#pragma once
// The mail composer: recipients, subject, body, attachments and a delegate
// told how it ended. Whether the phone can send mail is a setting of the
// outbox; a composer that finishes with "sent" puts its mail in the outbox,
// which tests read. Nothing is sent anywhere.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"
#include "platform/Error.hpp"
#include "platform/ui/ViewController.hpp"

namespace platform::ui {

class MailComposeViewController;

enum class MailComposeResult { Cancelled, Saved, Sent, Failed };

class MailComposeDelegate {
 public:
  virtual ~MailComposeDelegate() = default;
  virtual void mailComposeControllerDidFinish(MailComposeViewController&, MailComposeResult,
                                              const std::optional<Error>&) {}
};

struct MailAttachment {
  Bytes data;
  std::string mimeType;
  std::string fileName;
};

struct Mail {
  std::vector<std::string> toRecipients, ccRecipients, bccRecipients;
  std::string subject;
  std::string body;
  bool isHTML = false;
  std::vector<MailAttachment> attachments;
};

class MailOutbox {
 public:
  static MailOutbox& shared();
  bool canSendMail = true;
  std::vector<Mail> sent;
};

class MailComposeViewController : public ViewController {
 public:
  static bool canSendMail() { return MailOutbox::shared().canSendMail; }

  MailComposeViewController() { modalPresentationStyle = ModalPresentationStyle::PageSheet; }
  const char* kind() const override { return "MailComposeViewController"; }

  void setToRecipients(std::vector<std::string> recipients) { mail_.toRecipients = std::move(recipients); }
  void setCcRecipients(std::vector<std::string> recipients) { mail_.ccRecipients = std::move(recipients); }
  void setBccRecipients(std::vector<std::string> recipients) { mail_.bccRecipients = std::move(recipients); }
  void setSubject(std::string subject) { mail_.subject = std::move(subject); }
  void setMessageBody(std::string body, bool isHTML) {
    mail_.body = std::move(body);
    mail_.isHTML = isHTML;
  }
  void addAttachmentData(Bytes data, std::string mimeType, std::string fileName) {
    mail_.attachments.push_back({std::move(data), std::move(mimeType), std::move(fileName)});
  }
  const Mail& mail() const { return mail_; }
  // The sheet: the recipients, the subject, the body and the attachments'
  // names, with "Send" and "Cancel".
  void loadView() override;

  void setMailComposeDelegate(std::weak_ptr<MailComposeDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<MailComposeDelegate> mailComposeDelegate() const { return delegate_.lock(); }

  // The person sends, saves or cancels (or sending fails); the delegate is told.
  void finish(MailComposeResult result, std::optional<Error> error = std::nullopt);

 private:
  Mail mail_;
  std::weak_ptr<MailComposeDelegate> delegate_;
};

}  // namespace platform::ui
