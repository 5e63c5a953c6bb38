// Writes the accuracy page again from its template and the numbers the study last published,
// without running the study:
//
//   accuracy_render <docs-folder>
//
// reads <docs-folder>/accuracy.md.in and <docs-folder>/accuracy-numbers.json and writes
// <docs-folder>/accuracy.md, or says why it cannot: a name the study does not publish, a claim
// the numbers no longer support.

#include "pagetemplate.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--"))) {
        std::fprintf(stderr, "usage: accuracy_render <docs-folder>\n");
        return 2;
    }
    try {
        accuracy::writePage(args[0]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "accuracy_render: %s\n", e.what());
        return 1;
    }
    return 0;
}
