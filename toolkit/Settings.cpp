#include "toolkit/Settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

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

    /** Whether JUCE's XML parser can be trusted with the text (up to its first zero
        byte, as the parser reads it). It reads on past the end of text that is not
        UTF-8, that ends inside a hexadecimal character reference ("&#x41") or that
        holds an entity other than XML's own, and never returns from a processing
        instruction ("<?") followed by text inside an element. JUCE writes none of
        these but the declaration that starts a file. */
    bool isSafeForParser (const char* text, size_t size)
    {
        size = strnlen (text, size);

        if (! juce::CharPointer_UTF8::isValidString (text, (int) std::min (size, (size_t) std::numeric_limits<int>::max())))
            return false;

        size_t start = 0;

        while (start < size && juce::CharacterFunctions::isWhitespace (text[start]))
            ++start;

        for (size_t i = start + 1; i + 1 < size; ++i)
            if (text[i] == '<' && text[i + 1] == '?')
                return false;

        size_t end = size;

        while (end > 0 && juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) text[end - 1]) >= 0)
            --end;

        if (end >= 3 && text[end - 3] == '&' && text[end - 2] == '#' && (text[end - 1] == 'x' || text[end - 1] == 'X'))
            return false;

        // Any "&" but XML's five named entities and character references: the parser
        // takes what follows up to ";" for a name, and parses one that starts with
        // "<" as elements, past its end when it ends inside a character reference.
        for (size_t i = 0; i < size; ++i)
        {
            if (text[i] != '&')
                continue;

            const auto follows = [&] (std::string_view name) {
                return size - i - 1 >= name.size()
                       && std::equal (name.begin(), name.end(), text + i + 1, [] (char a, char b) { return a == (char) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) b); });
            };

            if (! (follows ("#") || follows ("amp;") || follows ("lt;") || follows ("gt;") || follows ("quot;") || follows ("apos;")))
                return false;
        }

        return true;
    }

    /** Whether no value of the file is written as XML, which JUCE's properties files
        allow and ours never use: JUCE turns such a value back into text with a null
        line ending, and crashes on one whose elements hold text before an element. */
    bool hasOnlyPlainValues (const juce::File& file)
    {
        const auto xml = juce::parseXMLIfTagMatches (file, "PROPERTIES");

        if (xml == nullptr)
            return true;

        for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            if (value->getFirstChildElement() != nullptr)
                return false;

        return true;
    }

    /** Whether JUCE can read the file without a fault: as text the parser can take,
        UTF-16 as JUCE decodes it, anything else as UTF-8 after an optional byte-order
        mark. A file of two bytes or less is never parsed. */
    bool isReadable (const juce::File& file)
    {
        juce::MemoryBlock bytes;

        if (! file.loadFileAsData (bytes) || bytes.getSize() <= 2)
            return true;

        const auto* data = static_cast<const char*> (bytes.getData());
        const auto size = bytes.getSize();

        // JUCE's binary forms, which ours never are: its reader hands back values that
        // are not UTF-8, and its number reading then runs past their end.
        if (size >= 4 && (std::memcmp (data, "PROP", 4) == 0 || std::memcmp (data, "CPRP", 4) == 0))
            return false;

        if (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data) || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data))
        {
            const auto text = juce::String::createStringFromData (data, (int) size);
            return isSafeForParser (text.toRawUTF8(), text.getNumBytesAsUTF8()) && hasOnlyPlainValues (file);
        }

        const size_t bom = juce::CharPointer_UTF8::isByteOrderMark (data) ? 3 : 0;
        return isSafeForParser (data + bom, size - bom) && hasOnlyPlainValues (file);
    }

    /** Makes sure JUCE can read the file: one it can't is moved beside it, to the
        same name with ".damaged" added, so that the settings start empty, as they do
        from any file JUCE can't make sense of, and the user's bytes are kept. False
        when such a file had to stay where it is. */
    bool setAsideIfUnreadable (const juce::File& file)
    {
        return isReadable (file) || file.moveFileTo (file.getSiblingFile (file.getFileName() + ".damaged"));
    }
} // namespace

std::unique_ptr<juce::PropertiesFile> open (const juce::String& name)
{
    const auto options = optionsFor (name);
    const auto file = userFolder().getChildFile (options.folderName).getChildFile (options.applicationName + "." + options.filenameSuffix);

    // With no file behind it, the store reads as empty and never saves.
    return std::make_unique<juce::PropertiesFile> (setAsideIfUnreadable (file) ? file : juce::File(), options);
}

void reload (juce::PropertiesFile& file)
{
    // JUCE's reload merges into what is held; a key or file removed by another
    // process must read as missing, so start from nothing.
    {
        const juce::ScopedLock lock (file.getLock());
        file.getAllProperties().clear();
    }

    if (setAsideIfUnreadable (file.getFile()))
        file.reload();
}

void saveNow (juce::PropertiesFile& file)
{
    file.getFile().getParentDirectory().createDirectory();
    file.saveIfNeeded();
}

double zoomFor (const juce::String& name, double fallback)
{
    return zoomFor (store(), name, fallback);
}

double zoomFor (const juce::PropertySet& file, const juce::String& name, double fallback)
{
    const auto key = zoomKey (name);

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
    return flagFor (store(), product, flag, fallback);
}

bool flagFor (const juce::PropertySet& file, const juce::String& product, const juce::String& flag, bool fallback)
{
    const auto key = flagKey (product, flag);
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
    return textFor (store(), product, flag, fallback);
}

juce::String textFor (const juce::PropertySet& file, const juce::String& product, const juce::String& flag, const juce::String& fallback)
{
    const auto key = flagKey (product, flag);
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
