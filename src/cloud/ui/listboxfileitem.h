#pragma once

#include "cloud/cloudlistvalue.h"

#include <QWidget>

class QLabel;
class QPushButton;

// One row of the cloud list: the entry's name and its open, download and delete buttons (the open button
// only on ".tox" files). The row's image is the list item's icon, in the 25 px left margin.
class TListBoxFileItem : public QWidget {
    Q_OBJECT
public:
    explicit TListBoxFileItem(QWidget *parent = nullptr);

    const TListValue &ListValue() const { return FListValue; }
    QPushButton *ButtonDown() const { return FButtonDown; }
    QPushButton *ButtonDelete() const { return FButtonDelete; }
    QPushButton *ButtonOpen() const { return FButtonOpen; }
    QLabel *label() const { return FLabelFileName; }

    void UpdateValue(const TListValue &aListValue);
    // The row's image for a type: ftBucket 0, ftDir 1, ftFile 2 (index into ImageListFile).
    static int imageIndex(TFileType type);

private:
    TListValue FListValue;
    QWidget *FItemRect;
    QLabel *FLabelFileName;
    QPushButton *FButtonDown;
    QPushButton *FButtonDelete;
    QPushButton *FButtonOpen;
};
