// composition_window.cpp -- composition windows of the stand-in, shaped like the
// client's: the editor is a grandchild of the top-level window.
#include <windows.h>

#include "hoststub/client_facts.h"
#include "hoststub/host_stub.h"

namespace {

constexpr char kWindowClass[] = "VarnookStubComposition";
// Any id but the editor's, so that a plug-in that nudges every child shows.
constexpr int kOtherControlId = 1001;
constexpr int kPaneId = 1000;

// Windows whose user data points at a key list record their key-downs there.
LRESULT CALLBACK CompositionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (message == WM_KEYDOWN) {
        auto* keys = reinterpret_cast<std::vector<KeyDown>*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (keys != nullptr) keys->push_back({wParam, lParam});
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterCompositionClass()
{
    WNDCLASSA windowClass{};
    if (GetClassInfoA(GetModuleHandleA(nullptr), kWindowClass, &windowClass)) return true;
    windowClass.lpfnWndProc = CompositionProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kWindowClass;
    return RegisterClassA(&windowClass) != 0;
}

HWND CreateChild(HWND parent, int id, std::vector<KeyDown>* keys)
{
    HWND child = CreateWindowExA(0, kWindowClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                                 nullptr);
    if (child != nullptr && keys != nullptr) SetWindowLongPtrA(child, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(keys));
    return child;
}

}  // namespace

HWND CreateCompositionWindow(const std::string& text, const std::string& mimeType, const std::string& source)
{
    if (!RegisterCompositionClass()) return nullptr;
    HWND window = CreateWindowExA(0, kWindowClass, "Composition", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) return nullptr;
    // Map nodes do not move, so the children may keep pointers into the record.
    CompositionWindow& record = HostStub.compositions[window];
    record.window = window;
    record.text = text;
    record.mimeType = mimeType;
    record.source = source;
    record.pane = CreateChild(window, kPaneId, nullptr);
    if (record.pane != nullptr) {
        record.editor = CreateChild(record.pane, kClientEditorControlId, &record.editorKeys);
        record.otherControl = CreateChild(record.pane, kOtherControlId, &record.otherKeys);
    }
    if (record.editor == nullptr || record.otherControl == nullptr) {
        HostStub.compositions.erase(window);
        DestroyWindow(window);
        return nullptr;
    }
    return window;
}

CompositionWindow* FindComposition(HWND window)
{
    auto found = HostStub.compositions.find(window);
    return found == HostStub.compositions.end() ? nullptr : &found->second;
}
