#pragma once

class QWidget;
class QString;

// The named looks of the window ("btnstyle", "redbtn", "Connectbtn", "disConnectbtn", "closebtn"): a widget
// carries its look's name in the property "styleLookup" and the application style sheet draws it.
namespace StyleBook {
void setStyleLookup(QWidget *w, const QString &name);
QString styleLookup(const QWidget *w);
QString styleSheet();
} // namespace StyleBook
