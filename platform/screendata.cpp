#include "platform/screendata.h"

namespace platform {

namespace {

QStringList captionsOf(const core::Choice& choice) {
    QStringList captions;
    for (const core::Item& item : choice.items)
        captions << QString::fromUtf8(item.caption.data(), qsizetype(item.caption.size()));
    return captions;
}

QStringList meaningsOf(std::span<const core::Cell> cells) {
    QStringList meanings;
    for (const core::Cell& cell : cells)
        meanings << QString::fromUtf8(cell.meaning.data(), qsizetype(cell.meaning.size()));
    return meanings;
}

} // namespace

ControlData label(const char* name, const QRect& rect, const QString& caption, const Look& look) {
    return {.name = name, .kind = Kind::Label, .rect = rect, .caption = caption, .look = look};
}

ControlData boxLabel(const char* name, const QRect& rect, const QString& caption,
                     const Look& look) {
    ControlData row = label(name, rect, caption, look);
    row.kind = Kind::BoxLabel;
    return row;
}

ControlData clickLabel(const char* name, const QRect& rect, const QString& caption,
                       const Look& look, int tab, Click click, const QString& speaks) {
    ControlData row = label(name, rect, caption, look);
    row.kind = Kind::ClickLabel;
    row.tab = tab;
    row.click = click;
    row.speaks = speaks;
    return row;
}

ControlData resultLabel(const char* name, const QRect& rect, int spaces, const Look& look) {
    ControlData row = label(name, rect, QString(spaces, QLatin1Char(' ')), look);
    row.speaks = QStringLiteral("No result yet");
    row.selectable = true;
    return row;
}

ControlData button(const char* name, const QRect& rect, const QString& caption, const Look& look,
                   int tab, Opens opens, const QString& speaks) {
    ControlData row = button(name, rect, caption, look, tab, Click{});
    row.opens = opens;
    row.speaks = speaks;
    return row;
}

ControlData button(const char* name, const QRect& rect, const QString& caption, const Look& look,
                   int tab, Click click) {
    return {.name = name,
            .kind = Kind::Button,
            .rect = rect,
            .caption = caption,
            .look = look,
            .tab = tab,
            .click = click};
}

ControlData helpButton(const char* name, const QRect& rect, int tab, Opens opens,
                       const Beside& beside, const QString& speaks) {
    ControlData row = button(name, rect, QStringLiteral("?"), kBold19, tab, opens, speaks);
    row.beside = beside;
    return row;
}

ControlData radioGroup(const char* name, const QRect& rect, const QString& caption,
                       const core::Choice& choice, int columns, const Look& look, int tab) {
    return {.name = name,
            .kind = Kind::RadioGroup,
            .rect = rect,
            .caption = caption,
            .look = look,
            .items = captionsOf(choice),
            .columns = columns,
            .tab = tab};
}

ControlData grid(const char* name, const QRect& rect, std::span<const core::Cell> cells, int tab,
                 const QString& speaks) {
    return {.name = name,
            .kind = Kind::Grid,
            .rect = rect,
            .items = meaningsOf(cells),
            .rows = int(cells.size()),
            .tab = tab,
            .speaks = speaks};
}

} // namespace platform
