// JUCE's own windows around the editor, as JUCE builds them, in both themes: its file
// chooser ("Add files...", where the desktop offers no native one) open on a folder that
// holds chapters named in Japanese and Chinese beside Latin ones, and the question its
// save dialog asks before it overwrites a file (the report's "Save report...").
#include "Pages.h"

#include "editor/Palette.h"

namespace juce
{
// JUCE's own loop step (what its modal loops run); public in all but the header.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

/** JUCE sizes a top-level window such as an alert against the display it would show on,
    and finds none on a machine without one (the gallery needs none). For as long as it
    lives, a display of a common size stands in when there is none. */
class StandInDisplay
{
public:
    StandInDisplay()
    {
        if (displays().getPrimaryDisplay() != nullptr)
            return;

        juce::Displays::Display screen;
        screen.isMain = true;
        screen.totalArea = screen.userArea = { 0, 0, 1280, 1024 };
        screen.scale = 1.0;
        screen.dpi = 96.0;
        displays().displays.add (screen);
        added = true;
    }

    ~StandInDisplay()
    {
        if (added)
            displays().displays.clear();
    }

private:
    // The list is JUCE's public record of the connected displays, read through a const
    // accessor; the Desktop owns it as a plain member.
    static juce::Displays& displays() { return const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()); }

    bool added = false;
    JUCE_DECLARE_NON_COPYABLE (StandInDisplay)
};

// The chooser's folder: a book whose chapters are named in three scripts, a folder of
// takes and a text file that the chooser's filter leaves out.
const char* const chapterNames[] = {
    "00 Opening Credits.flac",
    "01 The Lighthouse.wav",
    "02 Low Tide.mp3",
    "\xe7\xac\xac\xe4\xb8\x80\xe7\xab\xa0 \xe3\x81\xaf\xe3\x81\x98\xe3\x81\xbe\xe3\x82\x8a.wav", // 第一章 はじまり.wav
    "\xe7\xac\xac\xe5\x9b\x9b\xe7\xab\xa0 \xe9\x9b\xbe\xe4\xb8\xad\xe7\x9a\x84\xe5\xb2\xb8.mp3", // 第四章 雾中的岸.mp3
};

juce::File makeBook()
{
    const auto folder = juce::File ("~/The Quiet Harbour");
    folder.getChildFile ("Takes").createDirectory();
    folder.getChildFile ("notes.txt").replaceWithText ("Pick-ups: 02, 04.\n");

    // Fixed sizes and dates: the rows read the same on every run.
    const auto date = juce::Time (2024, 4, 14, 9, 30);
    auto size = 180000;

    for (const auto* name : chapterNames)
    {
        const auto file = folder.getChildFile (utf8 (name));
        juce::MemoryBlock bytes ((size_t) size, true);
        file.replaceWithData (bytes.getData(), bytes.getSize());
        file.setLastModificationTime (date);
        size += 37000;
    }

    folder.getChildFile ("Takes").setLastModificationTime (date);
    folder.getChildFile ("notes.txt").setLastModificationTime (date);
    return folder;
}

/** Dispatches messages until done() holds, for at most about ms milliseconds. */
void runMessagesUntil (int ms, const std::function<bool()>& done)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

    while (! done() && juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

constexpr int chooserWidth = 600, chooserHeight = 500; // JUCE's default size for it
constexpr int margin = 40;

// "Add files...": JUCE's chooser as it builds one for a FileChooser with these flags,
// with the Japanese chapter selected.
void paintChooser (juce::Graphics& g, bool dark)
{
    Tolva::useColours (dark);
    g.fillAll (Tolva::colours::window);

    const auto folder = makeBook();
    const juce::WildcardFileFilter filter ("*.wav;*.mp3;*.aif;*.aiff;*.flac;*.m4b;*.m4a", "*", {});
    const auto flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::canSelectDirectories | juce::FileBrowserComponent::canSelectMultipleItems;

    juce::FileBrowserComponent browser (flags, folder, &filter, nullptr);
    juce::Component desk;
    desk.setBounds (0, 0, chooserWidth + 2 * margin, chooserHeight + 2 * margin);
    juce::FileChooserDialogBox box ("Choose chapters to check", {}, browser, false,
                                    browser.findColour (juce::AlertWindow::backgroundColourId), &desk);
    box.setBounds (margin, margin, chooserWidth, chooserHeight);

    // The list is read on a thread of the browser's and shown from the message loop.
    auto* shown = browser.getDisplayComponent();
    auto* rows = dynamic_cast<juce::ListBox*> (shown);
    const auto expected = (int) std::size (chapterNames) + 1; // and the folder of takes
    runMessagesUntil (5000, [&] {
        return ! shown->directoryContentsList.isStillLoading() && shown->directoryContentsList.getNumFiles() == expected
               && rows != nullptr && rows->getComponentForRowNumber (expected - 1) != nullptr;
    });

    shown->setSelectedFile (folder.getChildFile (utf8 (chapterNames[3])));
    runMessagesUntil (100, [] { return false; });

    desk.paintEntireComponent (g, false);
    folder.deleteRecursively();
}

constexpr int questionWidth = 640, questionHeight = 260;

// The question JUCE's save dialog asks (with the words and buttons it gives it) when the
// chosen report exists, as JUCE's default look makes it.
void paintOverwriteQuestion (juce::Graphics& g, bool dark)
{
    Tolva::useColours (dark);
    g.fillAll (Tolva::colours::window);

    const StandInDisplay screen;
    const juce::String path ("/home/narrator/Documents/Tolva report 2024-04-14.txt");
    std::unique_ptr<juce::AlertWindow> alert (juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
        "File already exists", "There's already a file called: " + path + "\n\nAre you sure you want to overwrite it?",
        "Overwrite", "Cancel", {}, juce::MessageBoxIconType::WarningIcon, 2, nullptr));

    const auto area = juce::Rectangle<int> (questionWidth, questionHeight).withSizeKeepingCentre (alert->getWidth(), alert->getHeight());
    g.setOrigin (area.getPosition());
    alert->paintEntireComponent (g, false);
}

const bool added = TolvaGallery::add ({ "juce-chooser-dark", chooserWidth + 2 * margin, chooserHeight + 2 * margin, [] (juce::Graphics& g) { paintChooser (g, true); } })
                   && TolvaGallery::add ({ "juce-chooser-light", chooserWidth + 2 * margin, chooserHeight + 2 * margin, [] (juce::Graphics& g) { paintChooser (g, false); } })
                   && TolvaGallery::add ({ "juce-overwrite-dark", questionWidth, questionHeight, [] (juce::Graphics& g) { paintOverwriteQuestion (g, true); } })
                   && TolvaGallery::add ({ "juce-overwrite-light", questionWidth, questionHeight, [] (juce::Graphics& g) { paintOverwriteQuestion (g, false); } });
} // namespace
