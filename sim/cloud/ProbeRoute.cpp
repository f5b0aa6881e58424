// The page the phone's Internet probe asks for (HEAD "/"): where the demo
// home points the probe, the simulated cloud stands in for the public web
// server, so a probe on the demo home is answered on loopback.
#include "sim/cloud/CloudRouter.hpp"

namespace sim {

void addProbeRoute(CloudRouter& router) {
  router.add("HEAD", "/", RouteAuth::none,
             [](const CloudCall&, httplib::Response& response, CloudData&) { response.status = 200; });
}

}  // namespace sim
