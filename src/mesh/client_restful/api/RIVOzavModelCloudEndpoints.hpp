#pragma once
// The model endpoints as the mesh model interfaces reach them (the mesh
// core's ModelCloudEndpoints seam): a model message becomes the call of its
// endpoint row with the tenant, site, mesh and application code of
// ZUZOzevUserManager, the request object made from the message's dictionary,
// and replies handed back as dictionaries with enumerated fields as their
// ordinals. registerWithModels() installs it, and the user manager's bearer
// type as the models' bearer, at start-up.
//
// Reply rules: the request handler hears every failure of the call; the
// response handler gets the reply object of a 200 or of the polling of a 202;
// a polling that gives up (504) becomes a "TimeOut" reply, so that the
// models report their mesh time-out; another failure of the polling reaches
// the request handler as an error.
//
// Lives on the main thread.
#include "mesh/client_restful/models/RIVOzavBaseObject.hpp"
#include "mesh/core/ModelCloudEndpoints.hpp"

class RIVOzavModelCloudEndpoints : public ModelCloudEndpoints {
 public:
  // Installs a fresh instance with ModelBearer, and ZUZOzevUserManager's
  // bearer type as the one the models read.
  static void registerWithModels();

  CloudIdentity identity() const override;
  int send(const RestModelCall& call, RequestHandler requestHandler, ResponseHandler responseHandler) override;
  std::optional<int> sendPath(const RestPathCall& call, RequestHandler requestHandler,
                              ResponseHandler responseHandler) override;

  // A reply object as the models read it: its fields under their JSON keys,
  // enumerated values as ordinals, objects and lists of objects alike.
  static platform::Value valueOf(const RIVOzavBaseObject& object);
};
