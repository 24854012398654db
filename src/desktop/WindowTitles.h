#pragma once
// Choosing among other programs' top-level windows by title, as the caller link needs it.
#include <optional>
#include <string>
#include <vector>

namespace kelvora {

// The window to activate: the first whose title equals wanted, else the first whose title begins
// with it, letter case ignored in both (as the lookup below ignores it, so that the window that
// gets the message is also the one brought to the front); none when no title qualifies or
// wanted is empty, which would otherwise pick an unrelated window.
std::optional<size_t> ChooseWindowToActivate(const std::vector<std::u16string>& titles,
                                             const std::u16string& wanted);

// The first window whose whole title equals wanted, letter case ignored, after wanted has been
// taken through the system code page (characters it lacks become "?"); none when no title does.
std::optional<size_t> FindTitleIgnoringCase(const std::vector<std::u16string>& titles,
                                            const std::u16string& wanted);

}  // namespace kelvora
