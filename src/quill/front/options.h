// The switches that a program sets with `PRAGMA_` defines.
#pragma once

namespace tesmar::quill {

struct CompileOptions {
    bool zero_locals = false;      ///< PRAGMA_ZERO: locals start at zero, in the whole program
    bool strict_pointers = false;  ///< PRAGMA_POINTER: no "." on a pointer, no address passed without "&"
};

}  // namespace tesmar::quill
