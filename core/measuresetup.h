#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The set-up of a measurement from a photograph of a Ronchigram, as testers type it: lengths,
// gratings and wavelengths with their units, the checks that refuse a set-up no mirror can have,
// and the command line of the measuring tool. Every length comes out in millimetres.
namespace core {

// A number read from a tester's text, or why it could not be read.
struct Parsed {
    // Millimetres for a length, a grating's period and a wavelength; a conic as it is.
    double value = 0.0;
    std::string error; // in words with an example; empty when the text was read

    bool ok() const { return error.empty(); }
};

// A number and its unit: "254mm", "254 mm", "25.4cm", "1m", "10in", "10 inches", "10\"", with a
// decimal point or comma. A bare number is refused: a length always says its unit.
Parsed parseLength(std::string_view text);

// A grating as it is sold or measured: its line-pair spacing as a length ("0.254mm", "0.01in"),
// line pairs per millimetre ("3.94lpmm", "3.94 lp/mm") or per inch ("100lpi", "100 lp/in"). A
// grating of 100 lines per inch has 100 line pairs per inch, a period of 0.254 mm. Answers the
// line-pair period.
Parsed parseGrating(std::string_view text);

// A wavelength in nanometres ("550nm"), micrometres ("0.55um", "0.55µm", "0.55 microns") or
// ångströms ("5500A", "5500Å").
Parsed parseWavelength(std::string_view text);

// A conic constant: a number, "paraboloid" (-1) or "sphere" (0).
Parsed parseConic(std::string_view text);

// Whether the lamp moves with the grating, as on most testers, or stands still.
enum class Source { Moving, Fixed };

struct MeasureSetup {
    double diameter = 0.0;          // clear aperture, millimetres
    double radiusOfCurvature = 0.0; // millimetres
    // The tester gave the focal length instead (the radius is twice it): messages name it.
    bool enteredAsFocalLength = false;
    double gratingPeriod = 0.0; // line-pair spacing, millimetres
    // Where the grating stands from the centre of curvature as measured, millimetres, negative
    // inside; where it is not measured, only the side is known.
    std::optional<double> offset;
    bool inside = true; // the grating's side; an offset, where given, says it by its sign
    Source source = Source::Moving;
    double testWavelength = 0.55e-3;   // millimetres
    double reportWavelength = 0.55e-3; // the errors are reported in waves of it, millimetres
    double targetConic = -1.0;         // the surface the mirror is meant to be: a paraboloid
    // The diameter of a central hole or obstruction left out, millimetres; 0 for none.
    double obstruction = 0.0;

    // Of the test beam, as the main menu's F-number: radius of curvature over diameter.
    double fNumber() const { return radiusOfCurvature / diameter; }
};

// The entries of a set-up, as a check names them.
enum class SetupEntry {
    Diameter,
    RadiusOfCurvature,
    GratingPeriod,
    Offset,
    Obstruction,
    TestWavelength,
    ReportWavelength,
    TargetConic
};

struct SetupFault {
    SetupEntry entry;
    std::string reason; // names the entry, says what is wrong and gives an example
};

// The first entry of a set-up no measurement can take, in the order of SetupEntry: a diameter of
// zero or less, a radius of curvature not above the diameter, a grating period of zero or less,
// an offset beyond a tenth of the radius either way, an obstruction not smaller than the
// diameter or below zero, a wavelength outside 0.3 to 1.1 micrometres, a conic that is not a
// number. Nothing where the set-up can be measured.
std::optional<SetupFault> check(const MeasureSetup& setup);

// Words for the tester where the main menu's F-number differs from the set-up's R/D by more
// than 1% of it: "The main menu's F-number 10 differs from this set-up's R/D of 8.0."
std::optional<std::string> fNumberMismatch(double menuFNumber, const MeasureSetup& setup);

// A set-up as the measurement window's entries hold it, each text as typed.
struct SetupTexts {
    std::string diameter;
    std::string radius; // of curvature, or the focal length where `focalLength`
    bool focalLength = false;
    std::string grating;
    std::string offset; // blank where not measured: `inside` then gives the side
    bool inside = true;
    Source source = Source::Moving;
    std::string testWavelength;
    std::string reportWavelength;
    std::string targetConic;
    std::string obstruction; // blank for none
};

// The entry's name as the measurement window labels it.
std::string entryName(SetupEntry entry, bool focalLength);

// The set-up the texts give, or the first entry refused: one that cannot be read (a unit
// missing, a number that is not one) or that check() refuses, with the entry's name first. A
// wavelength's bare number is in nanometres.
std::variant<MeasureSetup, SetupFault> readSetup(const SetupTexts& texts);

// The command line of the measuring tool, accepted.
struct MeasureArguments {
    MeasureSetup setup;
    bool json = false;
    std::vector<std::string> photos;
    // The second photograph of a pair, with photos' one the first; empty for none. The grating was
    // turned a quarter turn for it (--second) or, with mirrorTurned, the mirror (--mirror-turned).
    std::string second;
    bool mirrorTurned = false;
};

// The command line refused: the entry at fault ("--roc", "PHOTO", an unknown option as typed)
// and why, in words.
struct ArgumentFault {
    std::string entry;
    std::string reason;
};

// Reads the arguments after the tool's name:
//   [--json] --diameter LEN (--roc LEN | --focal LEN) --grating GRATING
//   (--offset LEN | --inside | --outside) [--source moving|fixed] [--wavelength NM]
//   [--report-wavelength NM] [--target K] [--obstruction LEN]
//   (PHOTO... | (--second PHOTO2 | --mirror-turned PHOTO2) PHOTO)
// Lengths, gratings and conics as the parse functions above take them; a wavelength's bare
// number is in nanometres. An argument after "--" is a photograph whatever it begins with. The
// set-up passes check(). A second photograph takes exactly one PHOTO.
std::variant<MeasureArguments, ArgumentFault> parseMeasureArguments(std::vector<std::string> args);

} // namespace core
