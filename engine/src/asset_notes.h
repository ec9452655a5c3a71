#pragma once
// Which missing pictures and fonts were already logged, so each is logged once.

#include <string>

namespace eng::detail {

/// True the first time a (kind, name) pair is noted; false after that until cleared.
bool firstMissingNote(const char* kind, const std::string& name);
/// Forgets every note (TextureCache::clear).
void clearMissingNotes();

}  // namespace eng::detail
