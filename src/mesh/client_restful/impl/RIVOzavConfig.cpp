/*
 * Keeps the shared server configuration. The constructor gives each of the three servers a
 * placeholder http URL, setServerUrl overwrites the parts it is given and rebuilds that URL, and
 * adding or removing a root certificate bumps a generation counter so readers can tell the set
 * changed. A certificate is accepted only if its whole file parses as one DER X.509 certificate.
 */
#include "mesh/client_restful/impl/RIVOzavConfig.hpp"

#include <openssl/x509.h>

#include "mesh/client_restful/impl/RIVOzavApiClient.hpp"
#include "mesh/client_restful/impl/RIVOzavFileLogger.hpp"
#include "platform/FileManager.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"

namespace {

bool isCertificate(const platform::Bytes& der) {
  const unsigned char* p = der.data();
  // d2i_X509 moves p past the bytes it parsed, which the next check compares with the end of the
  // data.
  X509* cert = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
  // The whole file must be the one certificate.
  bool whole = cert && p == der.data() + der.size();
  X509_free(cert);
  return whole;
}

}  // namespace

RIVOzavConfig& RIVOzavConfig::sharedInstance() { return platform::ResettableSingleton<RIVOzavConfig>::get(); }

std::string RIVOzavConfig::placeholderHost() { return platform::Settings::string("rest.placeholderHost", "nil"); }

RIVOzavConfig::RIVOzavConfig() {
  const std::string host = placeholderHost();
  auto placeholder = [&host](const char* basePath) {
    return Server{"http://" + host + basePath, "http", host, "", basePath};
  };
  cnc_ = placeholder("/zuzozev/cnc");
  config_ = placeholder("/zuzozev/config");
  auth_ = placeholder("/zuzozev/security");
}

RIVOzavConfig::Server* RIVOzavConfig::server(int64_t kind) {
  switch (kind) {
    case kRIVOzavServerCNC: return &cnc_;
    case kRIVOzavServerConfig: return &config_;
    case kRIVOzavServerAuth: return &auth_;
    default: return nullptr;
  }
}

void RIVOzavConfig::setServerUrl(int64_t kind, const std::optional<std::string>& uriScheme,
                                 const std::optional<std::string>& host, const std::optional<std::string>& port,
                                 const std::optional<std::string>& basePath, int64_t connectionChannel) {
  // The channel is stored before the kind is looked up, so an unknown kind still changes it.
  connectionChannel_ = connectionChannel;
  Server* s = server(kind);
  if (!s) return;
  // An absent part keeps the value stored earlier, and that value goes into the rebuilt URL.
  if (uriScheme) s->scheme = *uriScheme;
  if (host) s->host = *host;
  if (port) s->port = *port;
  if (basePath) s->basePath = *basePath;
  // A port stored by an earlier call stays in its field but only a port
  // given now goes into the URL.
  if (port && !port->empty())
    s->url = s->scheme + "://" + s->host + ":" + *port + s->basePath;
  else
    s->url = s->scheme + "://" + s->host + s->basePath;
}

bool RIVOzavConfig::addRootCACertificate(const std::optional<std::string>& path) {
  if (!path) {
    RIVOZAV_LOG(kRIVOzavLogDebug, "Path is nil");
    return false;
  }
  platform::Bytes der;
  // A missing or unreadable file and an empty file both give false.
  if (!platform::FileManager::readFile(*path, der) || der.empty()) {
    RIVOZAV_LOG(kRIVOzavLogDebug, "Data at path " + *path + " is nil");
    return false;
  }
  // Bytes that are not exactly one certificate give false with no log line, and the stored set is
  // left as it was.
  if (!isCertificate(der)) return false;
  // An earlier certificate stored under the same path is replaced. This still counts as a change.
  certInfo_[*path] = RIVOzavRootCertificate{std::move(der)};
  ++certInfoGeneration_;
  return true;
}

bool RIVOzavConfig::removeRootCACertificate(const std::optional<std::string>& path) {
  // False when no path is given or nothing is stored under it. The generation then stays the same.
  if (!path || certInfo_.erase(*path) == 0) return false;
  ++certInfoGeneration_;
  return true;
}

void RIVOzavConfig::addExtraHeader(const std::optional<std::string>& value, const std::optional<std::string>& key) {
  if (!value || !key) return;
  // The header goes to the client of the CNC URL as it is at this call.
  RIVOzavApiClient::sharedRestLibInstanceForURL(serverUrlCNC()).setRequestHeaderValue(*value, *key);
}
