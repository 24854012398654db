#pragma once
// The XDG base folders: the per-user configuration and cache folders.
#include <string>

namespace kelvora {

// $<variable> when it is an absolute path, else the home folder followed by "/<underHome>" (the
// home folder from the user database when HOME is unset or relative); created when missing, as
// the XDG rules ask. Throws ServiceError when there is no home folder.
std::string XdgBaseFolder(const char* variable, const char* underHome);

}  // namespace kelvora
