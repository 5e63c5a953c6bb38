/*
 * Writes numbers as text, dropping the sign of a negative that rounds to zero.
 */
#include "format.h"

#include <cmath>

namespace accuracy {

QString fixed(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    // "-0.000" has 6 characters, 4 of them zeros.
    if (text.startsWith(QLatin1Char('-')) && text.count(QLatin1Char('0')) == text.size() - 2)
        text.remove(0, 1); // "-0.000"
    return text;
}

QString percent(double share) {
    return QString::number(std::lround(100.0 * share)) + QStringLiteral("%");
}

} // namespace accuracy
