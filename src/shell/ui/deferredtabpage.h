#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QTabWidget;
class QWidget;

// A page of a tab control that is built the first time it is shown or asked for. Until then an empty page of
// the same object name holds its place and its title, so captions reach the tab as they would the page.
class DeferredTabPage : public QObject {
    Q_OBJECT
public:
    using Builder = std::function<QWidget *()>;

    DeferredTabPage(QTabWidget *tabs, const QString &objectName, const QString &title, Builder build,
                    QObject *parent = nullptr);

    // The page, built now if it has not been yet.
    QWidget *page();
    bool isBuilt() const { return m_page != nullptr; }

Q_SIGNALS:
    void built(QWidget *page);

private:
    QTabWidget *m_tabs;
    Builder m_build;
    QPointer<QWidget> m_standIn;
    QWidget *m_page = nullptr;
};
