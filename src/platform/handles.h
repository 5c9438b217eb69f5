// Owners for the system's handles.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace tesmar {

template <auto close>
struct Closer {
    template <typename Handle>
    void operator()(Handle handle) const {
        close(handle);
    }
};

/// Owns a `Handle` that `close` frees; null means none.
template <typename Handle, auto close>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>, Closer<close>>;

using KernelHandle = Owned<HANDLE, CloseHandle>;
using LibraryHandle = Owned<HMODULE, FreeLibrary>;

/// An export of `library` as a pointer to `Function`, or null.
template <typename Function>
Function* FindExport(HMODULE library, const char* name) {
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace tesmar
