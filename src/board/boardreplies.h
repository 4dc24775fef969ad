#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The texts the board sends, in the forms the workbench recognises. Every reply line ends with CR LF except
// the download acknowledgement, which is a bare "A" (the workbench tells a stray acknowledgement by a chunk that
// is exactly "A").
namespace BoardReplies {

QByteArray ack();                                    // "A"
QByteArray downloadDone(int group);                  // "Down+OK+005" CR LF: three digits at least
QByteArray fileDeleted();                            // "FDel+OK"
QByteArray baudSet(int port, int rate);              // "Baud1+115200+OK"
QByteArray gamepadMapStored();                       // "PS2+OK"
QByteArray remoteMapStored();                        // "Nrf24L01+OK"
QByteArray tiltStored();                             // "Mpu.1.+OK"
QByteArray formatStarted();                          // "Format+Start"
QByteArray formatDone();                             // "Format+OK"
QByteArray groupFinished();                          // "AGF"
QByteArray offlineEnabled();                         // "Enable+OK"
QByteArray offlineDisabled();                        // "Disable+OK"
QByteArray keyEvent(const QString &key, bool down);  // "Key=L_UD" (down) / "Key=L_UU" (up)
QByteArray tiltValues(int pitch, int roll, int yaw); // "MPU6050-P:-3,R:12,Y:0"

// "Name:0.txt--Size:120--Name:desktop.ini--Size:80--" CR LF, entries in the given order.
QByteArray fileList(const QList<QPair<QString, qint64>> &files);

// "#Start" CR LF, one line per row, "#End" CR LF.
QByteArray fileContent(const QList<QByteArray> &rows);

} // namespace BoardReplies
