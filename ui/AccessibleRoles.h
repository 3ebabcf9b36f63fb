// What a screen reader is told where the toolkit's own accessible interfaces
// say too little: a window of the program that is a plain widget (the title
// dialog, the tool windows, the help) is a frame, or a dialog, rather than a
// nameless "filler"; a combo box named by its label keeps that name, its
// choice being its value, where the toolkit would name it by its choice; the
// model list's current item is focused only while the list has the focus.
#pragma once

class QComboBox;
class QString;

namespace kestrix::ui {

// Installs the interfaces once; later calls do nothing.
void InstallAccessibleRoles();

// Names box by its label ("Vary") for assistive technology; what it shows is
// its value.
void NameByLabel(QComboBox& box, const QString& label);

} // namespace kestrix::ui
