// The error box of a fault that ended a handler: FaultBoxText (fault_text.h) of the fault's text,
// the application's title as its caption, an error icon and an OK button. It is modal: the window
// takes input again once it is closed.
#pragma once

#include <string_view>

#include "fault_text.h"

class QWidget;

// Shows the box over `parent` and returns when the user has closed it.
void ShowFaultBox(QWidget* parent, std::string_view message);
