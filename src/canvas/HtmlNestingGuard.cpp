#include "canvas/HtmlNestingGuard.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace {

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\f');
}

// QTextDocument's reader lets these four hold nothing: they close at once.
bool isVoid(QStringView name)
{
    for (const char* known : {"br", "img", "hr", "meta"})
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isTable(QStringView name)
{
    return name.compare(QLatin1String("table"), Qt::CaseInsensitive) == 0;
}

// One pass. QTextDocument's reader takes every '<' outside a comment as the
// start of a tag, spaces after it allowed, so this does too.
HtmlNestingGuard::Verdict scan(QStringView html, bool honourQuotes)
{
    const qsizetype size = html.size();
    std::vector<QStringView> open;
    int tables = 0;
    int elements = 0;
    qsizetype p = 0;
    const auto tagEnd = [&](qsizetype from) {
        QChar quote;
        for (qsizetype i = from; i < size; ++i) {
            const QChar c = html.at(i);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (honourQuotes && (c == QLatin1Char('"') || c == QLatin1Char('\''))) {
                quote = c;
            } else if (c == QLatin1Char('>')) {
                return i + 1;
            } else if (c == QLatin1Char('<')) {
                // Taken as the next tag, whatever the reader makes of it.
                return i;
            }
        }
        return size;
    };
    const auto word = [&](qsizetype from) {
        qsizetype end = from;
        while (end < size && !isSpace(html.at(end)) && html.at(end) != QLatin1Char('>')
               && html.at(end) != QLatin1Char('/') && html.at(end) != QLatin1Char('<'))
            ++end;
        return html.mid(from, end - from);
    };
    while (p < size) {
        p = html.indexOf(QLatin1Char('<'), p);
        if (p < 0)
            break;
        if (html.mid(p, 4) == QLatin1String("<!--")) {
            const qsizetype close = html.indexOf(QLatin1String("-->"), p + 4);
            p = close < 0 ? size : close + 3;
            continue;
        }
        qsizetype q = p + 1;
        while (q < size && isSpace(html.at(q)))
            ++q;
        if (q < size && (html.at(q) == QLatin1Char('!') || html.at(q) == QLatin1Char('?'))) {
            p = tagEnd(q);
            continue;
        }
        if (q < size && html.at(q) == QLatin1Char('/')) {
            ++q;
            while (q < size && isSpace(html.at(q)))
                ++q;
            const QStringView name = word(q);
            // An end tag closes the nearest element of its name and all
            // inside it; one that matches nothing closes nothing.
            const auto match = std::find_if(open.rbegin(), open.rend(),
                [&](QStringView o) { return o.compare(name, Qt::CaseInsensitive) == 0; });
            if (match != open.rend()) {
                const auto first = match.base() - 1;
                tables -= int(std::count_if(first, open.end(), isTable));
                open.erase(first, open.end());
            }
            p = tagEnd(q + name.size());
            continue;
        }
        const QStringView name = word(q);
        if (++elements > HtmlNestingGuard::maxElements)
            return HtmlNestingGuard::Verdict::TooManyElements;
        // "/>" is not trusted to close: only the elements that can hold
        // nothing stay out of the count.
        if (!isVoid(name)) {
            open.push_back(name);
            if (int(open.size()) > HtmlNestingGuard::maxDepth)
                return HtmlNestingGuard::Verdict::TooDeep;
            if (isTable(name) && ++tables > HtmlNestingGuard::maxTableDepth)
                return HtmlNestingGuard::Verdict::TablesTooDeep;
        }
        p = tagEnd(q + name.size());
    }
    return HtmlNestingGuard::Verdict::Within;
}

} // namespace

HtmlNestingGuard::Verdict HtmlNestingGuard::check(QStringView html)
{
    // Quoted attribute values may hide '>', '<' and end tags, or, where
    // the reader does not take them as quoted, not; either way the count
    // must not come out low.
    const Verdict quoted = scan(html, true);
    if (quoted != Verdict::Within)
        return quoted;
    return scan(html, false);
}
