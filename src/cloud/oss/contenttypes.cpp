/*
 * Maps a file extension to a MIME content type through a fixed table of rows, each naming one type
 * and its extensions separated by spaces. The table is expanded into a hash the first time either
 * function runs and is kept for the life of the program. ContentTypeOf lower-cases its argument
 * before the lookup, so the hash keys must stay lower case and without the dot. ContentTypeCount
 * reports the number of distinct extensions, not the number of types.
 */
#include "cloud/oss/contenttypes.h"

#include <QHash>

namespace {
// Extension (lower case, no dot) to content type.
const QHash<QString, QString> &table() {
    // A function-local static built by an immediately called lambda. C++ initialises it once, on
    // the first call, and that initialisation is thread-safe, so concurrent first lookups all see
    // the finished hash.
    static const QHash<QString, QString> t = [] {
        QHash<QString, QString> h;
        // Each row pairs one content type with every extension that maps to it, written as one
        // space-separated string. To add an extension, append it to its type's row, in lower case
        // and without the dot.
        const struct {
            const char *type;
            const char *extensions;
        } rows[] = {
            {"application/andrew-inset", "ez"},
            {"application/atom+xml", "atom"},
            {"application/mac-binhex40", "hqx"},
            {"application/mac-compactpro", "cpt"},
            {"application/mathml+xml", "mathml"},
            {"application/msword", "doc"},
            {"application/octet-stream", "bin class dll dmg dms exe lha lzh so"},
            {"application/oda", "oda"},
            {"application/ogg", "ogg"},
            {"application/pdf", "pdf"},
            {"application/postscript", "ai eps ps"},
            {"application/rdf+xml", "rdf"},
            {"application/smil", "smi smil"},
            {"application/srgs", "gram"},
            {"application/srgs+xml", "grxml"},
            {"application/vnd.android.package-archive", "apk"},
            {"application/vnd.mif", "mif"},
            {"application/vnd.mozilla.xul+xml", "xul"},
            {"application/vnd.ms-excel", "xls"},
            {"application/vnd.ms-powerpoint", "ppt"},
            {"application/vnd.rn-realmedia", "rm"},
            {"application/vnd.wap.wbxml", "wbxml"},
            {"application/vnd.wap.wmlc", "wmlc"},
            {"application/vnd.wap.wmlscriptc", "wmlsc"},
            {"application/voicexml+xml", "vxml"},
            {"application/x-bcpio", "bcpio"},
            {"application/x-cdlink", "vcd"},
            {"application/x-chess-pgn", "pgn"},
            {"application/x-cpio", "cpio"},
            {"application/x-csh", "csh"},
            {"application/x-director", "dcr dir dxr"},
            {"application/x-dvi", "dvi"},
            {"application/x-futuresplash", "spl"},
            {"application/x-gtar", "gtar"},
            {"application/x-gzip", "gz"},
            {"application/x-hdf", "hdf"},
            {"application/x-java-jnlp-file", "jnlp"},
            {"application/x-javascript", "js"},
            {"application/x-koan", "skd skm skp skt"},
            {"application/x-latex", "latex"},
            {"application/x-netcdf", "cdf nc"},
            {"application/x-sh", "sh"},
            {"application/x-shar", "shar"},
            {"application/x-shockwave-flash", "swf"},
            {"application/x-stuffit", "sit"},
            {"application/x-sv4cpio", "sv4cpio"},
            {"application/x-sv4crc", "sv4crc"},
            {"application/x-tar", "tar"},
            {"application/x-tcl", "tcl"},
            {"application/x-tex", "tex"},
            {"application/x-texinfo", "texi texinfo"},
            {"application/x-troff", "roff t tr"},
            {"application/x-troff-man", "man"},
            {"application/x-troff-me", "me"},
            {"application/x-troff-ms", "ms"},
            {"application/x-ustar", "ustar"},
            {"application/x-wais-source", "src"},
            {"application/xhtml+xml", "xht xhtml"},
            {"application/xml", "xml xsl"},
            {"application/xml-dtd", "dtd"},
            {"application/xslt+xml", "xslt"},
            {"application/zip", "zip"},
            {"audio/basic", "au snd"},
            {"audio/midi", "kar mid midi"},
            {"audio/mp4a-latm", "m4a m4p"},
            {"audio/mpeg", "mp2 mp3 mpga"},
            {"audio/x-aiff", "aif aifc aiff"},
            {"audio/x-mpegurl", "m3u"},
            {"audio/x-pn-realaudio", "ra ram"},
            {"audio/x-wav", "wav"},
            {"chemical/x-pdb", "pdb"},
            {"chemical/x-xyz", "xyz"},
            {"image/bmp", "bmp"},
            {"image/cgm", "cgm"},
            {"image/gif", "gif"},
            {"image/ief", "ief"},
            {"image/jp2", "jp2"},
            {"image/jpeg", "jpe jpeg jpg"},
            {"image/pict", "pct pic pict"},
            {"image/png", "png"},
            {"image/svg+xml", "svg"},
            {"image/tiff", "tif tiff"},
            {"image/vnd.djvu", "djv djvu"},
            {"image/vnd.wap.wbmp", "wbmp"},
            {"image/x-cmu-raster", "ras"},
            {"image/x-icon", "ico"},
            {"image/x-macpaint", "mac pnt pntg"},
            {"image/x-portable-anymap", "pnm"},
            {"image/x-portable-bitmap", "pbm"},
            {"image/x-portable-graymap", "pgm"},
            {"image/x-portable-pixmap", "ppm"},
            {"image/x-quicktime", "qti qtif"},
            {"image/x-rgb", "rgb"},
            {"image/x-xbitmap", "xbm"},
            {"image/x-xpixmap", "xpm"},
            {"image/x-xwindowdump", "xwd"},
            {"model/iges", "iges igs"},
            {"model/mesh", "mesh msh silo"},
            {"model/vrml", "vrml wrl"},
            {"text/calendar", "ics ifb"},
            {"text/css", "css"},
            {"text/html", "htm html"},
            {"text/plain", "asc txt"},
            {"text/richtext", "rtx"},
            {"text/rtf", "rtf"},
            {"text/sgml", "sgm sgml"},
            {"text/tab-separated-values", "tsv"},
            {"text/vnd.wap.wml", "wml"},
            {"text/vnd.wap.wmlscript", "wmls"},
            {"text/x-setext", "etx"},
            {"video/3gpp", "3gp"},
            {"video/mp4", "mp4"},
            {"video/mpeg", "mpe mpeg mpg"},
            {"video/ogv", "ogv"},
            {"video/quicktime", "mov qt"},
            {"video/vnd.mpegurl", "m4u mxu"},
            {"video/webm", "webm"},
            {"video/x-dv", "dif dv"},
            {"video/x-flv", "flv"},
            {"video/x-m4v", "m4v"},
            {"video/x-ms-wmv", "wmv"},
            {"video/x-msvideo", "avi"},
            {"video/x-sgi-movie", "movie"},
            {"x-conference/x-cooltalk", "ice"},
        };
        // Splits each row's extension string on single spaces and inserts one key per piece. The
        // image/jpeg row yields the three keys jpe, jpeg and jpg, all mapping to the same type.
        // QHash::insert replaces an existing key, so if an extension ever appeared in two rows,
        // the later row would win.
        for (const auto &r : rows)
            for (const QString &e : QString::fromLatin1(r.extensions).split(QLatin1Char(' ')))
                h.insert(e, QString::fromLatin1(r.type));
        return h;
    }();
    // Returns a reference to the static, so no lookup copies the hash.
    return t;
}
} // namespace

// Returns the type for an extension in any letter case: "JPG" becomes "jpg" and finds image/jpeg.
// A missing key gives QHash::value's default, an empty QString, which is how callers learn the
// extension is unknown. An argument that still carries its dot, such as ".png", is not found.
QString ContentTypeOf(const QString &extension) {
    return table().value(extension.toLower());
}

// Counts hash keys, so a type with several extensions counts once per extension; the text/html row
// adds two.
int ContentTypeCount() {
    return table().size();
}
