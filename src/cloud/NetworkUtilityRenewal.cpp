// Renewal of the bearer token after a 401, and the one re-send.
//
// Invariants
//  - A call sends at most one request plus at most one re-send, and its
//    completion runs exactly once: a 401 on a re-send is never renewed.
//  - At most one renewal runs at a time: a 401 that arrives while one runs
//    waits for it (its record joins `renewalWaiters_`) and is re-sent with its
//    token, so a refresh token is never presented twice (a server that
//    rotates refresh tokens revokes the whole line on a replay).
//  - A 401 for a request that carried an older token than the one stored now
//    (it was sent before a renewal ended) is re-sent with the stored token,
//    without another renewal.
//  - The renewal mark `isAuthTokenRefreshed` is set by every renewal and
//    cleared by any reply that is not a 401, so a 401 that arrives after a
//    renewal but before any reply has cleared the mark is blocked, and a
//    later, unrelated 401 renews again.
//  - All of this runs on the main queue; the mark and the waiters are plain
//    fields.
//
// Transitions
//   no renewal --401, first send, mark clear--> renewal running   renewAndResend
//   renewal running --401, first send--> waits for it              renewAndResend
//   renewal running --token or none--> mark set, every waiter
//                                      re-sent                    renewed
//   any --401 on a request with an older token--> re-sent          renewAndResend
//   mark set --401--> mark clear, caller answered "blocked"        renewAndResend
//   any --401 on a re-send--> mark clear, answered "blocked"       renewAndResend
//   any --reply other than 401--> mark clear                       noteReply
//
// Re-send by kind (each first asks getAuthToken, which finds the token just
// stored or, when none was stored, tries the password grant):
//   get       get, or getString for a getString call (its own status passed on)
//   put       putRequest with the body
//   post      postRequest with the body, or postJSON with the first parameters
//   delete_   delete_
//   upload    uploadMultipart with the picture
//   getImage  getData
#include "app/model/StoredKeys.hpp"
#include "cloud/NetworkUtility.hpp"
#include "cloud/OAuthUtility.hpp"
#include "platform/Keychain.hpp"
#include "platform/Log.hpp"

void NetworkUtility::renewAndResend(ResendRecord record, bool isResend, std::function<void()> blocked) {
  if (!isResend && renewalWaiters_) {
    renewalWaiters_->push_back(std::move(record));
    return;
  }
  const Token stored = platform::Keychain::shared().string(keychain_item::kToken);
  if (!isResend && stored && record.sentToken != stored) {
    resend(std::move(record));
    return;
  }
  if (isAuthTokenRefreshed || isResend) {
    isAuthTokenRefreshed = false;
    platform::Log::write("cloud", "NetworkUtility >> Blocked infinity loop");
    blocked();
    return;
  }
  renewalWaiters_.emplace();
  renewalWaiters_->push_back(std::move(record));
  std::weak_ptr<bool> alive = alive_;
  OAuthUtility::renewToken([this, alive](Token token) {
    if (alive.expired()) return;
    renewed(token);
  });
}

void NetworkUtility::renewed(const Token& token) {
  auto& keychain = platform::Keychain::shared();
  if (token)
    keychain.set(keychain_item::kToken, token->text());
  else
    keychain.remove(keychain_item::kToken);
  isAuthTokenRefreshed = true;
  platform::Log::write("cloud", "NetworkUtility >> Renew token initiated");
  std::vector<ResendRecord> waiting = std::move(renewalWaiters_).value_or(std::vector<ResendRecord>{});
  renewalWaiters_.reset();
  for (auto& record : waiting) resend(std::move(record));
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
