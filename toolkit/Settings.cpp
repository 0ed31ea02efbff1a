#include "toolkit/Settings.h"

#include <cmath>
#include <limits>

namespace dacu::settings
{

namespace
{
    juce::PropertiesFile::Options optionsFor (const juce::String& name)
    {
        juce::PropertiesFile::Options options;
        options.applicationName = name;
        options.filenameSuffix = "settings";
        options.folderName = "divedaroz";
        options.osxLibrarySubFolder = "Application Support";
        options.commonToAllUsers = false;
        options.ignoreCaseOfKeyNames = false;
        options.doNotSave = false;
        options.millisecondsBeforeSaving = 3000;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        options.processLock = nullptr;
        return options;
    }

    // Never deleted: it must not save or touch JUCE after JUCE has shut down, and
    // every writer saves at once anyway.
    juce::PropertiesFile& store()
    {
        static auto* const file = open ("Window").release();
        return *file;
    }

    // The two differ by no more than rounding: within the smallest normal double, or
    // within one unit of the last place of the larger. Values that are not both
    // finite must be equal.
    bool approximatelyEqual (double a, double b)
    {
        if (! (std::isfinite (a) && std::isfinite (b)))
            return a == b;

        const auto difference = std::abs (a - b);
        return difference <= std::numeric_limits<double>::min()
            || difference <= std::numeric_limits<double>::epsilon() * std::max (std::abs (a), std::abs (b));
    }

    juce::String zoomKey (const juce::String& name)
    {
        return "zoom." + name;
    }
} // namespace

std::unique_ptr<juce::PropertiesFile> open (const juce::String& name)
{
    const auto options = optionsFor (name);
    const auto file = userFolder().getChildFile (options.folderName)
                          .getChildFile (options.applicationName + "." + options.filenameSuffix);
    return std::make_unique<juce::PropertiesFile> (file, options);
}

void saveNow (juce::PropertiesFile& file)
{
    file.getFile().getParentDirectory().createDirectory();
    file.saveIfNeeded();
}

double zoomFor (const juce::String& name, double fallback)
{
    const auto key = zoomKey (name);
    auto& file = store();

    if (! file.containsKey (key))
        return fallback;

    // "nan" and "inf" parse as such; a window must never take a size from them.
    const auto zoom = file.getDoubleValue (key, fallback);
    return std::isfinite (zoom) ? zoom : fallback;
}

void saveZoom (const juce::String& name, double zoom)
{
    if (! std::isfinite (zoom) || approximatelyEqual (zoomFor (name, -1.0), zoom))
        return;

    auto& file = store();
    file.setValue (zoomKey (name), zoom);
    saveNow (file);
}

bool flagFor (const juce::String& product, const juce::String& flag, bool fallback)
{
    const auto key = flagKey (product, flag);
    auto& file = store();
    return file.containsKey (key) ? file.getBoolValue (key, fallback) : fallback;
}

void saveFlag (const juce::String& product, const juce::String& flag, bool value)
{
    if (flagFor (product, flag, ! value) == value)
        return;

    auto& file = store();
    file.setValue (flagKey (product, flag), value);
    saveNow (file);
}

juce::String textFor (const juce::String& product, const juce::String& flag, const juce::String& fallback)
{
    const auto key = flagKey (product, flag);
    auto& file = store();
    return file.containsKey (key) ? file.getValue (key) : fallback;
}

void saveText (const juce::String& product, const juce::String& flag, const juce::String& value)
{
    auto& file = store();
    const auto key = flagKey (product, flag);

    if (file.getValue (key) == value)
        return;

    file.setValue (key, value);
    saveNow (file);
}

juce::String flagKey (const juce::String& product, const juce::String& flag)
{
    return flag + "." + product;
}

} // namespace dacu::settings
