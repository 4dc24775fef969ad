#include "shell/ui/captionapplier.h"

#include "shell/messages.h"

#include <QAbstractButton>
#include <QAction>
#include <QHash>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

namespace CaptionApplier {

namespace {
// A tab page sits in the tab widget's stack: page -> QStackedWidget -> QTabWidget.
QTabWidget *tabWidgetOf(QWidget *page) {
    QWidget *stack = page->parentWidget();
    return stack && qobject_cast<QStackedWidget *>(stack) ? qobject_cast<QTabWidget *>(stack->parentWidget())
                                                          : nullptr;
}

// Grid columns are small named objects under their view, carrying the column index in "headerColumn".
bool setHeader(QObject *column, const QString &text) {
    bool ok = false;
    const int col = column->property("headerColumn").toInt(&ok);
    auto *view = qobject_cast<QTableView *>(column->parent());
    if (!ok || !view || !view->model())
        return false;
    if (auto *table = qobject_cast<QTableWidget *>(view)) {
        if (!table->horizontalHeaderItem(col))
            table->setHorizontalHeaderItem(col, new QTableWidgetItem);
        table->horizontalHeaderItem(col)->setText(text);
        return true;
    }
    return view->model()->setHeaderData(col, Qt::Horizontal, text);
}
// Every named object of the tree by name, in the order findChildren() gives (the root first): one walk over
// the window instead of one per caption.
void collectNamed(QObject *object, QHash<QString, QList<QObject *>> &named) {
    for (QObject *child : object->children()) {
        const QString name = child->objectName();
        if (!name.isEmpty())
            named[name].append(child);
        collectNamed(child, named);
    }
}
} // namespace

bool setCaption(QObject *target, const QString &property, const QString &text) {
    if (property == QLatin1String("Header"))
        return setHeader(target, text);
    if (property == QLatin1String("ToolTip")) {
        if (auto *widget = qobject_cast<QWidget *>(target)) {
            widget->setToolTip(text);
            return true;
        }
        return false;
    }
    if (auto *menu = qobject_cast<QMenu *>(target)) {
        menu->setTitle(text);
        return true;
    }
    if (auto *action = qobject_cast<QAction *>(target)) {
        action->setText(text);
        return true;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(target)) {
        button->setText(text);
        return true;
    }
    if (auto *label = qobject_cast<QLabel *>(target)) {
        label->setText(text);
        return true;
    }
    if (qobject_cast<QLineEdit *>(target))
        return true; // an edit box holds the user's text; its design text is the same in both languages
    if (auto *group = qobject_cast<QGroupBox *>(target)) {
        group->setTitle(text);
        return true;
    }
    if (auto *page = qobject_cast<QWidget *>(target)) {
        if (QTabWidget *tabs = tabWidgetOf(page)) {
            tabs->setTabText(tabs->indexOf(page), text);
            return true;
        }
    }
    return false;
}

int apply(QObject *root, const Messages &messages) {
    int found = 0;
    QHash<QString, QList<QObject *>> named;
    if (!root->objectName().isEmpty())
        named[root->objectName()].append(root);
    collectNamed(root, named);
    for (const QString &path : Messages::captionPaths()) {
        const int dot = path.indexOf(QLatin1Char('.'));
        const QString name = path.left(dot);
        const QString property = path.mid(dot + 1);
        const QList<QObject *> targets = named.value(name);
        if (targets.isEmpty())
            continue;
        const QString text = messages.caption(path);
        bool any = false;
        for (QObject *t : targets)
            any = setCaption(t, property, text) || any;
        found += any ? 1 : 0;
    }
    return found;
}

} // namespace CaptionApplier
