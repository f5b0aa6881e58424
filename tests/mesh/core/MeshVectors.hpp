/*
 * Loads the frozen mesh vectors once per process through a function-local static and offers hex
 * helpers and a fixture for the mesh tests. A missing or unparsable vector file gives an empty
 * object, which SetUp turns into a failed assertion instead of a crash. The hex helpers record a
 * non-fatal failure on bad text and still return what was decoded. SetUp must set the constants
 * file before resetting the singletons, so the shared MaspConstants is rebuilt from the vectors'
 * copy.
 */
#pragma once
// Shared by the mesh security tests: the frozen vectors of
// tests/vectors/mesh/mesh_vectors.json and a fixture that points the
// association constants at the copy those vectors were computed with.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "mesh/core/MaspConstants.hpp"
#include "platform/Bytes.hpp"
#include "platform/Json.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"
#include "support/AppTest.hpp"

namespace mesh_test {

inline std::string meshVectorsDir() { return std::string(RAZAD_VECTORS_DIR) + "/mesh"; }

inline const platform::Json& vectors() {
  static const platform::Json json = [] {
    std::ifstream in(meshVectorsDir() + "/mesh_vectors.json");
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = platform::parseJson(text.str());
    return parsed ? *parsed : platform::Json::object();
  }();
  return json;
}

inline platform::Bytes hex(const platform::Json& value) {
  platform::Bytes out;
  // Text that is not a string, or that is not valid hex, fails the current test but still returns
  // the bytes decoded so far.
  EXPECT_TRUE(value.is_string() && platform::fromHex(value.get<std::string>(), out)) << value.dump();
  return out;
}

inline platform::Bytes hex(std::string_view text) {
  platform::Bytes out;
  EXPECT_TRUE(platform::fromHex(text, out)) << text;
  return out;
}

inline platform::Bytes hex(const char* text) { return hex(std::string_view(text)); }

class MeshVectorTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    razad_test::AppTest::SetUp();
    ASSERT_FALSE(vectors().empty()) << "mesh_vectors.json missing";
    platform::Settings::set(MaspConstants::kFileSetting, meshVectorsDir() + "/MeshAssociation.vectors.json");
    platform::Singletons::resetAll();
    // Reports the constants' own load error, so a bad association file is named.
    ASSERT_TRUE(MaspConstants::sharedInstance().isLoaded()) << MaspConstants::sharedInstance().loadError();
  }
  const platform::Json& v() const { return vectors(); }
};

}  // namespace mesh_test
