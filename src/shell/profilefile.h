#pragma once

#include <QString>
#include <QStringList>

// An INI file with Windows profile semantics: section and key names compared without regard to case,
// values read trimmed of surrounding blanks and otherwise verbatim (no quoting, no escapes, ';' and '#' are
// plain characters), a value holding CR or LF refused on writing,
// CR LF line ends, order and comments kept. Every write reaches the disk (atomically) before it returns.
// Text is stored as UTF-8; files written by older tools in the local 8-bit code page (GB18030) and files with a
// UTF-16 byte order mark (Windows Notepad's "Unicode") are read as such.
class ProfileFile {
public:
    explicit ProfileFile(QString path);

    const QString &path() const { return m_path; }

    // The value of key in section, or def when the file, the section or the key is missing.
    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    bool contains(const QString &section, const QString &key) const;
    // Every key = value line of section, in file order, from one read of the file.
    QList<QPair<QString, QString>> readSection(const QString &section) const;

    // Writes one key, creating the file and the section when needed. Answers false (and errorString())
    // when the file could not be written or a key or value holds CR or LF; the old file is then untouched.
    bool writeString(const QString &section, const QString &key, const QString &value);
    // Several keys of one section in one write, in the given order.
    bool writeStrings(const QString &section, const QList<QPair<QString, QString>> &pairs);

    QString errorString() const { return m_error; }

    // Parsing helpers, public for tests and fuzzing.
    static QStringList splitLines(const QByteArray &data);
    static QStringList splitText(QString text);
    // UTF-16 with a byte order mark, else UTF-8 (with or without one), else GB18030. *ok turns false when the
    // bytes are none of these (the text then holds replacement characters).
    static QString decode(const QByteArray &data, bool *ok = nullptr);

private:
    QStringList load() const;
    bool save(const QStringList &lines);

    QString m_path;
    QString m_error;
};
