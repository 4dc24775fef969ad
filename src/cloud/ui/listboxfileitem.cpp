/*
 * Builds one cloud-list row out of real widgets, inset 25 px from the left. A name label stretches
 * across the row and lets mouse clicks through, followed by flat 20×20 open, download and delete
 * buttons with the style's standard icons. UpdateValue stores the entry and shows or hides the
 * buttons by its type and name.
 */
#include "cloud/ui/listboxfileitem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {
QPushButton *rowButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon) {
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    // With no focus policy, clicking a button leaves keyboard focus on the list.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(20, 20);
    b->setFlat(true);
    b->setIcon(parent->style()->standardIcon(icon));
    return b;
}
} // namespace

TListBoxFileItem::TListBoxFileItem(QWidget *parent) : QWidget(parent) {
    auto *outer = new QHBoxLayout(this);
    // The 25 px left inset leaves room for the row's image.
    outer->setContentsMargins(25, 0, 0, 0); // room for the row's image
    FItemRect = new QWidget(this);
    FItemRect->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    outer->addWidget(FItemRect);
    auto *row = new QHBoxLayout(FItemRect);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    FLabelFileName = new QLabel(FItemRect);
    FLabelFileName->setObjectName(QStringLiteral("FLabelFileName"));
    FLabelFileName->setAttribute(Qt::WA_TransparentForMouseEvents); // clicks reach the list row
    row->addWidget(FLabelFileName, 1);
    // Created in the order open, download, delete.
    FButtonOpen = rowButton(FItemRect, "ButtonOpen", QStyle::SP_DialogOpenButton);
    FButtonDown = rowButton(FItemRect, "ButtonDown", QStyle::SP_ArrowDown);
    FButtonDelete = rowButton(FItemRect, "ButtonDelete", QStyle::SP_TrashIcon);
    for (QPushButton *b : {FButtonOpen, FButtonDown, FButtonDelete})
        row->addWidget(b);
}

// A value outside the three enumerators falls through the switch and yields -1.
int TListBoxFileItem::imageIndex(TFileType type) {
    switch (type) {
    case TFileType::ftBucket:
        return 0;
    case TFileType::ftDir:
        return 1;
    case TFileType::ftFile:
        return 2;
    }
    return -1;
}

void TListBoxFileItem::UpdateValue(const TListValue &aListValue) {
    FListValue = aListValue;
    FLabelFileName->setText(aListValue.FileName);
    // A bucket gets neither download nor delete. Open appears only on files whose name ends in
    // .tox in any letter case: a file "Save.Tox" shows it, a folder "a.tox" does not.
    const bool bucket = aListValue.FileType == TFileType::ftBucket;
    FButtonDown->setVisible(!bucket);
    FButtonDelete->setVisible(!bucket);
    FButtonOpen->setVisible(aListValue.FileType == TFileType::ftFile &&
                            aListValue.FileName.toUpper().endsWith(QLatin1String(".TOX")));
}
