#pragma once
// The signed-in user as the cloud knows it. Only the Parser fills it from JSON;
// requests that send a user build their body field by field.
#include <optional>
#include <string>
#include <utility>

struct User {
  using Text = std::optional<std::string>;

  User() = default;
  // Every field in order.
  User(Text firstName, Text lastName, Text countryCode, Text validationCode, Text uuid, Text password,
       Text status, Text email, Text roles, std::optional<double> createdTime, std::optional<double> modifiedTIme,
       Text timezone, Text timezoneOffset, Text tag, Text parentTag, Text phoneNumber, Text securityAnswer)
      : firstName(std::move(firstName)),
        lastName(std::move(lastName)),
        countryCode(std::move(countryCode)),
        validationCode(std::move(validationCode)),
        uuid(std::move(uuid)),
        password(std::move(password)),
        status(std::move(status)),
        email(std::move(email)),
        roles(std::move(roles)),
        createdTime(createdTime),
        modifiedTIme(modifiedTIme),
        timezone(std::move(timezone)),
        timezoneOffset(std::move(timezoneOffset)),
        tag(std::move(tag)),
        parentTag(std::move(parentTag)),
        phoneNumber(std::move(phoneNumber)),
        securityAnswer(std::move(securityAnswer)) {}

  Text firstName;  // at sign-in: the entered user name
  Text lastName;
  Text countryCode;
  Text validationCode;
  Text uuid;
  // SHA-512 of the password as lower-case hex: set by the registration
  // screen for registerUser to send (which takes its own cleared copy; the
  // screen clears this one once it is sent), or read from a reply's
  // "password". The sign-in screen sends the user name only: the password
  // grant takes the digest from the keychain.
  Text password;
  Text status;
  Text email;
  Text roles;
  std::optional<double> createdTime;
  std::optional<double> modifiedTIme;
  Text timezone;
  Text timezoneOffset;
  Text tag;
  Text parentTag;
  Text phoneNumber;  // "contactNumber" in JSON
  Text securityAnswer;
};
