#include "canvas/HtmlNestingGuard.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

Q_DECLARE_METATYPE(HtmlNestingGuard::Verdict)

using Verdict = HtmlNestingGuard::Verdict;

class TestHtmlNestingGuard : public QObject
{
    Q_OBJECT

private slots:
    void savedHtmlPasses();
    void verdicts_data();
    void verdicts();
};

// What QTextDocument writes for a text as rich as the editor makes, with
// tables nested to the bound and lists besides, always reads again.
void TestHtmlNestingGuard::savedHtmlPasses()
{
    QTextDocument document;
    document.setHtml(QStringLiteral("<p>a <b>b</b> <i>c</i> <span style=\"color:#ff0000; font-size:40pt\">d</span><br>"
                                    "e</p><ul><li>f<ul><li>g<ol><li>h</li></ol></li></ul></li></ul><hr>"
                                    "<p>x &lt;div&gt; &amp; &quot;y&quot;</p><img src=\"nothing.png\">"));
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    for (int level = 0; level < HtmlNestingGuard::maxTableDepth; ++level) {
        QTextTable* table = cursor.insertTable(2, 2);
        cursor = table->cellAt(1, 1).firstCursorPosition();
        cursor.insertText(QStringLiteral("cell"));
    }
    const QString html = document.toHtml();
    QCOMPARE(HtmlNestingGuard::check(html), Verdict::Within);
    // And once more through QTextDocument, as a second save writes it.
    QTextDocument again;
    again.setHtml(html);
    QCOMPARE(HtmlNestingGuard::check(again.toHtml()), Verdict::Within);
}

void TestHtmlNestingGuard::verdicts_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<Verdict>("verdict");
    const int depth = HtmlNestingGuard::maxDepth;
    const auto divs = [](int n) -> QString { return QStringLiteral("<div>").repeated(n) + QStringLiteral("</div>").repeated(n); };

    QTest::newRow("empty") << QString() << Verdict::Within;
    QTest::newRow("plain text") << QStringLiteral("no tags at all") << Verdict::Within;
    QTest::newRow("at the depth") << divs(depth) << Verdict::Within;
    QTest::newRow("one deeper") << divs(depth + 1) << Verdict::TooDeep;
    // Closed one by one, side by side, they never nest.
    QTest::newRow("side by side") << QStringLiteral("<div></div>").repeated(depth + 1) << Verdict::Within;
    QTest::newRow("left open") << QStringLiteral("<p>").repeated(depth + 1) << Verdict::TooDeep;
    // Names compare without regard to case; an end tag closes all inside it.
    QTest::newRow("case and implied ends")
        << QString(QStringLiteral("<DIV><span><b>").repeated(depth / 3) + QStringLiteral("</div>").repeated(depth / 3)).repeated(2)
        << Verdict::Within;
    // Stray end tags close nothing that is open.
    QTest::newRow("stray end tags") << QStringLiteral("</span><div>").repeated(depth + 1) << Verdict::TooDeep;
    // The four that hold nothing, however many.
    QTest::newRow("void elements") << QStringLiteral("<br><img src=x><hr><meta>").repeated(depth) << Verdict::Within;
    // "/>" is not trusted on a container.
    QTest::newRow("self-closed divs") << QStringLiteral("<div/>").repeated(depth + 1) << Verdict::TooDeep;
    // The reader takes '<' and spaces as a tag; a comment hides tags.
    QTest::newRow("spaces after <") << QStringLiteral("< div>").repeated(depth + 1) << Verdict::TooDeep;
    QTest::newRow("tags in a comment") << QStringLiteral("<!--") + QStringLiteral("<div>").repeated(depth + 1) + QStringLiteral("-->")
                                       << Verdict::Within;
    // An end tag inside a quoted value, read as quoted or not, ends no
    // more than one element.
    QTest::newRow("end tag in a value")
        << QStringLiteral("<div title=\"</div></div>\">").repeated(depth + 1) << Verdict::TooDeep;
    QTest::newRow("> in a value") << QStringLiteral("<div title=\"a>b\">").repeated(depth + 1) << Verdict::TooDeep;
    QTest::newRow("tables at the bound")
        << QStringLiteral("<table><tr><td>").repeated(HtmlNestingGuard::maxTableDepth) << Verdict::Within;
    QTest::newRow("tables one deeper")
        << QStringLiteral("<table><tr><td>").repeated(HtmlNestingGuard::maxTableDepth + 1) << Verdict::TablesTooDeep;
    // A closed table no longer counts.
    QTest::newRow("tables closed")
        << QStringLiteral("<table><tr><td>x</td></tr></table>").repeated(HtmlNestingGuard::maxTableDepth + 1)
        << Verdict::Within;
    QTest::newRow("elements at the bound") << QStringLiteral("<b></b>").repeated(HtmlNestingGuard::maxElements)
                                           << Verdict::Within;
    QTest::newRow("one element more") << QStringLiteral("<b></b>").repeated(HtmlNestingGuard::maxElements) + QStringLiteral("<br>")
                                      << Verdict::TooManyElements;
}

void TestHtmlNestingGuard::verdicts()
{
    QFETCH(QString, html);
    QFETCH(Verdict, verdict);
    QCOMPARE(HtmlNestingGuard::check(html), verdict);
}

QTEST_MAIN(TestHtmlNestingGuard)
#include "tst_htmlnestingguard.moc"
