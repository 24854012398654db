#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "desktop/fake/FakeDesktop.h"
#include "link/HandOffLock.h"

namespace kelvora {
namespace {

using namespace std::chrono_literals;

// Another instance holds the lock: it lets go after letGoAfter (then this one takes it) or never.
// A wait that would not see it let go fails at once, as if it had run out.
class ContendedDesktop : public FakeDesktop {
public:
    std::chrono::milliseconds letGoAfter{0};
    bool heldForever = false;
    std::vector<int> waits;  // what each attempt could wait, in ms

    void AcquireLock(const std::u16string& path, int timeoutMs) override {
        waits.push_back(timeoutMs);
        if (heldForever || std::chrono::milliseconds(timeoutMs) < letGoAfter) {
            throw ServiceError("cannot lock rvtC.lock: another instance holds it");
        }
        std::this_thread::sleep_for(letGoAfter);
        letGoAfter = {};
        FakeDesktop::AcquireLock(path, timeoutMs);
        ReleaseLock(path);  // each attempt of this test starts from a held lock again
    }
};

TEST(HandOffLock, ARunWaitsAtMostOnceInAll) {
    ContendedDesktop desktop;
    HandOffLock lock;
    int hidden = 0;
    const auto hide = [&] { ++hidden; };

    desktop.letGoAfter = 100ms;  // the holder ends its exchange: taken after that wait
    lock.Take(desktop, u"rvtC.lock", hide);
    ASSERT_EQ(desktop.waits, (std::vector<int>{0, kHandOffLockWaitMs}));
    EXPECT_EQ(hidden, 1) << "told before the wait";

    desktop.heldForever = true;  // then a holder that never lets go: what is left of the wait
    EXPECT_THROW(lock.Take(desktop, u"rvtC.lock", hide), ServiceError);
    ASSERT_EQ(desktop.waits.size(), 4u);
    EXPECT_EQ(desktop.waits[2], 0);
    EXPECT_LE(desktop.waits[3], kHandOffLockWaitMs - 100);
    EXPECT_GT(desktop.waits[3], 0);
    EXPECT_EQ(hidden, 2);

    // Once the lock could not be had, it is only tried.
    EXPECT_THROW(lock.Take(desktop, u"rvtC.lock", hide), ServiceError);
    EXPECT_EQ(desktop.waits.size(), 5u);
    EXPECT_EQ(desktop.waits[4], 0);
    EXPECT_EQ(hidden, 2) << "no wait, so nothing to do before it";

    desktop.heldForever = false;  // and taken when it is free
    lock.Take(desktop, u"rvtC.lock", hide);
    EXPECT_EQ(desktop.waits.size(), 6u);
}

}  // namespace
}  // namespace kelvora
