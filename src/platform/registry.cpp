// A thin layer over advapi32.
#include "platform/registry.h"

#include "platform/handles.h"

namespace tesmar {
namespace {

HKEY RootKey(RegRoot root) {
    switch (root) {
        case RegRoot::kClassesRoot: return HKEY_CLASSES_ROOT;
        case RegRoot::kCurrentUser: return HKEY_CURRENT_USER;
        case RegRoot::kLocalMachine: return HKEY_LOCAL_MACHINE;
        case RegRoot::kCurrentConfig: return HKEY_CURRENT_CONFIG;
        case RegRoot::kUsers: return HKEY_USERS;
    }
    return nullptr;
}

}  // namespace

std::optional<RegValue> Reg_Read(RegRoot root, const std::string& key_path, const std::string& value_name) {
    HKEY opened = nullptr;
    if (key_path.empty() || RegOpenKeyExA(RootKey(root), key_path.c_str(), 0, KEY_QUERY_VALUE, &opened)) return {};
    const Owned<HKEY, RegCloseKey> key(opened);

    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(opened, value_name.c_str(), nullptr, &type, nullptr, &size)) return {};
    std::string data(size, '\0');
    if (RegQueryValueExA(opened, value_name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size)) {
        return {};
    }
    data.resize(size);
    const bool is_text = type == REG_SZ || type == REG_MULTI_SZ || type == REG_EXPAND_SZ;
    if (is_text && data.ends_with('\0')) data.pop_back();
    return RegValue{is_text, std::move(data)};
}

std::optional<std::string> Reg_ReadString(RegRoot root, const std::string& key_path, const std::string& value_name) {
    auto value = Reg_Read(root, key_path, value_name);
    if (!value || !value->is_text) return std::nullopt;
    return std::move(value->data);
}

}  // namespace tesmar
