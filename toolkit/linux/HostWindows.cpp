#include "toolkit/HostWindows.h"

// In place of the AppKit and Core Graphics window queries: the hosts of this
// platform give a plugin its own window, so no view-service window can be covered.

bool dacu::hostwindows::canBeCovered()
{
    return false;
}

bool dacu::hostwindows::isCovered (juce::Component&)
{
    return false;
}
