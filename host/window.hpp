#pragma once

#include <memory>

struct HWND__;

namespace Host {

struct WindowCloser {
    void operator()(HWND__* window) const;
};
using Window = std::unique_ptr<HWND__, WindowCloser>;

/// A hidden top-level window of the named class; Windows only. `owner` may be null.
Window makeWindow(const char* className, HWND__* owner = nullptr);

} // namespace Host
