// tolva_editor_gallery OUTDIR [NAME-PREFIX]: paints every page of the editor gallery
// (the whole editor in canned states, its views and panels) with JUCE's software
// renderer into OUTDIR/<page>.png, for reviewing them without a display. It runs with
// a temporary home folder, so it never touches the user's settings.
#include "Pages.h"

#include "tools/home/TemporaryHome.h"

#include <iostream>

namespace TolvaGallery
{
std::vector<Page>& pages()
{
    static std::vector<Page> all;
    return all;
}

bool add (Page page)
{
    pages().push_back (std::move (page));
    return true;
}
} // namespace TolvaGallery

int main (int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::cerr << "usage: tolva_editor_gallery OUTDIR [NAME-PREFIX]\n";
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const juce::String prefix = argc == 3 ? argv[2] : "";

    const TolvaTools::TemporaryHome home ("tolva-editor-gallery");

    if (! home.made())
        return 1;

    auto result = 0;

    {
        const juce::ScopedJuceInitialiser_GUI gui;
        folder.createDirectory();

        for (const auto& page : TolvaGallery::pages())
        {
            if (! page.name.startsWith (prefix))
                continue;

            juce::Image image (juce::Image::ARGB, std::max (1, page.width), std::max (1, page.height), true, juce::SoftwareImageType());

            {
                juce::Graphics g (image);
                page.paint (g);
            }

            const auto out = folder.getChildFile (page.name + ".png");
            out.deleteFile();
            juce::FileOutputStream stream (out);
            juce::PNGImageFormat png;

            if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
            {
                std::cerr << "tolva_editor_gallery: cannot write " << out.getFullPathName() << "\n";
                result = 1;
            }
        }
    }

    return result;
}
