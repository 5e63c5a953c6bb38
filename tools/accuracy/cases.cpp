/*
 * Turns the cases of the three families into text: the cells of their CSV columns, the names of
 * their readings and a phrase for the surface. Each specialisation builds its table once, in a
 * function-local static on the first call, and hands every caller a reference to that same
 * constant object. The cells and phrases are lambdas without captures, because the fields that
 * hold them are plain function pointers; all they need must come in through the case and its
 * outcome.
 */
#include "cases.h"

#include "format.h"

#include <cmath>

namespace accuracy {

// The readings stand in the order in which run() fills Outcome::readings: good fraction,
// deviation, band width. Both name lists must keep that order, or values would appear under the
// wrong names.
template <> const CaseText<EdgeCase>& caseText<EdgeCase>() {
    static const CaseText<EdgeCase> text{
        .columns = {{"start", [](const EdgeCase& c, const Outcome&) { return fixed(c.start, 2); }},
                    {"depth_waves",
                     [](const EdgeCase& c, const Outcome&) { return fixed(c.depth, 2); }},
                    {"power", [](const EdgeCase& c, const Outcome&) { return fixed(c.power, 1); }},
                    {"entered_power",
                     [](const EdgeCase& c, const Outcome&) { return fixed(c.enteredPower(), 0); }}},
        .outcomeColumns = {},
        .readings = {QStringLiteral("p1"), QStringLiteral("Ko"), QStringLiteral("sig")},
        .readingColumns = {QStringLiteral("good_fraction"), QStringLiteral("deviation_bands"),
                           QStringLiteral("band_width")},
        .surface = [](const EdgeCase& c) {
            // The 'g' format drops trailing zeros, so a power of 2.0 reads "2" and 2.5 stays
            // "2.5".
            QString text =
                QStringLiteral("turned edge from %1, %2 wave deep, power %3")
                    .arg(fixed(c.start, 2), fixed(c.depth, 2), QString::number(c.power, 'g', 3));
            // With chosenPower at 0, enteredPower() returns the power itself, so the exact
            // comparison adds nothing; a true 2.5 entered as 3 gets the extra words.
            if (c.enteredPower() != c.power)
                text += QStringLiteral(", entered as %1").arg(fixed(c.enteredPower(), 0));
            return text;
        }};
    return text;
}

template <> const CaseText<AberrationCase>& caseText<AberrationCase>() {
    static const CaseText<AberrationCase> text{
        .columns = {{"conic",
                     [](const AberrationCase& c, const Outcome&) { return fixed(c.conic, 2); }},
                    {"r6_share",
                     [](const AberrationCase& c, const Outcome&) { return fixed(c.sixth, 2); }}},
        .outcomeColumns = {},
        .readings = {QStringLiteral("sig"), QStringLiteral("Ko")},
        .readingColumns = {QStringLiteral("span"), QStringLiteral("bend")},
        .surface = [](const AberrationCase& c) {
            QString text = QStringLiteral("conic %1").arg(fixed(c.conic, 2));
            // Zero means no sixth-power term, by the same exact test with which surfaceOf() leaves
            // it out.
            if (c.sixth != 0.0)
                text += QStringLiteral(" with r⁶ %1 of its departure").arg(fixed(c.sixth, 2));
            return text;
        }};
    return text;
}

template <> const CaseText<DefectCase>& caseText<DefectCase>() {
    static const CaseText<DefectCase> text{
        .columns = {{"profile",
                     [](const DefectCase& c, const Outcome&) {
                         // The CSV spells the profile in plain ASCII, unlike the phrase below.
                         return c.profile == Profile::Cosine ? QStringLiteral("cos2")
                                                             : QStringLiteral("gaussian");
                     }},
                    {"height_waves",
                     [](const DefectCase& c, const Outcome&) { return fixed(c.height, 2); }},
                    {"width",
                     [](const DefectCase& c, const Outcome&) { return fixed(c.width, 2); }}},
        .outcomeColumns = {{"folded",
                            [](const DefectCase&, const Outcome& o) {
                                // run() sets the flag before it checks readability, so an
                                // unreadable picture can still say "yes"; a case stopped earlier
                                // by diffraction keeps the default, "no".
                                return o.folded ? QStringLiteral("yes") : QStringLiteral("no");
                            }}},
        .readings = {QStringLiteral("K"), QStringLiteral("extent")},
        .readingColumns = {QStringLiteral("displacement_bands"), QStringLiteral("extent")},
        .surface = [](const DefectCase& c) {
            // The sign goes into the noun and the height is printed without it: -0.25 becomes a
            // hollow of 0.25 wave, while the height_waves column keeps the sign.
            return QStringLiteral("%1 %2 %3 wave, %4 of the diameter wide")
                .arg(c.profile == Profile::Cosine ? QStringLiteral("cos²")
                                                  : QStringLiteral("Gaussian"),
                     c.height > 0 ? QStringLiteral("hill") : QStringLiteral("hollow"),
                     fixed(std::abs(c.height), 2), fixed(c.width, 2));
        }};
    return text;
}

} // namespace accuracy
