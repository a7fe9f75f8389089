#pragma once

#include <QStringView>

// QTextDocument builds a text's HTML recursively and lays nested tables out
// again for every level above them, so a few kilobytes of nesting can
// overflow the stack or keep the GUI busy for minutes. The HTML of a text
// read from a file is checked with this before QTextDocument sees it: a
// single pass over the characters that counts the elements left open,
// recursing into nothing and building nothing.
class HtmlNestingGuard
{
public:
    HtmlNestingGuard() = delete;

    // Elements open at once. What QTextDocument::toHtml writes nests some
    // five levels, seven more for each table it holds; a text nested
    // 256 deep still reads in a few milliseconds and a few kilobytes of stack.
    static constexpr int maxDepth = 256;
    // Tables inside tables: laying out one more level doubles the work (12
    // levels take about 80 ms, 15 about 0.4 s, 20 about 13 s).
    static constexpr int maxTableDepth = 8;
    // Opening tags in one text. A text in as many formats as it has
    // characters writes one span for each; 20,000 flat tables read, lay
    // out and write back in about 2 s.
    static constexpr int maxElements = 20000;

    enum class Verdict {
        Within,
        TooDeep,
        TablesTooDeep,
        TooManyElements,
    };

    // Errs on the side of refusal: an element left open counts as open to
    // the end, and the document is read both honouring quoted attribute
    // values and not, the worse of the two being the verdict.
    static Verdict check(QStringView html);
};
