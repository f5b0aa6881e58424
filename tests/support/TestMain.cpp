#include <gtest/gtest.h>

#include "platform/BindAtLoad.hpp"
#include "support/AppTest.hpp"

int main(int argc, char** argv) {
  // The memory tests count every copy of a secret, a stack's included: no
  // lazy binding may save the vector registers there (platform/BindAtLoad.hpp).
  platform::bindEverySymbolAtLoad(argv);
  ::testing::InitGoogleTest(&argc, argv);
  razad_test::pinProcessEnvironment();
  return RUN_ALL_TESTS();
}
