// Reads values that the test has written under a key of its own.
#include "platform/registry.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace tesmar {
namespace {

TEST(Registry, TellsTextsFromOtherValuesAndFromNothing) {
    const std::string key = "Software\\TesmarTest" + std::to_string(GetCurrentProcessId());
    const DWORD number = 7;
    RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), nullptr, REG_SZ, "default", 8);
    RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), "empty", REG_SZ, "", 1);
    RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), "number", REG_DWORD, &number, sizeof number);

    EXPECT_EQ(Reg_ReadString(RegRoot::kCurrentUser, key, ""), "default");
    EXPECT_EQ(Reg_ReadString(RegRoot::kCurrentUser, key, "empty"), "");
    EXPECT_EQ(Reg_Read(RegRoot::kCurrentUser, key, "number").value().data, std::string("\7\0\0\0", 4));
    EXPECT_FALSE(Reg_ReadString(RegRoot::kCurrentUser, key, "number"));
    EXPECT_FALSE(Reg_Read(RegRoot::kCurrentUser, key, "missing"));
    EXPECT_FALSE(Reg_Read(RegRoot::kLocalMachine, key, "number"));
    RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
}

}  // namespace
}  // namespace tesmar
