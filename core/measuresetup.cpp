/*
 * Reads the set-up of a measurement from typed texts, either a form's entries through readSetup or
 * a command line through parseMeasureArguments, and answers a refusal with a message that says
 * what to enter. Both routes use the same quantity parsers, which bring lengths, gratings and
 * light to millimetres, and both end their numbers in check, which tests them against each other.
 * The first problem met ends the reading, so the order of entries and tests decides what is
 * reported. A fault carries a SetupEntry, which entryName turns into a label and optionOf into an
 * option.
 */
#include "core/measuresetup.h"

#include "core/errors.h"
#include "core/numbers.h"
#include "core/pipeline.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <utility>

namespace core {

namespace {

// What a unit measures: the quantities below take one or more of these.
enum UnitKind : unsigned { kLength = 1, kLinePairs = 2, kLight = 4 };

// A value in the unit is value * times / over millimetres; in line pairs per length, the period
// is times / (over * value). Dividing by an exact power of ten gives the double nearest the
// value typed: "1100nm" is 1.1e-3, where 1100 * 1e-6 is a unit in the last place below it.
struct Unit {
    std::string_view name; // lower case, as the typed unit is compared
    UnitKind kind;
    double times;
    double over;
};

// Named apart from the table because it also serves as the unit of a wavelength typed without one.
constexpr Unit kNanometre{"nm", kLight, 1.0, 1e6};

// A typed unit must match a name whole. ASCII capitals are folded first, so "254MM" is read, but
// the names beyond ASCII match byte for byte in UTF-8. With "a", 5500 becomes 5500 / 1e7, or
// 0.00055 mm.
constexpr Unit kUnits[] = {
    {"mm", kLength, 1.0, 1.0},
    {"cm", kLength, 10.0, 1.0},
    {"m", kLength, 1000.0, 1.0},
    {"in", kLength, 25.4, 1.0},
    {"inch", kLength, 25.4, 1.0},
    {"inches", kLength, 25.4, 1.0},
    {"\"", kLength, 25.4, 1.0},
    {"lpmm", kLinePairs, 1.0, 1.0},
    {"lp/mm", kLinePairs, 1.0, 1.0},
    {"lpi", kLinePairs, 25.4, 1.0},
    {"lp/in", kLinePairs, 25.4, 1.0},
    kNanometre,
    {"um", kLight, 1.0, 1e3},
    {"\xC2\xB5m", kLight, 1.0, 1e3}, // the micro sign
    {"\xCE\xBCm", kLight, 1.0, 1e3}, // the Greek mu
    {"micron", kLight, 1.0, 1e3},
    {"microns", kLight, 1.0, 1e3},
    {"a", kLight, 1.0, 1e7},
    {"\xC3\x85", kLight, 1.0, 1e7},     // the letter Å
    {"\xE2\x84\xAB", kLight, 1.0, 1e7}, // the ångström sign
};

// What a text is read as, and the example its messages give.
struct Quantity {
    // A mask of UnitKind bits: a grating can be given as line pairs or as the length of its
    // period.
    unsigned kinds;
    std::string_view what;
    std::string_view example;
};

constexpr Quantity kLengthQuantity{kLength, "a length", "254mm or 10in"};
constexpr Quantity kGratingQuantity{kLength | kLinePairs, "a grating",
                                    "100lpi, 3.94lpmm or 0.254mm"};
constexpr Quantity kWavelengthQuantity{kLight, "a wavelength", "550nm or 0.55um"};

// Unlike std::isdigit this accepts negative char values, which UTF-8 bytes can have, and does not
// depend on the locale.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Bytes outside A to Z stay as they are, so UTF-8 sequences are not broken and still compare equal
// to the names in kUnits.
std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Testers write a decimal point or a comma, whatever the desktop's locale: a number with a comma
// and no point has a decimal comma.
std::string_view separatorOf(std::string_view number) {
    // "3,94" gets a decimal comma and so does "1,000", which therefore means one. With both
    // characters present, as in "1,000.5", the point is the separator and the comma is left for
    // textToFloat to judge.
    return number.find(',') != std::string_view::npos && number.find('.') == std::string_view::npos
               ? ","
               : ".";
}

// The number rules of the screens, with either separator: the value, or why there is none.
std::variant<double, std::string> readNumber(std::string_view number) {
    // Turns the exception into a returned text, so that callers can build it into a message of
    // their own.
    try {
        return textToFloat(number, separatorOf(number));
    } catch (const PlatformError& error) {
        return error.message();
    }
}

// Where the number of "254 mm" ends: after the spaces, signs, digits, separators and exponents
// textToFloat reads, an "e" counting only where digits follow it. The unit is the rest.
std::size_t numberEnd(std::string_view text) {
    // Carries its own bounds check, because the exponent test looks up to two characters ahead.
    const auto digitAt = [&](std::size_t i) { return i < text.size() && isDigit(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // In "1.5e-4m" the "e" counts, since a sign and a digit follow, and the unit is "m". In
        // "10em" it does not, and the unit is "em".
        const bool exponent =
            (c == 'e' || c == 'E') &&
            (digitAt(i + 1) ||
             (i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-') && digitAt(i + 2)));
        // Only the kind of character is tested, not the form of the number: "1-2mm" yields "1-2",
        // which is left to textToFloat.
        if (!(isDigit(c) || c == ' ' || c == '+' || c == '-' || c == '.' || c == ',' || exponent))
            break;
        ++i;
    }
    return i;
}

// Reads a number and its unit; `bare` is the unit of a number written without one, or null
// where a unit must be written.
Parsed readQuantity(std::string_view text, const Quantity& quantity, const Unit* bare = nullptr) {
    // Each refusal quotes the whole text as typed and closes with an example of the quantity asked
    // for.
    const auto refused = [&](const std::string& problem) {
        return Parsed{0.0, "'" + quotable(text) + "' " + problem + ": write " +
                               std::string(quantity.what) + " such as " +
                               std::string(quantity.example) + "."};
    };
    if (IsBlankEntry(text))
        return {0.0, "Nothing is entered: write " + std::string(quantity.what) + " such as " +
                         std::string(quantity.example) + "."};

    const std::size_t end = numberEnd(text);
    const std::string_view number = text.substr(0, end);
    std::string_view unitText = text.substr(end);
    // Spaces before the unit were already taken by numberEnd, so only those at the end remain:
    // "254 mm " leaves "mm".
    while (!unitText.empty() && unitText.back() == ' ')
        unitText.remove_suffix(1);
    if (IsBlankEntry(number))
        return refused("has no number");

    // The default unit applies only where nothing follows the number. A typed unit that is not
    // found leaves the pointer null instead of falling back to it.
    const Unit* unit = unitText.empty() ? bare : nullptr;
    const std::string typedUnit = lowerCase(unitText);
    // The kind is tested with the name, so a unit of the wrong kind counts as unknown: "254nm" is
    // refused as a length.
    for (const Unit& candidate : kUnits)
        if ((candidate.kind & quantity.kinds) && candidate.name == typedUnit)
            unit = &candidate;
    if (unitText.empty() && !unit)
        return refused("has a unit missing");
    if (!unit)
        return refused("has an unknown unit, '" + quotable(unitText) + "'");

    const auto read = readNumber(number);
    if (const auto* error = std::get_if<std::string>(&read))
        return refused("has a number that cannot be read (" + *error + ")");
    const double value = std::get<double>(read);

    // Multiplies before dividing, so 10in is 10 * 25.4 / 1, or 254 mm.
    double millimetres = value * unit->times / unit->over;
    // Line pairs per length are the reciprocal of a period, which replaces the product above:
    // 100lpi is 25.4 / (1 * 100), or 0.254 mm. Zero would divide by zero and a negative count has
    // no period; the negated test refuses NaN as well.
    if (unit->kind == kLinePairs) {
        if (!(value > 0.0))
            return refused("has no period (its line pairs must be above zero)");
        millimetres = unit->times / (unit->over * value);
    }
    // Catches a conversion that overflows although the number itself was finite, such as 1e308
    // metres times 1000.
    if (!std::isfinite(millimetres))
        return refused("is out of range");
    return {millimetres, {}};
}

std::string millimetres(double value) {
    return formatGeneral(value, 6, ".") + "mm";
}

// Takes millimetres like the rest of the set-up: 0.00055 is written as 550nm.
std::string nanometres(double value) {
    return formatGeneral(value * 1e6, 6, ".") + "nm";
}

// The light a Ronchi test is watched in, from near ultraviolet to near infrared, millimetres.
constexpr double kShortestWavelength = 0.3e-3;
constexpr double kLongestWavelength = 1.1e-3;

std::optional<SetupFault> checkWavelength(SetupEntry entry, std::string_view name,
                                          double wavelength, std::string_view example) {
    // Both limits are allowed. "1100nm" is read as 1100 / 1e6, the same double as 1.1e-3, so it
    // passes; NaN fails both comparisons and gets the fault.
    if (wavelength >= kShortestWavelength && wavelength <= kLongestWavelength)
        return std::nullopt;
    return SetupFault{entry, "The " + std::string(name) + ", " + nanometres(wavelength) +
                                 ", lies outside " + nanometres(kShortestWavelength) + " to " +
                                 nanometres(kLongestWavelength) + ": enter one such as " +
                                 std::string(example) + "."};
}

} // namespace

// No default unit is passed, so a bare "254" is refused. The sign is not judged here, because an
// offset may be negative; check refuses the lengths that may not be.
Parsed parseLength(std::string_view text) {
    return readQuantity(text, kLengthQuantity);
}

// A length is taken as the line-pair period itself, so 0.254mm and 100lpi describe the same
// grating.
Parsed parseGrating(std::string_view text) {
    return readQuantity(text, kGratingQuantity);
}

// Requires a written unit, unlike the readers in readSetup and parseMeasureArguments that take a
// bare number as nanometres.
Parsed parseWavelength(std::string_view text) {
    return readQuantity(text, kWavelengthQuantity);
}

Parsed parseConic(std::string_view text) {
    std::string_view trimmed = text;
    // Trimmed for comparing the names; the number below is read from the untrimmed text.
    while (!trimmed.empty() && trimmed.front() == ' ')
        trimmed.remove_prefix(1);
    while (!trimmed.empty() && trimmed.back() == ' ')
        trimmed.remove_suffix(1);
    const std::string word = lowerCase(trimmed);
    if (word == "paraboloid")
        return {-1.0, {}};
    if (word == "sphere")
        return {0.0, {}};
    const auto read = readNumber(text);
    if (const auto* value = std::get_if<double>(&read))
        return {*value, {}};
    // The reader's own reason is dropped here, since the text may have been meant as a name rather
    // than a number.
    return {0.0, "'" + quotable(text) +
                     "' is not a conic: write a number or a name, such as -1, paraboloid or "
                     "sphere."};
}

// The diameter comes first and the radius second because later tests measure against them: the
// obstruction against D, the offset against R. Their messages also derive examples from D, so it
// must be known to be positive by then.
std::optional<SetupFault> check(const MeasureSetup& setup) {
    const double D = setup.diameter;
    const double R = setup.radiusOfCurvature;
    // Written so that NaN fails every test as well.
    if (!(D > 0.0))
        return SetupFault{SetupEntry::Diameter,
                          "The diameter, " + millimetres(D) +
                              ", is not above zero: enter the mirror's clear aperture, such as "
                              "254mm or 10in."};
    // For a 254 mm mirror the example is a radius of 2032mm, or a focal length of 1016mm when that
    // was what the user entered. The radius held is already doubled, hence R / 2 for quoting the
    // entry back.
    if (!(R > D)) {
        const std::string entered =
            setup.enteredAsFocalLength
                ? " (twice the focal length entered, " + millimetres(R / 2) + ")"
                : "";
        const std::string example = setup.enteredAsFocalLength
                                        ? "a focal length of " + millimetres(4 * D)
                                        : "a radius of curvature of " + millimetres(8 * D);
        return SetupFault{SetupEntry::RadiusOfCurvature,
                          "The radius of curvature, " + millimetres(R) + entered +
                              ", is not above the diameter, " + millimetres(D) +
                              ": R/D must be above 1, such as " + example +
                              " (R/D 8) for this mirror."};
    }
    if (!(setup.gratingPeriod > 0.0))
        return SetupFault{SetupEntry::GratingPeriod,
                          "The grating's line-pair period, " + millimetres(setup.gratingPeriod) +
                              ", is not above zero: enter the grating such as 100lpi, 3.94lpmm "
                              "or 0.254mm."};
    // Tested only if an offset was given. A radius of 2032 mm allows up to 203.2 mm to either
    // side, the limit included.
    if (setup.offset && !(std::abs(*setup.offset) <= R / 10))
        return SetupFault{SetupEntry::Offset,
                          "The grating's offset, " + millimetres(*setup.offset) +
                              ", lies beyond a tenth of the radius of curvature (" +
                              millimetres(R / 10) +
                              ") from the centre of curvature: measure it from the centre of "
                              "curvature, negative inside, such as -0.3in."};
    // Zero is accepted and means no obstruction; one as wide as the mirror is refused, as it would
    // leave no surface.
    if (!(setup.obstruction >= 0.0 && setup.obstruction < D))
        return SetupFault{SetupEntry::Obstruction,
                          "The central obstruction, " + millimetres(setup.obstruction) +
                              (setup.obstruction < 0.0
                                   ? ", is below zero"
                                   : ", is not smaller than the diameter, " + millimetres(D)) +
                              ": enter the diameter of the hole or obstruction to leave out, "
                              "such as 50mm, or 0mm for none."};
    if (auto fault = checkWavelength(SetupEntry::TestWavelength, "test wavelength",
                                     setup.testWavelength, "550nm or 0.55um"))
        return fault;
    if (auto fault = checkWavelength(SetupEntry::ReportWavelength, "reporting wavelength",
                                     setup.reportWavelength, "550nm or 632.8nm"))
        return fault;
    // Any finite conic is accepted, with no limit on its size.
    if (!std::isfinite(setup.targetConic))
        return SetupFault{SetupEntry::TargetConic,
                          "The target conic is not a number: enter one such as -1 for a "
                          "paraboloid or 0 for a sphere."};
    return std::nullopt;
}

// The flag changes one label: the radius is called by the quantity the user actually typed.
std::string entryName(SetupEntry entry, bool focalLength) {
    switch (entry) {
    case SetupEntry::Diameter:
        return "Clear diameter";
    case SetupEntry::RadiusOfCurvature:
        return focalLength ? "Focal length" : "Radius of curvature";
    case SetupEntry::GratingPeriod:
        return "Grating";
    case SetupEntry::Offset:
        return "Grating's offset";
    case SetupEntry::Obstruction:
        return "Central obstruction";
    case SetupEntry::TestWavelength:
        return "Test light";
    case SetupEntry::ReportWavelength:
        return "Reporting wavelength";
    case SetupEntry::TargetConic:
        return "Target conic";
    }
    // Reached only by a value that is none of the enumerators, which gets an empty name.
    return {};
}

// Runs through the entries in a table, then settles what depends on several of them, and lastly
// calls check. Faults from either stage get the entry's label in front, such as "Grating: ".
std::variant<MeasureSetup, SetupFault> readSetup(const SetupTexts& texts) {
    MeasureSetup setup;
    setup.enteredAsFocalLength = texts.focalLength;
    const auto refused = [&](SetupEntry entry, const std::string& reason) {
        return SetupFault{entry, entryName(entry, texts.focalLength) + ": " + reason};
    };
    // A bare number is taken as nanometres, so "550" and "550nm" both give 0.00055 mm.
    const auto nanometresOrUnit = [](std::string_view text) {
        return readQuantity(text, kWavelengthQuantity, &kNanometre);
    };
    struct Entry {
        SetupEntry entry;
        const std::string& text;
        std::function<Parsed(std::string_view)> parse;
        // A reference, so the loop can store through it although the table is const. It points
        // into locals of this function, so an Entry must not outlive the call.
        double& into;
        bool optional;
    };
    // Held apart from the set-up: the radius may be a focal length still to be doubled, and the
    // offset must stay unset when its text is blank.
    double radius = 0.0, offset = 0.0;
    // The rows are read in this order, so the topmost entry that cannot be read is the one
    // reported.
    const Entry entries[] = {
        {SetupEntry::Diameter, texts.diameter, parseLength, setup.diameter, false},
        {SetupEntry::RadiusOfCurvature, texts.radius, parseLength, radius, false},
        {SetupEntry::GratingPeriod, texts.grating, parseGrating, setup.gratingPeriod, false},
        {SetupEntry::Offset, texts.offset, parseLength, offset, true},
        {SetupEntry::Obstruction, texts.obstruction, parseLength, setup.obstruction, true},
        {SetupEntry::TestWavelength, texts.testWavelength, nanometresOrUnit, setup.testWavelength,
         false},
        {SetupEntry::ReportWavelength, texts.reportWavelength, nanometresOrUnit,
         setup.reportWavelength, false},
        {SetupEntry::TargetConic, texts.targetConic, parseConic, setup.targetConic, false},
    };
    for (const Entry& entry : entries) {
        // A blank optional entry keeps the value its target started with; a blank required one
        // goes to its parser.
        if (entry.optional && IsBlankEntry(entry.text))
            continue;
        const Parsed parsed = entry.parse(entry.text);
        if (!parsed.ok())
            return refused(entry.entry, parsed.error);
        entry.into = parsed.value;
    }
    // The radius of curvature is twice the focal length: 1016 mm becomes 2032 mm.
    setup.radiusOfCurvature = texts.focalLength ? 2.0 * radius : radius;
    if (!IsBlankEntry(texts.offset))
        setup.offset = offset;
    // The sign of a typed offset overrides the side chosen: -0.3in is inside, while zero counts as
    // outside.
    setup.inside = setup.offset ? *setup.offset < 0.0 : texts.inside;
    setup.source = texts.source;
    if (auto fault = check(setup))
        return refused(fault->entry, fault->reason);
    return setup;
}

std::optional<std::string> fNumberMismatch(double menuFNumber, const MeasureSetup& setup) {
    const double fNumber = setup.fNumber();
    const double difference = std::abs(menuFNumber - fNumber);
    // The tolerance is one per cent of the set-up's own R/D: at R/D 8 a menu number from 7.92 to
    // 8.08 raises no message.
    if (difference <= 0.01 * fNumber)
        return std::nullopt;
    // One decimal, or two where one would show the main menu's own number.
    const int digits = difference > 0.05 ? 1 : 2;
    return "The main menu's F-number " + formatGeneral(menuFNumber, 15, ".") +
           " differs from this set-up's R/D of " + formatFixed(fNumber, 15, digits, ".") + ".";
}

namespace {

struct Option {
    std::string_view name;
    std::string_view example; // of a value; empty for an option that takes none
    std::string_view meaning; // what its value gives
};

// An empty example marks an option as a flag, and the parser then takes no value for it. A new
// option with a value therefore needs an example and a meaning, which giveIt puts into its
// messages. optionList names the options in this order.
constexpr Option kOptions[] = {
    {"--json", "", ""},
    {"--diameter", "254mm", "the mirror's clear aperture"},
    {"--roc", "2032mm", "the radius of curvature"},
    {"--focal", "1016mm", "the focal length"},
    {"--grating", "100lpi", "the grating"},
    {"--offset", "-0.3in", "the grating's offset from the centre of curvature, negative inside"},
    {"--inside", "", ""},
    {"--outside", "", ""},
    {"--source", "fixed", "whether the lamp moves with the grating, moving or fixed"},
    {"--wavelength", "589nm", "the test wavelength"},
    {"--report-wavelength", "632.8nm", "the wavelength the errors are reported in"},
    {"--target", "sphere", "the target conic, a number, paraboloid or sphere"},
    {"--obstruction", "50mm", "the diameter of a central hole or obstruction to leave out"},
    {"--second", "turned.jpg", "the second photograph, with the grating turned a quarter turn"},
    {"--mirror-turned", "turned.jpg",
     "the second photograph, with the mirror turned a quarter turn counter-clockwise"},
};

// Names must match whole: there are no abbreviations, and "--roc=2032mm" is an unknown option. The
// pointer refers to the constant table and stays valid.
const Option* findOption(std::string_view name) {
    for (const Option& option : kOptions)
        if (option.name == name)
            return &option;
    return nullptr;
}

std::string optionList() {
    std::string list;
    // Joins the names with commas and puts "and" before the last one.
    for (std::size_t i = 0; i < std::size(kOptions); ++i)
        list += (i == 0                         ? ""
                 : i + 1 == std::size(kOptions) ? " and "
                                                : ", ") +
                std::string(kOptions[i].name);
    return list;
}

// Needs an option that takes a value, since a flag has neither meaning nor example to put into the
// sentence.
std::string giveIt(const Option& option) {
    return "give " + std::string(option.meaning) + ", such as " + std::string(option.name) + " " +
           std::string(option.example) + ".";
}

// Names the option behind an entry that check refused, so that the user sees the one typed:
// --focal or --roc for the same radius.
std::string_view optionOf(SetupEntry entry, bool enteredAsFocalLength) {
    switch (entry) {
    case SetupEntry::Diameter:
        return "--diameter";
    case SetupEntry::RadiusOfCurvature:
        return enteredAsFocalLength ? "--focal" : "--roc";
    case SetupEntry::GratingPeriod:
        return "--grating";
    case SetupEntry::Offset:
        return "--offset";
    case SetupEntry::Obstruction:
        return "--obstruction";
    case SetupEntry::TestWavelength:
        return "--wavelength";
    case SetupEntry::ReportWavelength:
        return "--report-wavelength";
    case SetupEntry::TargetConic:
        // Leaves the switch for the return below it, so the function also ends with a value for
        // anything outside the enumeration.
        break;
    }
    return "--target";
}

} // namespace

// Works in two passes: the first sorts the arguments into photographs and options with their
// values, the second reads the options in a fixed order. Faults in the second pass thus do not
// depend on the order typed. The list is taken by value because its strings are moved out.
std::variant<MeasureArguments, ArgumentFault> parseMeasureArguments(std::vector<std::string> args) {
    MeasureArguments accepted;
    // The keys view the names in kOptions, not the arguments, whose strings are moved away while
    // the map is in use.
    std::map<std::string_view, std::string> given; // option name to value, empty for a flag
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string& arg = args[i];
        // An empty argument counts as a photograph, and the test for it must precede arg[0]. After
        // "--" a name beginning with a dash is a photograph too.
        if (optionsEnded || arg.empty() || arg[0] != '-') {
            accepted.photos.push_back(std::move(arg));
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const Option* option = findOption(arg);
        if (!option)
            return ArgumentFault{arg, "an unknown option: the options are " + optionList() + "."};
        if (given.contains(option->name))
            return ArgumentFault{arg, "given twice: give it once."};
        std::string value;
        if (!option->example.empty()) {
            // A value never begins with "--", and "--diameter --roc 2032mm" misses one: a
            // negative offset begins with one dash.
            if (i + 1 == args.size() || args[i + 1].starts_with("--"))
                return ArgumentFault{arg, "has no value: " + giveIt(*option)};
            // Advancing i here keeps the loop from seeing the value again as a photograph or, with
            // "-0.3in", as an unknown option.
            value = std::move(args[++i]);
        }
        // A flag is stored with an empty value; its presence in the map is what counts.
        given.emplace(option->name, std::move(value));
    }

    // Null means not given, so the result also serves as a yes or no. The pointers stay good
    // because the map no longer changes after the loop.
    const auto valueOf = [&](std::string_view name) -> const std::string* {
        const auto found = given.find(name);
        return found == given.end() ? nullptr : &found->second;
    };
    // Reads an option's value, if given, into `into`; the option's fault where it is refused.
    const auto read = [&](std::string_view name, Parsed (*parse)(std::string_view),
                          double& into) -> std::optional<ArgumentFault> {
        // An option not given returns no fault and leaves `into` alone, so the set-up's initial
        // value stands. Where an option is required, its presence must be tested separately.
        const std::string* text = valueOf(name);
        if (!text)
            return std::nullopt;
        const Parsed parsed = parse(*text);
        if (!parsed.ok())
            return ArgumentFault{std::string(name), parsed.error};
        into = parsed.value;
        return std::nullopt;
    };
    // The name must be one in kOptions, because the result of findOption is dereferenced
    // unchecked.
    const auto missing = [&](std::string_view name) {
        return ArgumentFault{std::string(name), "missing: " + giveIt(*findOption(name))};
    };
    // The test and reporting wavelengths take a bare number as nanometres.
    const auto nanometresOrUnit = [](std::string_view text) {
        return readQuantity(text, kWavelengthQuantity, &kNanometre);
    };

    MeasureSetup& setup = accepted.setup;
    accepted.json = valueOf("--json") != nullptr;
    if (!valueOf("--diameter"))
        return missing("--diameter");
    if (auto fault = read("--diameter", parseLength, setup.diameter))
        return *fault;

    // The conflict is tested before either value is read, so giving both is reported even if one
    // of them is unreadable.
    if (valueOf("--roc") && valueOf("--focal"))
        return ArgumentFault{"--focal", "given with --roc: give the radius of curvature or the "
                                        "focal length, not both."};
    if (!valueOf("--roc") && !valueOf("--focal"))
        return ArgumentFault{"--roc", "missing: " + giveIt(*findOption("--roc")) + " Or " +
                                          giveIt(*findOption("--focal"))};
    if (auto fault = read("--roc", parseLength, setup.radiusOfCurvature))
        return *fault;
    double focalLength = 0.0;
    if (auto fault = read("--focal", parseLength, focalLength))
        return *fault;
    // The flag makes check quote the focal length and optionOf name --focal if the radius is
    // refused.
    if (valueOf("--focal")) {
        setup.radiusOfCurvature = 2 * focalLength;
        setup.enteredAsFocalLength = true;
    }

    if (!valueOf("--grating"))
        return missing("--grating");
    if (auto fault = read("--grating", parseGrating, setup.gratingPeriod))
        return *fault;

    const bool hasOffset = valueOf("--offset"), inside = valueOf("--inside"),
               outside = valueOf("--outside");
    // The three are counted as 0 or 1 each, and exactly one must be given.
    if (hasOffset + inside + outside == 0)
        return ArgumentFault{"--offset", "missing: " + giveIt(*findOption("--offset")) +
                                             " Or give only the side, --inside or --outside."};
    // Names the later option of the clash: --inside with --outside blames --outside, given with
    // --inside. With all three it is --outside, given with --offset.
    if (hasOffset + inside + outside > 1)
        return ArgumentFault{std::string(outside ? "--outside" : "--inside"),
                             "given with " + std::string(hasOffset ? "--offset" : "--inside") +
                                 ": give the grating's offset, whose sign says the side, or "
                                 "the side alone, --inside or --outside."};
    double offset = 0.0;
    if (auto fault = read("--offset", parseLength, offset))
        return *fault;
    if (hasOffset)
        setup.offset = offset;
    // With an offset the sign decides and zero counts as outside; without one exactly one flag was
    // given, so no --inside means --outside.
    setup.inside = hasOffset ? offset < 0.0 : inside;

    if (const std::string* source = valueOf("--source")) {
        // Capitals are folded, so "Fixed" is accepted; the message still quotes the word as typed.
        const std::string word = lowerCase(*source);
        if (word != "moving" && word != "fixed")
            return ArgumentFault{"--source", "'" + quotable(*source) +
                                                 "' is neither moving nor fixed: give --source "
                                                 "moving, the lamp moving with the grating, or "
                                                 "--source fixed."};
        setup.source = word == "fixed" ? Source::Fixed : Source::Moving;
    }
    if (auto fault = read("--wavelength", nanometresOrUnit, setup.testWavelength))
        return *fault;
    if (auto fault = read("--report-wavelength", nanometresOrUnit, setup.reportWavelength))
        return *fault;
    if (auto fault = read("--target", parseConic, setup.targetConic))
        return *fault;
    if (auto fault = read("--obstruction", parseLength, setup.obstruction))
        return *fault;

    // Runs once all numbers are in, since its tests compare them with each other. A set-up that is
    // refused is reported before a missing photograph.
    if (const auto fault = check(setup))
        return ArgumentFault{std::string(optionOf(fault->entry, setup.enteredAsFocalLength)),
                             fault->reason};
    if (accepted.photos.empty())
        return ArgumentFault{"PHOTO", "no photograph: name one or more photographs of the "
                                      "Ronchigram, such as mirror.jpg."};
    const std::string* second = valueOf("--second");
    const std::string* mirrorTurned = valueOf("--mirror-turned");
    if (second && mirrorTurned)
        return ArgumentFault{"--mirror-turned",
                             "given with --second: the second photograph was taken with either "
                             "the grating turned (--second) or the mirror turned "
                             "(--mirror-turned), not both."};
    // No photograph at all was refused above, so a count other than one means two or more here.
    if ((second || mirrorTurned) && accepted.photos.size() != 1)
        return ArgumentFault{second ? "--second" : "--mirror-turned",
                             "given with " + std::to_string(accepted.photos.size()) +
                                 " photographs: name one PHOTO, the first of the pair, with it."};
    if (second || mirrorTurned) {
        // Both options fill the same field; mirrorTurned records which of the two turns the second
        // photograph shows.
        accepted.second = second ? *second : *mirrorTurned;
        accepted.mirrorTurned = mirrorTurned != nullptr;
    }
    return accepted;
}

} // namespace core
