// JPEG through libjpeg itself rather than Qt's plug-in: the plug-in shows a
// picture whose scan data are garbled or cut short (libjpeg only warns, and
// fills what it could not decode with grey), while here every warning past
// the header but one (bytes skipped before a marker, which lose no pixel)
// marks the file damaged and ends the decode. The pixels are the same as
// the plug-in's: the same library, its default decoding, the same choice
// of reduction by 1/2, 1/4 or 1/8 while decoding.
//
// What a file can make the decoder do is bounded before it starts: the
// markers are walked first (IQImageStructure::jpegScans), a progressive
// file of more scans than IQImageLimits::jpegScanLimit is refused, and the
// frame is held to the bytes its blocks need.
#include "files/IQExif.h"
#include "files/IQImageDecoders.h"
#include "files/IQImageLimits.h"

#include <QIODevice>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

namespace {

constexpr int kChunk = 64 * 1024;

// Everything a decode changes lives here, never in a local of a function
// that calls setjmp, so a longjmp leaves nothing in doubt.
struct JpegReader
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr source{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    QIODevice* device = nullptr;
    bool created = false;
    bool ranOut = false;   // the file ended before the decoder was done
    bool decoding = false; // past the header: a warning now means damage
    bool warned = false;
    int failure = 0;       // the message code of the error that stopped it
    // Brings the decoded rows into sRGB beside the decode (a whole colour
    // picture with a profile), or null.
    IQColorConversion::Pipeline* pipeline = nullptr;
    JOCTET buffer[kChunk];
};

JpegReader* readerOf(j_common_ptr info)
{
    return static_cast<JpegReader*>(info->client_data);
}

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr info)
{
    JpegReader* r = readerOf(reinterpret_cast<j_common_ptr>(info));
    const qint64 got = r->ranOut ? 0 : r->device->read(reinterpret_cast<char*>(r->buffer), kChunk);
    if (got <= 0) {
        // The file is cut short, or its header claims more than its data
        // hold: stop at once rather than decode the rest from nothing.
        r->ranOut = true;
        std::longjmp(r->jump, 1);
    } else {
        r->source.next_input_byte = r->buffer;
        r->source.bytes_in_buffer = size_t(got);
    }
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count)
{
    JpegReader* r = readerOf(reinterpret_cast<j_common_ptr>(info));
    if (count <= 0)
        return;
    while (count > long(r->source.bytes_in_buffer)) {
        count -= long(r->source.bytes_in_buffer);
        fillInput(info);
        if (r->ranOut)
            return;
    }
    r->source.next_input_byte += count;
    r->source.bytes_in_buffer -= size_t(count);
}

[[noreturn]] void onError(j_common_ptr info)
{
    JpegReader* r = readerOf(info);
    r->failure = info->err->msg_code;
    std::longjmp(r->jump, 1);
}

void onMessage(j_common_ptr info, int level)
{
    JpegReader* r = readerOf(info);
    // Bytes between a scan's data and the next marker are skipped whole:
    // cameras and editors leave a few there (padding before the end
    // marker, between progressive scans) and no pixel depends on them.
    if (level < 0 && r->decoding && info->err->msg_code != JWRN_EXTRANEOUS_DATA) {
        // Data missing or undecodable: the verdict is given, and decoding
        // the rest (from zeros, for a header that claims far more than its
        // data) would only cost time.
        r->warned = true;
        std::longjmp(r->jump, 1);
    }
}

void silent(j_common_ptr) {}

// Called between passes and every so many rows: a progressive file whose
// scans pass the limit is stopped there, whatever its markers seemed to say.
void onProgress(j_common_ptr info)
{
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > IQImageLimits::jpegScanLimit)
        std::longjmp(readerOf(info)->jump, 1); // no failure code: told as damage
}

// The protected steps: each returns false after an error of the library.
bool readJpegHeader(JpegReader& r)
{
    if (setjmp(r.jump))
        return false;
    jpeg_create_decompress(&r.info);
    r.created = true;
    r.info.src = &r.source;
    jpeg_save_markers(&r.info, JPEG_APP0 + 1, 0xFFFF); // EXIF: the orientation
    jpeg_read_header(&r.info, TRUE);
    return true;
}

bool calcOutput(JpegReader& r)
{
    if (setjmp(r.jump))
        return false;
    jpeg_calc_output_dimensions(&r.info);
    return true;
}

// Adobe's CMYK as stored (inverted) to opaque RGB.
void cmykRow(const JSAMPLE* in, QRgb* out, int width)
{
    for (int x = 0; x < width; ++x, in += 4) {
        const int k = in[3];
        out[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
    }
}

// `colour`, when not null, is the file's CMYK profile: the samples go
// through it rather than the plain inversion.
bool readPixels(JpegReader& r, QImage* image, JSAMPLE* cmyk, const IQColorConversion* colour)
{
    if (setjmp(r.jump))
        return false;
    r.decoding = true;
    jpeg_start_decompress(&r.info);
    // Adobe's writers store CMYK inverted and say so with their marker.
    const bool inverted = r.info.saw_Adobe_marker;
    while (r.info.output_scanline < r.info.output_height) {
        const int y = int(r.info.output_scanline);
        JSAMPROW row = cmyk ? cmyk : image->scanLine(y);
        if (jpeg_read_scanlines(&r.info, &row, 1) != 1)
            return false;
        if (cmyk && colour)
            colour->cmykRow(cmyk, reinterpret_cast<QRgb*>(image->scanLine(y)), image->width(), inverted);
        else if (cmyk)
            cmykRow(cmyk, reinterpret_cast<QRgb*>(image->scanLine(y)), image->width());
        if (r.pipeline)
            r.pipeline->rowsReady(y + 1);
    }
    jpeg_finish_decompress(&r.info);
    return true;
}

// The orientation of the first EXIF block; 1 (as stored) when there is
// none or it cannot be read.
int exifOrientation(jpeg_saved_marker_ptr marker)
{
    for (; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= 6
            && std::memcmp(marker->data, "Exif\0\0", 6) == 0)
            return IQExif::orientation(marker->data, qint64(marker->data_length));
    }
    return 1;
}

// The largest of the decoder's reductions (1/8, 1/4, 1/2) that still
// gives at least `target`; 1 for the whole picture.
int reduction(QSize stored, QSize target)
{
    if (!target.isValid())
        return 1;
    for (int denominator : {8, 4, 2}) {
        const int width = (stored.width() + denominator - 1) / denominator;
        const int height = (stored.height() + denominator - 1) / denominator;
        if (width >= target.width() && height >= target.height())
            return denominator;
    }
    return 1;
}

QString memoryMessage(QSize size, const IQImageDecoders::Job& job)
{
    return IQImageLimits::tooLargeMessage(size, int(job.wholeLimit >> 20));
}

} // namespace

IQImageDecoders::Result IQImageDecoders::readJpeg(const Job& job)
{
    auto r = std::make_unique<JpegReader>();
    r->device = job.device;
    r->info.err = jpeg_std_error(&r->errors);
    r->errors.error_exit = onError;
    r->errors.emit_message = onMessage;
    r->errors.output_message = silent;
    r->info.client_data = r.get();
    r->source.init_source = initSource;
    r->source.fill_input_buffer = fillInput;
    r->source.skip_input_data = skipInput;
    r->source.resync_to_restart = jpeg_resync_to_restart;
    r->source.term_source = termSource;
    r->progress.progress_monitor = onProgress;
    r->info.progress = &r->progress;

    // Destroys the decoder however this function is left.
    struct Cleanup
    {
        JpegReader* r;
        ~Cleanup()
        {
            if (r->created)
                jpeg_destroy_decompress(&r->info);
        }
    } cleanup{r.get()};

    // Refused before the decoder sees it: more scans than any writer makes.
    if (job.jpeg && job.jpeg->scans > IQImageLimits::jpegScanLimit)
        return failed(IQImageIO::damagedMessage());
    if (!readJpegHeader(*r))
        return failed(IQImageIO::damagedMessage());
    const QSize stored(int(r->info.image_width), int(r->info.image_height));
    const bool grey = r->info.jpeg_color_space == JCS_GRAYSCALE;
    const bool cmyk = r->info.jpeg_color_space == JCS_CMYK || r->info.jpeg_color_space == JCS_YCCK;
    const QImage::Format format = grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
    const QImageIOHandler::Transformations turn = fromOrientation(exifOrientation(r->info.marker_list));

    // A Huffman-coded file whose scans were walked is held to the bytes its
    // blocks need; an arithmetic-coded one to the format's bound.
    const IQImageStructure::JpegScans* scans = job.jpeg;
    const bool walked = scans && scans->readable && !scans->arithmetic && scans->frame == stored;
    Result result;
    if (!judgeHeader(job, stored, format, turn, &result, walked ? scans->leastBytes : -1))
        return result;

    const QSize target = storedTarget(job, stored, turn);
    const int denominator = reduction(stored, target);
    r->info.scale_num = 1;
    r->info.scale_denom = unsigned(denominator);
    r->info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    // Files of several scans keep every coefficient until the last scan:
    // the library refuses them beyond the memory cap instead of allocating.
    // The cap, not the reduced read's smaller allowance: a progressive
    // photograph cannot be read in part, and its coefficients (two bytes a
    // sample) are all a reduced read holds at full size.
    r->info.mem->max_memory_to_use = long(qMin<qint64>(qint64(IQImageLimits::wholeLimitMB(false)) << 20, LONG_MAX));
    if (!calcOutput(*r))
        return failed(IQImageIO::damagedMessage());
    const QSize decoded(int(r->info.output_width), int(r->info.output_height));
    if (denominator == 1 && IQImageLimits::exceedsLimit(decoded, format, int(job.wholeLimit >> 20)))
        return failed(memoryMessage(stored, job));
    QImage image(decoded, format);
    if (image.isNull())
        return failed(memoryMessage(stored, job));
    std::unique_ptr<JSAMPLE[]> cmykBuffer(cmyk ? new (std::nothrow) JSAMPLE[size_t(decoded.width()) * 4] : nullptr);
    if (cmyk && !cmykBuffer)
        return failed(memoryMessage(stored, job));
    const IQColorConversion* cmykColour =
        cmyk && job.colour && job.colour->model() == IQColorConversion::Model::Cmyk ? job.colour : nullptr;

    // A whole colour picture is converted beside its decode; a reduced one,
    // a fraction of the work, after it (IQImageIO).
    std::unique_ptr<IQColorConversion::Pipeline> pipeline;
    if (!cmyk && !grey && denominator == 1 && job.colour && job.colour->model() == IQColorConversion::Model::Rgb) {
        pipeline = std::make_unique<IQColorConversion::Pipeline>(*job.colour, &image);
        r->pipeline = pipeline.get();
    }

    if (!readPixels(*r, &image, cmykBuffer.get(), cmykColour)) {
        const bool memory = r->failure == JERR_OUT_OF_MEMORY || r->failure == JERR_NO_BACKING_STORE
                            || r->failure == JERR_TFILE_CREATE;
        return failed(memory ? memoryMessage(stored, job) : IQImageIO::damagedMessage());
    }
    if (r->ranOut || r->warned)
        return failed(IQImageIO::damagedMessage());
    if (pipeline)
        pipeline->finish();

    if (r->info.saw_JFIF_marker) {
        // Density in dots per inch (1) or per centimetre (2).
        const double perMetre = r->info.density_unit == 1 ? 100.0 / 2.54 : r->info.density_unit == 2 ? 100.0 : 0.0;
        if (perMetre > 0 && r->info.X_density > 0 && r->info.Y_density > 0) {
            image.setDotsPerMeterX(int(perMetre * r->info.X_density));
            image.setDotsPerMeterY(int(perMetre * r->info.Y_density));
        }
    }
    result.coloured = cmykColour || pipeline;

    result.image = transformed(scaledTo(std::move(image), target), turn);
    if (result.image.isNull())
        return failed(memoryMessage(stored, job));
    result.status = Result::Done;
    return result;
}
