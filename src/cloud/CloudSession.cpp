/*
 * Builds the cloud client's two URL sessions from the certificates in the configured folder. It
 * takes the SHA-256 of each certificate's DER-encoded public key info as a pinned key, and records
 * the paths of files that held PEM certificates as trust anchors. Both are read once, in the
 * constructor. dataTask sends requests for the cloud host through the pinned session and all
 * others through the default session, and an HTTPS request to the cloud host with no keys fails on
 * the main run loop without being sent.
 */
#include "cloud/CloudSession.hpp"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <filesystem>

#include "cloud/CloudSettings.hpp"
#include "platform/Crypto.hpp"
#include "platform/FileManager.hpp"
#include "platform/RunLoop.hpp"

namespace {

struct ShippedCertificates {
  std::vector<platform::Bytes> publicKeySha256;
  std::vector<std::string> pemPaths;
};

// Only the public key is hashed, so a reissued certificate that keeps the same key still matches.
// If the encoding fails the result is empty and no key is added.
platform::Bytes spkiSha256(X509* certificate) {
  unsigned char* der = nullptr;
  int length = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(certificate), &der);
  if (length <= 0) return {};
  platform::Bytes digest = platform::crypto::sha256(platform::ByteView(der, static_cast<size_t>(length)));
  OPENSSL_free(der);
  return digest;
}

// Adds the keys of every certificate in one file (PEM, possibly several, or
// DER); returns true when the file held PEM certificates.
bool readCertificateFile(const std::string& path, ShippedCertificates& out) {
  platform::Bytes data;
  if (!platform::FileManager::readFile(path, data) || data.empty()) return false;
  bool pem = false;
  if (BIO* bio = BIO_new_mem_buf(data.data(), static_cast<int>(data.size()))) {
    // Certificates are read one after another until none is left, so a PEM bundle contributes
    // every key it holds.
    while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
      auto key = spkiSha256(certificate);
      if (!key.empty()) out.publicKeySha256.push_back(std::move(key));
      X509_free(certificate);
      pem = true;
    }
    BIO_free(bio);
  }
  // A file that held any PEM certificate is not tried as DER. Returning true makes its path an
  // anchor.
  if (pem) return true;
  const unsigned char* cursor = data.data();
  // A DER file yields a single certificate, and because the function returns false its path is
  // never used as an anchor.
  if (X509* certificate = d2i_X509(nullptr, &cursor, static_cast<long>(data.size()))) {
    auto key = spkiSha256(certificate);
    if (!key.empty()) out.publicKeySha256.push_back(std::move(key));
    X509_free(certificate);
  }
  return false;
}

ShippedCertificates readShippedCertificates(const std::string& folder) {
  namespace fs = std::filesystem;
  ShippedCertificates out;
  std::error_code ec;
  std::vector<fs::path> files;
  // With the error_code overload, a missing folder produces no files instead of throwing.
  // Extensions must match exactly, including case.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    auto extension = entry.path().extension().string();
    if (entry.is_regular_file(ec) &&
        (extension == ".cer" || extension == ".crt" || extension == ".pem" || extension == ".der"))
      files.push_back(entry.path());
  }
  // Sorting makes the order of keys and anchors independent of the order in which the directory
  // lists its files.
  std::sort(files.begin(), files.end());
  for (const auto& file : files)
    if (readCertificateFile(file.string(), out)) out.pemPaths.push_back(file.string());
  return out;
}

platform::URLSessionConfiguration baseConfiguration() {
  platform::URLSessionConfiguration configuration;
  configuration.timeoutIntervalForRequest = cloud_settings::requestTimeoutSeconds();
  configuration.timeoutIntervalForResource = cloud_settings::resourceTimeoutSeconds();
  // The HTTP client's own default request headers.
  configuration.additionalHeaders["Accept-Language"] = "en;q=1.0";
  configuration.additionalHeaders["User-Agent"] = "Razad/1.0 (Linux)";
  return configuration;
}

}  // namespace

CloudSession::CloudSession(std::optional<CloudURL> cloud) : cloud_(std::move(cloud)) {
  auto shipped = readShippedCertificates(cloud_settings::certificatesDir());
  // A copy of the keys is kept so dataTask can detect when none were found.
  pinnedKeys_ = shipped.publicKeySha256;

  auto pinnedConfiguration = baseConfiguration();
  pinnedConfiguration.pinnedPublicKeySha256 = shipped.publicKeySha256;
  pinnedConfiguration.anchorCertificatePaths = shipped.pemPaths;
  pinned_ = std::make_unique<platform::URLSession>(pinnedConfiguration);
  other_ = std::make_unique<platform::URLSession>(baseConfiguration());
}

CloudSession::~CloudSession() = default;

bool CloudSession::isCloudAddress(const std::string& url) const {
  auto parsed = CloudURL::parse(url);
  return cloud_ && parsed && parsed->origin() == cloud_->origin();
}

void CloudSession::dataTask(platform::URLRequest request, platform::URLSession::Completion completion) {
  auto url = CloudURL::parse(request.url);
  // Only the host is compared here, not the scheme or port, so a plain http request to the cloud
  // host also goes through the pinned session.
  bool cloudHost = url && cloud_ && url->host == cloud_->host;
  if (cloudHost && url->scheme == "https" && pinnedKeys_.empty()) {
    // The secrets are cleared here because this request is dropped without being sent.
    request.clearSecrets();
    // The error is posted rather than called directly, so the completion still runs later on the
    // main run loop, as a real task's would.
    platform::RunLoop::main().post([completion = std::move(completion)] {
      completion(std::nullopt, {},
                 platform::Error(platform::URLError::kDomain, platform::URLError::kServerCertificateUntrusted,
                                 {{"NSLocalizedDescription", "No pinned public key for the cloud host"}}));
    });
    return;
  }
  (cloudHost ? pinned_ : other_)->dataTask(std::move(request), std::move(completion));
}
