#pragma once
// The model interfaces the mesh core knows of. The mesh core sits below the
// model interfaces, so it names none of them: each model interface adds
// itself here (at the application's start) with the reply opcodes it reads,
// and the router hands a reply to whichever model claimed its opcode. One
// model, the extension model, takes every opcode that nobody claimed.
//
// A model is added as a function that returns its shared instance, so the
// instance is made on first use and a reset of the singletons gives a fresh
// one. Every model added is searched for failure blocks when a request times
// out or is cancelled, in the order the models were added.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Seam.hpp"

class ZUZozevApi;

class ModelRegistry {
 public:
  using Instance = std::function<ZUZozevApi&()>;
  // How the attention model attracts a device's attention: (attract,
  // duration, device id); registered by the attention model.
  using AttentionHandler = std::function<void(bool, int, uint16_t)>;

  static ModelRegistry& sharedInstance();

  // Adds a model under its class name with the reply opcodes it reads. An
  // opcode already claimed by another model, or a name added twice, is a
  // programming error (std::logic_error).
  void addModel(const std::string& name, std::vector<uint16_t> replyOpcodes, Instance instance);
  // Marks an added model as the one that takes every unclaimed opcode.
  void setDefaultModel(const std::string& name);

  // The model that reads replies with this opcode: its claimant, else the
  // default model, else null.
  ZUZozevApi* modelForOpcode(uint16_t opcode) const;
  // Every model, in the order added (their instances are made on demand).
  std::vector<ZUZozevApi*> models() const;
  bool hasModel(const std::string& name) const;

  void setAttentionHandler(AttentionHandler handler) { attention_ = std::move(handler); }
  const AttentionHandler& attentionHandler() const { return attention_; }

 private:
  struct Entry {
    std::string name;
    Instance instance;
  };
  platform::SetterHook<std::vector<Entry>> entries_;
  std::map<uint16_t, size_t> byOpcode_;
  std::optional<size_t> defaultEntry_;
  platform::SetterHook<AttentionHandler> attention_;
};
