#pragma once

#include "core/History.h"
#include "core/Reading.h"

#include <cstdint>
#include <memory>

namespace Tolva
{

/** One stored measurement of the processor: a pass through the plugin, or the
    last export restored from the host's project. A plain value; copies share the
    map, which nobody changes once it is here. */
struct Pass
{
    Reading reading;              // kind none (0) exactly when the record is empty
    std::int64_t finishedAt = 0;  // milliseconds since 1970 when filed; 0 while running
    std::shared_ptr<History> map; // the pass's level map; empty when there is none
};

} // namespace Tolva
