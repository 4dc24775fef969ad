/*
 * Builds the XML request bodies and reads the XML responses of the object-storage service. Three
 * bodies are written with QXmlStreamWriter through startDocument and finish, and the file-group
 * text is assembled by string formatting. Readers parse the whole response into a Node tree with
 * parseRoot, then pick direct children by exact, case-sensitive name. They answer nothing when the
 * document is malformed, has another root or lacks a required element, while readErrorCode answers
 * empty text instead.
 */
#include "cloud/oss/aliossxml.h"

#include "cloud/oss/aliossutil.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {
// A small element tree, enough to find elements by their exact names.
struct Node {
    QString name;
    // Every character chunk directly inside the element, concatenated, including whitespace
    // between child elements.
    QString text;
    QList<Node> children;

    // Only direct children, and the first of the name wins; the pointer is valid while this node
    // is unchanged.
    const Node *child(QLatin1String n) const {
        for (const Node &c : children)
            if (c.name == n)
                return &c;
        return nullptr;
    }
};

constexpr int kMaxDepth = 32;

// Expects the reader on the element's start tag and consumes up to its matching end tag; false
// means the depth limit was hit or the input ended first.
bool readElement(QXmlStreamReader &r, Node &node, int depth) {
    node.name = r.name().toString();
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // The root counts as depth 1, so at most kMaxDepth levels of elements are accepted and
            // deeper input fails the whole parse.
            if (depth >= kMaxDepth)
                return false;
            Node c;
            if (!readElement(r, c, depth + 1))
                return false;
            node.children.append(std::move(c));
        } else if (r.isCharacters()) {
            // Text split by child elements or entities is joined into one string.
            node.text += r.text();
        } else if (r.isEndElement()) {
            return true;
        }
    }
    // Reached when the input ends or errors before the end tag.
    return false;
}

// The document's root element when it is named rootName and the whole document is well formed.
std::optional<Node> parseRoot(const QByteArray &xml, QLatin1String rootName) {
    QXmlStreamReader r(xml);
    std::optional<Node> root;
    // Keeps reading after the root so that errors later in the input still make the parse fail.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            Node n;
            if (!readElement(r, n, 1))
                return std::nullopt;
            // Only the first top-level element counts, and only when it carries the expected name.
            if (!root && n.name == rootName)
                root = std::move(n);
        }
    }
    if (r.hasError())
        return std::nullopt;
    return root;
}

// Must be called last: it closes the root element opened by startDocument and flushes the writer
// before buf is returned.
QByteArray finish(QXmlStreamWriter &w, QByteArray &buf) {
    w.writeEndElement();
    w.writeEndDocument();
    return buf;
}

void startDocument(QXmlStreamWriter &w, const QString &root) {
    // No automatic formatting, so the body holds no whitespace between elements.
    w.setAutoFormatting(false);
    // Writes the declaration as a processing instruction, giving <?xml version="1.0"
    // encoding="utf-8"?> with lower-case utf-8.
    w.writeProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"utf-8\""));
    w.writeStartElement(root);
}
} // namespace

QByteArray OssXml::deleteDocument(const QStringList &keys, const QString &quiet) {
    QByteArray buf;
    QXmlStreamWriter w(&buf);
    startDocument(w, QStringLiteral("Delete"));
    // An empty quiet omits the element, and any text other than "true" is sent as "false".
    if (!quiet.isEmpty())
        w.writeTextElement(QStringLiteral("Quiet"),
                           quiet == QLatin1String("true") ? QStringLiteral("true") : QStringLiteral("false"));
    for (const QString &k : keys) {
        w.writeStartElement(QStringLiteral("Object"));
        w.writeTextElement(QStringLiteral("Key"), k);
        w.writeEndElement();
    }
    return finish(w, buf);
}

QByteArray OssXml::completeDocument(const QStringList &etags) {
    QByteArray buf;
    QXmlStreamWriter w(&buf);
    startDocument(w, QStringLiteral("CompleteMultipartUpload"));
    for (int i = 0; i < etags.size(); ++i) {
        w.writeStartElement(QStringLiteral("Part"));
        // Parts are numbered from 1 by position, so etags must be in part order: the third ETag
        // becomes part 3.
        w.writeTextElement(QStringLiteral("PartNumber"), QString::number(i + 1));
        w.writeTextElement(QStringLiteral("ETag"), etags[i]);
        w.writeEndElement();
    }
    return finish(w, buf);
}

QString OssXml::objectGroupText(const QList<QPair<QString, QString>> &namesAndEtags) {
    // Names and ETags are inserted as given, with no XML declaration, unlike the writer-built
    // bodies.
    QString t = QStringLiteral("<CreateFileGroup>");
    int n = 0;
    for (const auto &p : namesAndEtags)
        t += QStringLiteral("<Part><PartNumber>%1</PartNumber><PartName>%2</PartName><ETag>%3</ETag></Part>")
                 .arg(++n)
                 .arg(p.first, p.second);
    return t + QStringLiteral("</CreateFileGroup>");
}

std::optional<QString> OssXml::readUploadId(const QByteArray &xml) {
    const auto root = parseRoot(xml, QLatin1String("InitiateMultipartUploadResult"));
    if (!root)
        return std::nullopt;
    const Node *id = root->child(QLatin1String("UploadId"));
    // An empty UploadId is treated as a failure, not as a valid id.
    if (!id || id->text.isEmpty())
        return std::nullopt;
    return id->text;
}

std::optional<TAliOssVolumnInfoList> OssXml::readBucketList(const QByteArray &xml) {
    const auto root = parseRoot(xml, QLatin1String("ListAllMyBucketsResult"));
    if (!root)
        return std::nullopt;
    const Node *buckets = root->child(QLatin1String("Buckets"));
    if (!buckets)
        return std::nullopt;
    TAliOssVolumnInfoList out;
    // Each child of Buckets is read as a bucket whatever its name, and one bad entry discards the
    // whole list.
    for (const Node &b : buckets->children) {
        const Node *name = b.child(QLatin1String("Name"));
        const Node *created = b.child(QLatin1String("CreationDate"));
        if (!name || !created)
            return std::nullopt;
        const auto when = ParseOssDateTime(created->text);
        if (!when)
            return std::nullopt;
        out.append({name->text, *when});
    }
    return out;
}

std::optional<OssXml::ObjectListPage> OssXml::readObjectList(const QByteArray &xml) {
    const auto root = parseRoot(xml, QLatin1String("ListBucketResult"));
    if (!root)
        return std::nullopt;
    ObjectListPage page;
    // Unknown children are ignored, and a Contents entry without a Key fails the page;
    // LastModified and Size fall back to empty text.
    for (const Node &c : root->children) {
        if (c.name == QLatin1String("Contents")) {
            const Node *key = c.child(QLatin1String("Key"));
            const Node *modified = c.child(QLatin1String("LastModified"));
            const Node *size = c.child(QLatin1String("Size"));
            if (!key)
                return std::nullopt;
            page.contents.append({key->text, modified ? modified->text : QString(), size ? size->text : QString()});
        } else if (c.name == QLatin1String("CommonPrefixes")) {
            const Node *prefix = c.child(QLatin1String("Prefix"));
            if (!prefix)
                return std::nullopt;
            page.commonPrefixes.append(prefix->text);
        } else if (c.name == QLatin1String("IsTruncated")) {
            // Only the exact text "true" after trimming counts as truncated.
            page.truncated = c.text.trimmed() == QLatin1String("true");
        } else if (c.name == QLatin1String("NextMarker")) {
            page.nextMarker = c.text;
        }
    }
    return page;
}

std::optional<QString> OssXml::readAclGrant(const QByteArray &xml) {
    const auto root = parseRoot(xml, QLatin1String("AccessControlPolicy"));
    if (!root)
        return std::nullopt;
    const Node *list = root->child(QLatin1String("AccessControlList"));
    // The text of the first Grant under AccessControlList.
    const Node *grant = list ? list->child(QLatin1String("Grant")) : nullptr;
    if (!grant)
        return std::nullopt;
    return grant->text;
}

std::optional<QStringList> OssXml::readDeleteErrors(const QByteArray &xml) {
    // Whitespace-only input also counts as an empty answer.
    if (xml.trimmed().isEmpty())
        return QStringList(); // a quiet batch delete may answer with no document at all
    const auto root = parseRoot(xml, QLatin1String("DeleteResult"));
    if (!root)
        return std::nullopt;
    QStringList failed;
    for (const Node &c : root->children)
        if (c.name == QLatin1String("Error")) {
            const Node *key = c.child(QLatin1String("Key"));
            // An Error without a Key still adds an empty entry, so the list length equals the
            // number of failures.
            failed << (key ? key->text : QString());
        }
    return failed;
}

QString OssXml::readErrorCode(const QByteArray &xml) {
    // A malformed document, another root or a missing Code all give empty text.
    const auto root = parseRoot(xml, QLatin1String("Error"));
    const Node *code = root ? root->child(QLatin1String("Code")) : nullptr;
    return code ? code->text : QString();
}
