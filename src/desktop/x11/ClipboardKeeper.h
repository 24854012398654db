#pragma once
// Keeps the picked text on the X11 clipboard after the tool has ended. On X11 the clipboard is a
// selection that dies with its owner; where no clipboard manager takes it over, a small
// background process (this program started again with kKeeperVariable set) owns the CLIPBOARD
// selection and serves the text until another program takes the clipboard.
#include <string>

namespace kelvora {

inline constexpr const char* kKeeperVariable = "KELVORA_CLIPBOARD_KEEPER";

// Starts the keeper with the text (UTF-8) and waits until it owns the clipboard. False, with a
// reason in *failure, when it could not be started or did not take the clipboard in time.
bool StartClipboardKeeper(const std::string& text, std::string* failure);

// The keeper process itself: reads the text from standard input, takes the clipboard, reports
// "ok" on standard output, then serves requests until it loses the clipboard. Returns the exit
// status.
int RunClipboardKeeper();

}  // namespace kelvora
