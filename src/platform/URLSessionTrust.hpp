#pragma once
// Server trust of a URL session: the anchors it trusts (the system's bundle,
// read once per process, plus the session's extra anchors) and its public-key
// pins, applied to each exchange's TLS context.
//
// Made on the thread that makes the session; from then on used on the
// network thread only (the store is built there on first use), so it needs no
// lock.
#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <string>
#include <vector>

#include "platform/Bytes.hpp"

namespace platform {

struct URLSessionConfiguration;

class SessionTrust {
 public:
  // What one exchange's pin check found (kept by the exchange).
  struct PinCheck {
    const SessionTrust* trust = nullptr;
    bool mismatch = false;
  };

  explicit SessionTrust(const URLSessionConfiguration& configuration);
  ~SessionTrust();
  SessionTrust(const SessionTrust&) = delete;
  SessionTrust& operator=(const SessionTrust&) = delete;

  // Network thread: gives the TLS context of one exchange the session's store
  // and, with pins, the pin check. Fails when an extra anchor was unreadable,
  // so that nothing is trusted less than configured.
  CURLcode prepare(SSL_CTX* context, PinCheck& check);

 private:
  X509_STORE* store();
  static int verifyWithPins(X509_STORE_CTX* store, void* arg);
  bool pinned(X509* certificate) const;

  std::vector<Bytes> pins_;
  bool verifyPeer_;
  std::vector<X509*> anchors_;
  bool anchorsUnreadable_ = false;
  X509_STORE* store_ = nullptr;
};

}  // namespace platform
