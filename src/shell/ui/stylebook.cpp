#include "shell/ui/stylebook.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace StyleBook {

void setStyleLookup(QWidget *w, const QString &name) {
    if (!w || w->property("styleLookup").toString() == name)
        return;
    w->setProperty("styleLookup", name);
    // A dynamic property change does not re-run the style sheet by itself.
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
}

QString styleLookup(const QWidget *w) { return w ? w->property("styleLookup").toString() : QString(); }

QString styleSheet() {
    return QStringLiteral(R"(
*[styleLookup="btnstyle"] { background: #3d6fa8; color: white; border: 1px solid #2b527f; border-radius: 4px; padding: 2px 8px; }
*[styleLookup="btnstyle"]:hover { background: #4b82c2; }
*[styleLookup="btnstyle"]:disabled { background: #9aa8b8; }
*[styleLookup="redbtn"] { background: #d42a2a; color: white; font-weight: bold; border: 1px solid #8f1a1a; border-radius: 4px; }
*[styleLookup="redbtn"]:hover { background: #ec3b3b; }
*[styleLookup="Connectbtn"] { background: #2e8b3a; color: white; font-weight: bold; border-radius: 4px; padding: 2px 10px; }
*[styleLookup="disConnectbtn"] { background: #c0392b; color: white; font-weight: bold; border-radius: 4px; padding: 2px 10px; }
*[styleLookup="closebtn"] { background: transparent; color: #5a1a1a; font-weight: bold; border: none; }
*[styleLookup="closebtn"]:hover { color: white; background: #c0392b; }
)");
}

} // namespace StyleBook
