#include "cloud/cloudreasons.h"

#include "shell/messages.h"

QString CloudFailureReason(const Messages &messages, int status, const QString &code) {
    if (status <= 0)
        return messages.GetText(QStringLiteral("CloudNoConnection"));
    const QString what = code.isEmpty() ? QString::number(status) : QString::number(status) + QLatin1Char(' ') + code;
    return messages.GetText(QStringLiteral("CloudRefused")).arg(what);
}
