#pragma once
// Runs code on the thread of the windows from a test script's own thread, with a time limit.
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>

// The window thread did not take up a call in time (it is busy or stuck).
class WindowThreadTimeout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True on the thread that runs the windows.
bool IsWindowThread();
// Queues `task` behind everything already posted to the window thread.
void PostToWindowThread(std::function<void()> task);

// Runs f on the window thread and returns its result; on that thread itself f runs at once.
// A call that the window thread has not begun within `limit` is dropped and throws.
template <class F>
auto CallOnWindowThread(F f, std::chrono::milliseconds limit) -> decltype(f()) {
    using Result = decltype(f());
    if (IsWindowThread()) return f();
    struct Call {
        std::mutex mutex;
        bool started = false;
        bool dropped = false;
        std::packaged_task<Result()> task;
    };
    auto call = std::make_shared<Call>();
    call->task = std::packaged_task<Result()>(std::move(f));
    std::future<Result> result = call->task.get_future();
    PostToWindowThread([call] {
        {
            std::lock_guard lock(call->mutex);
            if (call->dropped) return;
            call->started = true;
        }
        call->task();
    });
    if (result.wait_for(limit) == std::future_status::timeout) {
        std::lock_guard lock(call->mutex);
        if (!call->started) {
            call->dropped = true;
            throw WindowThreadTimeout("the window thread did not take up a call in time");
        }
    }
    return result.get();
}
