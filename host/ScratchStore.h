// Bytes moved out of memory for the rest of a run: kept in a scratch file
// that no one else sees and that goes with the process, and read back on
// demand. A workspace keeps there the code of components that a long run has
// finished with, so that memory holds only the one it works on.
#pragma once

#include "platform/Files.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tnwk::host {

class ScratchStore {
public:
    struct Extent {
        std::uint64_t Offset = 0;
        std::size_t Size = 0;
    };

    // Raises VBError 75 when the scratch file cannot be made or written.
    // Several threads may put at once; each gets an extent of its own.
    Extent Put(std::string_view bytes);
    // What Put stored there. Safe to call from several threads at once, and
    // beside Put. Raises VBError 75 when the file cannot be read.
    std::string Get(const Extent& at) const;

private:
    std::mutex putting_;
    // Made at the first Put, and never changed after: a reader holds an
    // extent only once a Put made it.
    std::optional<platform::ScratchFile> file_;
};

} // namespace tnwk::host
