#pragma once

// HEIF files made inside the tests by libheif's own tools: a picture is
// written as PNG or JPEG, encoded with heif-enc, and decoded again with
// heif-convert as the reference a road is held to. What heif-enc cannot
// write (a rotation or mirror box, an nclx colour box, a lying stated
// size) is put into its file afterwards, box by box, with every offset
// that the insertion moves rewritten.

#include <QByteArray>
#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtEndian>

namespace HeifFixtures {

// --- libheif's tools -----------------------------------------------------------

inline QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// Runs `program` to its end; empty on success, else what went wrong.
inline QString runTool(const char* program, const QStringList& arguments)
{
    const QString path = tool(program);
    if (path.isEmpty())
        return QStringLiteral("%1 is not installed").arg(QLatin1String(program));
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(path, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("%1 did not finish").arg(QLatin1String(program));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("%1 %2 failed: %3")
            .arg(QLatin1String(program), arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAll()));
    return QString();
}

// heif-enc of `sources` (the first becomes the primary image) into `out`.
inline QString encode(const QStringList& sources, const QString& out, const QStringList& options = {})
{
    return runTool("heif-enc", QStringList(options) << QStringLiteral("-o") << out << sources);
}

// The pictures heif-convert decodes from `heif`, written next to `stem`
// ("<stem>.png", or "<stem>-1.png", "<stem>-2.png" ... for several), read
// back without any colour handling: 8-bit pictures as ARGB32, deeper ones
// as RGBA64 holding the PNG's 16-bit samples.
inline QList<QImage> decodeWithLibheif(const QString& heif, const QString& stem, QString* problem)
{
    const QString single = stem + QStringLiteral(".png");
    *problem = runTool("heif-convert", {QStringLiteral("--quiet"), heif, single});
    QList<QImage> pictures;
    if (!problem->isEmpty())
        return pictures;
    QStringList written;
    if (QFile::exists(single))
        written << single;
    for (int i = 1; QFile::exists(stem + QStringLiteral("-%1.png").arg(i)); ++i)
        written << stem + QStringLiteral("-%1.png").arg(i);
    for (const QString& path : written) {
        QImageReader reader(path);
        reader.setAutoTransform(false);
        QImage picture = reader.read();
        picture.setColorSpace(QColorSpace());
        const bool deep = picture.depth() > 32;
        pictures << picture.convertToFormat(deep ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
    }
    if (pictures.isEmpty())
        *problem = QStringLiteral("heif-convert wrote no picture for ") + heif;
    return pictures;
}

// --- boxes ---------------------------------------------------------------------

inline quint64 bigEndianAt(const QByteArray& bytes, qsizetype at, int size)
{
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | uchar(bytes[at + i]);
    return value;
}

inline void putBigEndian(QByteArray& bytes, qsizetype at, quint64 value, int size)
{
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        bytes[at + i] = char(value & 0xFF);
}

inline QByteArray bigEndian(quint64 value, int size)
{
    QByteArray bytes(size, '\0');
    putBigEndian(bytes, 0, value, size);
    return bytes;
}

struct Box
{
    qsizetype at = -1;
    qsizetype size = 0;
    int header = 8;
    QByteArray type;

    bool isNull() const { return at < 0; }
    qsizetype body() const { return at + header; }
    qsizetype end() const { return at + size; }
};

// The boxes from `from` to `to`; stops at the first that does not fit.
inline QList<Box> boxesIn(const QByteArray& file, qsizetype from, qsizetype to)
{
    QList<Box> boxes;
    while (from + 8 <= to) {
        Box box;
        box.at = from;
        box.type = file.mid(from + 4, 4);
        quint64 size = bigEndianAt(file, from, 4);
        if (size == 1 && from + 16 <= to) {
            size = bigEndianAt(file, from + 8, 8);
            box.header = 16;
        } else if (size == 0) {
            size = quint64(to - from);
        }
        if (size < quint64(box.header) || size > quint64(to - from))
            break;
        box.size = qsizetype(size);
        boxes << box;
        from += box.size;
    }
    return boxes;
}

inline Box boxOf(const QList<Box>& boxes, const char* type)
{
    for (const Box& box : boxes)
        if (box.type == type)
            return box;
    return Box();
}

// The boxes a property is added through; any may be null in a file that
// is not a HEIF image.
struct Layout
{
    Box meta, pitm, iloc, iprp, ipco, ipma, idat;
    QList<Box> properties;

    bool isComplete() const
    {
        return !meta.isNull() && !pitm.isNull() && !iloc.isNull() && !iprp.isNull() && !ipco.isNull()
               && !ipma.isNull();
    }
};

inline Layout layoutOf(const QByteArray& file)
{
    Layout l;
    l.meta = boxOf(boxesIn(file, 0, file.size()), "meta");
    if (l.meta.isNull())
        return l;
    const QList<Box> inMeta = boxesIn(file, l.meta.body() + 4, l.meta.end()); // a full box
    l.pitm = boxOf(inMeta, "pitm");
    l.iloc = boxOf(inMeta, "iloc");
    l.iprp = boxOf(inMeta, "iprp");
    l.idat = boxOf(inMeta, "idat");
    if (l.iprp.isNull())
        return l;
    const QList<Box> inIprp = boxesIn(file, l.iprp.body(), l.iprp.end());
    l.ipco = boxOf(inIprp, "ipco");
    l.ipma = boxOf(inIprp, "ipma");
    if (!l.ipco.isNull())
        l.properties = boxesIn(file, l.ipco.body(), l.ipco.end());
    return l;
}

inline quint32 primaryItem(const QByteArray& file, const Layout& l)
{
    const int version = uchar(file[l.pitm.body()]);
    return quint32(bigEndianAt(file, l.pitm.body() + 4, version == 0 ? 2 : 4));
}

// `ipma` (the whole box) with property `index` associated with `item`.
inline QByteArray withAssociation(const QByteArray& ipma, quint32 item, int index, bool essential)
{
    const int version = uchar(ipma[8]);
    const bool wide = uchar(ipma[11]) & 1;
    const int idBytes = version < 1 ? 2 : 4;
    const int entryBytes = wide ? 2 : 1;
    if (index >= (wide ? 0x8000 : 0x80))
        return QByteArray();
    const quint32 entries = quint32(bigEndianAt(ipma, 12, 4));
    qsizetype at = 16;
    for (quint32 e = 0; e < entries; ++e) {
        if (at + idBytes + 1 > ipma.size())
            return QByteArray();
        const quint32 id = quint32(bigEndianAt(ipma, at, idBytes));
        const int count = uchar(ipma[at + idBytes]);
        const qsizetype next = at + idBytes + 1 + qsizetype(count) * entryBytes;
        if (id == item) {
            if (count == 255)
                return QByteArray();
            QByteArray out = ipma;
            out[at + idBytes] = char(count + 1);
            const quint64 entry = quint64(index) | (essential ? (wide ? 0x8000u : 0x80u) : 0u);
            out.insert(next, bigEndian(entry, entryBytes));
            putBigEndian(out, 0, quint64(out.size()), 4);
            return out;
        }
        at = next;
    }
    return QByteArray();
}

// `iloc` (the whole box) with every item's data stored at or after `from`
// in the file moved on by `shift`. Data inside the meta box's idat
// (construction method 1) stay where they are.
inline QByteArray withDataMoved(QByteArray iloc, qsizetype from, qsizetype shift)
{
    const int version = uchar(iloc[8]);
    const int offsetSize = uchar(iloc[12]) >> 4, lengthSize = uchar(iloc[12]) & 15;
    const int baseSize = uchar(iloc[13]) >> 4, indexSize = version >= 1 ? uchar(iloc[13]) & 15 : 0;
    const int countBytes = version < 2 ? 2 : 4;
    const quint64 items = bigEndianAt(iloc, 14, countBytes);
    qsizetype at = 14 + countBytes;
    const auto fits = [&](qsizetype bytes) { return at + bytes <= iloc.size(); };
    for (quint64 i = 0; i < items; ++i) {
        if (!fits(countBytes + (version >= 1 ? 2 : 0) + 2 + baseSize + 2))
            return QByteArray();
        at += countBytes; // the item's ID
        int method = 0;
        if (version >= 1) {
            method = int(bigEndianAt(iloc, at, 2) & 15);
            at += 2;
        }
        at += 2; // the data reference
        const qsizetype baseAt = at;
        const quint64 base = bigEndianAt(iloc, at, baseSize);
        at += baseSize;
        const int extents = int(bigEndianAt(iloc, at, 2));
        at += 2;
        for (int e = 0; e < extents; ++e) {
            if (!fits(indexSize + offsetSize + lengthSize))
                return QByteArray();
            at += indexSize;
            const quint64 offset = bigEndianAt(iloc, at, offsetSize);
            if (method == 0 && baseSize == 0 && offset >= quint64(from))
                putBigEndian(iloc, at, offset + quint64(shift), offsetSize);
            at += offsetSize + lengthSize;
        }
        if (method == 0 && baseSize > 0 && base >= quint64(from))
            putBigEndian(iloc, baseAt, base + quint64(shift), baseSize);
    }
    return iloc;
}

// `file` with `property` (a whole box) added at the end of its property
// container and associated with the primary image, after the properties
// it has; empty when the file's boxes are not as libheif writes them.
inline QByteArray withProperty(const QByteArray& file, const QByteArray& property, bool essential)
{
    const Layout l = layoutOf(file);
    if (!l.isComplete() || l.meta.header != 8 || l.iprp.header != 8 || l.ipco.header != 8 || l.ipma.end() < l.ipco.end()
        || l.iloc.at > l.iprp.at)
        return QByteArray();
    const QByteArray ipma = withAssociation(file.mid(l.ipma.at, l.ipma.size), primaryItem(file, l),
                                            int(l.properties.size()) + 1, essential);
    if (ipma.isEmpty())
        return QByteArray();
    const qsizetype shift = property.size() + ipma.size() - l.ipma.size;
    const QByteArray iloc = withDataMoved(file.mid(l.iloc.at, l.iloc.size), l.ipco.end(), shift);
    if (iloc.size() != l.iloc.size)
        return QByteArray();

    QByteArray out = file.left(l.ipco.end()) + property + file.mid(l.ipco.end(), l.ipma.at - l.ipco.end()) + ipma
                     + file.mid(l.ipma.end());
    out.replace(l.iloc.at, l.iloc.size, iloc);
    putBigEndian(out, l.ipco.at, quint64(l.ipco.size + property.size()), 4);
    putBigEndian(out, l.iprp.at, quint64(l.iprp.size + shift), 4);
    putBigEndian(out, l.meta.at, quint64(l.meta.size + shift), 4);
    return out;
}

// A rotation box: the picture turned by `quarterTurns` x 90 degrees
// anti-clockwise.
inline QByteArray rotationBox(int quarterTurns)
{
    return bigEndian(9, 4) + QByteArray("irot") + char(quarterTurns & 3);
}

// A mirror box about `axis`: 0 the vertical axis, 1 the horizontal one.
inline QByteArray mirrorBox(int axis)
{
    return bigEndian(9, 4) + QByteArray("imir") + char(axis & 1);
}

// A colour box of coded primaries, transfer and matrix (as H.273 numbers
// them), full range.
inline QByteArray nclxBox(int primaries, int transfer, int matrix)
{
    return bigEndian(19, 4) + QByteArray("colrnclx") + bigEndian(quint64(primaries), 2)
           + bigEndian(quint64(transfer), 2) + bigEndian(quint64(matrix), 2) + char(0x80);
}

// `file` with every image's stated size (its ispe property) set to
// `size`; empty when it has none.
inline QByteArray withStatedSize(QByteArray file, QSize size)
{
    const Layout l = layoutOf(file);
    int patched = 0;
    for (const Box& box : l.properties) {
        if (box.type != "ispe" || box.size < box.header + 12)
            continue;
        putBigEndian(file, box.body() + 4, quint64(size.width()), 4);
        putBigEndian(file, box.body() + 8, quint64(size.height()), 4);
        ++patched;
    }
    return patched ? file : QByteArray();
}

// `file`, whose grid's description is the only thing in its 'idat' box (as
// heif-enc writes a grid), with the grid laid out as `size`; empty when it
// has no such box.
inline QByteArray withGridLayout(QByteArray file, QSize size)
{
    const Layout l = layoutOf(file);
    if (l.idat.isNull() || l.idat.end() - l.idat.body() < 8 || file[l.idat.body()] != 0)
        return QByteArray();
    const int bytes = (file[l.idat.body() + 1] & 1) ? 4 : 2;
    putBigEndian(file, l.idat.body() + 4, quint64(size.width()), bytes);
    putBigEndian(file, l.idat.body() + 4 + bytes, quint64(size.height()), bytes);
    return file;
}

// `file` with a free box of `bytes` bytes at its end: a file of that much
// more size holding the same picture.
inline QByteArray withPadding(const QByteArray& file, qsizetype bytes)
{
    return file + bigEndian(quint64(bytes), 4) + QByteArray("free") + QByteArray(bytes - 8, '\0');
}

} // namespace HeifFixtures
