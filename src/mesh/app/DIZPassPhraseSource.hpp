#pragma once
// Where the application state gets the mesh pass phrase of a new default
// place: the connectivity layer builds it at run time from the signed-in
// user's values and registers itself here at start-up. Without one, or when
// it has no pass phrase yet, the default place is made without one (an empty
// pass phrase is never stored). Called on the main thread.
#include <optional>

#include "platform/Seam.hpp"
#include "platform/SecureClear.hpp"

class DIZPassPhraseSource {
 public:
  virtual ~DIZPassPhraseSource() = default;
  virtual std::optional<platform::SecretText> generatePhaprase() = 0;
};

using DIZPassPhraseSeam = platform::Seam<DIZPassPhraseSource>;
