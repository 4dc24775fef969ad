#pragma once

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
    void setFiles(const QList<QPair<QString, QString>> &files);
    // Column widths follow the grid width (the name column takes what the size column leaves).
    void RecalcColumnWidth();
};
