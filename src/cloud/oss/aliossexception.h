#pragma once

#include <QString>

#include <stdexcept>

// The object-storage client's own exception: raised only for invalid arguments, before anything is sent.
class EAliOssException : public std::runtime_error {
public:
    explicit EAliOssException(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Raises EAliOssException with message when value is empty.
inline void CheckNotEmpty(const QString &value, const QString &message) {
    if (value.isEmpty())
        throw EAliOssException(message);
}
