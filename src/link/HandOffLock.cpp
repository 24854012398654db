/*
 * Takes the hand-off lock, first with a try that does not wait, then with a wait that draws on the
 * run's remaining budget.
 */
#include "link/HandOffLock.h"

#include <algorithm>

namespace kelvora {

void HandOffLock::Take(DesktopServices& desktop, const std::u16string& path,
                       const std::function<void()>& beforeWaiting) {
    try {
        desktop.AcquireLock(path, 0);
        return;
    } catch (const ServiceError&) {
        // With no budget left, the failed try is the final answer.
        if (waitLeft_.count() == 0) throw;
    }
    if (beforeWaiting) beforeWaiting();
    const auto start = std::chrono::steady_clock::now();
    try {
        desktop.AcquireLock(path, static_cast<int>(waitLeft_.count()));
    } catch (const ServiceError&) {
        // A failed wait uses up the budget, so every later call only tries.
        waitLeft_ = {};
        throw;
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    // min keeps the budget from going negative: 7000 ms left and 2500 ms waited leaves 4500 ms.
    waitLeft_ -= std::min(waited, waitLeft_);
}

}  // namespace kelvora
