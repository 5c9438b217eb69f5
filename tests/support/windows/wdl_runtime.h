// The script runtime alone, inside the test's own process and without a window: for tests and benchmarks that reach
// below what a script can see. Entities are stand-ins with a position and three skills.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/var.h"

namespace tesmar {

struct ENTITY;

class WdlRuntime {
public:
    /// Ready to compile. `size_setting` scales the task buffers, as -NX does.
    explicit WdlRuntime(int size_setting = 40);
    ~WdlRuntime();

    /// Compiles a script and ends the start-up; false if there were errors.
    bool Compile(std::string_view script);

    /// Runs the scripts' share of that many frames, each one tick long.
    void Frames(int count = 1);

    /// Calls the function of that name.
    var Call(const char* function);

    /// The variable, or field of one, of that name.
    var& Variable(const char* name);

    /// Its value as a number.
    double operator[](const char* name) { return Var_ToDouble(Variable(name)); }

    /// Stand-in number 0 or 1.
    ENTITY* Entity(int number);

    /// The texts of the message boxes since the last call.
    std::vector<std::string> TakeBoxes();
};

}  // namespace tesmar
