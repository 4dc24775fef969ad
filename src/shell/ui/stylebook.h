#pragma once

class QWidget;
class QString;

// The named looks of the window ("btnstyle", "redbtn", "Connectbtn", "disConnectbtn", "closebtn"): a widget
// carries its look's name in the property "styleLookup" and, as its own style sheet, that look's rules.
namespace StyleBook {
void setStyleLookup(QWidget *w, const QString &name);
QString styleLookup(const QWidget *w);
// The rules of every look, one per line.
QString styleSheet();
// The lines of styleSheet() for one look.
QString rulesFor(const QString &name);
} // namespace StyleBook
