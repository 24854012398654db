#pragma once
#include <string>
#include <vector>

namespace kelvora {

// kelvora-cli prepare [--ken-all FILE]... [--jigyosyo FILE]... [--jpostal-json DIR]... -o OUT
// Reads the inputs in the order given and writes the prepared data file OUT, creating its folder
// when missing.
// Exit status: 0 written, 2 error (OUT is then left as it was).
int RunPrepareCommand(const std::vector<std::string>& arguments);

}  // namespace kelvora
