#include "platform/fault_guard.h"

#include <gtest/gtest.h>

namespace tesmar {
namespace {

int* volatile null_pointer = nullptr;
volatile int zero = 0;
volatile int seven = 7;

void StoreThroughNull() { *null_pointer = 1; }
void DivideByZero() { zero = seven / zero; }
void CallNull() { reinterpret_cast<void (*)()>(null_pointer)(); }

TEST(FaultGuard, CatchesEachKindOfFaultAgainAndAgain) {
    for (auto* crash : {StoreThroughNull, StoreThroughNull, DivideByZero, DivideByZero, CallNull, CallNull}) {
        EXPECT_TRUE(RunGuarded(crash));
        bool ran = false;
        EXPECT_FALSE(RunGuarded([&] { ran = true; }));
        EXPECT_TRUE(ran);
    }
}

TEST(FaultGuard, TheInnermostGuardCatchesAndTheOuterStaysArmed) {
    bool inner_caught = false;
    const auto outer = RunGuarded([&] {
        inner_caught = RunGuarded(DivideByZero).has_value();
        StoreThroughNull();
    });
    EXPECT_TRUE(inner_caught);
    ASSERT_TRUE(outer);
    EXPECT_NEAR(reinterpret_cast<uintptr_t>(outer->address), reinterpret_cast<uintptr_t>(&StoreThroughNull), 64);
}

TEST(FaultGuard, RestoresTheFloatingPointUnit) {
    struct {
        uint32_t control, status, tags, rest[4];
    } before, after;
    asm volatile("fnstenv %0; fldenv %0" : "=m"(before));
    EXPECT_TRUE(RunGuarded([] {
        const uint16_t single_precision = 0x007F;
        asm volatile("fldcw %0; fld1; fld1; fld1" : : "m"(single_precision));
        StoreThroughNull();
    }));
    asm volatile("fnstenv %0; fldenv %0" : "=m"(after));
    EXPECT_EQ(after.control & 0xFFFF, before.control & 0xFFFF);
    EXPECT_EQ(after.tags & 0xFFFF, 0xFFFFu) << "the register stack is not empty";
}

TEST(FaultGuard, RestoresTheSavedRegisters) {
    void (*clobber_and_crash)(void*) = [](void*) {
        asm volatile("xor %ebx, %ebx; xor %esi, %esi; xor %edi, %edi; xor %ebp, %ebp; movl $1, (%ebx)");
    };
    Fault fault;
    Fault* report = &fault;
    int ebx = 1, esi = 2, edi = 3;
    asm volatile("push %%edx; push $0; push %%eax; call _FaultGuard_Call; add $12, %%esp"
                 : "+b"(ebx), "+S"(esi), "+D"(edi), "+a"(clobber_and_crash), "+d"(report)
                 :
                 : "ecx", "memory", "cc");
    EXPECT_EQ(std::tuple(ebx, esi, edi), std::tuple(1, 2, 3));
}

}  // namespace
}  // namespace tesmar
