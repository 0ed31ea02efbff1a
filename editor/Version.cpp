#include "editor/Version.h"

// TOLVA_VERSION is set on this file alone by the build, from the project's version.
#ifndef TOLVA_VERSION
  #error "The build sets TOLVA_VERSION to the project's version"
#endif

namespace Tolva
{

juce::String version()
{
    return TOLVA_VERSION;
}

} // namespace Tolva
