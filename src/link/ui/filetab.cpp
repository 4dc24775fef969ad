#include "link/ui/filetab.h"

#include "shell/ui/gridcolumn.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QTableWidget *makeGrid(QWidget *parent, const char *name) {
    auto *g = new QTableWidget(0, 2, parent);
    g->setObjectName(QLatin1String(name));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}
} // namespace

FileTab::FileTab(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Tabfile"));
    GridFile = makeGrid(this, "GridFile");
    colfilename = new GridColumn(GridFile, QStringLiteral("colfilename"), 0);
    colfilesize = new GridColumn(GridFile, QStringLiteral("colfilesize"), 1);
    GridFile->setHorizontalHeaderLabels({QString::fromUtf8("文件名"), QString::fromUtf8("大小")});

    StringGrid1 = makeGrid(this, "StringGrid1");
    StringColumn1 = new GridColumn(StringGrid1, QStringLiteral("StringColumn1"), 0);
    StringColumn2 = new GridColumn(StringGrid1, QStringLiteral("StringColumn2"), 1);
    StringGrid1->setHorizontalHeaderLabels({QString::fromUtf8("序号"), QString::fromUtf8("命令")});
    StringGrid1->setColumnWidth(0, 41);

    btnopenwithcmd = new QPushButton(QString::fromUtf8("导入到命令列表"), this);
    btnopenwithcmd->setObjectName(QStringLiteral("btnopenwithcmd"));

    auto *right = new QVBoxLayout;
    right->addWidget(StringGrid1, 1);
    right->addWidget(btnopenwithcmd, 0, Qt::AlignRight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(GridFile, 2);
    layout->addLayout(right, 3);
}

QString FileTab::fileListText() const {
    QString text;
    for (int r = 0; r < GridFile->rowCount(); ++r) {
        const auto *name = GridFile->item(r, 0);
        const auto *size = GridFile->item(r, 1);
        text += QStringLiteral("Name:") + (name ? name->text() : QString()) + QStringLiteral("--Size:") +
                (size ? size->text() : QString()) + QStringLiteral("--");
    }
    return text;
}

void FileTab::setFiles(const QList<QPair<QString, QString>> &files) {
    GridFile->setRowCount(0);
    for (const auto &f : files) {
        const int r = GridFile->rowCount();
        GridFile->insertRow(r);
        GridFile->setItem(r, 0, new QTableWidgetItem(f.first));
        GridFile->setItem(r, 1, new QTableWidgetItem(f.second));
    }
}

void FileTab::RecalcColumnWidth() {
    const int sizeWidth = 80;
    colfilesize->setWidth(sizeWidth);
    colfilename->setWidth(qMax(40, GridFile->viewport()->width() - sizeWidth));
}
