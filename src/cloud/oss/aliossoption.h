#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

// An ordered list of request options: plain entries (name and text) and nested lists. Names compare without
// regard to letter case. An entry stored with an empty value stays present (it differs from an absent one)
// and reads back as the empty text.
class TAliOssOption {
public:
    TAliOssOption() = default;
    TAliOssOption(const TAliOssOption &other);
    TAliOssOption &operator=(const TAliOssOption &other);
    TAliOssOption(TAliOssOption &&) = default;
    TAliOssOption &operator=(TAliOssOption &&) = default;

    // Sets or replaces the plain entry name.
    void SetValue(const QString &name, const QString &value);
    // The plain entry's value; empty when absent or stored empty.
    QString GetValue(const QString &name) const;
    // True when a plain entry of that name exists, even with an empty value.
    bool HasValue(const QString &name) const;
    // The nested list name; created (empty) when there is none yet.
    TAliOssOption &GetList(const QString &name);
    bool HasList(const QString &name) const;
    // Copies every entry of other into this list, in other's order.
    void Merge(const TAliOssOption &other);
    // The plain entries as name=value joined by "&", without percent-encoding.
    QString MergeQueries() const;
    // Deletes every plain entry whose value is empty.
    void RemoveEmpty();
    // Removes the plain entry name, if any.
    void Remove(const QString &name);
    // Stable sort of all entries by name, ignoring letter case.
    void SortByName();

    bool isEmpty() const { return m_entries.isEmpty(); }
    // The plain entries in order, empty values read as empty text.
    QList<QPair<QString, QString>> values() const;

private:
    struct Entry {
        QString name;
        QString value;                       // plain entry; the empty-value marker for an empty value
        std::shared_ptr<TAliOssOption> list; // nested entry when set
    };
    int indexOfValue(const QString &name) const;
    int indexOfList(const QString &name) const;

    QList<Entry> m_entries;
};
