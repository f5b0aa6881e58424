#pragma once
// Certificates made at test time for the loopback TLS peers. The simulated
// cloud owns the generation (the launcher runs it too); tests use it under
// these names.
#include "sim/cloud/ServerCertificate.hpp"

namespace razad_test {

using TestCertificate = sim::ServerCertificate;
using sim::kLoopbackAltNames;
using sim::makeCertificateAuthority;
using sim::makeSelfSignedCertificate;
using sim::makeServerCertificate;

}  // namespace razad_test
