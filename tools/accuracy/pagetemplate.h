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

// `source` names the template in the messages. Every text, table and figure of `values` must
// appear on the page; a number need not.
Rendering render(const QString& pageTemplate, const PageValues& values,
                 const QString& source = QStringLiteral("template"));

// The page, its template and the numbers file, in the docs folder.
inline constexpr char kPage[] = "accuracy.md";
inline constexpr char kPageTemplate[] = "accuracy.md.in";
inline constexpr char kPageNumbers[] = "accuracy-numbers.json";

// The docs folder's template rendered with its numbers file; throws std::runtime_error when
// either cannot be read.
Rendering renderFolder(const QString& docsFolder);
// Writes the docs folder's page from them, or throws with every reason it cannot.
void writePage(const QString& docsFolder);

} // namespace accuracy
