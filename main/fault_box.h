// The error box of a fault that ended a handler: the fault's text, with a full stop added when
// the text ends in a character that sorts after "." ("Done." and "Stop!" stay as they are, while
// "Why?" gets one), the application's title as its caption, an error icon and an OK button. It is
// modal: the window takes input again once it is closed.
// "Invalid floating point operation" → "Invalid floating point operation."
#pragma once

#include <string>
#include <string_view>

class QWidget;

std::string FaultBoxText(std::string_view message);

// Shows the box over `parent` and returns when the user has closed it.
void ShowFaultBox(QWidget* parent, std::string_view message);
