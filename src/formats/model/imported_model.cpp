// Chooses the reader for a model file.
#include "formats/model/imported_model.h"

#include "formats/model/hmp.h"
#include "formats/model/mdl.h"
#include "formats/model/x_file.h"

namespace tesmar {

// Picks a reader by the first bytes; three suffice for HMP, whose fourth is the layout. Whatever
// matches no test goes to ReadClassicMdl, and both MDL paths end in MergeMdlGroups.
std::optional<ImportedModel> ImportModel(ByteSpan file) {
    const std::string_view magic = AsText(file).substr(0, 4);
    if (magic.starts_with("HMP")) return ImportHmp(file);
#ifdef _WIN32
    if (magic == "xof ") return ImportXFile(file);
#endif
    std::optional<MdlFile> mdl = magic == "MDL7" ? ReadMdl7(file) : ReadClassicMdl(file);
    return mdl ? MergeMdlGroups(std::move(*mdl)) : std::nullopt;
}

}  // namespace tesmar
