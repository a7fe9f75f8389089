// Every translated text of the collage editor fits the widget that shows it,
// in each of the sixteen interface languages.
//
// For each language the program's own catalogues are installed through the
// stored language setting, the real main window opens the collage editor
// at its minimum size, and the editor's panels (canvas panels, bottom and
// top bars, the picture, text and selection panels) and its dialogs (canvas
// size, print, About, the text editor, the colour pop-up, the export file
// dialog) are laid out as a user sees them. Then every shown label, button,
// combo box item, group box title, spin box and window title is measured
// with the widget's own font and style against the room the widget gives
// its text. Word-wrapped labels fit when their height for their width fits.
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "app/initLanguage.h"

#include "appframe/App.h"
#include "appframe/IQEnvironment.h"
#include "appframe/Settings.h"
#include "appframe/Workflow.h"
#include "canvas/Canvas.h"
#include "canvas/PictureContent.h"
#include "canvas/TextContent.h"
#include "collage/CollageAppliance.h"
#include "collage/ExactSizeDialog.h"
#include "desktop/MacOSUI.h"
#include "modebase/CanvasAppliance.h"
#include "modebase/PrintDialog.h"
#include "HomeTiles.h"
#include "support/DialogDriver.h"
#include "widgets/CheckBoxWordWrap.h"
#include "widgets/QPopupColorWidget.h"
#include "widgets/RichTextEditorDialog.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Room a window manager's title bar takes besides the title itself: the
// window's icon, the iconify, maximise and close buttons and their
// padding, with the title centred between them. Openbox's default theme
// on a 100 dpi screen cuts a title whose bold advance in the application's
// font is 97 px in a window 197 px wide and shows it whole at 200 px
// (169 px: cut at 260, whole at 280).
constexpr int titleBarButtonsRoom = 120;

// The title bar's font: window managers draw titles bold.
QFont titleBarFont()
{
    QFont font = QApplication::font();
    font.setBold(true);
    return font;
}

// A caption as drawn: mnemonic markers removed, "&&" kept as one "&".
QString shownText(QString text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            out += text.at(i);
        } else if (text.at(i) != QLatin1Char('&')) {
            out += text.at(i);
        }
    }
    return out;
}

// The widest line of a plain text.
int linesWidth(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

struct Misfit
{
    QString where;
    QString text;
    int needed = 0;
    int available = 0;
};

QString describe(const QWidget* widget)
{
    QStringList path;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            path.prepend(name);
        else if (w == widget)
            path.prepend(QString::fromLatin1(w->metaObject()->className()));
        if (w->isWindow())
            break;
    }
    // The window and the nearest names are enough to find the widget.
    if (path.size() > 4)
        path = QStringList {path.first(), QStringLiteral("..")} + path.mid(path.size() - 3);
    return path.join(QLatin1Char('/')) + QStringLiteral(" (") + QString::fromLatin1(widget->metaObject()->className())
        + QLatin1Char(')');
}

// How much of a widget's width its parents do not show, up to its window.
int clippedWidth(const QWidget* widget)
{
    int left = 0;
    int right = widget->width();
    int offset = 0;
    for (const QWidget* w = widget; w && !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        offset += w->x();
        left = std::max(left, -offset);
        right = std::min(right, w->parentWidget()->width() - offset);
    }
    return widget->width() - std::max(0, right - left);
}

// Measures the texts of every shown widget below a window (and the window's
// own title) and keeps the ones that do not fit.
class FitChecker
{
public:
    void window(QWidget* root, bool titled)
    {
        QCoreApplication::processEvents();
        if (titled && !root->windowTitle().isEmpty()) {
            const int needed = QFontMetrics(titleBarFont()).horizontalAdvance(root->windowTitle())
                + titleBarButtonsRoom;
            add(root, QStringLiteral("window title: ") + root->windowTitle(), needed, root->frameGeometry().width());
        }
        tree(root);
    }

    void tree(QWidget* root)
    {
        widget(root);
        const auto children = root->findChildren<QWidget*>();
        for (QWidget* child : children)
            widget(child);
    }

    QList<Misfit> misfits;
    int measured = 0;

private:
    void add(const QWidget* widget, const QString& text, int needed, int available)
    {
        ++measured;
        // What a parent cuts off (a scroll area's bar) is no room either.
        available -= clippedWidth(widget);
        if (needed <= available)
            return;
        const QString where = describe(widget);
        for (const Misfit& seen : misfits) {
            if (seen.where == where && seen.text == text)
                return;
        }
        misfits.append({where, text, needed, available});
    }

    void widget(QWidget* w)
    {
        if (!w->isVisible() || w->width() <= 0)
            return;
        if (auto* label = qobject_cast<QLabel*>(w))
            measureLabel(label);
        else if (qobject_cast<CheckBoxWordWrap*>(w))
            return; // its caption is a word-wrapping label of its own
        else if (auto* push = qobject_cast<QPushButton*>(w))
            measurePushButton(push);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            measureButton(button);
        else if (qobject_cast<QFontComboBox*>(w))
            return; // font family names are no interface texts
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            measureCombo(combo);
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            measureGroup(group);
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
            measureSpin(spin);
    }

    void measureLabel(QLabel* label)
    {
        // With a buddy, "&" marks the shortcut and is not drawn.
        const QString text = label->buddy() ? shownText(label->text()) : label->text();
        if (text.isEmpty() || !label->pixmap().isNull())
            return;
        const QRect room = label->contentsRect();
        const int margin = 2 * label->margin() + std::max(label->indent(), 0);
        const bool rich = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        QString plain = text;
        int needed = 0;
        if (rich) {
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setDocumentMargin(0);
            document.setHtml(text);
            plain = document.toPlainText();
            needed = int(std::ceil(document.idealWidth()));
        } else {
            needed = linesWidth(label->fontMetrics(), text);
        }
        if (label->wordWrap()) {
            // A word wider than the label cannot wrap; the lines must also
            // fit the height the label has.
            int longestWord = 0;
            for (const QString& word : plain.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                longestWord = std::max(longestWord, label->fontMetrics().horizontalAdvance(word));
            add(label, plain, longestWord, room.width() - margin);
            add(label, plain + QStringLiteral(" [height]"), label->heightForWidth(label->width()), label->height());
            return;
        }
        add(label, plain, needed, room.width() - margin);
    }

    void measurePushButton(QPushButton* button)
    {
        const QString text = shownText(button->text());
        if (text.isEmpty())
            return;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        option.features = button->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
        if (button->menu())
            option.features |= QStyleOptionButton::HasMenu;
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        int needed = linesWidth(button->fontMetrics(), text);
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
        if (button->menu())
            needed += button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button);
        add(button, text, needed, contents.width());
    }

    // Check boxes, radio buttons and tool buttons: their size hint is their
    // caption, icon and indicator with the style's padding, and nothing else.
    void measureButton(QAbstractButton* button)
    {
        const QString text = shownText(button->text());
        if (text.isEmpty())
            return;
        if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        add(button, text, button->sizeHint().width(), button->width());
    }

    void measureCombo(QComboBox* combo)
    {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.iconSize = combo->iconSize();
        // The style draws the shown item one pixel inside its field.
        const int available
            = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width()
            - 2;
        for (int i = 0; i < combo->count(); ++i) {
            const QString text = combo->itemText(i);
            // A file dialog's folders are the user's names, not ours.
            if (QDir::isAbsolutePath(text))
                continue;
            int needed = combo->fontMetrics().horizontalAdvance(text);
            if (!combo->itemIcon(i).isNull())
                needed += combo->iconSize().width() + 4;
            add(combo, text, needed, available);
        }
    }

    void measureGroup(QGroupBox* group)
    {
        if (group->title().isEmpty())
            return;
        add(group, shownText(group->title()), group->minimumSizeHint().width(), group->width());
    }

    void measureSpin(QAbstractSpinBox* spin)
    {
        // Shown as the spin boxes write their values: in their locale,
        // with the group separator only where they show it.
        const QLocale locale = spin->locale();
        const auto written = [&](const QString& number) {
            QString text = number;
            if (!spin->isGroupSeparatorShown())
                text.remove(locale.groupSeparator());
            return text;
        };
        QStringList shown;
        if (auto* box = qobject_cast<QSpinBox*>(spin)) {
            for (int value : {box->minimum(), box->maximum()})
                shown << box->prefix() + written(locale.toString(value)) + box->suffix();
        } else if (auto* box = qobject_cast<QDoubleSpinBox*>(spin)) {
            for (double value : {box->minimum(), box->maximum()})
                shown << box->prefix() + written(locale.toString(value, 'f', box->decimals())) + box->suffix();
        } else {
            return;
        }
        if (!spin->specialValueText().isEmpty())
            shown << spin->specialValueText();
        QLineEdit* edit = spin->findChild<QLineEdit*>();
        if (!edit)
            return;
        // The line edit keeps two pixels of its own on each side.
        const QMargins margins = edit->textMargins();
        const int available = edit->contentsRect().width() - margins.left() - margins.right() - 4;
        for (const QString& text : shown)
            add(spin, text, spin->fontMetrics().horizontalAdvance(text), available);
    }
};

struct LanguageRow
{
    const char* name;
    QLocale::Language language;
};

constexpr LanguageRow languages[] = {
    {"English", QLocale::English},
    {"Arabic", QLocale::Arabic},
    {"Chinese", QLocale::Chinese},
    {"Danish", QLocale::Danish},
    {"Dutch", QLocale::Dutch},
    {"French", QLocale::French},
    {"German", QLocale::German},
    {"Greek", QLocale::Greek},
    {"Italian", QLocale::Italian},
    {"Japanese", QLocale::Japanese},
    {"Norwegian", QLocale::NorwegianBokmal},
    {"Portuguese", QLocale::Portuguese},
    {"Russian", QLocale::Russian},
    {"Spanish", QLocale::Spanish},
    {"Swedish", QLocale::Swedish},
    {"Turkish", QLocale::Turkish},
};

} // namespace

class TestTranslatedFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void collageTextsFit_data();
    void collageTextsFit();

private:
    CollageAppliance* collage() const
    {
        return App::workflow ? dynamic_cast<CollageAppliance*>(App::workflow->currentAppliance()) : nullptr;
    }
    bool openCollage(MainWindow* window);
    void measureDialogs(FitChecker& checker, MainWindow* window, CollageAppliance* editor);

    QTemporaryDir m_dir;
    QString m_picture;
};

void TestTranslatedFit::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Named, versioned and styled as the program's start-up does it.
    QCoreApplication::setApplicationName(IQEnvironment::applicationName());
    QCoreApplication::setApplicationVersion(QStringLiteral(VELLUMAR_VERSION));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    setDisplayName(IQEnvironment::applicationName());
    QVERIFY(m_dir.isValid());
    m_picture = m_dir.filePath(QStringLiteral("picture.png"));
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    QVERIFY(picture.save(m_picture));
    MainWindow::initStyle();
}

void TestTranslatedFit::cleanup()
{
    // Windows closed with WA_DeleteOnClose go with the deferred deletes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool TestTranslatedFit::openCollage(MainWindow* window)
{
    // The Collage tile is the second.
    return clickHomeTile(window, 1) && QTest::qWaitFor([this] { return collage() != nullptr; }, 20000);
}

void TestTranslatedFit::collageTextsFit_data()
{
    QTest::addColumn<int>("language");
    for (const LanguageRow& row : languages)
        QTest::newRow(row.name) << int(row.language);
}

void TestTranslatedFit::collageTextsFit()
{
    QFETCH(int, language);
    Settings::defaultSettings()->setLanguage(language);
    initLanguage(qobject_cast<QApplication*>(QCoreApplication::instance()));

    FitChecker checker;
    {
        auto window = std::make_unique<MainWindow>(nullptr);
        // The smallest window the user can have: what fits here fits wider.
        window->showNormal();
        window->resize(window->minimumSize());
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(openCollage(window.get()));
        CollageAppliance* editor = collage();
        Canvas* canvas = editor->canvas();
        QVERIFY(canvas);

        // The canvas panels, the top and bottom bars.
        checker.window(window.get(), false);

        // The property panels of a picture, a text and of both selected.
        QImage image(m_picture);
        canvas->addPictureContent(m_picture, image, QPoint(200, 200));
        canvas->addTextContent();
        QList<PictureContent*> pictures;
        QList<TextContent*> texts;
        for (AbstractContent* content : canvas->contents()) {
            if (auto* picture = qobject_cast<PictureContent*>(content))
                pictures << picture;
            else if (auto* text = qobject_cast<TextContent*>(content))
                texts << text;
        }
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(texts.size(), 1);
        for (AbstractContent* content : {static_cast<AbstractContent*>(pictures.first()),
                 static_cast<AbstractContent*>(texts.first())}) {
            canvas->clearSelection();
            content->setSelected(true);
            QVERIFY(editor->form().propertiesBox->isVisible());
            checker.window(window.get(), false);
        }
        pictures.first()->setSelected(true);
        checker.window(window.get(), false);
        canvas->clearSelection();

        measureDialogs(checker, window.get(), editor);

        // The window must not ask about the changes when it goes.
        canvas->slotResetChanges();
    }

    // One line each: the failure message alone would be cut.
    for (const Misfit& misfit : checker.misfits) {
        qInfo().noquote() << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                                 .arg(misfit.where, misfit.text)
                                 .arg(misfit.needed)
                                 .arg(misfit.available);
    }
    qInfo("%s: %d texts measured, %lld do not fit", QTest::currentDataTag(), checker.measured,
        qlonglong(checker.misfits.size()));
    QVERIFY2(checker.measured > 100, "the panels were not measured");
    QCOMPARE(checker.misfits.size(), 0);
}

void TestTranslatedFit::measureDialogs(FitChecker& checker, MainWindow* window, CollageAppliance* editor)
{
    Canvas* canvas = editor->canvas();

    // "Custom Size...": made and shown as the size menu runs it.
    {
        ExactSizeDialog dialog(nullptr);
        dialog.ui.widthSpinBox->setValue(canvas->sceneSize().width());
        dialog.ui.heightSpinBox->setValue(canvas->sceneSize().height());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        checker.window(&dialog, true);
    }

    // The print dialog, as the Print button opens it.
    {
        PrintDialog dialog(CanvasAppliance::s_PrintInfo, window);
        dialog.setImage(canvas->renderedImage(QSize(400, 300), Qt::KeepAspectRatio, true, QImage::Format_ARGB32));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        checker.window(&dialog, true);
    }

    // About, from the Help menu.
    MacOSUI::about();
    QWidget* about = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("MacOSUIAboutBox") && widget->isVisible())
            about = widget;
    }
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    checker.window(about, true);
    about->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The text editor, as a double click on a text opens it.
    TextContent* text = nullptr;
    for (AbstractContent* content : canvas->contents()) {
        if (auto* candidate = qobject_cast<TextContent*>(content))
            text = candidate;
    }
    QVERIFY(text);
    bool edited = false;
    DialogDriver::onModal<RichTextEditorDialog>([&](RichTextEditorDialog* dialog) {
        checker.window(dialog, true);
        edited = true;
        dialog->reject();
    });
    text->showTextDialog();
    QVERIFY(edited);

    // The colour pop-up of the canvas colour.
    const Ui::CollageApplianceElements& ui = editor->form();
    ui.colorCombo->setCurrentIndex(1);
    emit ui.colorCombo->activated(1);
    QTest::mouseClick(ui.canvasColorButn, Qt::LeftButton);
    QPopupColorWidget* popup = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<QPopupColorWidget*>(widget); candidate && candidate->isVisible())
            popup = candidate;
    }
    QVERIFY(popup);
    checker.window(popup, false);
    popup->hide();

    // The export's file dialog.
    bool asked = false;
    DialogDriver::onModal<QFileDialog>([&](QFileDialog* dialog) {
        checker.window(dialog, true);
        asked = true;
        dialog->reject();
    });
    editor->applicanceSaveImage();
    QVERIFY(asked);
}

QTEST_MAIN(TestTranslatedFit)
#include "tst_translatedfit.moc"
