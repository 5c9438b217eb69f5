// The core's tables must not slow down as they fill. Each workload touches the same number of objects whatever the
// population, so that the ratio shows the structure and not the processor's cache.

#include "base/text.h"
#include "core/files/files.h"
#include "core/objects/strings.h"
#include "core/state.h"
#include "formats/archive/archive.h"
#include "support/bench.h"

namespace tesmar {
namespace {

using bench::Keep;
using bench::Seconds;

// Times the same number of operations on a small and a large population of objects, archive
// entries or strings, and reports the two as a pair. The workloads share the engine's global
// state, so each clears it with Core_Reset or Res_Init before filling it. Filling stays outside
// the clock except in TimeLoadingAll, where opening the archive is part of the work.
constexpr int kOperations = 100000;
constexpr int kTouched = 1000;
constexpr double kTarget = 1.5;

std::string NameOf(int number) { return Str_Format("object_%06d", number); }

struct TableTimes {
    double allocate, find_name, find_handle;
};

// population must be at least kTouched, since the stride in the loop would otherwise be zero and
// the remainder undefined.
TableTimes TimeTables(int population) {
    Core_Reset();
    ObjectList<ObjectHeader> list;
    std::vector<std::string> names;
    std::vector<ObjectHandle> handles;
    for (int i = 0; i < population; ++i) {
        const ObjectHeader* object = Obj_Create(NameOf(i).c_str(), ObjectKind::kBmap, list);
        // Picks objects evenly from the whole table: with 200,000 the stride is 200, and the picks
        // are 0, 200 and so on to 199,800.
        if (i % (population / kTouched) != 0) continue;
        names.push_back(object->name);
        handles.push_back(object->handle);
    }
    const auto time = [](auto operation) {
        return Seconds([&] {
            for (int i = 0; i < kOperations; ++i) operation(i % kTouched);
        });
    };
    std::vector<void*> blocks(kTouched);
    // The slots start out null, so the first 1000 calls free a null pointer. Later calls free the
    // block that the slot got a pass earlier.
    const auto replace_block = [&](int i) {
        Mem_Free(blocks[i]);
        blocks[i] = Mem_Alloc(40, "BEN");
    };
    return {time(replace_block), time([&](int i) { Keep(Obj_FindByName(names[i], ObjectKind::kBmap)); }),
            time([&](int i) { Keep(Obj_ForHandle(handles[i])); })};
}

Bytes ArchiveOf(int entries) {
    std::vector<ArchiveFile> files;
    for (int i = 0; i < entries; ++i) {
        ByteWriter content;
        // Entry 3 holds object_000000, object_000003 and so on to object_000117. Even 4999 * 39 =
        // 194,961 fits six digits, so the names keep one length.
        for (int line = 0; line < 40; ++line) content.Text(NameOf(i * line));
        files.push_back({NameOf(i), content.Release()});
    }
    return Archive_Write(files).value();
}

double TimeFileSearch(const Bytes& archive, int entries) {
    Core_Reset();
    Res_AddImage(archive);
    std::vector<std::string> names;
    // Spreads 50 names up to the last entry: 5000 entries give 99, 199 and so on to 4999. With
    // fewer than 50 entries the first number would be negative.
    for (int i = 1; i <= 50; ++i) names.push_back(NameOf(entries * i / 50 - 1));
    return Seconds([&] {
        for (int i = 0; i < kOperations; ++i) Keep(File_Locate(names[i % names.size()], kLoadArchivesOnly));
    });
}

double TimeLoadingAll(const Bytes& archive, int entries, int rounds) {
    return Seconds([&] {
        // Each round pays for opening the archive again. In main entries * rounds is 5000 on both
        // sides.
        for (int round = 0; round < rounds; ++round) {
            Res_Init();
            Res_AddImage(archive);
            for (int i = 0; i < entries; ++i) Keep(File_Load(NameOf(i), kLoadArchivesOnly));
        }
    });
}

double TimeStringTurnover(int population) {
    Core_Reset();
    std::vector<STRING*> strings(population);
    for (STRING*& string : strings) string = Str_New("a line of text", kBlankName);
    return Seconds([&] {
        for (int i = 0; i < kOperations; ++i) {
            // The strings were made in slot order, so going round the slots replaces the oldest
            // one each time.
            STRING*& oldest = strings[i % population];
            Str_Remove(oldest);
            oldest = Str_New("a line of text", kBlankName);
        }
    });
}

}  // namespace
}  // namespace tesmar

int main() {
    using namespace tesmar;
    using bench::Report;
    const TableTimes few = TimeTables(1000), many = TimeTables(200000);
    Report({"allocate and free, 200,000 live", many.allocate}, {"1,000 live", few.allocate}, kTarget);
    Report({"find a name among 200,000", many.find_name}, {"among 1,000", few.find_name}, kTarget);
    Report({"resolve a handle among 200,000", many.find_handle}, {"among 1,000", few.find_handle}, kTarget);
    // The order in which the two arguments are evaluated is unspecified, which does not matter
    // because each call starts with Core_Reset.
    Report({"create and remove strings, 50,000 live", TimeStringTurnover(50000)},
           {"1,000 live", TimeStringTurnover(1000)});

    const Bytes small = ArchiveOf(50), large = ArchiveOf(5000);
    Report({"find a file among 5,000 entries", TimeFileSearch(large, 5000)}, {"among 50", TimeFileSearch(small, 50)},
           kTarget);
    Report({"open and decode 5,000 entries", TimeLoadingAll(large, 5000, 1)},
           {"50 entries, 100 times", TimeLoadingAll(small, 50, 100)});
    Core_Reset();
}
