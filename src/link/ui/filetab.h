#pragma once

#include "link/protocol.h"

#include <QWidget>

class QTableWidget;
class QPushButton;
class GridColumn;

// The File tab `Tabfile`: the board's file grid `GridFile`, the read-back grid `StringGrid1` and the button
// that loads the read-back rows into the command list.
class FileTab : public QWidget {
    Q_OBJECT
public:
    explicit FileTab(QWidget *parent = nullptr);

    QTableWidget *GridFile;
    QTableWidget *StringGrid1;
    QPushButton *btnopenwithcmd;
    GridColumn *colfilename, *colfilesize, *StringColumn1, *StringColumn2;

    // The text kept under `FileList`: "Name:" + name + "--Size:" + size + "--" per row, in order.
    QString fileListText() const;
    QList<Protocol::BoardFile> files() const;
    void setFiles(const QList<Protocol::BoardFile> &files);
    void appendReadBackRow(const QString &number, const QString &command);
    void RecalcColumnWidth();

protected:
    void resizeEvent(QResizeEvent *e) override;
};
