#pragma once
// Certificates made at run time for the loopback TLS peers (the simulated
// cloud, which the launcher runs too, and the test servers): EC P-256 keys,
// SHA-256 signatures, valid from a day ago for 30 days. Nothing is shipped;
// each call makes a fresh key.
#include <string>

#include "platform/Bytes.hpp"

namespace sim {

struct ServerCertificate {
  std::string certificatePath;      // PEM certificate
  std::string privateKeyPath;       // PEM private key (PKCS#8, unencrypted, mode 0600)
  platform::Bytes publicKeySha256;  // SHA-256 of the DER SubjectPublicKeyInfo, the pin
};

inline constexpr const char* kLoopbackAltNames = "IP:127.0.0.1,DNS:localhost";

// A self-signed server certificate: CN 127.0.0.1 and the subjectAltName
// `altNames` (OpenSSL's "IP:...,DNS:..." form), written to `folder` as
// <stem>.pem and <stem>-key.pem. Throws std::runtime_error when OpenSSL or the
// file system fails.
ServerCertificate makeSelfSignedCertificate(const std::string& folder, const std::string& stem = "server",
                                          const std::string& altNames = kLoopbackAltNames);

// A root certificate authority named `commonName` (CA:TRUE, keyCertSign).
ServerCertificate makeCertificateAuthority(const std::string& folder, const std::string& commonName,
                                         const std::string& stem = "ca");

// A server certificate for 127.0.0.1 and localhost issued by `authority`.
ServerCertificate makeServerCertificate(const std::string& folder, const ServerCertificate& authority,
                                      const std::string& stem = "server");

}  // namespace sim
