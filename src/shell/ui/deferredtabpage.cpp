#include "shell/ui/deferredtabpage.h"

#include <QTabWidget>

DeferredTabPage::DeferredTabPage(QTabWidget *tabs, const QString &objectName, const QString &title, Builder build,
                                 QObject *parent)
    : QObject(parent), m_tabs(tabs), m_build(std::move(build)), m_standIn(new QWidget) {
    m_standIn->setObjectName(objectName);
    m_tabs->addTab(m_standIn, title);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_standIn && m_tabs->widget(index) == m_standIn)
            page();
    });
}

QWidget *DeferredTabPage::page() {
    if (m_page || !m_standIn)
        return m_page;
    m_page = m_build();
    const int index = m_tabs->indexOf(m_standIn);
    const bool current = m_tabs->currentIndex() == index;
    {
        const QSignalBlocker quiet(m_tabs); // the same tab stays current: no change to report
        m_tabs->insertTab(index, m_page, m_tabs->tabText(index));
        m_tabs->removeTab(index + 1);
        if (current)
            m_tabs->setCurrentIndex(index);
    }
    m_standIn->deleteLater();
    Q_EMIT built(m_page);
    return m_page;
}
