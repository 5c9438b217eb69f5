// A host may have started COM for the thread in another mode. Then it is not ours to stop.
#include "platform/com.h"

#include <objbase.h>

namespace tesmar {
namespace {

int users = 0;

}  // namespace

bool Com_Init() {
    if (users == 0 && FAILED(CoInitialize(nullptr))) return false;
    ++users;
    return true;
}

void Com_Exit() {
    if (users > 0 && --users == 0) CoUninitialize();
}

}  // namespace tesmar
