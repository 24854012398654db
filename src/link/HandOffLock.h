#pragma once
// The lock that lets one instance of the tool at a time use the clipboard and the hand-off file of
// a settings folder they share. A holder that never lets go costs a run one bounded wait in all:
// the waits of a run add up to at most kHandOffLockWaitMs, and once the lock could not be had,
// every later attempt only tries it.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "desktop/DesktopServices.h"

namespace kelvora {

inline constexpr std::u16string_view kHandOffLockFileName = u"rvtC.lock";
// Longer than an exchange holds the lock (the clipboard's second and the message's five).
inline constexpr int kHandOffLockWaitMs = 7000;

class HandOffLock {
public:
    // Takes the lock on the file at path. When it cannot be had at once, runs beforeWaiting and
    // waits for what is left of the run's wait. Throws ServiceError when the lock cannot be had.
    void Take(DesktopServices& desktop, const std::u16string& path,
              const std::function<void()>& beforeWaiting = {});

private:
    std::chrono::milliseconds waitLeft_{kHandOffLockWaitMs};
};

}  // namespace kelvora
