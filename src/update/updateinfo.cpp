#include "update/updateinfo.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace UpdateInfo {

namespace {

// Reads the text of the current element, children's text included; an element holding markup of other
// elements (which the description never has) gives their text run together. Line breaks are kept.
QString elementText(QXmlStreamReader &xml) {
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text += xml.text();
            break;
        default:
            break;
        }
    }
    return text;
}

// Skips the rest of the current element.
void skipElement(QXmlStreamReader &xml) {
    xml.skipCurrentElement();
}

TFileInfo readFile(QXmlStreamReader &xml) {
    TFileInfo file;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("FileURL"))
            file.FileURL = elementText(xml).trimmed();
        else if (xml.name() == QLatin1String("SHA256"))
            file.Sha256 = NormalizedSha256(elementText(xml));
        else
            skipElement(xml);
    }
    return file;
}

void readFileList(QXmlStreamReader &xml, QList<TFileInfo> &files) {
    while (xml.readNextStartElement()) {
        if (xml.name().compare(QLatin1String("FILE"), Qt::CaseInsensitive) == 0)
            files << readFile(xml);
        else
            skipElement(xml);
    }
}

} // namespace

TUpdateInfo ParseUpdateInfo(const QByteArray &bytes) {
    TUpdateInfo info;
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement())
        return TUpdateInfo();
    bool sawVersion = false, sawMessage = false, sawList = false;
    while (xml.readNextStartElement()) {
        // The first element of each name counts, as a DOM lookup of the root's child would answer.
        if (xml.name() == QLatin1String("Version") && !sawVersion) {
            info.Version = elementText(xml);
            sawVersion = true;
        } else if (xml.name() == QLatin1String("Message") && !sawMessage) {
            info.UpdateMsg = elementText(xml);
            sawMessage = true;
        } else if (xml.name() == QLatin1String("FileList") && !sawList) {
            readFileList(xml, info.FileList);
            sawList = true;
        } else {
            skipElement(xml);
        }
    }
    // Read to the end: a document that breaks off or is malformed anywhere is not a description.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return TUpdateInfo();
    return info;
}

VersionNumbers SplitVersion(const QString &text) {
    VersionNumbers v{0, 0, 0, 0};
    const QStringList parts = text.split(QLatin1Char('.'));
    for (int i = 0; i < parts.size() && i < 4; ++i) {
        bool ok = false;
        const qint64 n = parts.at(i).trimmed().toLongLong(&ok);
        // Bounded so that a difference of two parts cannot overflow.
        v[size_t(i)] = ok && n >= 0 && n <= 0xFFFFFFFFLL ? n : 0;
    }
    return v;
}

qint64 CompareVersion(const VersionNumbers &a, const VersionNumbers &b) {
    for (size_t i = 0; i < 4; ++i)
        if (a[i] != b[i])
            return a[i] - b[i];
    return 0;
}

int WinningFile(const TUpdateInfo &info) {
    return int(info.FileList.size()) - 1;
}

QString NormalizedSha256(const QString &text) {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    const QString t = text.trimmed();
    return hex.match(t).hasMatch() ? t.toLower() : QString();
}

} // namespace UpdateInfo
