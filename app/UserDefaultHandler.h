#pragma once
// Caption lookup of the flower game.

#include <string>

class UserDefaultHandler {
public:
    /// The caption for a key: the key text itself, in every language; defaultText is not used.
    static std::string getUserDefaultText(const std::string& key, const std::string& defaultText);
};
