#include "posing/toxdocument.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <cstring>
#include <optional>

namespace ToxDocument {

namespace {

const QString RootName = QStringLiteral("NewDataSet");
const QString TableName = QStringLiteral("Table1");

bool tailContains(const QString &fileName, QLatin1String ext) {
    return fileName.right(5).contains(ext, Qt::CaseInsensitive);
}

Table1 readTable(QXmlStreamReader &xml) {
    Table1 table;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("ServoPosition") && !table.hasServoPosition) {
            table.hasServoPosition = true;
            table.servoPosition = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == QLatin1String("Cmd") && !table.hasCmd) {
            table.hasCmd = true;
            // Blanks and line breaks around the row come from hand indentation, not from the row.
            table.cmd = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (xml.name() == QLatin1String("Ease") && table.ease.isEmpty()) {
            table.ease = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else {
            xml.skipCurrentElement();
        }
    }
    return table;
}

// Text content as ASCII: markup characters escaped, and line breaks, tabs and every character beyond ASCII
// (rows pasted or typed by hand) written as character references, so that the file is ASCII whatever code
// page reads it and the text comes back exactly. Characters XML cannot hold at all are left out.
bool plainChar(char16_t u) {
    return u >= 0x20 && u < 0x7f && u != '&' && u != '<' && u != '>';
}

void appendEscaped(QByteArray &out, QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Plain characters are copied straight into the room made for all of them; the first one that needs
        // a reference ends the copy.
        if (plainChar(text[i].unicode())) {
            const qsizetype at = out.size();
            out.resize(at + text.size() - i);
            char *const begin = out.data() + at;
            char *d = begin;
            for (; i < text.size() && plainChar(text[i].unicode()); ++i)
                *d++ = char(text[i].unicode());
            out.truncate(at + (d - begin));
            if (i == text.size())
                break;
        }
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (u == '&') {
            out += "&amp;";
        } else if (u == '<') {
            out += "&lt;";
        } else if (u == '>') {
            out += "&gt;";
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += "&#" + QByteArray::number(QChar::surrogateToUcs4(c, text.at(i + 1))) + ';';
            ++i;
        } else if (u == '\r' || u == '\n' || u == '\t' || (u >= 0x7f && !c.isSurrogate() && u < 0xfffe)) {
            out += "&#" + QByteArray::number(u) + ';';
        }
    }
}

// One element with text on its own line, at the depth of the children of Table1.
void appendElement(QByteArray &out, const char *name, QStringView text) {
    out += "    <";
    out += name;
    out += '>';
    appendEscaped(out, text);
    out += "</";
    out += name;
    out += ">\r\n";
}

// The document as this program writes it, read straight from its bytes: ASCII only, no byte-order mark, at
// most a version 1.0 declaration, the root, and Table1 elements holding ServoPosition, ID and Cmd elements
// with plain text, blanks and line breaks between the elements. Anything else (comments, attributes,
// references, other elements, empty-element tags, bytes beyond ASCII) answers nothing and the XML reader
// takes the document; so both give the same result for every document this one accepts.
class PlainReader {
public:
    explicit PlainReader(const QByteArray &bytes) : m_p(bytes.constData()), m_end(m_p + bytes.size()) {}

    std::optional<QVector<Table1>> read() {
        QVector<Table1> tables;
        if (!declaration())
            return std::nullopt;
        skipBlanks();
        if (!take("<NewDataSet>"))
            return std::nullopt;
        while (true) {
            skipBlanks();
            if (take("</NewDataSet>"))
                break;
            if (!take("<Table1>"))
                return std::nullopt;
            Table1 table;
            while (true) {
                skipBlanks();
                if (take("</Table1>"))
                    break;
                QLatin1String text;
                if (take("<Cmd>")) {
                    if (!element("</Cmd>", &text))
                        return std::nullopt;
                    if (!table.hasCmd) {
                        table.hasCmd = true;
                        table.cmd = QString(text).trimmed(); // blanks around a row come from hand indentation
                    }
                } else if (take("<ID>")) {
                    if (!element("</ID>", &text))
                        return std::nullopt;
                } else if (take("<ServoPosition>")) {
                    if (!element("</ServoPosition>", &text))
                        return std::nullopt;
                    if (!table.hasServoPosition) {
                        table.hasServoPosition = true;
                        table.servoPosition = text;
                    }
                } else {
                    return std::nullopt;
                }
            }
            if (table.hasCmd || table.hasServoPosition) // an empty one changes nothing: it takes no room
                tables.append(std::move(table));
        }
        skipBlanks();
        if (m_p != m_end)
            return std::nullopt;
        return tables;
    }

private:
    bool take(QLatin1String token) {
        if (m_end - m_p < token.size() || std::memcmp(m_p, token.data(), size_t(token.size())) != 0)
            return false;
        m_p += token.size();
        return true;
    }
    bool take(const char *token) { return take(QLatin1String(token)); }
    void skipBlanks() {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\r' || *m_p == '\n' || *m_p == '\t'))
            ++m_p;
    }
    // The declaration this program writes, the same without the encoding, or none (then nothing else that
    // starts with "<?" either).
    bool declaration() {
        return take(R"(<?xml version="1.0" encoding="GB2312"?>)") || take(R"(<?xml version="1.0"?>)") ||
               !(m_end - m_p >= 2 && m_p[0] == '<' && m_p[1] == '?');
    }
    // Plain text up to the end tag: printable ASCII without markup characters.
    bool element(const char *endTag, QLatin1String *text) {
        const char *start = m_p;
        while (m_p != m_end && *m_p >= 0x20 && *m_p < 0x7f && *m_p != '<' && *m_p != '>' && *m_p != '&')
            ++m_p;
        *text = QLatin1String(start, m_p - start);
        return take(endTag);
    }

    const char *m_p;
    const char *m_end;
};

QString positionText(const QXmlStreamReader &xml) {
    return QStringLiteral("line %1, column %2: %3")
        .arg(xml.lineNumber())
        .arg(xml.columnNumber())
        .arg(xml.errorString());
}

} // namespace

QString decodeText(const QByteArray &bytes) {
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom); // skips the mark itself
        return decoder.decode(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gbk("GB18030");
    return gbk.isValid() ? QString(gbk.decode(bytes)) : QString::fromLatin1(bytes);
}

QStringList textLines(const QByteArray &bytes) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = decodeText(bytes).split(lineEnd);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

ReadResult read(const QByteArray &bytes) {
    ReadResult result;
    if (auto tables = PlainReader(bytes).read()) {
        result.tables = std::move(*tables);
        return result;
    }
    const QString text = decodeText(bytes);
    if (text.isEmpty())
        return result;
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement()) {
        result.status = ReadStatus::NotWellFormed;
        result.error = xml.hasError() ? positionText(xml) : QStringLiteral("no root element");
        return result;
    }
    if (xml.name() != RootName) {
        result.status = ReadStatus::WrongRoot;
        result.error = QStringLiteral("the root element is <%1>, not <%2>").arg(xml.name().toString(), RootName);
        return result;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() == TableName) {
            Table1 table = readTable(xml);
            if (table.hasCmd || table.hasServoPosition)
                result.tables.append(std::move(table));
        } else
            xml.skipCurrentElement();
    }
    while (!xml.atEnd() && !xml.hasError())
        xml.readNext();
    if (xml.hasError()) {
        result.status = ReadStatus::NotWellFormed;
        result.error = positionText(xml);
        result.tables.clear();
    }
    return result;
}

QByteArray write(const QString &layoutString, const QVector<Row> &rows) {
    qsizetype size = 200 + layoutString.size();
    for (const Row &row : rows)
        size += 70 + row.id.size() + row.cmd.size();
    QByteArray out;
    out.reserve(size); // grows only for rows that need character references
    out += "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n";
    out += "<NewDataSet>\r\n";
    out += "  <Table1>\r\n";
    appendElement(out, "ServoPosition", layoutString);
    out += "  </Table1>\r\n";
    for (const Row &row : rows) {
        out += "  <Table1>\r\n";
        appendElement(out, "ID", row.id);
        appendElement(out, "Cmd", row.cmd);
        if (!row.ease.isEmpty())
            appendElement(out, "Ease", row.ease);
        out += "  </Table1>\r\n";
    }
    out += "</NewDataSet>\r\n";
    return out; // ASCII only, see appendEscaped
}

bool isActionDocumentName(const QString &fileName) {
    return tailContains(fileName, QLatin1String(".tox")) || tailContains(fileName, QLatin1String(".~tmp"));
}

bool isTextFileName(const QString &fileName) {
    return tailContains(fileName, QLatin1String(".txt"));
}

} // namespace ToxDocument
