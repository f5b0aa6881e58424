// Renewal of the bearer token after a 401, and the one re-send.
//
// Invariants
//  - A call sends at most one request plus at most one re-send, and its
//    completion runs exactly once: a 401 on a re-send is never renewed.
//  - The renewal mark `isAuthTokenRefreshed` is set by every renewal and
//    cleared by any reply that is not a 401, so a 401 that arrives while
//    another request's renewal is being tried is blocked, and a later,
//    unrelated 401 renews again.
//  - All of this runs on the main queue; the mark is a plain flag.
//
// Transitions of the mark
//   clear --401, first send--> renewal running      renewAndResend
//   renewal running --token or none--> set, re-send resend (from the callback)
//   set --401--> clear, caller answered "blocked"    renewAndResend
//   any --reply other than 401--> clear              noteReply
//
// Re-send by kind (each first asks getAuthToken, which finds the token just
// stored or, when none was stored, tries the password grant):
//   get       get, or getString for a getString call (its own status passed on)
//   put       putRequest with the body
//   post      postRequest with the body, or postJSON with the first parameters
//   delete_   delete_
//   upload    uploadMultipart with the picture
//   getImage  getData
#include <iostream>

#include "cloud/CloudKeychain.hpp"
#include "cloud/NetworkUtility.hpp"
#include "cloud/OAuthUtility.hpp"
#include "platform/Keychain.hpp"

void NetworkUtility::renewAndResend(ResendRecord record, bool isResend, std::function<void()> blocked) {
  if (isAuthTokenRefreshed || isResend) {
    isAuthTokenRefreshed = false;
    std::cout << "\nNetworkUtility >> Blocked infinity loop" << std::endl;
    blocked();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  OAuthUtility::renewToken([this, alive, record = std::move(record)](Token token) mutable {
    if (alive.expired()) return;
    auto& keychain = platform::Keychain::shared();
    if (token)
      keychain.set(cloud_keychain::kToken, *token);
    else
      keychain.remove(cloud_keychain::kToken);
    isAuthTokenRefreshed = true;
    std::cout << "\nNetworkUtility >> Renew token initiated" << std::endl;
    resend(std::move(record));
  });
}

void NetworkUtility::resend(ResendRecord record) {
  std::weak_ptr<bool> alive = alive_;
  // The re-sends of "post" ask with the public flag false, the others with
  // the flag absent; both mean the same to getAuthToken.
  std::optional<bool> isPublic = record.kind == HttpMethod::post ? std::optional<bool>(false) : std::nullopt;
  getAuthToken(isPublic, [this, alive, record = std::move(record)](Token token) {
    if (alive.expired()) return;
    switch (record.kind) {
      case HttpMethod::get:
        if (record.stringCompletion) return getString(token, record.url, record.stringCompletion, true);
        return request(token, record.url, "GET", record.completion, true);
      case HttpMethod::put:
        return putRequest(token, record.url, record.body, record.completion, true);
      case HttpMethod::post:
        if (record.body) return postRequest(token, record.url, *record.body, record.completion, true);
        return postJSON(token, record.parameters, record.url, false, record.completion, true);
      case HttpMethod::delete_:
        return request(token, record.url, "DELETE", record.completion, true);
      case HttpMethod::upload:
        return uploadMultipart(token, record.body, record.url, record.completion, true);
      case HttpMethod::getImage:
        return getData(token, record.url, record.dataCompletion, true);
    }
  });
}
