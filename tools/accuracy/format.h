#pragma once

#include <QString>

// The study's numbers as text, the same on the page, in its tables, its figures and its CSV
// files.
namespace accuracy {

// Fixed-point text that never shows "-0.000".
QString fixed(double value, int decimals);
// A share as a whole per cent: 0.294 gives "29%".
QString percent(double share);

} // namespace accuracy
