#pragma once

class QObject;
class QString;
class Messages;

// Puts the caption table's texts of the current language into the window's controls, found by objectName.
// Only the table's paths are touched: servo captions, the window caption and untranslated texts stay as they are.
namespace CaptionApplier {
// Returns the number of paths that found their control.
int apply(QObject *root, const Messages &messages);
// Sets one "component.Property" text on a control; false when the control cannot take it.
bool setCaption(QObject *target, const QString &property, const QString &text);
} // namespace CaptionApplier
