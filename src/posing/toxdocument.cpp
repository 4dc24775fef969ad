#include "posing/toxdocument.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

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
            table.cmd = xml.readElementText(QXmlStreamReader::IncludeChildElements);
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
QString escapedText(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (c == QLatin1Char('&')) {
            out += QLatin1String("&amp;");
        } else if (c == QLatin1Char('<')) {
            out += QLatin1String("&lt;");
        } else if (c == QLatin1Char('>')) {
            out += QLatin1String("&gt;");
        } else if (u >= 0x20 && u < 0x7f) {
            out += c;
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else if (u == '\r' || u == '\n' || u == '\t' || (u >= 0x7f && !c.isSurrogate() && u < 0xfffe)) {
            out += QStringLiteral("&#%1;").arg(u);
        }
    }
    return out;
}

QString textElement(const QString &name, const QString &text) {
    return QLatin1String("    <") + name + QLatin1Char('>') + escapedText(text) + QLatin1String("</") + name +
           QLatin1Char('>');
}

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
        if (xml.name() == TableName)
            result.tables.append(readTable(xml));
        else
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
    const QLatin1String eol("\r\n");
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?>") + eol;
    text += QLatin1String("<") + RootName + QLatin1String(">") + eol;
    text += QLatin1String("  <") + TableName + QLatin1String(">") + eol;
    text += textElement(QStringLiteral("ServoPosition"), layoutString) + eol;
    text += QLatin1String("  </") + TableName + QLatin1String(">") + eol;
    for (const Row &row : rows) {
        text += QLatin1String("  <") + TableName + QLatin1String(">") + eol;
        text += textElement(QStringLiteral("ID"), row.id) + eol;
        text += textElement(QStringLiteral("Cmd"), row.cmd) + eol;
        if (!row.ease.isEmpty())
            text += textElement(QStringLiteral("Ease"), row.ease) + eol;
        text += QLatin1String("  </") + TableName + QLatin1String(">") + eol;
    }
    text += QLatin1String("</") + RootName + QLatin1String(">") + eol;
    return text.toLatin1(); // ASCII only, see escapedText
}

bool isActionDocumentName(const QString &fileName) {
    return tailContains(fileName, QLatin1String(".tox")) || tailContains(fileName, QLatin1String(".~tmp"));
}

bool isTextFileName(const QString &fileName) {
    return tailContains(fileName, QLatin1String(".txt"));
}

} // namespace ToxDocument
