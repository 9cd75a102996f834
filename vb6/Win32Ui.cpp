#include "vb6/Win32Ui.h"
#include "vb6/Dispatch.h"

#include <shellapi.h>

#include <cstring>

namespace tnwk::vb6 {

int Win32Ui::MsgBox(const Text& prompt, long style, const Text& title) {
    // The Basic constants are the Win32 flags of the same names: buttons,
    // icon and default button pass as they are.
    const UINT flags = static_cast<UINT>(style & 0x0FFF) | MB_SETFOREGROUND;
    const int answer = ::MessageBoxW(owner_, WideFromCodePage(prompt, codePage_).c_str(),
                                     WideFromCodePage(title, codePage_).c_str(), flags);
    // No box could be shown (no desktop): the default button answers.
    return answer == 0 ? DefaultAnswer(style) : answer;
}

void Win32Ui::Beep() {
    ::MessageBeep(MB_OK);
}

void Win32Ui::ClipboardSetText(const Text& text) {
    const std::wstring wide = WideFromCodePage(text, codePage_);
    if (!::OpenClipboard(owner_)) return;
    ::EmptyClipboard();
    const SIZE_T bytes = (wide.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(::GlobalLock(memory), wide.c_str(), bytes);
        ::GlobalUnlock(memory);
        // The clipboard owns the memory once it took it.
        if (!::SetClipboardData(CF_UNICODETEXT, memory)) ::GlobalFree(memory);
    }
    ::CloseClipboard();
}

Text Win32Ui::ClipboardGetText() {
    if (!::OpenClipboard(owner_)) return {};
    Text text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(::GlobalLock(data))) {
            text = CodePageFromWide(wide, codePage_);
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

void Win32Ui::SetMousePointer(int pointer) {
    pointer_ = pointer;
    // IDC_WAIT and IDC_ARROW, as the wide call takes them.
    ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(pointer == vbHourglass ? 32514 : 32512)));
}

bool Win32Ui::ShellOpen(const Text& address) {
    if (!IsOpenableAddress(address)) return false;
    const auto done = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(owner_, L"open", WideFromCodePage(address, codePage_).c_str(), nullptr,
                        nullptr, SW_SHOWNORMAL));
    return done > 32;
}

int MessageBoxReportPresenter::ShowModal(frmErrMn&, const Text& text) {
    return ReportAnswerOf(tnwk::MsgBox(text, vbAbortRetryIgnore + vbCritical, "Run-Time Error"));
}

} // namespace tnwk::vb6
