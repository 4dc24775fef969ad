/*
 * Keeps request options as an ordered list of entries, each either a plain name and text or a
 * nested option list held through a shared pointer. Copying rebuilds every nested list, so a copy
 * never shares nested lists with its source. All lookups are linear scans that ignore letter case:
 * plain lookups take the first match, and nested lookups take the last. An empty value is stored
 * as a one-character marker, and every reader passes stored text through readValue.
 */
#include "cloud/oss/aliossoption.h"

#include <algorithm>

namespace {
// Marks a plain entry stored with an empty value.
const QString &emptyMarker() {
    static const QString marker(QChar(0));
    return marker;
}
QString readValue(const QString &stored) {
    return stored == emptyMarker() ? QString() : stored;
}
} // namespace

// Delegates to the assignment so that nested lists are copied deeply rather than shared through
// the pointers.
TAliOssOption::TAliOssOption(const TAliOssOption &other) {
    *this = other;
}

TAliOssOption &TAliOssOption::operator=(const TAliOssOption &other) {
    if (this == &other)
        return *this;
    // Builds into a local list and moves it in, so m_entries is replaced only once the whole copy
    // exists.
    QList<Entry> copy;
    copy.reserve(other.m_entries.size());
    for (const Entry &e : other.m_entries) {
        Entry c{e.name, e.value, nullptr};
        if (e.list)
            c.list = std::make_shared<TAliOssOption>(*e.list);
        copy.append(c);
    }
    m_entries = std::move(copy);
    return *this;
}

// Nested entries are skipped, so a plain entry and a list may share a name.
int TAliOssOption::indexOfValue(const QString &name) const {
    for (int i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i].list && m_entries[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TAliOssOption::indexOfList(const QString &name) const {
    // The most recently added nested entry of a name wins.
    for (int i = m_entries.size() - 1; i >= 0; --i)
        if (m_entries[i].list && m_entries[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TAliOssOption::SetValue(const QString &name, const QString &value) {
    const QString stored = value.isEmpty() ? emptyMarker() : value;
    const int i = indexOfValue(name);
    // Replacing keeps the entry's position and its first spelling: SetValue("date", x) after
    // SetValue("Date", y) still lists "Date".
    if (i >= 0)
        m_entries[i].value = stored;
    else
        m_entries.append(Entry{name, stored, nullptr});
}

QString TAliOssOption::GetValue(const QString &name) const {
    const int i = indexOfValue(name);
    return i < 0 ? QString() : readValue(m_entries[i].value);
}

bool TAliOssOption::HasValue(const QString &name) const {
    return indexOfValue(name) >= 0;
}

TAliOssOption &TAliOssOption::GetList(const QString &name) {
    int i = indexOfList(name);
    if (i < 0) {
        // The nested list lives on the heap, so the returned reference stays valid when later
        // appends reallocate m_entries.
        m_entries.append(Entry{name, QString(), std::make_shared<TAliOssOption>()});
        i = m_entries.size() - 1;
    }
    return *m_entries[i].list;
}

bool TAliOssOption::HasList(const QString &name) const {
    return indexOfList(name) >= 0;
}

void TAliOssOption::Merge(const TAliOssOption &other) {
    if (&other == this)
        return;
    // Plain entries replace same-named ones through SetValue, while nested lists are always
    // appended, so duplicate list names can arise and indexOfList then picks the merged one.
    for (const Entry &e : other.m_entries) {
        if (e.list)
            m_entries.append(Entry{e.name, QString(), std::make_shared<TAliOssOption>(*e.list)});
        else
            SetValue(e.name, readValue(e.value));
    }
}

QString TAliOssOption::MergeQueries() const {
    QStringList parts;
    for (const Entry &e : m_entries)
        if (!e.list)
            parts << e.name + QLatin1Char('=') + readValue(e.value);
    return parts.join(QLatin1Char('&'));
}

void TAliOssOption::RemoveEmpty() {
    m_entries.removeIf([](const Entry &e) { return !e.list && readValue(e.value).isEmpty(); });
}

void TAliOssOption::Remove(const QString &name) {
    // Only the first plain match goes; nested lists are never removed.
    const int i = indexOfValue(name);
    if (i >= 0)
        m_entries.removeAt(i);
}

void TAliOssOption::SortByName() {
    // Stable, so entries whose names differ only in case keep their relative order, and the last
    // nested list of a name stays last.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry &a, const Entry &b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
}

QList<QPair<QString, QString>> TAliOssOption::values() const {
    QList<QPair<QString, QString>> out;
    for (const Entry &e : m_entries)
        if (!e.list)
            out.append({e.name, readValue(e.value)});
    return out;
}
