/*
 * Builds and caches a second trust path for requests. The path is a URL session whose anchors are
 * the root certificates in RIVOzavConfig, with their public keys pinned and no host check. It also
 * decides when a failed exchange may move to that session. addedRootsSession turns each DER root
 * into PEM text, written to one file in the caches folder, and into a SHA-256 pin of its public
 * key, then adds them to the shared session's configuration. The outcome, session or null, is kept
 * in a resettable singleton keyed by the config's cert-info generation, so it is rebuilt only
 * after that generation changes.
 */
#include "mesh/client_restful/impl/RIVOzavServerTrust.hpp"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <string>

#include "mesh/client_restful/impl/RIVOzavConfig.hpp"
#include "mesh/client_restful/impl/RIVOzavURLText.hpp"
#include "platform/Crypto.hpp"
#include "platform/FileManager.hpp"
#include "platform/Singletons.hpp"

namespace {

// Public certificates only: nothing secret is written.
constexpr const char* kAnchorsFile = "diz_rest_lib_root_certificates.pem";

// The generation starts at UINT64_MAX, so the first call does not match the config's generation
// unless the config itself reaches that value; the session stays null after a failed build.
struct AddedRootsSession {
  uint64_t generation = UINT64_MAX;
  std::shared_ptr<platform::URLSession> session;
};

AddedRootsSession& cached() { return platform::ResettableSingleton<AddedRootsSession>::get(); }

// The PEM text of every added root, and the SHA-256 of each one's public key.
bool exportRoots(std::string& pem, std::vector<platform::Bytes>& pins) {
  for (const auto& [path, root] : RIVOzavConfig::sharedInstance().certInfo()) {
    const unsigned char* p = root.der.data();
    // d2i_X509 advances p past the parsed bytes; any root that does not parse fails the whole
    // export, so one bad root leaves no added-roots session.
    X509* cert = d2i_X509(nullptr, &p, static_cast<long>(root.der.size()));
    if (!cert) return false;
    BIO* bio = BIO_new(BIO_s_mem());
    bool written = bio && PEM_write_bio_X509(bio, cert) == 1;
    unsigned char* spki = nullptr;
    // The pin is taken over the DER SubjectPublicKeyInfo, not the whole certificate, so it
    // identifies the root's key.
    int spkiLen = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(cert), &spki);
    if (written && spkiLen > 0) {
      char* data = nullptr;
      long len = BIO_get_mem_data(bio, &data);
      pem.append(data, static_cast<size_t>(len));
      pins.push_back(platform::crypto::sha256(platform::ByteView(spki, static_cast<size_t>(spkiLen))));
    }
    OPENSSL_free(spki);
    BIO_free(bio);
    X509_free(cert);
    // The OpenSSL objects are freed before this test, so they are released on the failing path
    // too; a root that cannot be written as PEM, or whose key cannot be encoded, ends the export
    // with false.
    if (!written || spkiLen <= 0) return false;
  }
  // With no added roots at all the export fails and the caller returns null.
  return !pins.empty();
}

}  // namespace

bool RIVOzavServerTrust::shouldRetryOnAddedRoots(const std::string& url, const std::optional<platform::Error>& error) {
  return error && error->domain == platform::URLError::kDomain &&
         error->code == platform::URLError::kServerCertificateUntrusted && rivozavIsHttps(url) &&
         !RIVOzavConfig::sharedInstance().certInfo().empty();
}

std::shared_ptr<platform::URLSession> RIVOzavServerTrust::addedRootsSession() {
  const auto& config = RIVOzavConfig::sharedInstance();
  AddedRootsSession& entry = cached();
  if (entry.generation == config.certInfoGeneration()) return entry.session;
  // The generation is recorded before the build, so a failed build is remembered too: later calls
  // return the null session without retrying until the roots' generation changes.
  entry.generation = config.certInfoGeneration();
  entry.session.reset();

  std::string pem;
  std::vector<platform::Bytes> pins;
  if (!exportRoots(pem, pins)) return nullptr;
  const std::string path = platform::FileManager::cachesDir() + "/" + kAnchorsFile;
  if (!platform::FileManager::writeAtomically(path, pem)) return nullptr;

  // Starts from the shared session's configuration so its other settings carry over; only the
  // trust fields below are replaced.
  platform::URLSessionConfiguration trust = platform::URLSession::shared().configuration();
  trust.anchorCertificatePaths = {path};
  trust.pinnedPublicKeySha256 = std::move(pins);
  trust.verifyPeer = true;
  trust.verifyHost = false;
  entry.session = std::make_shared<platform::URLSession>(trust);
  return entry.session;
}
