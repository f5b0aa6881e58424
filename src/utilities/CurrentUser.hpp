#pragma once
// The signed-in user's id: the user default "userUid" when it is present and
// is a text, otherwise nothing.
#include <optional>
#include <string>

std::optional<std::string> currentUserUid();
