// The current place's id in the keychain: absent, stored, removed, and the
// item's name in the stored file.
#include "app/model/CurrentPlace.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/Keychain.hpp"
#include "platform/StoreWriteBatch.hpp"
#include "support/AppTest.hpp"

using platform::Keychain;

namespace {

class CurrentPlaceTest : public razad_test::AppTest {};

TEST_F(CurrentPlaceTest, AbsentStoredAndRemoved) {
  EXPECT_EQ(currentPlaceUid(), "");
  EXPECT_EQ(currentPlaceUidIfPresent(), std::nullopt);

  EXPECT_TRUE(setCurrentPlaceUid("9f1c2d3e-4b5a-4c6d-8e7f-a1b2c3d4e5f6"));
  EXPECT_EQ(currentPlaceUid(), "9f1c2d3e-4b5a-4c6d-8e7f-a1b2c3d4e5f6");
  EXPECT_EQ(currentPlaceUidIfPresent(), "9f1c2d3e-4b5a-4c6d-8e7f-a1b2c3d4e5f6");

  // An empty stored id is still a stored one: only the plain reading folds it
  // into "no place".
  EXPECT_TRUE(setCurrentPlaceUid(std::string()));
  EXPECT_EQ(currentPlaceUid(), "");
  EXPECT_EQ(currentPlaceUidIfPresent(), "");

  EXPECT_TRUE(setCurrentPlaceUid(std::nullopt));
  EXPECT_EQ(currentPlaceUidIfPresent(), std::nullopt);
  EXPECT_TRUE(setCurrentPlaceUid(std::nullopt));  // nothing left to remove is not a failure
  EXPECT_FALSE(Keychain().contains("PlaceUID"));
}

// Files written by earlier versions name the item "PlaceUID"; both ways round.
TEST_F(CurrentPlaceTest, TheStoredItemIsNamedPlaceUID) {
  setCurrentPlaceUid("p-1");
  EXPECT_EQ(Keychain().string("PlaceUID"), "p-1");

  Keychain::shared().set("PlaceUID", "p-2");
  EXPECT_EQ(currentPlaceUid(), "p-2");
}

// Inside a write batch (a sign-in reply) the id reaches the file with the
// batch, not before.
TEST_F(CurrentPlaceTest, AWriteInsideABatchWaitsForItsClose) {
  {
    platform::StoreWriteBatch batch;
    setCurrentPlaceUid("p-1");
    EXPECT_EQ(currentPlaceUid(), "p-1");
    EXPECT_FALSE(Keychain().contains("PlaceUID"));
  }
  EXPECT_EQ(Keychain().string("PlaceUID"), "p-1");
}

}  // namespace
