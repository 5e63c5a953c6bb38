#pragma once

#include "pagevalues.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The accuracy page is written by hand in a template (docs/accuracy.md.in) that names the
// study's numbers; the study publishes them, with its generated tables, in a data file
// (docs/accuracy-numbers.json), and render() fills the template from it. So the page can be
// rendered again, and its claims checked, without running the study.
//
// In the template:
//   {name|2}       a number with two decimals ("{name|0}" for a count)
//   {name|%}       a share as a whole per cent: 0.294 gives "29%"
//   {name}         a text the study writes (a list of reasons, say)
//   {table:name}   a generated markdown table, on a line of its own
//   {figure:name}  the path of a figure, as in ![what it shows]({figure:name})
//   {{             a brace
// A line that begins with "%%" is a note to the page's author and is left out. A line
//   %claim "words": expression
// is a check on the sentence above it, left out of the page too: "words" must be in the
// nearest line of the page above the claim, and the expression over the named numbers must
// hold (see claim.h).
namespace accuracy {

// The data file: JSON with the four maps as objects, keys sorted, numbers written so that they
// read back to the same double.
QByteArray toJson(const PageValues& values);
// Throws std::runtime_error when `json` is not such a file.
PageValues fromJson(const QByteArray& json);

// The page, or every reason it cannot be made, each naming the template's line.
struct Rendering {
    QString page;
    QStringList errors;
};

// What of the study a rendering must show: a whole page every text, table and figure it
// publishes; a part of another document (the README's summary) whatever it names.
enum class Shows { Everything, Part };

// `source` names the template in the messages. The whole page must show every text, table and
// figure of `values`; no rendering need show a number.
Rendering render(const QString& pageTemplate, const PageValues& values,
                 const QString& source = QStringLiteral("template"),
                 Shows shows = Shows::Everything);

// The page, its template and the numbers file, in the docs folder; the template of the
// README's summary of the page, also there, and the README itself in the folder above.
inline constexpr char kPage[] = "accuracy.md";
inline constexpr char kPageTemplate[] = "accuracy.md.in";
inline constexpr char kPageNumbers[] = "accuracy-numbers.json";
inline constexpr char kSummaryTemplate[] = "accuracy-summary.md.in";
inline constexpr char kReadme[] = "../README.md";

// The README's summary stands between these two lines, each on a line of its own; the rest of
// the README is written by hand.
inline constexpr char kSummaryBegin[] =
    "<!-- Written from docs/accuracy-summary.md.in and the numbers in docs/accuracy-numbers.json "
    "by tools/accuracy, down to the line that ends it; edit the template, not this part. -->";
inline constexpr char kSummaryEnd[] =
    "<!-- End of the part written from docs/accuracy-summary.md.in. -->";

// The lines between the summary's two lines in `readme`, or throws std::runtime_error when it
// has not both once and in that order.
QString summaryOf(const QString& readme);
// `readme` with those lines replaced by `summary`; throws as summaryOf does.
QString withSummary(const QString& readme, const QString& summary);

// The docs folder's template rendered with its numbers file; throws std::runtime_error when
// either cannot be read.
Rendering renderFolder(const QString& docsFolder);
// The README's summary rendered from its template and the same numbers; throws as
// renderFolder does.
Rendering renderSummary(const QString& docsFolder);
// Writes the docs folder's page and the README's summary from them, or throws with every
// reason either cannot be written.
void writePage(const QString& docsFolder);

} // namespace accuracy
