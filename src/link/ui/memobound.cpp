#include "link/ui/memobound.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace MemoBound {

void install(QPlainTextEdit *memo, int maxChars) {
    QTextDocument *doc = memo->document();
    QObject::connect(doc, &QTextDocument::contentsChanged, memo, [doc, maxChars] {
        const int count = doc->characterCount();
        if (count <= maxChars)
            return;
        // Down to three quarters, so that a steady stream trims now and then rather than on every append.
        QTextCursor cut(doc);
        cut.setPosition(0);
        cut.setPosition(qMin(count - 1, count - maxChars * 3 / 4), QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    });
}

} // namespace MemoBound
