/*
 * Converts numbers to and from text through core, reading the default locale's decimal separator
 * afresh on each call.
 */
#include "platform/localenumbers.h"

#include "core/numbers.h"

#include <QLocale>

namespace platform {

QString decimalSeparator() {
    return QLocale().decimalPoint();
}

double strToFloat(const QString& text) {
    return core::textToFloat(text.toStdString(), decimalSeparator().toStdString());
}

QString floatToStr(double value) {
    // Fifteen digits hide binary rounding: 0.1 + 0.2 gives 0.3 with a point separator.
    return QString::fromStdString(core::formatGeneral(value, 15, decimalSeparator().toStdString()));
}

} // namespace platform
