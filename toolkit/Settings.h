#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Small per-user preferences of the maker's plugins, kept in "Window.settings" in
    the maker's settings folder: the zoom of each window, and named flags and texts of
    each product. One store object per process, made on first use and never reloaded,
    so another process sees a change only when it makes its own.

    Every writer compares first and writes only a changed value, then saves at once
    (the store is never destroyed, so nothing would save it later). Reads of a missing
    key give the fallback; a failed save is not reported and leaves the value in
    memory for the rest of the process. Message thread only. */
namespace dacu::settings
{

/** The zoom stored under "zoom." + name, or fallback when there is none or it is not
    a finite number. */
double zoomFor (const juce::String& name, double fallback);

/** Stores a finite zoom under "zoom." + name unless the stored one is approximately
    equal (a missing one compares as -1). */
void saveZoom (const juce::String& name, double zoom);

/** The flag stored under flagKey (product, flag), or fallback. */
bool flagFor (const juce::String& product, const juce::String& flag, bool fallback);

/** Stores the flag unless flagFor (product, flag, ! value) already gives value. */
void saveFlag (const juce::String& product, const juce::String& flag, bool value);

/** The text stored under flagKey (product, flag), or fallback. */
juce::String textFor (const juce::String& product, const juce::String& flag, const juce::String& fallback);

/** Stores the text unless the stored one (empty when missing) is the same, byte for byte. */
void saveText (const juce::String& product, const juce::String& flag, const juce::String& value);

/** zoomFor, flagFor and textFor of a given settings file in place of the store: what
    the store gives when its file holds the same content. */
double zoomFor (const juce::PropertySet& file, const juce::String& name, double fallback);
bool flagFor (const juce::PropertySet& file, const juce::String& product, const juce::String& flag, bool fallback);
juce::String textFor (const juce::PropertySet& file, const juce::String& product, const juce::String& flag, const juce::String& fallback);

/** The key of a product's flag: the flag name first ("theme.Tolva"). */
juce::String flagKey (const juce::String& product, const juce::String& flag);

/** A settings file of the maker, "<name>.settings" in the maker's folder, with its
    existing content loaded. A missing or unreadable file is empty. A file that JUCE's
    XML parser would fault on or never return from (text that is not UTF-8, ends
    inside a character reference or names an entity other than XML's own, or a
    processing instruction inside an element) or crash on (a value written as XML, a
    file in JUCE's binary forms): nothing our settings hold is moved aside to "<name>.settings.damaged" first; when it can't be
    moved, the file object has no file behind it and never saves. */
std::unique_ptr<juce::PropertiesFile> open (const juce::String& name);

/** Reads a file made by open() again, from nothing: a key or a file removed by another
    process reads as missing. A file JUCE's parser can't be trusted with is set aside
    as by open(), and then reads as empty. */
void reload (juce::PropertiesFile& file);

/** Writes the file now when it has unsaved changes, creating its folder when it has
    gone (a user may delete it while a plugin runs). */
void saveNow (juce::PropertiesFile& file);

/** Where the user's application settings live; the maker's folder is made inside it.
    Stands in for the platform's folder (~/.config here). */
juce::File userFolder();

/** A file's modification time in milliseconds since 1970, to the millisecond (JUCE
    gives whole seconds on this platform, too coarse to tell two writes of one
    second apart); 0 when the file cannot be examined. */
juce::int64 modificationTime (const juce::File& file);

} // namespace dacu::settings
