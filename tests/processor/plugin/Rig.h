#pragma once

#include "../Rig.h"
#include "processor/TolvaProcessor.h"

namespace TolvaTest
{

/** The rig around the whole plugin processor. */
using PluginRig = BasicRig<TolvaProcessor>;

} // namespace TolvaTest
