/*
 * Builds every reply the board sends as raw bytes. All functions except ack pass their text
 * through line(), so the CR LF ending is added in one place. There is no state, so the functions
 * can be called in any order and the caller only queues the bytes they return.
 */
#include "board/boardreplies.h"

namespace BoardReplies {

namespace {
const QByteArray crlf = "\r\n";
QByteArray line(const QByteArray &text) {
    return text + crlf;
}
} // namespace

// This bypasses line(), so the bytes are exactly "A" with no CR LF, which is how the workbench
// tells a lone acknowledgement apart.
QByteArray ack() {
    return "A";
}

QByteArray downloadDone(int group) {
    // rightJustified pads with zeros up to three characters but never truncates: group 5 gives
    // "Down+OK+005", and group 1234 stays "Down+OK+1234".
    return line("Down+OK+" + QByteArray::number(group).rightJustified(3, '0'));
}

QByteArray fileDeleted() {
    return line("FDel+OK");
}

QByteArray baudSet(int port, int rate) {
    return line("Baud" + QByteArray::number(port) + "+" + QByteArray::number(rate) + "+OK");
}

QByteArray gamepadMapStored() {
    return line("PS2+OK");
}

QByteArray remoteMapStored() {
    return line("Nrf24L01+OK");
}

QByteArray tiltStored() {
    return line("Mpu.1.+OK");
}

QByteArray formatStarted() {
    return line("Format+Start");
}

QByteArray formatDone() {
    return line("Format+OK");
}

QByteArray groupFinished() {
    return line("AGF");
}

QByteArray offlineEnabled() {
    return line("Enable+OK");
}

QByteArray offlineDisabled() {
    return line("Disable+OK");
}

QByteArray keyEvent(const QString &key, bool down) {
    // The key name goes out as given, with D or U glued on: key "L_U" with down true gives
    // "Key=L_UD".
    return line("Key=" + key.toLatin1() + (down ? "D" : "U"));
}

QByteArray tiltValues(int pitch, int roll, int yaw) {
    return line("MPU6050-P:" + QByteArray::number(pitch) + ",R:" + QByteArray::number(roll) +
                ",Y:" + QByteArray::number(yaw));
}

QByteArray fileList(const QList<QPair<QString, qint64>> &files) {
    QByteArray text;
    // Every entry ends with "--", the last one included, and the whole list is one line; an empty
    // list gives only CR LF.
    for (const auto &file : files)
        text += "Name:" + file.first.toLatin1() + "--Size:" + QByteArray::number(file.second) + "--";
    return line(text);
}

QByteArray fileContent(const QList<QByteArray> &rows) {
    // An empty row list still gives the "#Start" and "#End" lines.
    QByteArray text = line("#Start");
    for (const QByteArray &row : rows)
        text += line(row);
    return text + line("#End");
}

} // namespace BoardReplies
