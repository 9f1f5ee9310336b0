#pragma once
// A row of the option screens: a label and, right of it, a drop-down list
// of the lines of a string-table key (the list's selected index is the
// chosen line's).
#include <string>

class DropDownList;
class Widget;

// The label at (labelX, y - 4), labelWidth x 24, left-aligned in font 10,
// with line labelLine of labelKey; the list at (listX, y) over a popup of
// popupWidth holding one enabled item per line of itemsKey, each sending
// command 0. Hidden rows hide both. Answers the list.
DropDownList* AddLabelledDropDown(int popupWidth, Widget* parent, int labelX, int listX, int y, int labelWidth,
                                  const char* labelKey, int labelLine, const char* itemsKey, bool hidden);
