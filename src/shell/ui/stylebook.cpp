/*
 * Keeps the named looks as one style sheet of single-line rules, each selected by the widget's
 * styleLookup property, and gives each widget only the lines of its own look. setStyleLookup
 * records the name and sets those lines as the widget's own sheet; rulesFor picks them by a text
 * match on the selector.
 */
#include "shell/ui/stylebook.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>

namespace StyleBook {

void setStyleLookup(QWidget *w, const QString &name) {
    // Setting the same name again is skipped, so the sheet is not parsed once more for nothing.
    if (!w || w->property("styleLookup").toString() == name)
        return;
    w->setProperty("styleLookup", name);
    // The widget carries the rules of its own look only: a sheet on the whole application would send every
    // widget of the window through the style sheet machinery, which costs a good part of the start-up.
    w->setStyleSheet(rulesFor(name));
}

QString styleLookup(const QWidget *w) { return w ? w->property("styleLookup").toString() : QString(); }

QString rulesFor(const QString &name) {
    // rulesFor("redbtn") keeps the three lines containing [styleLookup="redbtn"]: the plain, hover
    // and disabled rules. An unknown name yields an empty string. The closing quote in the
    // selector keeps a name from matching a longer name that starts with it.
    const QString selector = QStringLiteral("[styleLookup=\"%1\"]").arg(name);
    QStringList rules;
    for (const QString &line : styleSheet().split(QLatin1Char('\n')))
        if (line.contains(selector))
            rules.append(line);
    return rules.join(QLatin1Char('\n'));
}

// Each rule must stay on one line, because rulesFor selects rules by line.
QString styleSheet() {
    return QStringLiteral(R"(
*[styleLookup="btnstyle"] { background: #3d6fa8; color: white; border: 1px solid #2b527f; border-radius: 4px; padding: 2px 8px; }
*[styleLookup="btnstyle"]:hover { background: #4b82c2; }
*[styleLookup="btnstyle"]:disabled { background: #c3cad3; color: #7d8794; border-color: #a9b2bd; }
*[styleLookup="redbtn"] { background: #d42a2a; color: white; font-weight: bold; border: 1px solid #8f1a1a; border-radius: 4px; }
*[styleLookup="redbtn"]:hover { background: #ec3b3b; }
*[styleLookup="redbtn"]:disabled { background: #d9b3b3; color: #f4e9e9; border-color: #c49a9a; }
*[styleLookup="Connectbtn"] { background: #2e8b3a; color: white; font-weight: bold; border-radius: 4px; padding: 2px 6px; }
*[styleLookup="Connectbtn"]:hover { background: #38a346; }
*[styleLookup="Connectbtn"]:disabled { background: #b5cbb8; color: #eef3ef; }
*[styleLookup="disConnectbtn"] { background: #c0392b; color: white; font-weight: bold; border-radius: 4px; padding: 2px 6px; }
*[styleLookup="disConnectbtn"]:hover { background: #d64a3b; }
*[styleLookup="disConnectbtn"]:disabled { background: #d8b5b1; color: #f4ecea; }
*[styleLookup="closebtn"] { background: transparent; color: #5a1a1a; font-weight: bold; border: none; }
*[styleLookup="closebtn"]:hover { color: white; background: #c0392b; }
*[styleLookup="closebtn"]:disabled { color: #b9a3a3; }
)");
}

} // namespace StyleBook
