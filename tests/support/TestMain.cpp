#include <gtest/gtest.h>

#include "support/AppTest.hpp"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  razad_test::pinProcessEnvironment();
  return RUN_ALL_TESTS();
}
