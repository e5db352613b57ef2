// A stand-in for the companion serial test program: a visible top-level window with the
// title given on the command line that prints each port hand-off notice it receives as
// "notice <wParam> <lParam>" on stdout. It ends on WM_CLOSE or after the given seconds.
//
//   zelt_fake_companion TITLE [SECONDS]
#include <cstdio>
#include <cstdlib>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

constexpr UINT kHandOffMessage = WM_APP + 101;
constexpr UINT_PTR kLifetimeTimer = 1;

LRESULT CALLBACK CompanionProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kHandOffMessage:
            std::printf("notice %u %ld\n", static_cast<unsigned>(wParam), static_cast<long>(lParam));
            std::fflush(stdout);
            return 0;
        case WM_TIMER:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

HWND CreateCompanionWindow(const char* title) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = CompanionProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "ZeltFakeCompanion";
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, windowClass.lpszClassName, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 320, 120,
                           nullptr, nullptr, windowClass.hInstance, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zelt_fake_companion TITLE [SECONDS]\n");
        return 2;
    }
    HWND window = CreateCompanionWindow(argv[1]);
    if (window == nullptr) return 1;
    unsigned seconds = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 120u;
    SetTimer(window, kLifetimeTimer, seconds * 1000u, nullptr);
    std::printf("ready\n");
    std::fflush(stdout);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
