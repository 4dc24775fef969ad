// Feeds arbitrary bytes to every reader of the object store's XML replies and to the date parser.
#include "cloud/oss/aliossutil.h"
#include "cloud/oss/aliossxml.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    OssXml::readUploadId(xml);
    OssXml::readBucketList(xml);
    if (const auto page = OssXml::readObjectList(xml))
        for (const auto &c : page->contents)
            ParseOssDateTime(c.lastModified);
    OssXml::readAclGrant(xml);
    OssXml::readDeleteErrors(xml);
    OssXml::readErrorCode(xml);
    ParseOssDateTime(QString::fromUtf8(xml));
    return 0;
}
