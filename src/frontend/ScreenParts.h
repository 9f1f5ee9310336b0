#pragma once
// Small pieces the front end's screens share: a line of the string table
// (empty without an Environment) and a dialog's button with a caption from
// "confirmations".
#include <string>

class ImageButton;
class Widget;

const std::string& ScreenLine(const char* key, int line);
// An image button of the set with "confirmations" line captionLine in font
// 10, sending command.
ImageButton* ConfirmationButton(Widget* parent, int x, int y, int command, const char* imageSet, int captionLine);
