/*
 * Converts a test certificate's PEM file into a DER file at the given path and returns that path,
 * throwing std::runtime_error when any step fails.
 */
#include "RestTestSupport.hpp"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <stdexcept>

namespace rest_test {

std::string writeDer(const razad_test::TestCertificate& certificate, const std::string& path) {
  std::FILE* in = std::fopen(certificate.certificatePath.c_str(), "r");
  if (!in) throw std::runtime_error("cannot read " + certificate.certificatePath);
  // Only the first certificate in the PEM file is read.
  X509* cert = PEM_read_X509(in, nullptr, nullptr, nullptr);
  std::fclose(in);
  if (!cert) throw std::runtime_error("no certificate in " + certificate.certificatePath);
  unsigned char* der = nullptr;
  // With *der null, i2d_X509 allocates the buffer itself and returns its length. The certificate
  // is freed straight away because only the encoded bytes are needed from here.
  int len = i2d_X509(cert, &der);
  X509_free(cert);
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out || len <= 0) throw std::runtime_error("cannot write " + path);
  std::fwrite(der, 1, static_cast<size_t>(len), out);
  std::fclose(out);
  // The buffer came from OpenSSL, so it is released with OPENSSL_free.
  OPENSSL_free(der);
  return path;
}

}  // namespace rest_test
