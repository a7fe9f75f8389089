/*
 * Offers one image for printing or for export as a PDF, with a small preview of the sheet.
 * m_printer stands for the queue chosen in the list and is replaced with each choice, while
 * m_pdfPrinter lives as long as the dialog. getImagePrintRect() places the image for the preview
 * and for the output alike, so both show the same layout. The choices are kept in m_printInfo, a
 * copy of what the caller passed in.
 */
#include "modebase/PrintDialog.h"
#include "ui_PrintDialog.h"

#include "appframe/ModalPrompts.h"
#include "appframe/Settings.h"
#include "modebase/SuffixedSaveDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinterInfo>
#include <QSignalBlocker>
#include <QTemporaryFile>

#include <cmath>
#include <cstdio>

namespace {

// The PDF printer reports no write errors (its painter ends well even when
// the disk filled up midway), so a file counts as written only when it ends
// with the trailer marker, the last thing the writer puts out.
bool isCompletePdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return false;
    // Reads at most the last 64 bytes: a file of 5000 bytes is read from 4936, one of 40 bytes
    // from its start. Trimming drops the line end after the marker.
    file.seek(qMax<qint64>(0, file.size() - 64));
    return file.readAll().trimmed().endsWith("%%EOF");
}

} // namespace

PrintDialog::PrintDialog(const PrintInfo& printInfo, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::PrintDialog)
    , m_pdfPrinter(QPrinter::ScreenResolution)
    , m_printInfo(printInfo)
{
    ui->setupUi(this);
    // The form fixes the label at 180 x 180; sizing it now gives the preview
    // that size before the layout first runs, too.
    ui->previewLabel->resize(ui->previewLabel->minimumSize());

    m_pdfPrinter.setOutputFormat(QPrinter::PdfFormat);
    m_pdfPrinter.setPageSize(QPageSize(QPageSize::A2));
    // A single space stands for "no path yet"; pdfDialogStart() trims it to an empty string.
    m_pdfPrinter.setOutputFileName(QStringLiteral(" "));

    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (!printers.isEmpty()) {
        ui->printerListPlaceholder->hide();
        ui->printerListComboBox->addItems(printers);
        QString name = m_printInfo.printerName;
        if (!printers.contains(name))
            name = QPrinterInfo::defaultPrinterName();
        // A fresh print server has queues but no default destination.
        if (!printers.contains(name))
            name = printers.first();
        ui->printerListComboBox->setCurrentIndex(printers.indexOf(name));
        // Called by hand because the combo box is connected only further down, after the form has
        // its starting values.
        onPrinterSelected(name);
        m_pdfFocus = m_printInfo.exportPdf;
    } else {
        // Without a queue no printer object is made, and the preview takes its page from
        // m_pdfPrinter.
        ui->printerListComboBox->hide();
        ui->printButton->setEnabled(false);
        ui->exportPdfButton->setFocus();
    }

    ui->color->setChecked(m_printInfo.color);
    ui->grayscale->setChecked(!m_printInfo.color);
    setLandscape(m_printInfo.landscape);
    ui->fitToPageCheckBox->setChecked(m_printInfo.fitToPage);
    if (m_pdfFocus)
        ui->exportPdfButton->setFocus();

    connect(ui->cancelButton, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->printButton, &QPushButton::clicked, this, &PrintDialog::print);
    connect(ui->exportPdfButton, &QPushButton::clicked, this, &PrintDialog::exportPdf);
    connect(ui->printerListComboBox, &QComboBox::currentTextChanged, this, &PrintDialog::onPrinterSelected);
    // Watching one button of the pair is enough: choosing portrait unchecks landscape, which
    // arrives here as false.
    connect(ui->landscape, &QRadioButton::toggled, this, &PrintDialog::setLandscape);
    connect(ui->fitToPageCheckBox, &QCheckBox::toggled, this, [this](bool checked) {
        updatePreview();
        m_printInfo.fitToPage = checked;
    });
    connect(ui->color, &QRadioButton::toggled, this, &PrintDialog::updatePreview);
}

PrintDialog::~PrintDialog()
{
    delete m_printer;
    delete ui;
}

void PrintDialog::setImage(QImage image)
{
    m_image = image;
    updatePreview();
}

void PrintDialog::setOutputPath(QString path)
{
    // This only sets where the save dialog starts; exportPdf() writes to the path chosen there.
    m_pdfPrinter.setOutputFileName(path.isEmpty() ? QStringLiteral(" ") : path);
}

void PrintDialog::setDocumentName(const QString& name)
{
    // Kept as well as passed on, since each newly selected printer is a new object that must be
    // given the name again.
    m_documentName = name;
    // The PDF writer takes the document name for the file's title.
    m_pdfPrinter.setDocName(name);
    if (m_printer)
        m_printer->setDocName(name);
}

void PrintDialog::print()
{
    if (m_image.isNull() || !m_printer) {
        close();
        return;
    }
    m_pdfFocus = false;
    if (!paintImage(m_printer)) {
        ModalPrompts::message(QMessageBox::Warning, nullptr, tr("Error"),
            tr("Failed to print on printer \"%1\".").arg(m_printer->printerName()));
        // The dialog stays open after a failure, so another printer can be picked.
        return;
    }
    close();
}

void PrintDialog::exportPdf()
{
    if (m_image.isNull()) {
        close();
        return;
    }
    const QString path = pdfPathDialog();
    if (path.isEmpty())
        return;
    m_pdfFocus = true;
    const bool written = writePdf(path);
    // writePdf() leaves its temporary name in the printer. Putting the chosen path back, after a
    // failure too, makes the next save dialog start from it.
    m_pdfPrinter.setOutputFileName(path);
    if (!written) {
        ModalPrompts::message(QMessageBox::Warning, nullptr, tr("Error"), tr("Failed to save file:") + path);
        return;
    }
    close();
}

// Places the image in the printable area, centred across and at the top, in device pixels from
// that area's corner. On a page of 1000 x 1400 an image of 400 x 300 lands at x = 300 in its own
// size, or fills 1000 x 750 when fitted; one of 2000 x 1000 shrinks to 1000 x 500 either way.
QRectF PrintDialog::getImagePrintRect(QPrinter* printer)
{
    if (!printer || m_image.isNull())
        return QRectF(0, 0, 0, 0);
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    const qreal pw = page.width();
    const qreal ph = page.height();
    QSizeF size = m_image.size();
    // Too tall is treated like too wide: nothing may run off the paper.
    if (ui->fitToPageCheckBox->isChecked() || size.width() > pw || size.height() > ph)
        size = size.scaled(pw, ph, Qt::KeepAspectRatio);
    return QRectF(pw / 2 - size.width() / 2, 0, size.width(), size.height());
}

void PrintDialog::updatePreview()
{
    if (m_image.isNull())
        return;
    QPrinter* device = m_printer ? m_printer : &m_pdfPrinter;
    const QRectF r = getImagePrintRect(device);
    const QPageLayout layout = device->pageLayout();
    const int resolution = device->resolution();
    const QRect paper = layout.fullRectPixels(resolution);
    const QMargins margins = layout.marginsPixels(resolution);
    // Also keeps the division for the scale below from meeting a zero width.
    if (paper.width() <= 0 || paper.height() <= 0)
        return;

    const QSizeF previewSize = QSizeF(paper.size()).scaled(QSizeF(ui->previewLabel->size()), Qt::KeepAspectRatio);
    const int w = qRound(previewSize.width());
    const int h = qRound(previewSize.height());
    // Preview pixels per paper pixel. Paper of 900 x 1200 in a 180 x 180 label gives a sheet of
    // 135 x 180 and a scale of 0.15.
    const qreal s = qreal(w) / paper.width();

    // The rectangle counts from the printable area but the preview shows the whole sheet, so the
    // margins are added. At scale 0.15, a margin of 20 and an x of 102 give 18.3.
    const QPointF position((margins.left() + r.x()) * s, (margins.top() + r.y()) * s);
    const QPoint rounded(qRound(position.x()), qRound(position.y()));
    // What rounding took off the position; half of it goes into the size. With 18.3 rounded to 18,
    // a width of 656 becomes 98.4 + 0.15 and rounds to 99 instead of 98.
    const QPointF rest = position - QPointF(rounded);
    const int iw = qRound(r.width() * s + rest.x() / 2);
    const int ih = qRound(r.height() * s + rest.y() / 2);

    const qreal d = qApp->devicePixelRatio();
    // Allocated in physical pixels and drawn in logical ones: at a ratio of 2 a sheet of 135 x 180
    // gets 270 x 360 pixels.
    QPixmap pixmap(qRound(w * d), qRound(h * d));
    pixmap.setDevicePixelRatio(d);

    // The proportions are already in the two sides, so they are applied exactly as computed.
    QImage picture = m_image.scaled(qRound(iw * d), qRound(ih * d), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (ui->grayscale->isChecked())
        picture = picture.convertToFormat(QImage::Format_Grayscale8);
    // Without the ratio the picture would be drawn that many times too large on the sheet.
    picture.setDevicePixelRatio(d);

    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.drawImage(rounded, picture);
    // On a light window the white sheet would have no visible edge, so it gets a faint outline.
    // The half-pixel offset and the size less one keep the line within the pixmap.
    if (palette().color(QPalette::Window).valueF() > 0.45) {
        painter.setOpacity(0.25);
        painter.setPen(Qt::black);
        painter.drawRect(QRectF(0.5, 0.5, qRound(pixmap.width() / d) - 1, qRound(pixmap.height() / d) - 1));
    }
    painter.end();
    ui->previewLabel->setPixmap(pixmap);
}

void PrintDialog::setLandscape(bool mode)
{
    {
        // Both buttons are silenced because this is also the slot of landscape's toggled signal
        // and would otherwise be entered again.
        const QSignalBlocker blockLandscape(ui->landscape);
        const QSignalBlocker blockPortrait(ui->portrait);
        // An auto-exclusive radio button cannot be unchecked on its own.
        ui->landscape->setChecked(mode);
        ui->portrait->setChecked(!mode);
    }
    m_printInfo.landscape = mode;
    if (m_printer)
        m_printer->setPageOrientation(orientation());
    // The PDF printer follows even while a real one is selected, so an export has the orientation
    // the preview shows.
    m_pdfPrinter.setPageOrientation(orientation());
    updatePreview();
}

void PrintDialog::onPrinterSelected(QString name)
{
    delete m_printer;
    m_printer = new QPrinter(QPrinterInfo::printerInfo(name), QPrinter::ScreenResolution);
    // A printer starts in its own orientation; the one shown applies.
    m_printer->setPageOrientation(orientation());
    m_printer->setDocName(m_documentName);
    m_printInfo.printerName = name;
    updatePreview();
}

QString PrintDialog::pdfPathDialog()
{
    // A name typed without ".pdf" gets it, as the file it names is a PDF.
    SuffixedSaveDialog dialog(
        this, tr("Choose pdf location"), pdfDialogStart(), QStringLiteral("*.pdf"), QStringLiteral(".pdf"));
    if (ModalPrompts::execDialog(&dialog) != QDialog::Accepted)
        return QString();
    return dialog.chosenFile();
}

// Picks the save dialog's starting point. For a document "Trip", no path gives Trip.pdf in the
// fallback folder, an existing folder gives Trip.pdf inside it, and a file path is used as it is
// while its folder exists.
QString PrintDialog::pdfDialogStart() const
{
    const QString named = m_documentName.isEmpty() ? QString() : m_documentName + QStringLiteral(".pdf");
    const QString given = m_pdfPrinter.outputFileName().trimmed();
    if (!given.isEmpty()) {
        const QFileInfo info(given);
        if (info.isDir())
            return named.isEmpty() ? info.absoluteFilePath() : QDir(info.absoluteFilePath()).filePath(named);
        if (info.absoluteDir().exists())
            return info.absoluteFilePath();
        // Its folder is gone: the name still serves, elsewhere.
        return QDir(Settings::fallbackDir()).filePath(info.fileName());
    }
    // With no path the file dialog would open in the working folder, which
    // for a program started from a desktop is nowhere the user keeps files.
    const QString folder = Settings::fallbackDir();
    return named.isEmpty() ? folder : QDir(folder).filePath(named);
}

bool PrintDialog::paintImage(QPrinter* printer)
{
    printer->setColorMode(ui->color->isChecked() ? QPrinter::Color : QPrinter::GrayScale);
    const QRectF target = getImagePrintRect(printer);
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    // The target counts from the printable area's corner, where the painter of a printer has its
    // origin by default.
    painter.drawImage(target, m_image, QRectF(0, 0, m_image.width(), m_image.height()));
    // Ending the painter finishes the job, so its result counts as part of success.
    return painter.end();
}

bool PrintDialog::writePdf(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return false;
    // Written under a temporary name beside the target, so a failure midway
    // leaves an existing file untouched.
    QTemporaryFile temporary(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    if (!temporary.open())
        return false;
    // Closing keeps the file and its name; the printer opens it again by that name.
    temporary.close();

    m_pdfPrinter.setOutputFileName(temporary.fileName());
    if (!paintImage(&m_pdfPrinter) || !isCompletePdf(temporary.fileName()))
        return false;

    // A temporary file is created for its owner alone. A replaced file passes on its own
    // permissions, and a new one becomes readable by all and writable by the owner.
    const QFile::Permissions permissions = info.exists()
        ? QFile::permissions(path)
        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
    temporary.setPermissions(permissions);
    // rename() replaces an existing file in one step.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        return false;
    // The file now bears its final name, so nothing is left to remove under the temporary one.
    temporary.setAutoRemove(false);
    return true;
}

QPageLayout::Orientation PrintDialog::orientation() const
{
    return m_printInfo.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}
