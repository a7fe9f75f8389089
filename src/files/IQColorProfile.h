#pragma once

#include "files/IQImageStructure.h"

#include <QByteArray>
#include <QImage>

#include <memory>

// Colour on the image road. Everything past the road (the effect library's
// transfer tables, the canvas, the montage's colour matching, the writers)
// takes a picture's values as sRGB, so a picture whose file says its values
// are in another colour space is brought into sRGB once, where every read
// passes (IQImageIO), whichever decoder read it.
//
// What a file says is found by a walk over its own bytes, not taken from
// the decoder: Qt's readers keep only the profiles QColorSpace can model
// (matrix and curves), while LUT-based, grey and CMYK profiles are common in
// photographs. A profile that cannot be used (malformed, of a model other
// than the pixels', absurd) counts as none: the picture is read as if
// untagged, never refused.
namespace IQColorProfile {

// What a file says of the colour space of its values.
struct Source
{
    // An embedded ICC profile, whole (a JPEG's APP2 pieces joined in
    // order, a PNG's iCCP inflated, a TIFF's tag 34675, a WebP's ICCP, a
    // HEIF file's colour property).
    QByteArray icc;
    // A JPEG without a profile whose EXIF says uncalibrated (ColorSpace
    // 65535) with interoperability index "R03": Adobe RGB (1998), the
    // camera makers' rule for Adobe RGB files.
    bool exifAdobeRgb = false;
    // A PNG without a profile: its sRGB chunk, or its gAMA (the encoding
    // exponent, 0.45455 for 1/2.2; 0 when absent) and cHRM.
    bool srgbChunk = false;
    double gamma = 0;
    bool hasPrimaries = false;
    double white[2] = {0, 0};
    double red[2] = {0, 0};
    double green[2] = {0, 0};
    double blue[2] = {0, 0};

    // A HEIF file's colour as code points (ITU-T H.273) in place of a
    // profile: its primaries and transfer characteristics; 0 when absent.
    int nclxPrimaries = 0;
    int nclxTransfer = 0;
    // What the file stores, where its header says: a profile of another
    // model than its pixels' counts as none.
    enum class Pixels { Unknown, Colour, Grey, Cmyk };
    Pixels pixels = Pixels::Unknown;

    bool isEmpty() const
    {
        return icc.isEmpty() && !exifAdobeRgb && !srgbChunk && gamma <= 0 && nclxPrimaries == 0;
    }
};

// What the bytes of a file of `kind` say of their colours; empty for a
// file that says nothing or whose colour chunks cannot be read. Bounded by
// `size` everywhere; reads nothing beyond what the format's walk needs.
Source find(IQImageStructure::Kind kind, const uchar* data, qint64 size);

// The largest embedded profile taken: device profiles stay far below it.
constexpr qint64 profileLimit = 8 * 1024 * 1024;

} // namespace IQColorProfile

// A conversion from one source colour space into sRGB, relative
// colorimetric, 8 bits a sample out. Immutable once made: any number of
// threads may apply one at once.
class IQColorConversion
{
public:
    enum class Model { Rgb, Grey, Cmyk };

    // The conversion `source` asks for; null when it asks for none: an
    // empty source, a profile that cannot be used, or one that is sRGB for
    // 8-bit values (no value moves by more than one level), and a PNG
    // gamma of 1/2.2 with sRGB's primaries or none. Conversions are kept
    // by profile, so the photographs of one camera build theirs once.
    static std::shared_ptr<const IQColorConversion> make(const IQColorProfile::Source& source);

    ~IQColorConversion();
    IQColorConversion(const IQColorConversion&) = delete;
    IQColorConversion& operator=(const IQColorConversion&) = delete;

    // The model of the values the source profile describes.
    Model model() const { return m_model; }

    // `image` with its values brought into sRGB, tagged sRGB; 8 bits a
    // sample (a 16-bit picture is converted from its 16 bits). A picture of
    // another model than the profile's (an RGB picture under a grey
    // profile) comes back as it was. A grey picture stays grey; alpha is
    // kept as it was. Null only when memory runs out.
    QImage apply(QImage image) const;

    // One row of 8-bit CMYK samples (`inverted`: 255 is no ink, as Adobe's
    // writers store them) to opaque sRGB, for the JPEG decoder; only for a
    // Cmyk conversion.
    void cmykRow(const uchar* cmyk, QRgb* out, int width, bool inverted) const;

    // For decoders that reduce rows as they come, so that a reduced picture
    // is the average of converted pixels, as the whole picture reduced
    // would be: a row of 8-bit ARGB (not premultiplied) in place, or of
    // 16-bit RGBA (native byte order) to 8-bit ARGB, alpha kept as it
    // stands (an Rgb conversion); 8-bit grey in place, or 16-bit grey to 8
    // bits (a Grey one).
    void rgbaRow(QRgb* pixels, int width) const;
    void rgba16Row(const quint16* rgba, QRgb* out, int width) const;
    void greyRow(uchar* pixels, int width) const;
    void grey16Row(const quint16* grey, uchar* out, int width) const;

    // Converts an 8-bit RGB32 or ARGB32 picture's rows in bands on the
    // program's worker threads as a decoder hands them over, so that the
    // conversion runs beside the decode rather than after it. The picture
    // must stay where it is until finish() returns or the pipeline goes
    // (which waits for the bands under way, after a failed decode too).
    class Pipeline
    {
    public:
        Pipeline(const IQColorConversion& colour, QImage* image);
        ~Pipeline();
        Pipeline(const Pipeline&) = delete;
        Pipeline& operator=(const Pipeline&) = delete;

        // Rows [0, rows) are decoded.
        void rowsReady(int rows);
        // Every row is decoded: converts what is left, this thread taking
        // part, and returns once every row is converted.
        void finish();

    private:
        struct State;
        std::shared_ptr<State> m_state;
        int m_handedOn = 0; // bands handed to the workers
    };

    // LittleCMS's transforms, kept out of this header.
    struct Transforms;

private:
    IQColorConversion(Model model, std::unique_ptr<Transforms> transforms);

    Model m_model;
    std::unique_ptr<Transforms> m_transforms;
};
