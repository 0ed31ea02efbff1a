// Linux in place of macOS: Ctrl where macOS has Command, the formats built here, and the
// plugin folders of the Linux desktop in place of the system's plug-in folders.
#include "editor/Platform.h"

namespace Tolva::platform
{

juce::String commandKeyName()
{
    return "Ctrl";
}

bool isCommandDown (const juce::ModifierKeys& modifiers)
{
    return modifiers.isCtrlDown();
}

juce::String pluginFormats()
{
    return "VST3, LV2";
}

juce::Array<juce::File> siblingPluginBundles()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    return { home.getChildFile (".vst3/Oxbel.vst3"), home.getChildFile (".lv2/Oxbel.lv2"),
             juce::File ("/usr/lib/vst3/Oxbel.vst3"), juce::File ("/usr/lib/lv2/Oxbel.lv2"),
             juce::File ("/usr/local/lib/vst3/Oxbel.vst3"), juce::File ("/usr/local/lib/lv2/Oxbel.lv2") };
}

} // namespace Tolva::platform
