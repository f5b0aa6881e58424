#pragma once
// The model-message table: which mesh model and model message a request
// class carries, looked up by the class's name without regard to case
// (101 rows for 21 models, keyed "RIVOzav" + MODEL + MESSAGE + "Request",
// lower-cased, "_" removed), and the way back from a {"modelname",
// "messagename"} object to the request class that carries that message.
//
// The table is built once, at the first lookup, and never changes; lookups
// from any thread are safe.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Json.hpp"

struct RIVOzavClassDescriptor;

class RIVOzavModelMessageUtils {
 public:
  static RIVOzavModelMessageUtils& sharedInstance();

  // Builds the table when it does not exist yet.
  void initModelMessageDict();
  std::optional<std::string> getModelNameForClass(std::string_view className);
  std::optional<std::string> getMessageNameForClass(std::string_view className);
  // "RIVOzav", each "_"-separated part of the model name and then of the
  // message name capitalised, "Request": the request class of that name
  // among the registered message classes, or null. Names that are not text
  // contribute nothing.
  const RIVOzavClassDescriptor* getClassFromDictionary(const platform::Json& dictionary) const;
  static std::string classNameForMessage(const platform::Json& dictionary);

  size_t tableSize();

 private:
  struct Row {
    std::string modelName;
    std::string messageName;
  };
  const Row* row(std::string_view className);
  const std::unordered_map<std::string, Row>& table();
};
