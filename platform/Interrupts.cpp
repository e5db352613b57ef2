/*
 * One shared counter, never reset: a changed reading means an interrupt came.
 */
#include "platform/Interrupts.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<unsigned> g_interrupts{0};
// A lock taken in a signal handler could deadlock.
static_assert(std::atomic<unsigned>::is_always_lock_free);
}  // namespace

void NoteInterrupt() { g_interrupts.fetch_add(1, std::memory_order_relaxed); }

unsigned InterruptsSoFar() { return g_interrupts.load(std::memory_order_relaxed); }

}  // namespace platform
