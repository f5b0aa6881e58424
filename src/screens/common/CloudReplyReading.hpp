#pragma once
// How the screens read a cloud reply, in one order:
//   not a JSON object                          unreadable, "Something went wrong. Please try again"
//   "code" the integer 999, "message" a text   refused, with that message
//   "code" the text "200" (not the number)     success
//   anything else                              other, with "message" when it is a text (else "")
// The dictionary is read so that the reply's text leaves no copy behind; a
// reader of a reply that carries secrets clears it (platform::clearJson).
#include <string>

#include "cloud/CloudReply.hpp"
#include "platform/SecureClear.hpp"

inline constexpr const char* kSomethingWentWrong = "Something went wrong. Please try again";
inline constexpr const char* kFailedTryAgain = "Failed, try again";

struct ReadReply {
  enum class Kind { unreadable, refused, success, other };
  Kind kind = Kind::unreadable;
  platform::Json dictionary = platform::Json::object();
  std::string message;  // the text to show for unreadable and refused; the reply's for other

  bool is(Kind k) const { return kind == k; }
};

ReadReply readReply(const CloudReply& reply);

// A member of a reply read strictly by kind: nothing when absent or of another kind.
std::optional<std::string> textOf(const platform::Json& object, const char* key);
// textOf for a member that is a secret: its one copy clears itself.
std::optional<platform::SecretText> secretTextOf(const platform::Json& object, const char* key);
std::optional<long long> integerOf(const platform::Json& object, const char* key);
