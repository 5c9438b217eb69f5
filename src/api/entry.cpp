// The engine throws nothing itself; what arrives here comes from the standard library.
#include "api/entry.h"

#include <new>
#include <stdexcept>

#include "core/diag/errors.h"

namespace tesmar::api {

void ReportException() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        Err_Raise(kErrOutOfMemory);
    } catch (const std::length_error&) {
        Err_Raise(kErrOutOfMemory);
    } catch (...) {
        Err_RaiseInScript(kErrCrash);
    }
}

}  // namespace tesmar::api
