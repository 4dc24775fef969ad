#include "posing/toxdocument.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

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
        } else {
            xml.skipCurrentElement();
        }
    }
    return table;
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
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(false);
    xml.writeProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"GB2312\""));
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartElement(RootName);
    xml.writeStartElement(TableName);
    xml.writeTextElement(QStringLiteral("ServoPosition"), layoutString);
    xml.writeEndElement();
    for (const Row &row : rows) {
        xml.writeStartElement(TableName);
        xml.writeTextElement(QStringLiteral("ID"), row.id);
        xml.writeTextElement(QStringLiteral("Cmd"), row.cmd);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // Row texts never hold line breaks (they are single lines), so every \n here is a line end.
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QStringEncoder gbk("GB18030");
    return gbk.isValid() ? QByteArray(gbk.encode(text)) : text.toUtf8();
}

bool isActionDocumentName(const QString &fileName) {
    return tailContains(fileName, QLatin1String(".tox")) || tailContains(fileName, QLatin1String(".~tmp"));
}

bool isTextFileName(const QString &fileName) {
    return tailContains(fileName, QLatin1String(".txt"));
}

} // namespace ToxDocument
