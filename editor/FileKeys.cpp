#include "editor/FileKeys.h"

namespace Tolva
{

int steppedIndex (int index, int direction, int count)
{
    const auto last = std::max (count - 1, 0);

    if (direction < 0)
        return index <= 0 ? 0 : std::min (index - 1, last);

    if (direction > 0)
        return std::min (index + 1, last);

    return juce::jlimit (0, last, index);
}

FileKey fileKey (const juce::KeyPress& key, bool filesMode, const std::vector<FileBatch::Entry>& entries, int fileIndex)
{
    if (! filesMode || entries.empty() || key.getModifiers().isAnyModifierKeyDown())
        return FileKey::unused;

    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::escapeKey)
    {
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
