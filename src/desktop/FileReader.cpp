// The portable part of FileReader; each platform folder opens the file.
#include "desktop/CacheFiles.h"

namespace kelvora {

FileReader::~FileReader() {
    if (file_ != nullptr) std::fclose(file_);
}

bool FileReader::Read(void* data, size_t size) {
    return file_ != nullptr && std::fread(data, 1, size, file_) == size;
}

}  // namespace kelvora
