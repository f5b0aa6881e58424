/*
 * Makes EC keys and X.509 certificates with OpenSSL and writes them as PEM files. makeCertificate
 * builds and signs one certificate, either self-signed or under an issuer's key. write stores the
 * certificate and its key and computes the public-key pin. The three public makers differ in
 * subject, issuer and extensions, and makeServerCertificate reads the authority back from its
 * files, so the authority must be written first. Every OpenSSL or file failure goes through check
 * and becomes a std::runtime_error.
 */
#include "sim/cloud/ServerCertificate.hpp"

#include <fcntl.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace sim {
namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("server certificate: ") + what);
}

KeyPtr newKey() {
  KeyPtr key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
  check(key != nullptr, "cannot make an EC P-256 key");
  return key;
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  check(ext != nullptr, "bad extension");
  bool added = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  check(added, "cannot add an extension");
}

struct Issuer {
  X509* certificate = nullptr;  // nullptr: self-signed
  EVP_PKEY* key = nullptr;
};

CertPtr makeCertificate(EVP_PKEY* subjectKey, const std::string& commonName, const Issuer& issuer,
                        const std::vector<std::pair<int, std::string>>& extensions) {
  CertPtr cert(X509_new(), &X509_free);
  check(cert != nullptr, "X509_new");
  X509* c = cert.get();
  // Version value 2 is X.509 v3 (the field counts from zero), which the extensions need.
  check(X509_set_version(c, 2) == 1, "version");
  unsigned char serial[16];
  check(RAND_bytes(serial, sizeof serial) == 1, "serial");
  // DER integers are signed, so clearing the top bit keeps the 128-bit random serial positive.
  serial[0] &= 0x7F;  // positive
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  check(bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(c)) != nullptr, "serial");
  BN_free(bn);
  // Valid from 24 hours before now until 30 days after now, both set on the current clock.
  check(X509_gmtime_adj(X509_getm_notBefore(c), -24L * 3600) != nullptr, "not before");
  check(X509_gmtime_adj(X509_getm_notAfter(c), 30L * 24 * 3600) != nullptr, "not after");
  X509_NAME* name = X509_get_subject_name(c);
  check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0) == 1,
        "subject");
  // Without an issuer, the certificate names itself as issuer and serves as the issuer in the
  // extension context.
  X509* issuerCert = issuer.certificate ? issuer.certificate : c;
  check(X509_set_issuer_name(c, X509_get_subject_name(issuerCert)) == 1, "issuer");
  check(X509_set_pubkey(c, subjectKey) == 1, "public key");
  for (const auto& [nid, value] : extensions) addExtension(c, issuerCert, nid, value.c_str());
  // Signs with the issuer's key, or with the subject's own key when self-signed.
  check(X509_sign(c, issuer.key ? issuer.key : subjectKey, EVP_sha256()) > 0, "sign");
  return cert;
}

// DER-encodes the SubjectPublicKeyInfo (i2d allocates der) and hashes it into the 32-byte SHA-256
// pin.
platform::Bytes spkiSha256(X509* cert) {
  unsigned char* der = nullptr;
  int len = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(cert), &der);
  check(len > 0, "public key encoding");
  platform::Bytes digest(32);
  unsigned int digestLen = 0;
  int ok = EVP_Digest(der, static_cast<size_t>(len), digest.data(), &digestLen, EVP_sha256(), nullptr);
  OPENSSL_free(der);
  check(ok == 1 && digestLen == 32, "digest");
  return digest;
}

// Writes <stem>.pem and <stem>-key.pem into folder, replacing files of those names.
ServerCertificate write(const std::string& folder, const std::string& stem, X509* cert, EVP_PKEY* key) {
  namespace fs = std::filesystem;
  ServerCertificate out;
  out.certificatePath = (fs::path(folder) / (stem + ".pem")).string();
  out.privateKeyPath = (fs::path(folder) / (stem + "-key.pem")).string();

  FILE* f = std::fopen(out.certificatePath.c_str(), "w");
  check(f != nullptr, "cannot write the certificate");
  bool ok = PEM_write_X509(f, cert) == 1;
  check(std::fclose(f) == 0 && ok, "cannot write the certificate");

  // The key file is opened with open() so that, when it is created, it gets mode 0600 (less the
  // umask), not fopen's default.
  int fd = ::open(out.privateKeyPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  check(fd >= 0, "cannot write the private key");
  f = ::fdopen(fd, "w");
  check(f != nullptr, "cannot write the private key");
  ok = PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  check(std::fclose(f) == 0 && ok, "cannot write the private key");

  out.publicKeySha256 = spkiSha256(cert);
  return out;
}

// The reader gets no passphrase callback, so an encrypted key file fails as unparsable. The file
// is closed before the result is checked.
template <typename T, typename Reader, typename Free>
std::unique_ptr<T, Free> readPem(const std::string& path, Reader reader, Free free) {
  FILE* f = std::fopen(path.c_str(), "r");
  check(f != nullptr, "cannot read a PEM file");
  T* object = reader(f, nullptr, nullptr, nullptr);
  std::fclose(f);
  check(object != nullptr, "cannot parse a PEM file");
  return std::unique_ptr<T, Free>(object, free);
}

// Extensions for a leaf certificate: not a CA, signing only, server authentication, the caller's
// subjectAltName and a hashed subject key identifier.
std::vector<std::pair<int, std::string>> serverExtensions(const std::string& altNames) {
  return {
      {NID_basic_constraints, "critical,CA:FALSE"},
      {NID_key_usage, "critical,digitalSignature"},
      {NID_ext_key_usage, "serverAuth"},
      {NID_subject_alt_name, altNames},
      {NID_subject_key_identifier, "hash"},
  };
}

}  // namespace

ServerCertificate makeSelfSignedCertificate(const std::string& folder, const std::string& stem,
                                          const std::string& altNames) {
  KeyPtr key = newKey();
  CertPtr cert = makeCertificate(key.get(), "127.0.0.1", Issuer{}, serverExtensions(altNames));
  return write(folder, stem, cert.get(), key.get());
}

ServerCertificate makeCertificateAuthority(const std::string& folder, const std::string& commonName,
                                         const std::string& stem) {
  KeyPtr key = newKey();
  // A self-signed CA that may sign certificates and CRLs. Its subject key identifier is what the
  // server certificate's authority key identifier copies.
  CertPtr cert = makeCertificate(key.get(), commonName, Issuer{},
                                 {{NID_basic_constraints, "critical,CA:TRUE"},
                                  {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                  {NID_subject_key_identifier, "hash"}});
  return write(folder, stem, cert.get(), key.get());
}

ServerCertificate makeServerCertificate(const std::string& folder, const ServerCertificate& authority,
                                      const std::string& stem) {
  // Both files must exist and parse, or this throws before any new key is made.
  auto caCert = readPem<X509>(authority.certificatePath, PEM_read_X509, &X509_free);
  auto caKey = readPem<EVP_PKEY>(authority.privateKeyPath, PEM_read_PrivateKey, &EVP_PKEY_free);
  KeyPtr key = newKey();
  auto extensions = serverExtensions(kLoopbackAltNames);
  // "keyid:always" copies the issuer's subject key identifier, which OpenSSL finds through the
  // issuer certificate placed in the extension context.
  extensions.emplace_back(NID_authority_key_identifier, "keyid:always");
  CertPtr cert = makeCertificate(key.get(), "127.0.0.1", Issuer{caCert.get(), caKey.get()}, extensions);
  return write(folder, stem, cert.get(), key.get());
}

}  // namespace sim
