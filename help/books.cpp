/*
 * Lays out two tabbed books as constant data: a window description for each, and a list of pages
 * whose rows give every picture or text list its object name, its frame on the page and its file.
 * The two constructors at the end hand these tables to BookForm. BookForm holds its BookData by
 * reference, so a table has to outlive its window; static storage sees to that.
 */
#include "help/books.h"

namespace help {

namespace {

// The traits are written out rather than taken from helpWindow, because this window has a dialog
// border, which helpWindow does not set. It opens maximized, so the bounds count once it is
// restored.
const platform::ScreenData kInformationWindow{
    .name = "KestrovaInformationForm",
    .traits = {.caption = QStringLiteral("Kestrova Information"),
               .bounds = {192, 24, 696, 679}, // client 688 x 652
               .colour = platform::clBtnFace,
               .border = platform::Border::Dialog,
               .titleIcons = platform::SystemMenu,
               .stayOnTop = true,
               .maximized = true,
               .escapeCloses = true}};

// The page control reaches x = 24 + 977 = 1001 and y = 8 + 713 = 721, past the client area of the
// restored window, hence scrollsWhenSmaller. firstPage counts from zero along this list, so 5
// opens Theory, the last page; adding, removing or moving a page ahead of it means changing that
// number. The sheet names do not follow the tab order: TabSheet6 comes first.
const BookData kInformationBook{
    .pageControl = {24, 8, 977, 713},
    .pages =
        {
            {"TabSheet6",
             QStringLiteral("General"),
             {lines("ListBox5", {192, 16, 577, 649}, "info-general.txt")}},
            {"TabSheet5",
             QStringLiteral("Essential Data"),
             {picture("Image2", {352, 16, 225, 217}, "spherical-aberration-centre-span.png"),
              lines("ListBox6", {184, 248, 585, 425}, "info-essential-data.txt")}},
            {"TabSheet2",
             QStringLiteral("Spherical Aberration"),
             {picture("Image1", {352, 0, 225, 281}, "spherical-aberration-bend-a-b.png"),
              lines("ListBox3", {176, 288, 585, 393}, "info-spherical-aberration.txt")}},
            {"TabSheet1",
             QStringLiteral("Turned Edge"),
             {picture("Image3", {376, 8, 225, 273}, "turned-edge-sphere-hook-x-y.png"),
              lines("ListBox1", {192, 288, 593, 385}, "info-turned-edge.txt")}},
            {"TabSheet4",
             QStringLiteral("Isolated Defect"),
             {picture("Image4", {360, 16, 217, 217}, "isolated-defect-photograph.png"),
              lines("ListBox4", {152, 240, 649, 433}, "info-isolated-defect.txt")}},
            {"TabSheet3",
             QStringLiteral("Theory"),
             {lines("ListBox2", {40, 8, 577, 593}, "info-theory.txt")}},
        },
    .firstPage = 5,
    .scrollsWhenSmaller = true};

const platform::ScreenData kHelpWindow{.name = "KestrovaHelpForm",
                                       .traits = helpWindow("Kestrova Help", {184, 0, 696, 719})};

// Pictures stand above the text: on the TDE page Image3 and Image4 both end at y = 105, Image5
// runs from 120 to 217 and the list starts at 224. Image names are unique across the whole book,
// since pictureTable finds a file by window and control name. With firstPage left at its default,
// the book opens on Program.
const BookData kHelpBook{
    .pageControl = {16, 8, 657, 673},
    .pages = {
        {"TabSheet1",
         QStringLiteral("Program"),
         {lines("ListBox1", {16, 40, 617, 593}, "book-program.txt")}},
        {"TabSheet2",
         QStringLiteral("Position"),
         {picture("Image6", {48, 8, 545, 73}, "grating-inside-outside-eye.png"),
          lines("ListBox5", {16, 88, 617, 545}, "book-position.txt")}},
        {"TabSheet3",
         QStringLiteral("Why"),
         {lines("ListBox4", {16, 8, 617, 625}, "book-why.txt")}},
        {"TabSheet4",
         QStringLiteral("Author"),
         {lines("ListBox3", {112, 40, 425, 201}, "book-author.txt")}},
        {"TabSheet5",
         QStringLiteral("Theory"),
         {lines("ListBox2", {24, 24, 601, 609}, "book-theory.txt")}},
        {"TabSheet6",
         QStringLiteral("Closed"),
         {picture("Image7", {184, 8, 297, 145}, "closed-bands-open-and-loops.png"),
          lines("ListBox6", {16, 160, 617, 473}, "book-closed.txt")}},
        {"TabSheet7",
         QStringLiteral("Slope"),
         {picture("Image1", {160, 0, 353, 417}, "raised-ridge-slope-analysis.png"),
          lines("ListBox10", {8, 424, 633, 217}, "book-slope.txt")}},
        {"TabSheet8",
         QStringLiteral("Analysis"),
         {picture("Image2", {80, 8, 481, 89}, "five-surfaces-a-to-e.png"),
          lines("ListBox8", {8, 104, 633, 529}, "book-analysis.txt")}},
        {"TabSheet9",
         QStringLiteral("Correct"),
         {lines("ListBox7", {8, 16, 633, 625}, "book-correct.txt")}},
        {"TabSheet10",
         QStringLiteral("TDE"),
         {picture("Image3", {8, 8, 313, 97}, "two-spheres-section.png"),
          picture("Image4", {344, 0, 297, 105}, "rolled-edge-sections.png"),
          picture("Image5", {136, 120, 361, 97}, "turned-edge-removal-lines.png"),
          lines("ListBox9", {8, 224, 633, 417}, "book-tde.txt")}},
        {"TabSheet11",
         QStringLiteral("Accuracy"),
         {lines("ListBox11", {8, 8, 633, 633}, "book-accuracy.txt")}},
        {"TabSheet12",
         QStringLiteral("TDE + Aspheric"),
         {picture("Image8", {0, 8, 641, 161}, "turned-edge-paraboloid-four-views.png"),
          lines("ListBox12", {8, 176, 633, 465}, "book-tde-aspheric.txt")}},
        {"TabSheet13",
         QStringLiteral("Centres"),
         {picture("Image9", {120, 0, 425, 193}, "fringe-centres-wide-bands.png"),
          lines("ListBox13", {8, 200, 633, 433}, "book-centres.txt")}},
    }};

} // namespace

// The tables contain strings and vectors filled during static initialisation, so neither window
// may be created from another file's static initialiser, which could run first.
TKestrovaInformationForm::TKestrovaInformationForm()
    : BookForm(kInformationWindow, kInformationBook) {}

TKestrovaHelpForm::TKestrovaHelpForm() : BookForm(kHelpWindow, kHelpBook) {}

} // namespace help
