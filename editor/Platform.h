#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the editor takes from the desktop it runs on: the modifier of the zoom keys and its
    name in texts, the plugin formats the product ships in, and the folders where the sibling
    plugin may be installed. One implementation per platform (editor/linux/). */
namespace Tolva::platform
{
/** The name of the modifier of the zoom keys, as texts write it ("Ctrl"). */
juce::String commandKeyName();

/** Whether that modifier is held. */
bool isCommandDown (const juce::ModifierKeys& modifiers);

/** The plugin formats the product ships in, as texts list them ("VST3, LV2"). */
juce::String pluginFormats();

/** The bundles whose presence means the sibling plugin is installed, in the order they
    are tested (the first that exists answers). */
juce::Array<juce::File> siblingPluginBundles();
} // namespace Tolva::platform
