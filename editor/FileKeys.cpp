/*
 * Turns a key press into a FileKey from its arguments alone. Esc, Left and Right count only in the
 * files view, with entries and no modifier held.
 */
#include "editor/FileKeys.h"

namespace Tolva
{

FileKey fileKey (const juce::KeyPress& key, bool filesMode, const std::vector<FileBatch::Entry>& entries, int fileIndex)
{
    if (! filesMode || entries.empty() || key.getModifiers().isAnyModifierKeyDown())
        return FileKey::unused;

    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::escapeKey)
    {
        // An index outside the entries, such as −1, counts as no part shown, so Esc passes on to
        // the window.
        const auto partShown = fileIndex >= 0 && fileIndex < (int) entries.size()
                               && entries[(size_t) fileIndex].partState != FileBatch::idle;
        return partShown ? FileKey::wholeFile : FileKey::unused;
    }

    if (code == juce::KeyPress::leftKey)
        return FileKey::back;

    if (code == juce::KeyPress::rightKey)
        return FileKey::on;

    return FileKey::unused;
}

} // namespace Tolva
