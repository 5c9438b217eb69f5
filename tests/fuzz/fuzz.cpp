// Joins a fuzzer to libFuzzer, and writes its seeds into the corpus folder that TESMAR_FUZZ_CORPUS names.
#include "fuzz.h"

#include <cstdlib>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* corpus = std::getenv("TESMAR_FUZZ_CORPUS");
    if (!corpus) return 0;
    int number = 0;
    for (const auto& seed : tesmar::FuzzSeeds()) {
        std::ofstream file(std::string(corpus) + "/seed" + std::to_string(number++), std::ios::binary);
        file.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tesmar::FuzzOne({data, size});
    return 0;
}
