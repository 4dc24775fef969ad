/*
 * Serves a byte range of a file as a read-only, seekable device. open checks the range against the
 * file and moves the file to the window's start. Every later position is translated by adding the
 * offset, so window position 10 of a window at offset 100 is file byte 110.
 */
#include "cloud/oss/ossfileslice.h"

OssFileSlice::OssFileSlice(const QString &path, qint64 offset, qint64 length)
    : m_file(path), m_offset(offset), m_length(length) {}

bool OssFileSlice::open(OpenMode mode) {
    if ((mode & WriteOnly) || !m_file.open(QIODevice::ReadOnly)) {
        setErrorString(m_file.errorString());
        return false;
    }
    const qint64 fileSize = m_file.size();
    if (m_offset < 0) {
        m_offset = 0;
        m_length = fileSize;
    }
    if (m_length < 0 || m_offset + m_length > fileSize || !m_file.seek(m_offset)) {
        setErrorString(
            QStringLiteral("the file holds %1 bytes, not %2 from %3").arg(fileSize).arg(m_length).arg(m_offset));
        m_file.close();
        return false;
    }
    // Unbuffered keeps QIODevice from reading ahead, so its position stays equal to the file's
    // position minus the offset.
    return QIODevice::open(ReadOnly | Unbuffered);
}

void OssFileSlice::close() {
    m_file.close();
    QIODevice::close();
}

bool OssFileSlice::seek(qint64 pos) {
    if (pos < 0 || pos > m_length || !m_file.seek(m_offset + pos))
        return false;
    return QIODevice::seek(pos);
}

qint64 OssFileSlice::readData(char *data, qint64 maxSize) {
    const qint64 left = m_length - pos();
    // Returns 0 exactly at the end of the window, and -1 only when the position lies past it.
    if (left <= 0)
        return m_length == pos() ? 0 : -1;
    const qint64 n = m_file.read(data, qMin(maxSize, left));
    if (n < 0)
        setErrorString(m_file.errorString());
    return n;
}
