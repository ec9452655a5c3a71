/*
 * Returns the key itself as the caption, without any lookup.
 */
#include "app/UserDefaultHandler.h"

std::string UserDefaultHandler::getUserDefaultText(const std::string& key, const std::string& /*defaultText*/) {
    return key;
}
