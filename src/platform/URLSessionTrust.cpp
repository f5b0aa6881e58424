#include "platform/URLSessionTrust.hpp"

// The system's trust anchors are read from the bundle that libcurl was built
// to use, once for the whole process; each session then builds one store of
// its own from them and its extra anchors, the first time it makes a TLS
// connection, and hands that store to every exchange. libcurl itself is told
// to load no bundle (see SessionTransfer), so nothing is read per exchange.
//
// With pins, a certificate verification callback runs OpenSSL's chain
// verification and then accepts only when the SHA-256 of the DER
// SubjectPublicKeyInfo of some certificate of the verified chain (leaf,
// intermediates or anchor) is pinned; without chain verification, of some
// certificate the server presented.

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <cstdio>

#include "platform/URLSession.hpp"

namespace platform {
namespace {

// Appends every certificate of a PEM file; false when it holds none.
bool readPemCertificates(const std::string& path, std::vector<X509*>& out) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return false;
  size_t before = out.size();
  while (X509* certificate = PEM_read_X509(file, nullptr, nullptr, nullptr)) out.push_back(certificate);
  std::fclose(file);
  return out.size() > before;
}

struct SystemAnchors {
  std::vector<X509*> certificates;
  std::string folder;  // hashed certificate folder, used when the bundle gave nothing
};

// Read on first use and kept for the life of the process.
const SystemAnchors& systemAnchors() {
  static const SystemAnchors* anchors = [] {
    auto* found = new SystemAnchors;
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    std::string bundle = info && info->cainfo ? info->cainfo : X509_get_default_cert_file();
    if (!readPemCertificates(bundle, found->certificates))
      found->folder = info && info->capath ? info->capath : X509_get_default_cert_dir();
    return found;
  }();
  return *anchors;
}

Bytes spkiSha256(X509* certificate) {
  unsigned char* der = nullptr;
  int length = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(certificate), &der);
  if (length <= 0) return {};
  Bytes digest(EVP_MAX_MD_SIZE);
  unsigned int digestLength = 0;
  int ok = EVP_Digest(der, static_cast<size_t>(length), digest.data(), &digestLength, EVP_sha256(), nullptr);
  OPENSSL_free(der);
  if (ok != 1) return {};
  digest.resize(digestLength);
  return digest;
}

}  // namespace

SessionTrust::SessionTrust(const URLSessionConfiguration& configuration)
    : pins_(configuration.pinnedPublicKeySha256), verifyPeer_(configuration.verifyPeer) {
  for (const std::string& path : configuration.anchorCertificatePaths)
    if (!readPemCertificates(path, anchors_)) anchorsUnreadable_ = true;
}

SessionTrust::~SessionTrust() {
  for (X509* certificate : anchors_) X509_free(certificate);
  if (store_) X509_STORE_free(store_);
}

X509_STORE* SessionTrust::store() {
  if (store_) return store_;
  store_ = X509_STORE_new();
  if (!store_) return nullptr;
  const SystemAnchors& system = systemAnchors();
  for (X509* certificate : system.certificates) X509_STORE_add_cert(store_, certificate);
  if (!system.folder.empty()) X509_STORE_load_path(store_, system.folder.c_str());
  for (X509* certificate : anchors_) X509_STORE_add_cert(store_, certificate);  // a duplicate is harmless
  // As libcurl sets up its own stores: an anchor may be an intermediate.
  X509_STORE_set_flags(store_, X509_V_FLAG_PARTIAL_CHAIN | X509_V_FLAG_TRUSTED_FIRST);
  return store_;
}

CURLcode SessionTrust::prepare(SSL_CTX* context, PinCheck& check) {
  if (anchorsUnreadable_) return CURLE_SSL_CACERT_BADFILE;
  X509_STORE* sessionStore = store();
  if (!sessionStore) return CURLE_SSL_CACERT_BADFILE;
  SSL_CTX_set1_cert_store(context, sessionStore);
  // Replies carry tokens: OpenSSL clears what it deciphered once it is read.
  SSL_CTX_set_options(context, SSL_OP_CLEANSE_PLAINTEXT);
  if (!pins_.empty()) {
    check.trust = this;
    // VERIFY_PEER even when the chain is not verified: a failed pin check
    // must end the handshake.
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_cert_verify_callback(context, verifyWithPins, &check);
  }
  return CURLE_OK;
}

bool SessionTrust::pinned(X509* certificate) const {
  Bytes hash = spkiSha256(certificate);
  return !hash.empty() && std::find(pins_.begin(), pins_.end(), hash) != pins_.end();
}

// Replaces OpenSSL's certificate verification for pinned sessions: verify the
// chain as usual (when the session verifies peers), then look for a pinned
// key among the verified chain, or among the presented certificates when the
// session does not verify the chain.
int SessionTrust::verifyWithPins(X509_STORE_CTX* store, void* arg) {
  auto* check = static_cast<PinCheck*>(arg);
  const SessionTrust& trust = *check->trust;
  bool chainOk = X509_verify_cert(store) == 1;
  if (trust.verifyPeer_ && !chainOk) return 0;

  bool match = false;
  if (trust.verifyPeer_) {
    STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(store);
    for (int i = 0; chain && i < sk_X509_num(chain) && !match; ++i) match = trust.pinned(sk_X509_value(chain, i));
  } else {
    if (X509* leaf = X509_STORE_CTX_get0_cert(store)) match = trust.pinned(leaf);
    STACK_OF(X509)* presented = X509_STORE_CTX_get0_untrusted(store);
    for (int i = 0; presented && i < sk_X509_num(presented) && !match; ++i)
      match = trust.pinned(sk_X509_value(presented, i));
  }
  if (!match) {
    check->mismatch = true;
    X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
    return 0;
  }
  if (!trust.verifyPeer_) X509_STORE_CTX_set_error(store, X509_V_OK);
  return 1;
}

}  // namespace platform
