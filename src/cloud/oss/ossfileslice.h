#pragma once

#include <QFile>
#include <QIODevice>

// A read-only window of a file (length bytes from offset) as a device, so that a request body is read from
// the file as it is sent instead of being held in memory. Seekable, so the network stack can rewind it for a
// resend.
class OssFileSlice : public QIODevice {
public:
    // offset < 0: the whole file.
    OssFileSlice(const QString &path, qint64 offset, qint64 length);

    // Opens the file; false (and why in errorString()) when it cannot be read or is shorter than the window.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_length; }
    bool seek(qint64 pos) override;
    bool atEnd() const override { return pos() >= m_length; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QFile m_file;
    qint64 m_offset;
    qint64 m_length;
};
