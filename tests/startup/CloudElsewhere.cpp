/*
 * Runs on both sides of a cloud sign-in test: the parent derives salts, masks secrets for the
 * environment and reads keychain keys masked, while the CloudProcess test is the child. The child
 * starts the demo home, applies the masked passwords, code and salts it finds in its environment,
 * and writes its addresses to a file. It then serves until the parent ends, polling request files
 * in the shared folder.
 */
#include "CloudElsewhere.hpp"

#include <cstdlib>

#include "platform/Settings.hpp"
#include "sim/cloud/CloudData.hpp"

namespace app_test {

using razad_test::MaskedSecret;

// Takes the first 48 characters of the digest of the label followed by the password, and clears
// each intermediate copy before returning.
std::string runSalt(std::string_view password, const char* label) {
  std::string salted;
  salted.reserve(std::strlen(label) + password.size());  // grown, it would leave a copy of the password
  salted.append(label).append(password);
  std::string digest = sha512(salted);
  platform::clearText(salted);
  std::string salt = digest.substr(0, 48);
  platform::clearText(digest);
  return salt;
}

// Each byte is XORed with kMask and then written as hex; unmasked below reverses both steps.
std::string maskedHex(std::string_view plain) {
  platform::Bytes masked;
  masked.reserve(plain.size());
  for (char c : plain) masked.push_back(static_cast<uint8_t>(static_cast<unsigned char>(c) ^ MaskedSecret::kMask));
  return platform::toHex(masked);
}

// The keychain's copy is cleared once copied, and a missing item gives an empty secret.
MaskedSecret storedKey(const std::string& item) {
  auto key = platform::Keychain::shared().data(item);
  std::string raw = key ? platform::stringOf(*key) : std::string();
  if (key) platform::clearBytes(*key);
  return MaskedSecret::take(raw);
}

namespace {

// Gives an empty string when the text is not valid hex.
std::string unmasked(const char* hex) {
  platform::Bytes masked;
  std::string plain;
  if (!platform::fromHex(hex, masked)) return plain;
  for (uint8_t b : masked) plain.push_back(static_cast<char>(b ^ MaskedSecret::kMask));
  return plain;
}

}  // namespace

// The child: the demo home's cloud, its addresses written for the parent,
// served for as long as the parent lives and keeps the pipe open. It expires
// its access tokens and fails a request when asked.
class CloudProcess : public razad_test::AppTest {};

TEST_F(CloudProcess, ServesTheDemoHomeWhileItsParentLives) {
  const char* folder = razad_test::PeerProcess::folderGiven();
  // Without a folder from a parent process, this test was run on its own and has nothing to serve.
  if (!folder) GTEST_SKIP() << "run by the tests of CloudElsewhereTest";
  sim::SimulatedCloud::prepareClient();  // the client's credentials, as the application's side has them
  if (const char* masked = std::getenv(kCode)) platform::Settings::set(sim::kOneTimePasswordSetting, unmasked(masked));
  sim::DemoHome home;
  home.start();
  if (const char* masked = std::getenv(kCloudPassword)) {
    const std::string password = unmasked(masked);
    home.cloud().withData([&](sim::CloudData& data) {
      auto* user = data.user(home.userUuid());
      user->password = sha512(password);
      user->passphraseSalt = runSalt(password, "salt");
      user->passphraseHashSalt = runSalt(password, "hash salt");
      // The salt and the hash salt are split at the first blank, replacing the salts made from the
      // password.
      if (const char* salts = std::getenv(kShortSalts)) {
        const std::string both = unmasked(salts);
        const size_t blank = both.find(' ');
        user->passphraseSalt = both.substr(0, blank);
        user->passphraseHashSalt = both.substr(blank + 1);
      }
    });
  }
  if (const char* masked = std::getenv(kFirstPassword)) {
    const std::string password = unmasked(masked);
    auto& cloud = home.cloud();
    const std::string uuid = cloud.addUser(kFirstPerson, sha512(password), "Asha", "asha@example.com");
    cloud.addInstallerAuthorisation(cloud.addPlace(uuid, "Asha's home"), 3);
    cloud.withData([&](sim::CloudData& data) {
      auto* user = data.user(uuid);
      user->passphraseSalt = runSalt(password, "salt");
      user->passphraseHashSalt = runSalt(password, "hash salt");
    });
  }
  // The order of these lines is base, certificate folder, origin, then certificate path;
  // startCloud reads exactly these four.
  const std::string addresses = home.cloud().apiBaseUrl() + "\n" + home.cloud().certificateFolder() + "\n" +
                                home.cloud().origin() + "\n" + home.cloud().certificate().certificatePath + "\n";
  ASSERT_TRUE(platform::FileManager::writeAtomically(std::string(folder) + "/" + kCloudAddresses, addresses));
  const std::string expire = std::string(folder) + "/" + kExpireTokens;
  // Removing a request file is the acknowledgement that askCloud polls for.
  razad_test::PeerProcess::serveUntilParentEnds([&] {
    if (platform::FileManager::exists(expire)) {
      home.cloud().expireAccessTokens();
      platform::FileManager::removeItem(expire);
    }
    std::string fault;
    if (platform::FileManager::readText(std::string(folder) + "/" + kFault, fault)) {
      // The fault applies only with the serverError prefix and a blank, but the file is removed
      // anyway, so any other request is dropped.
      const size_t blank = fault.find(' ');
      if (fault.substr(0, blank) == "serverError" && blank != std::string::npos)
        home.cloud().injectFault(sim::CloudFault::serverError, fault.substr(blank + 1));
      platform::FileManager::removeItem(std::string(folder) + "/" + kFault);
    }
  });
  home.stop();
}

}  // namespace app_test
