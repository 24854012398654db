#pragma once
// The prepared record store of a data file, kept in the user's cache folder so that a one-shot
// command need not decode and normalize the data again. An image is used only when it was made
// from the same file path, size and modified time and reads back whole and sound; otherwise the
// data is loaded and the image replaced. A cache that cannot be read or written only costs time.
#include <string>

#include "postal/RecordStore.h"

namespace kelvora {

// What identifies the data file's content: "" when it cannot be looked at (no caching then).
std::string DataFileKey(const std::u16string& dataPath);

// True when store was filled from the cached image made for key.
bool ReadCachedStore(const std::u16string& dataPath, const std::string& key, RecordStore& store);

// Replaces the cached image of the data file; failures are ignored.
void WriteCachedStore(const std::u16string& dataPath, const std::string& key,
                      const RecordStore& store);

}  // namespace kelvora
