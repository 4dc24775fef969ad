#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// The action document (.tox) as bytes: reading and writing, no list or panel involved.
//   <?xml version="1.0" encoding="GB2312"?>
//   <NewDataSet>
//     <Table1><ServoPosition>layout string</ServoPosition></Table1>
//     <Table1><ID>01</ID><Cmd>relative row</Cmd></Table1> ...
//     <Table1><ID>02</ID><Cmd>relative row</Cmd><Ease>ease-in-out</Ease></Table1>   an eased row
// A reader that skips elements it does not know still gets every row, played linearly.
// written with two blanks per level, one element per line, CR LF after every line, no byte-order mark.
namespace ToxDocument {

struct Table1 {
    bool hasServoPosition = false;
    QString servoPosition;
    bool hasCmd = false;
    QString cmd;
    QString ease; // the row's easing name, empty when the row has none
};

enum class ReadStatus { Ok, NotWellFormed, WrongRoot };

struct ReadResult {
    ReadStatus status = ReadStatus::Ok;
    QString error;          // what was wrong, for the message shown to the user
    QVector<Table1> tables; // the Table1 children of the root holding a row or a layout, in document order
};

struct Row {
    QString id;  // the number cell, "01" ...
    QString cmd; // the row in relative form
    QString ease; // easing name; empty: linear, no element written
};

// Text of a file: a UTF-8 or UTF-16 byte-order mark is honoured; otherwise UTF-8 when the bytes are valid
// UTF-8, else the Chinese Windows code page (GB18030). The encoding named in an XML declaration is ignored.
QString decodeText(const QByteArray &bytes);

// Lines ended by CR LF, LF or CR; a line break at the very end adds no empty line.
QStringList textLines(const QByteArray &bytes);

// Reads a document; the text of <Cmd> is trimmed of surrounding blanks and line breaks. Empty text is the
// empty document (no tables). Elements other than Table1, and children
// of Table1 other than ServoPosition and Cmd, are skipped.
ReadResult read(const QByteArray &bytes);

// The bytes of a document, ASCII only: characters beyond ASCII and line breaks inside a row (text typed or
// pasted by hand) are written as character references.
QByteArray write(const QString &layoutString, const QVector<Row> &rows);

// An action document by name: the last five characters contain ".tox" or ".~tmp", in any case.
bool isActionDocumentName(const QString &fileName);
// A text action file by name: the last five characters contain ".txt", in any case.
bool isTextFileName(const QString &fileName);

} // namespace ToxDocument
