/*
 * Turns a handwritten template and a JSON file of named values into the accuracy page and the
 * README's summary. toJson and fromJson carry the values through the file, and render walks a
 * template line by line, filling placeholders and testing claims against the same values. Mistakes
 * in a template are gathered as messages rather than thrown, so one run reports them together,
 * while broken or unreadable files throw. writePage joins it all: it renders both templates, stops
 * if either has an error, and prepares the new README before it writes the first file.
 */
#include "pagetemplate.h"

#include "claim.h"
#include "format.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <set>
#include <stdexcept>

namespace accuracy {

// ------------------------------------------------------------------ the data file

QByteArray toJson(const PageValues& values) {
    // JSON has no form for NaN or infinity, so only finite numbers survive the way through the
    // file and back.
    QJsonObject numbers, texts, tables, figures;
    for (const auto& [name, value] : values.numbers)
        numbers.insert(name, value);
    for (const auto& [name, text] : values.texts)
        texts.insert(name, text);
    for (const auto& [name, lines] : values.tables)
        tables.insert(name, QJsonArray::fromStringList(lines));
    for (const auto& [name, path] : values.figures)
        figures.insert(name, path);
    const QJsonObject all{{QStringLiteral("numbers"), numbers},
                          {QStringLiteral("texts"), texts},
                          {QStringLiteral("tables"), tables},
                          {QStringLiteral("figures"), figures}};
    return QJsonDocument(all).toJson(QJsonDocument::Indented);
}

// Checks the type of each entry as it copies it and throws at the first wrong one with its name.
// The four sections must all be there, though each may be empty.
PageValues fromJson(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Text that does not parse leaves a document that is no object, so this one test catches both
    // broken JSON and a root of another type.
    if (!document.isObject())
        throw std::runtime_error("the numbers file is not a JSON object: " +
                                 error.errorString().toStdString());
    const QJsonObject all = document.object();
    // A missing key gives an undefined value, which is not an object either, so absent and
    // mistyped sections raise the same message.
    const auto section = [&](const char* name) {
        const QJsonValue v = all.value(QLatin1String(name));
        if (!v.isObject())
            throw std::runtime_error(std::string("the numbers file has no \"") + name + "\"");
        return v.toObject();
    };
    const auto wrong = [](const QString& name, const char* what) {
        return std::runtime_error("\"" + name.toStdString() + "\" in the numbers file is not " +
                                  what);
    };
    PageValues values;
    const QJsonObject numbers = section("numbers"), texts = section("texts"),
                      tables = section("tables"), figures = section("figures");
    for (auto it = numbers.begin(); it != numbers.end(); ++it) {
        if (!it.value().isDouble())
            throw wrong(it.key(), "a number");
        values.numbers[it.key()] = it.value().toDouble();
    }
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        if (!it.value().isString())
            throw wrong(it.key(), "a text");
        values.texts[it.key()] = it.value().toString();
    }
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        if (!it.value().isArray())
            throw wrong(it.key(), "a list of lines");
        // The first line makes the map's entry, so an empty list leaves no table of that name.
        for (const QJsonValue line : it.value().toArray()) {
            if (!line.isString())
                throw wrong(it.key(), "a list of lines");
            values.tables[it.key()] << line.toString();
        }
    }
    for (auto it = figures.begin(); it != figures.end(); ++it) {
        if (!it.value().isString())
            throw wrong(it.key(), "a path");
        values.figures[it.key()] = it.value().toString();
    }
    return values;
}

// ------------------------------------------------------------------ the template

namespace {

// The prefixes are also used for their lengths, to cut off what follows them.
const QLatin1String kTable("table:"), kFigure("figure:"), kClaim("%claim"), kNote("%%");

// The sentence of `line` in which `at` lies, for messages.
QString sentenceAround(const QString& line, qsizetype at) {
    // In "One. Two here. Three" with `at` 5, the stop before is found at 3 and the one after at
    // 13, which gives "Two here." with its own full stop. Without a stop on one side the sentence
    // runs to that end of the line.
    const qsizetype start = line.lastIndexOf(QLatin1String(". "), at);
    qsizetype end = line.indexOf(QLatin1String(". "), at);
    end = end < 0 ? line.size() : end + 1;
    const qsizetype from = start < 0 ? 0 : start + 2;
    return line.mid(from, end - from).trimmed();
}

// One pass over one template. The line number, the names used and the errors build up during run
// and are not reset, so each template needs a Renderer of its own. It holds the values by
// reference, and they must outlive it.
class Renderer {
public:
    Renderer(const PageValues& values, const QString& source, Shows shows)
        : values_(values), source_(source), shows_(shows) {}

    // Returns the page even when there are errors; the caller must look at them before using the
    // text.
    Rendering run(const QString& pageTemplate) {
        QStringList page;
        const QStringList lines = pageTemplate.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            line_ = int(i + 1);
            const QString& line = lines[i];
            // The order of the three tests matters: notes and claims begin with "%" too, so the
            // test for a stray "%" must come last.
            if (line.startsWith(kNote))
                continue;
            if (line.startsWith(kClaim)) {
                claim(line.mid(kClaim.size()));
                continue;
            }
            if (line.startsWith(QLatin1Char('%'))) {
                error(QStringLiteral("a line beginning with \"%\" is a note (\"%%\") or a claim "
                                     "(\"%claim\")"));
                continue;
            }
            page << filled(line);
            if (!line.trimmed().isEmpty()) {
                // The line is kept as the template has it, with its placeholders unfilled, so a
                // claim's words are looked for in the raw text. Blank lines do not replace it, so
                // a claim may stand below a gap, and several claims may follow one sentence.
                sentenceLine_ = line;
                sentenceLineNumber_ = line_;
            }
        }
        // These errors belong to no line, so they name the template alone. Numbers are not
        // checked, as a page need not show them all.
        if (shows_ == Shows::Everything) {
            unused(values_.texts, usedTexts_, QStringLiteral("text"));
            unused(values_.tables, usedTables_, QStringLiteral("table"));
            unused(values_.figures, usedFigures_, QStringLiteral("figure"));
        }
        return {page.join(QLatin1Char('\n')), errors_};
    }

private:
    void error(const QString& message) {
        errors_ << QStringLiteral("%1:%2: %3").arg(source_).arg(line_).arg(message);
    }

    // One line of the page with its placeholders filled.
    QString filled(const QString& line) {
        // Copies the text up to each brace, then what the brace stands for, and goes on behind it.
        // "{{x}" becomes "{x}": a closing brace by itself is plain text and needs no doubling.
        QString out;
        qsizetype at = 0;
        while (true) {
            const qsizetype open = line.indexOf(QLatin1Char('{'), at);
            if (open < 0)
                return out + line.mid(at);
            out += line.mid(at, open - at);
            if (line.mid(open + 1, 1) == QLatin1String("{")) {
                out += QLatin1Char('{');
                at = open + 2;
                continue;
            }
            const qsizetype close = line.indexOf(QLatin1Char('}'), open);
            // The rest of the line is kept as it stands, since without the closing brace there is
            // no telling where the name ends.
            if (close < 0) {
                error(QStringLiteral("a \"{\" without its \"}\" (write \"{{\" for a brace)"));
                return out + line.mid(open);
            }
            const QString name = line.mid(open + 1, close - open - 1);
            // A table fills several lines, so text beside it would run into its first or last row.
            // The table is still filled in after the error, so that an unknown name is reported as
            // well.
            if (name.startsWith(kTable) && line.trimmed() != line.mid(open, close - open + 1))
                error(QStringLiteral("the table {%1} must stand on a line of its own").arg(name));
            out += placeholder(name);
            at = close + 1;
        }
    }

    // Looks for the prefixes first, then among the texts, then among the numbers, so a name that
    // is both a text and a number is read as the text.
    QString placeholder(const QString& name) {
        if (name.startsWith(kTable)) {
            const QString table = name.mid(kTable.size());
            const auto it = values_.tables.find(table);
            if (it == values_.tables.end())
                return unknown(QStringLiteral("table"), table);
            usedTables_.insert(table);
            return it->second.join(QLatin1Char('\n'));
        }
        if (name.startsWith(kFigure)) {
            const QString figure = name.mid(kFigure.size());
            const auto it = values_.figures.find(figure);
            if (it == values_.figures.end())
                return unknown(QStringLiteral("figure"), figure);
            usedFigures_.insert(figure);
            return it->second;
        }
        const qsizetype bar = name.indexOf(QLatin1Char('|'));
        const QString key = bar < 0 ? name : name.left(bar);
        if (const auto text = values_.texts.find(key); text != values_.texts.end()) {
            // The text still counts as used, so a needless format gives one error and not a second
            // about a text missing from the page.
            if (bar >= 0)
                error(QStringLiteral("\"%1\" is a text and takes no format: {%1}").arg(key));
            usedTexts_.insert(key);
            return text->second;
        }
        const auto number = values_.numbers.find(key);
        if (number == values_.numbers.end())
            return unknown(QStringLiteral("number or text"), key);
        const QString format = bar < 0 ? QString() : name.mid(bar + 1);
        if (format == QLatin1String("%"))
            return percent(number->second);
        // One digit and nothing else, so 0 to 9 decimals. An empty format fails too, which makes
        // {name} alone an error for a number.
        static const QRegularExpression kDecimals(QStringLiteral("^[0-9]$"));
        if (!kDecimals.match(format).hasMatch()) {
            error(QStringLiteral("the number \"%1\" needs a format: {%1|2} for two decimals, "
                                 "{%1|%} for a per cent")
                      .arg(key));
            return {};
        }
        return fixed(number->second, format.toInt());
    }

    // Gives empty text in place of the value, so that the rest of the template is still read and
    // its errors found.
    QString unknown(const QString& kind, const QString& name) {
        error(QStringLiteral("the study publishes no %1 named \"%2\"").arg(kind, name));
        return {};
    }

    // %claim "words": expression
    void claim(const QString& rest) {
        // At least one space, words without a quotation mark, a colon straight after the closing
        // quotation mark, then an expression that is not empty.
        static const QRegularExpression kShape(QStringLiteral("^\\s+\"([^\"]+)\":(.+)$"));
        const QRegularExpressionMatch m = kShape.match(rest);
        if (!m.hasMatch()) {
            error(
                QStringLiteral("a claim is written %claim \"words of the sentence\": expression"));
            return;
        }
        const QString words = m.captured(1), expression = m.captured(2).trimmed();
        const qsizetype at = sentenceLine_.indexOf(words);
        if (at < 0) {
            // Line number 0 means that the page has had no line with text yet. Otherwise the
            // sentence was reworded or moved, and the claim no longer guards anything, which
            // counts as an error too.
            error(sentenceLineNumber_ == 0
                      ? QStringLiteral("the claim \"%1\" has no sentence above it").arg(words)
                      : QStringLiteral("the claim \"%1\" is not used: line %2 above it does not "
                                       "say \"%1\"")
                            .arg(words)
                            .arg(sentenceLineNumber_));
            return;
        }
        // Three outcomes: an expression that cannot be worked out, one that fails, and one that
        // holds and leaves no trace on the page.
        const ClaimCheck check = checkClaim(expression, values_);
        const QString sentence = sentenceAround(sentenceLine_, at);
        if (!check.error.isEmpty())
            error(QStringLiteral("the claim \"%1\" cannot be checked: %2 in \"%3\"")
                      .arg(words, check.error, expression));
        else if (!check.holds)
            error(QStringLiteral("the numbers no longer support \"%1\": %2 fails with %3. The "
                                 "sentence: \"%4\"")
                      .arg(words, expression, check.values, sentence));
    }

    // Works on any map with names as keys, whatever it holds, and reports in the order of the
    // names.
    template <typename Map>
    void unused(const Map& published, const std::set<QString>& used, const QString& kind) {
        for (const auto& entry : published)
            if (!used.count(entry.first))
                errors_ << QStringLiteral("%1: the study's %2 \"%3\" is not on the page")
                               .arg(source_, kind, entry.first);
    }

    const PageValues& values_;
    const QString source_;
    const Shows shows_;
    // Counted from 1, as editors do; 0 before run starts.
    int line_ = 0;
    QString sentenceLine_;
    int sentenceLineNumber_ = 0;
    std::set<QString> usedTexts_, usedTables_, usedFigures_;
    QStringList errors_;
};

} // namespace

Rendering render(const QString& pageTemplate, const PageValues& values, const QString& source,
                 Shows shows) {
    return Renderer(values, source, shows).run(pageTemplate);
}

namespace {

// Where the summary's lines lie in the README: from the end of the line that begins it to the
// start of the line that ends it.
std::pair<qsizetype, qsizetype> summaryPlace(const QString& readme) {
    // Each mark takes in the line break that faces the summary. With nothing between the two lines
    // they share that one break: for marks B and E in "B\nE", from is 0 and to is 1, and the place
    // is {2, 2}, which is empty and allowed.
    const QString begin = QLatin1String(kSummaryBegin) + QLatin1Char('\n'),
                  end = QLatin1Char('\n') + QLatin1String(kSummaryEnd);
    const qsizetype from = readme.indexOf(begin), to = readme.indexOf(end);
    const bool once = from >= 0 && to >= 0 && readme.indexOf(begin, from + 1) < 0 &&
                      readme.indexOf(end, to + 1) < 0;
    const qsizetype after = to + end.size();
    // `once` has to be tested first, since the positions may be -1 and the tests behind it index
    // the text with them.
    if (!once || to + 1 < from + begin.size() ||
        (from > 0 && readme[from - 1] != QLatin1Char('\n')) ||
        (after < readme.size() && readme[after] != QLatin1Char('\n')))
        throw std::runtime_error("the README has not the summary's first and last lines, once "
                                 "each and in that order, each on a line of its own");
    // The line break before the closing line belongs to the summary, so the text from the second
    // position on begins with the closing line itself.
    return {from + begin.size(), to + 1};
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

void writeFile(const QString& path, const QString& text) {
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    // A short write counts as a failure, just as a file that does not open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// The template's full path goes into the messages, so errors from the two templates can be told
// apart once writePage joins them.
Rendering renderTemplate(const QString& docsFolder, const char* name, Shows shows) {
    const QDir docs(docsFolder);
    const QString source = docs.filePath(QLatin1String(name));
    return render(QString::fromUtf8(readFile(source)),
                  fromJson(readFile(docs.filePath(QLatin1String(kPageNumbers)))), source, shows);
}

} // namespace

QString summaryOf(const QString& readme) {
    const auto [from, to] = summaryPlace(readme);
    return readme.mid(from, to - from);
}

QString withSummary(const QString& readme, const QString& summary) {
    const auto [from, to] = summaryPlace(readme);
    QString lines = summary;
    // Without this line break the closing line would join the summary's last line, and the next
    // run would no longer find it on a line of its own. An empty summary needs none, as the
    // opening line's break does the work.
    if (!lines.isEmpty() && !lines.endsWith(QLatin1Char('\n')))
        lines += QLatin1Char('\n');
    return readme.left(from) + lines + readme.mid(to);
}

Rendering renderFolder(const QString& docsFolder) {
    return renderTemplate(docsFolder, kPageTemplate, Shows::Everything);
}

Rendering renderSummary(const QString& docsFolder) {
    return renderTemplate(docsFolder, kSummaryTemplate, Shows::Part);
}

void writePage(const QString& docsFolder) {
    // Both are rendered before either is judged, so the exception lists the errors of the two
    // together.
    const Rendering page = renderFolder(docsFolder), summary = renderSummary(docsFolder);
    const QStringList errors = page.errors + summary.errors;
    if (!errors.isEmpty())
        throw std::runtime_error("the page cannot be written:\n" +
                                 errors.join(QLatin1Char('\n')).toStdString());
    const QDir docs(docsFolder);
    const QString readmePath = docs.filePath(QLatin1String(kReadme));
    // withSummary throws when the README lacks its two lines. Doing this before the first
    // writeFile leaves both files untouched in that case.
    const QString readme = withSummary(QString::fromUtf8(readFile(readmePath)), summary.page);
    writeFile(docs.filePath(QLatin1String(kPage)), page.page);
    writeFile(readmePath, readme);
}

} // namespace accuracy
