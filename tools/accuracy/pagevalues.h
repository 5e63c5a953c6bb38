#pragma once

#include <QString>
#include <QStringList>

#include <map>

namespace accuracy {

// What the study publishes for its page (pagetemplate.h): the numbers and texts the page's
// template names, and the tables and figures it shows.
struct PageValues {
    std::map<QString, double> numbers;
    std::map<QString, QString> texts;
    std::map<QString, QStringList> tables; // one markdown line each
    std::map<QString, QString> figures;    // path relative to the page
};

} // namespace accuracy
