#include "collage/CollageProjectFile.h"

#include "appframe/ModalPrompts.h"
#include "appframe/Settings.h"
#include "modebase/SuffixedSaveDialog.h"
#include "canvas/Canvas.h"
#include "canvas/PictureContent.h"
#include "files/IQImageIO.h"
#include "files/WholeWrite.h"
#include "canvas/HtmlNestingGuard.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>


namespace {

const QString projectSuffix = QStringLiteral(".pmp2");

// The whole file, or why it cannot be had. A FIFO or device would block or
// never end, so only regular files are opened.
bool readWholeFile(const QString& filePath, QByteArray* data)
{
    const QFileInfo info(filePath);
    if (!info.isFile())
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > CollageProjectFile::maxFileBytes)
        return false;
    // As large as it says, then on in small steps up to one byte past the
    // cap in case it grows under us: asking for the whole cap at once would
    // allocate and clear 64 MiB for every file.
    *data = file.read(file.size());
    while (data->size() <= CollageProjectFile::maxFileBytes) {
        const QByteArray more = file.read(std::min<qint64>(64 * 1024, CollageProjectFile::maxFileBytes + 1 - data->size()));
        if (more.isEmpty())
            break;
        data->append(more);
    }
    return data->size() <= CollageProjectFile::maxFileBytes && file.error() == QFileDevice::NoError;
}

// UTF-8 bytes of `text`, as the file would store it without references.
qint64 utf8Bytes(QStringView text)
{
    qint64 bytes = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A surrogate pair makes 4 bytes, 2 for each half.
        bytes += u < 0x80 ? 1 : (u < 0x800 || c.isSurrogate()) ? 2 : 3;
    }
    return bytes;
}

QString htmlRefusal(HtmlNestingGuard::Verdict verdict)
{
    switch (verdict) {
    case HtmlNestingGuard::Verdict::TooDeep:
        return CollageProjectFile::tr("A text's HTML is nested more than %1 elements deep.")
            .arg(HtmlNestingGuard::maxDepth);
    case HtmlNestingGuard::Verdict::TablesTooDeep:
        return CollageProjectFile::tr("A text's HTML nests tables more than %1 deep.")
            .arg(HtmlNestingGuard::maxTableDepth);
    case HtmlNestingGuard::Verdict::TooManyElements:
        return CollageProjectFile::tr("A text's HTML holds more than %1 elements.")
            .arg(HtmlNestingGuard::maxElements);
    case HtmlNestingGuard::Verdict::Within:
        break;
    }
    return QString();
}

// One streaming pass of the same XML reader the DOM is built with, before
// the DOM is built, so it sees exactly what the DOM parser will: a hostile
// document cannot make the DOM deep enough to exhaust the stack, large
// enough to exhaust memory, or expand into more text than the file holds.
// Refuses any document type that declares entities (general or parameter,
// internal or external), gives attributes default values (each would be
// copied into every element it names) or names an external subset; counts
// the text as the DOM will hold it (references expanded, white space
// between elements left out) in UTF-8 bytes; and holds the HTML of every
// "html-text" element, joined as the text reader joins it, to what
// QTextDocument survives. Syntax errors are left to the DOM parser, whose
// message the user sees.
QString structureRefusal(const QByteArray& data)
{
    QXmlStreamReader reader(data);
    int depth = 0;
    int elements = 0;
    qint64 text = 0;
    // Depth of the "html-text" element being gathered, or 0.
    int htmlDepth = 0;
    QString html;
    const QString declaresEntities =
        CollageProjectFile::tr("The document declares entities, which no project holds.");
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            if (!reader.entityDeclarations().isEmpty())
                return declaresEntities;
            if (!reader.dtdSystemId().isEmpty() || !reader.dtdPublicId().isEmpty())
                return CollageProjectFile::tr("The document names an external document type, which no project "
                                              "holds.");
            break;
        case QXmlStreamReader::StartElement: {
            if (++depth > CollageProjectFile::maxDepth)
                return CollageProjectFile::tr("The document is nested more than %1 levels deep.")
                    .arg(CollageProjectFile::maxDepth);
            if (++elements > CollageProjectFile::maxElements)
                return CollageProjectFile::tr("The document holds more than %1 elements.")
                    .arg(CollageProjectFile::maxElements);
            // Held const: a loop over the returned list itself would copy
            // it for every element.
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute& attribute : attributes)
                if (attribute.isDefault())
                    return CollageProjectFile::tr("The document gives attributes default values, which no "
                                                  "project holds.");
            if (htmlDepth == 0 && reader.name() == QLatin1String("html-text")) {
                htmlDepth = depth;
                html.clear();
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (depth == htmlDepth) {
                const QString refusal = htmlRefusal(HtmlNestingGuard::check(html));
                if (!refusal.isEmpty())
                    return refusal;
                htmlDepth = 0;
                html.clear();
            }
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // The DOM keeps no text that is white space alone.
            if (reader.isWhitespace())
                break;
            text += utf8Bytes(reader.text());
            if (text > CollageProjectFile::maxTextBytes)
                return CollageProjectFile::tr("The document holds more than %1 bytes of text.")
                    .arg(CollageProjectFile::maxTextBytes);
            if (htmlDepth != 0)
                html += reader.text();
            break;
        case QXmlStreamReader::EntityReference:
            // Only a reference the reader cannot resolve is reported, and
            // with no declarations and no external subset it fails on those.
            return declaresEntities;
        default:
            break;
        }
    }
    return QString();
}

// Parses a document already read; false with `error` set.
bool parseBytes(const QByteArray& data, QDomDocument* document, QString* error)
{
    *error = structureRefusal(data);
    if (!error->isEmpty())
        return false;
    QString message;
    if (!document->setContent(data, false, &message)) {
        *error = message;
        return false;
    }
    return true;
}

// Reads and parses; false with `error` set (empty for an unreadable file).
bool parseProject(const QString& filePath, QDomDocument* document, QString* error, bool* opened)
{
    QByteArray data;
    *opened = readWholeFile(filePath, &data);
    if (!*opened)
        return false;
    return parseBytes(data, document, error);
}

// The element handed to the canvas: the root's first "canvas" child, or
// the root itself.
QDomElement projectElement(const QDomDocument& document)
{
    const QDomElement root = document.documentElement();
    const QDomElement element = root.firstChildElement(QStringLiteral("canvas"));
    return element.isNull() ? root : element;
}

void addToRecentList(const QString& filePath)
{
    // The path as it is, not a "file:" URL: the recent list shows and opens
    // these entries as paths.
    Settings::defaultSettings()->addRecentTessoliaUrl(QUrl(filePath, QUrl::TolerantMode));
}

} // namespace

CollageProjectFile::LoadResult CollageProjectFile::load(const QString& filePath, Canvas* canvas)
{
    QByteArray data;
    if (!readWholeFile(filePath, &data)) {
        LoadResult result;
        result.status = LoadStatus::CannotOpen;
        return result;
    }
    return load(data, filePath, canvas);
}

CollageProjectFile::LoadResult CollageProjectFile::load(const QByteArray& data, const QString& filePath, Canvas* canvas)
{
    LoadResult result;
    QDomDocument document;
    if (!parseBytes(data, &document, &result.error)) {
        result.status = LoadStatus::CannotParse;
        return result;
    }

    QDomElement element = projectElement(document);
    if (element.isNull() || !canvas) {
        result.status = LoadStatus::NoElement;
        return result;
    }
    int contents = 0;
    const QDomElement contentList = element.firstChildElement(QStringLiteral("content"));
    for (QDomElement child = contentList.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (++contents > maxContents) {
            result.status = LoadStatus::CannotParse;
            result.error = tr("The project holds more than %1 pictures and texts.").arg(maxContents);
            return result;
        }
    }

    // Relative picture paths are relative to the project, wherever the
    // program was started from and wherever the project was moved.
    canvas->setBaseDir(QFileInfo(filePath).absoluteDir());
    canvas->setProjectFile(QFileInfo(filePath).absoluteFilePath());
    canvas->loadFromXml(element);
    result.status = LoadStatus::Loaded;

    // A file two pictures name is told about once.
    QSet<QString> named;
    for (AbstractContent* content : canvas->contents()) {
        auto* picture = qobject_cast<PictureContent*>(content);
        if (!picture)
            continue;
        for (const PictureContent::FileProblem& problem : picture->fileProblems()) {
            if (named.contains(problem.path))
                continue;
            named.insert(problem.path);
            result.unloadedPictures << problem;
        }
    }
    return result;
}

bool CollageProjectFile::reportFailure(const QString& filePath, const LoadResult& result)
{
    switch (result.status) {
    case LoadStatus::CannotOpen:
        ModalPrompts::message(QMessageBox::Critical, nullptr, tr("Loading error"),
            tr("Unable to load the Collage file %1").arg(filePath), QMessageBox::Ok);
        return true;
    case LoadStatus::CannotParse:
        ModalPrompts::message(QMessageBox::Critical, nullptr, tr("Parsing error"),
            tr("Unable to parse the Collage file %1. The error was: %2").arg(filePath, result.error),
            QMessageBox::Ok);
        return true;
    case LoadStatus::NoElement:
        return true;
    case LoadStatus::Loaded:
        break;
    }
    return false;
}

bool CollageProjectFile::check(const QString& filePath)
{
    LoadResult result;
    QDomDocument document;
    bool opened = false;
    if (!parseProject(filePath, &document, &result.error, &opened))
        result.status = opened ? LoadStatus::CannotParse : LoadStatus::CannotOpen;
    else if (projectElement(document).isNull())
        result.status = LoadStatus::NoElement;
    else
        result.status = LoadStatus::Loaded;
    return !reportFailure(filePath, result);
}

bool CollageProjectFile::read(
    const QString& filePath, Canvas* canvas, bool addToRecent, QList<PictureContent::FileProblem>* unloadedPictures)
{
    const LoadResult result = load(filePath, canvas);
    if (reportFailure(filePath, result))
        return false;
    if (unloadedPictures)
        *unloadedPictures = result.unloadedPictures;
    else if (!result.unloadedPictures.isEmpty())
        reportUnloadedPictures(filePath, result.unloadedPictures);
    if (addToRecent)
        addToRecentList(filePath);
    return true;
}

void CollageProjectFile::reportUnloadedPictures(const QString& filePath, const QList<PictureContent::FileProblem>& pictures)
{
    bool anyMissing = false;
    bool anyUnreadable = false;
    QStringList details;
    for (const PictureContent::FileProblem& picture : pictures) {
        if (picture.reason.isEmpty()) {
            anyMissing = true;
            details << tr("Not found: %1").arg(picture.path);
        } else {
            anyUnreadable = true;
            details << tr("Cannot be read: %1 (%2)").arg(picture.path, picture.reason);
        }
    }
    QString text;
    if (!anyUnreadable)
        text = tr("Some pictures of the Collage file %1 were not found. They keep their place and are saved with the "
                  "project.");
    else if (!anyMissing)
        text = tr("Some pictures of the Collage file %1 could not be read. They keep their place and are saved with "
                  "the project.");
    else
        text = tr("Some pictures of the Collage file %1 were not found or could not be read. They keep their place "
                  "and are saved with the project.");
    QMessageBox box(QMessageBox::Warning, anyUnreadable ? tr("Pictures not loaded") : tr("Missing pictures"),
        text.arg(filePath), QMessageBox::Ok);
    box.setDetailedText(details.join(QLatin1Char('\n')));
    ModalPrompts::execDialog(&box);
}

QImage CollageProjectFile::embeddedPreview(const QString& filePath)
{
    QByteArray data;
    if (!readWholeFile(filePath, &data))
        return QImage();
    return embeddedPreview(data);
}

QImage CollageProjectFile::embeddedPreview(const QByteArray& data)
{
    QDomDocument document;
    QString error;
    if (!parseBytes(data, &document, &error))
        return QImage();
    const QDomElement preview = document.documentElement()
                                    .firstChildElement(QStringLiteral("canvas"))
                                    .firstChildElement(QStringLiteral("preview"));
    if (preview.isNull())
        return QImage();

    const QByteArray png = QByteArray::fromBase64(preview.text().toLatin1());
    // The header tells the size; a preview claiming more is not decoded.
    const QSize size = IQImageIO::readSize(png, "PNG");
    if (!size.isValid() || size.width() > maxPreviewSide || size.height() > maxPreviewSide)
        return QImage();
    return IQImageIO::readImage(png, "PNG", IQImageIO::SizeRule());
}

QDomDocument CollageProjectFile::toDocument(Canvas* canvas, const QString& projectDir)
{
    QDomDocument document;
    document.appendChild(
        document.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" ")));
    QDomElement root = document.createElement(QStringLiteral("Collage"));
    root.setAttribute(QStringLiteral("format"), 2);
    root.setAttribute(QStringLiteral("version"), QCoreApplication::applicationVersion());
    document.appendChild(root);

    QDomElement canvasElement = document.createElement(QStringLiteral("canvas"));
    root.appendChild(canvasElement);
    canvas->setBaseDir(QDir(projectDir));
    canvas->saveToXml(canvasElement);
    return document;
}

QByteArray CollageProjectFile::bytesOf(const QDomDocument& document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QTextStream stream(&buffer);
    stream.setEncoding(QStringConverter::Utf8);
    document.save(stream, 2, QDomNode::EncodingFromTextStream);
    stream.flush();
    return bytes;
}

bool CollageProjectFile::saveV2(const QString& filePath, Canvas* canvas)
{
    if (!canvas)
        return false;
    const QDir previousBase = canvas->baseDir();
    const QDomDocument document = toDocument(canvas, QFileInfo(filePath).absolutePath());

    // Written beside the target and renamed over it once complete, so a
    // failure at any point leaves an existing project as it was.
    // Serialised whole first, then written in one go, so that a refused
    // write is told in the system's own words (a full disk, a size limit).
    const QByteArray bytes = bytesOf(document);
    QSaveFile file(filePath);
    QString reason;
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (!written)
        reason = file.errorString();
    else if (!WholeWrite::write(file, bytes, &reason)) {
        file.cancelWriting();
        written = false;
    }
    if (written && !file.commit()) {
        reason = file.errorString();
        written = false;
    }
    if (!written) {
        // The project still lives where it lived, if anywhere.
        canvas->setBaseDir(previousBase);
        QString text = tr("Error saving to the %1 file '%2'").arg(QCoreApplication::applicationName(), filePath);
        if (!reason.isEmpty())
            text += QLatin1Char('\n') + reason;
        ModalPrompts::message(QMessageBox::Warning, nullptr, tr("File Error"), text, QMessageBox::Ok);
        return false;
    }
    canvas->slotResetChanges();
    canvas->setProjectFile(QFileInfo(filePath).absoluteFilePath());
    addToRecentList(filePath);
    return true;
}

QString CollageProjectFile::getLoadCollageProjectFile()
{
    Settings* settings = Settings::defaultSettings();
    QFileDialog dialog(nullptr, tr("Select the Collage file"), settings->collageProjectDir(), tr("Collage (*.pmp2)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ModalPrompts::execDialog(&dialog) != QDialog::Accepted)
        return QString();
    const QString path = dialog.selectedFiles().value(0);
    if (!path.isEmpty())
        settings->setCollageProjectDir(QFileInfo(path).absolutePath());
    return path;
}

QString CollageProjectFile::getSaveCollageProjectFile()
{
    Settings* settings = Settings::defaultSettings();
    SuffixedSaveDialog dialog(nullptr, tr("Select the Collage file"), settings->saveCollageProjectDir(),
        QStringLiteral("Collage (*.pmp2)"), projectSuffix);
    if (ModalPrompts::execDialog(&dialog) != QDialog::Accepted)
        return QString();
    const QString chosen = dialog.chosenFile();
    if (!chosen.isEmpty())
        settings->setSaveCollageProjectDir(QFileInfo(chosen).absolutePath());
    return chosen;
}

QString CollageProjectFile::withProjectSuffix(const QString& name)
{
    return SuffixedSaveDialog::withSuffix(name, projectSuffix);
}
