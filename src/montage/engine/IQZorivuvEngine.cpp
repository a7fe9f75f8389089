#include "montage/engine/IQZorivuvEngine.h"

#include "montage/engine/IQZorivuvRecolour.h"
#include "montage/engine/IQZorivuvTilePool.h"
#include "concurrency/CpuExecutor.h"
#include "files/IQImageLimits.h"
#include "files/IQMath.h"
#include "platform/RandomSource.h"

#include <QElapsedTimer>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The tallest reduced target: one pixel a mosaic row.
constexpr int maxReducedHeight = 65535;

} // namespace

IQZorivuvEngine::IQZorivuvEngine()
{
    std::memset(m_indexRows, 0, sizeof m_indexRows);
}

IQZorivuvEngine* IQZorivuvEngine::globalInstance()
{
    static IQZorivuvEngine engine;
    return &engine;
}

void IQZorivuvEngine::setBackgroundImage(const QImage& image)
{
    background = image;
}

double IQZorivuvEngine::fitIn(int* width, int* height, int maximumWidth, int maximumHeight)
{
    return IQMath::fitIn(width, height, maximumWidth, maximumHeight);
}

int IQZorivuvEngine::zorivuvRowNumber(const QImage* image, int columns)
{
    if (!image || image->width() < 1 || image->height() < 1 || columns < 1)
        return 0;
    const qint64 rows = qint64(image->height()) * columns / image->width();
    return int(std::min<qint64>(rows, INT_MAX));
}

int IQZorivuvEngine::randomIndex(const int* current, const int* previous, int column, int count)
{
    if (count < 2)
        return 0;
    if (count == 2)
        return int(RandomSource::uniform(2));
    // At most two values are excluded, so with three or more this ends.
    for (;;) {
        const int index = int(RandomSource::uniform(quint32(count)));
        if (previous && previous[column] == index)
            continue;
        if (column > 0 && current[column - 1] == index)
            continue;
        return index;
    }
}

const IQZorivuvBlock* IQZorivuvEngine::zorivuvBlock(int* current, const int* previous, int column,
                                                    const std::vector<IQZorivuvBlock>& pool)
{
    if (pool.empty())
        return nullptr;
    const int index = randomIndex(current, previous, column, int(pool.size()));
    current[column] = index;
    return &pool[size_t(index)];
}

void IQZorivuvEngine::fillZorivuvBlock(const QRect& rect, QImage& destination, const QImage& block)
{
    const bool packedBlock = block.format() == QImage::Format_BGR888;
    if (!packedBlock && block.format() != QImage::Format_RGB32)
        return;
    const bool packed = destination.format() == QImage::Format_BGR888;
    if (!packed && destination.depth() != 32)
        return;
    // Clip against the destination, then against the block laid at the
    // rectangle's corner.
    const QRect clipped = rect.intersected(destination.rect())
                              .intersected(QRect(rect.topLeft(), block.size()));
    if (clipped.isEmpty())
        return;
    const int sourceX = clipped.left() - rect.left();
    const int sourceY = clipped.top() - rect.top();
    const int width = clipped.width();
    for (int y = 0; y < clipped.height(); ++y) {
        uchar* row = destination.scanLine(clipped.top() + y);
        if (!packedBlock) {
            const auto* in = reinterpret_cast<const quint32*>(block.constScanLine(sourceY + y)) + sourceX;
            if (packed) {
                uchar* out = row + 3 * clipped.left();
                for (int x = 0; x < width; ++x, out += 3) {
                    out[0] = uchar(in[x]);
                    out[1] = uchar(in[x] >> 8);
                    out[2] = uchar(in[x] >> 16);
                }
            } else {
                auto* out = reinterpret_cast<quint32*>(row) + clipped.left();
                for (int x = 0; x < width; ++x)
                    out[x] = 0xFF000000u | in[x];
            }
            continue;
        }
        const uchar* in = block.constScanLine(sourceY + y) + 3 * sourceX;
        if (packed) {
            std::memcpy(row + 3 * clipped.left(), in, size_t(width) * 3);
            continue;
        }
        auto* out = reinterpret_cast<quint32*>(row) + clipped.left();
        for (int x = 0; x < width; ++x, in += 3)
            out[x] = 0xFF000000u | (quint32(in[2]) << 16) | (quint32(in[1]) << 8) | in[0];
    }
}

int IQZorivuvEngine::zorivuv(const IQZorivuvParam* param, QImage& mosaic, QImage& mask, RunInfo* info,
                             const Progress& progress)
{
    mosaic = QImage();
    mask = QImage();
    RunInfo unused;
    RunInfo& run = info ? *info : unused;
    run = RunInfo();
    if (background.isNull())
        return NoTarget;
    if (!param)
        return PaintFailed;

    const int tw = param->tile.width();
    const int th = param->tile.height();
    const int cols = std::max(param->columns, minColumns);
    if (tw < 1 || th < 1 || cols > maxColumns)
        return PaintFailed;
    if (param->layout != 0 && param->layout != 1)
        return PaintFailed;
    if (param->maskMode != 0 && param->maskMode != 1)
        return PaintFailed;

    // The reduced target has one pixel a cell. Its width is at most `cols`
    // (fewer for a target taller than 65535 / cols times its width, whose
    // cells then repeat its last column); never below 1 x 1, so that a thin
    // strip still has a row.
    int reducedWidth = background.width();
    int reducedHeight = background.height();
    fitIn(&reducedWidth, &reducedHeight, cols, maxReducedHeight);
    reducedWidth = std::max(reducedWidth, 1);
    reducedHeight = std::max(reducedHeight, 1);
    const qint64 rows = std::max<qint64>(qint64(reducedHeight) * cols / reducedWidth, 1);

    const qint64 mosaicWidth = qint64(tw) * cols;
    const qint64 mosaicHeight = qint64(th) * rows;
    if (mosaicWidth > INT_MAX || mosaicHeight > INT_MAX)
        return PaintFailed;
    const QSize mosaicSize{int(mosaicWidth), int(mosaicHeight)};

    QImage runMask;
    if (param->maskMode == 0) {
        if (background.hasAlphaChannel()) {
            // Opaque target pixels become white in the mask.
            runMask = background.createAlphaMask();
            runMask.invertPixels();
        }
    } else {
        runMask = param->mask;
    }
    // The mosaic is painted in the format it is handed over in, so that the
    // run never holds it twice. The tiles themselves stay 32-bit (the
    // scratch tile), where the painter's scaled fetch is fast; an opaque
    // tile covering its cell writes its own pixel values whatever the
    // destination's format.
    const QImage::Format format = runMask.isNull() ? QImage::Format_BGR888 : QImage::Format_ARGB32_Premultiplied;
    if (IQImageLimits::exceedsLimit(mosaicSize, format))
        return PaintFailed;

    const QImage reduced = background
                               .scaled(QSize(reducedWidth, reducedHeight), Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_BGR888);
    QImage image(mosaicSize, format);
    if (reduced.isNull() || image.isNull())
        return PaintFailed;
    // Not cleared: the cells cover every pixel (see the drawing loop), and
    // a fill would touch the whole mosaic once more before the tiles do.

    const qint64 photos = tilePaths.size();
    const qint64 total = photos + rows;
    QElapsedTimer clock;
    clock.start();
    // Every photo once, before any cell is chosen; the pool keeps list order.
    IQZorivuvTilePool::PhotoDone photoDone;
    if (progress)
        photoDone = [&](int done) { return progress(done, total); };
    IQZorivuvTilePool::Result decoded = IQZorivuvTilePool::decode(tilePaths, param->tile, m_threads, photoDone);
    run.started = decoded.started;
    run.decodeNs = clock.nsecsElapsed();
    if (decoded.stopped)
        return Cancelled;
    run.leftOut = decoded.leftOut;
    std::vector<IQZorivuvBlock> pool = std::move(decoded.blocks);
    if (pool.empty())
        return NoTilePhoto;
#if defined(__GLIBC__)
    // Each decoding thread freed its photos' buffers into a heap of its
    // own, which keeps them; handed back before the mosaic's pages are
    // first written (it was not cleared), the run's peak is the mosaic's.
    malloc_trim(0);
#endif
    clock.restart();

    // Coverage, which lets the mosaic go uncleared: a plain row is cols
    // tiles of tw from x = 0, tw * cols in all; an offset row is tw / 2
    // copied pixels, cols - 1 tiles from x = tw / 2 and the tw - tw / 2
    // copied pixels of a last tile, again tw * cols; every row is th high
    // from r * th, and the rows fill the mosaic's th * rows. Painted tiles
    // are opaque and reach a pixel past their cell, so each pixel is set
    // once whole by the last tile over it; the overlay is drawn over tiles.
    //
    // The tiles of a batch of rows are chosen first, in cell order on this
    // thread (the random source's order); then the batch's rows are drawn
    // at once on several threads. Each row paints through a view of the
    // whole mosaic, so in the same device coordinates (and to the same
    // pixels) as one painter would, clipped to its own th pixel rows: the
    // pixel its tiles reach below is the next row's to paint anyway.
    const QRect tileRect(0, 0, tw, th);
    const int halfTile = tw / 2;
    // An offset row's further half tile has a choice of its own.
    const int perRow = cols + 1;
    const int batch = int(std::clamp<qint64>((qint64(1) << 20) / perRow, 1, rows));
    std::vector<int> chosen(size_t(batch) * size_t(perRow));
    uchar* const bits = image.bits();
    const int lanes = IQZorivuvTilePool::threadsFor(m_threads, batch);
    std::mutex lock;
    qint64 drawnRows = 0;
    bool stopped = false;
    bool failed = false;
    int* current = m_indexRows[0];
    int* previous = nullptr;
    for (int first = 0; first < int(rows) && !stopped && !failed; first += batch) {
        const int count = int(std::min<qint64>(batch, rows - first));
        for (int i = 0; i < count; ++i) {
            int* choice = chosen.data() + size_t(i) * size_t(perRow);
            for (int x = 0; x < cols; ++x) {
                zorivuvBlock(current, previous, x, pool);
                choice[x] = current[x];
            }
            // The row's last cell chooses once more for the half tile
            // after it, which the next row then avoids above itself.
            if (param->layout == 1 && (first + i) % 2 == 1) {
                zorivuvBlock(current, previous, cols - 1, pool);
                choice[cols] = current[cols - 1];
            }
            previous = current;
            current = current == m_indexRows[0] ? m_indexRows[1] : m_indexRows[0];
        }
        CpuExecutor::shared().forEach(count, [&](int i) {
            {
                std::lock_guard<std::mutex> guard(lock);
                if (stopped || failed)
                    return;
            }
            const int r = first + i;
            const int top = r * th;
            const int* choice = chosen.data() + size_t(i) * size_t(perRow);
            QImage view(bits, image.width(), image.height(), image.bytesPerLine(), image.format());
            QImage scratch(param->tile, QImage::Format_RGB32);
            QPainter painter;
            if (scratch.isNull() || !painter.begin(&view) || !painter.isActive()) {
                std::lock_guard<std::mutex> guard(lock);
                failed = true;
                return;
            }
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.setClipRect(QRect(0, top, image.width(), th));

            const uchar* cellRow = reduced.constScanLine(std::min(r, reducedHeight - 1));
            const bool offsetRow = param->layout == 1 && (r % 2) == 1;
            for (int x = 0; x < cols; ++x) {
                const uchar* pixel = cellRow + 3 * std::min(x, reducedWidth - 1);
                const uchar cell[3] = {pixel[2], pixel[1], pixel[0]};
                auto recolour = [&](int index) {
                    const IQZorivuvBlock& block = pool[size_t(index)];
                    IQZorivuvRecolour::apply(block.image, block.mean, cell, param->colourise, &scratch);
                };
                recolour(choice[x]);

                // One pixel wider and higher than the cell, reaching into
                // the neighbours that are drawn later, so that no seam shows.
                if (!offsetRow) {
                    painter.drawImage(QRect(x * tw, top, tw + 1, th + 1), scratch, tileRect);
                } else if (x == 0) {
                    fillZorivuvBlock(QRect(0, top, halfTile, th), view, scratch);
                } else {
                    painter.drawImage(QRect(halfTile + (x - 1) * tw, top, tw + 1, th + 1), scratch, tileRect);
                    if (x == cols - 1) {
                        // The row ends with the left part of a further tile,
                        // tw - tw/2 wide so that an odd tile width reaches
                        // the right edge too.
                        recolour(choice[cols]);
                        fillZorivuvBlock(QRect(halfTile + (cols - 1) * tw, top, tw - halfTile, th), view, scratch);
                    }
                }
            }
            painter.end();
            std::lock_guard<std::mutex> guard(lock);
            ++drawnRows;
            if (progress && !stopped && !progress(photos + drawnRows, total))
                stopped = true;
        }, lanes);
    }
    if (failed)
        return PaintFailed;
    if (stopped)
        return Cancelled;

    if (!overlay.isNull()) {
        QPainter painter;
        if (!painter.begin(&image) || !painter.isActive())
            return PaintFailed;
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        int width = overlay.width();
        int height = overlay.height();
        fitIn(&width, &height, image.width() / 2, image.height() / 2);
        painter.drawImage(QRect((image.width() - width) / 2, (image.height() - height) / 2, width, height),
                          overlay);
    }
    // The tiles go before the mosaic is handed on (to be shown and saved),
    // and their heap pages with them.
    pool = std::vector<IQZorivuvBlock>();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif

    if (!runMask.isNull())
        image.setAlphaChannel(runMask);
    run.drawNs = clock.nsecsElapsed();
    if (image.isNull())
        return PaintFailed;
    mosaic = std::move(image);
    mask = std::move(runMask);
    return Success;
}
