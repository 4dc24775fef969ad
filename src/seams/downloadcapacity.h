#pragma once

#include <QString>
#include <QStringList>

// What the board keeps of one action-group download: lines past either bound are not acknowledged, and such
// a download can only end in a time-out. The one rule every place uses that asks whether a list fits: the
// download before it sends, the take before it is kept, the virtual board as it stores.
namespace DownloadCapacity {

inline constexpr int MaxRows = 10000;
inline constexpr qint64 MaxBytes = 4 * 1024 * 1024; // the lines' bytes, without their CR LF

struct Load {
    int rows = 0;
    qint64 bytes = 0;
    bool fits() const { return rows <= MaxRows && bytes <= MaxBytes; }
    void add(const QString &line) {
        ++rows;
        bytes += line.toLatin1().size();
    }
};

inline Load of(const QStringList &lines) {
    Load load;
    for (const QString &line : lines)
        load.add(line);
    return load;
}

} // namespace DownloadCapacity
