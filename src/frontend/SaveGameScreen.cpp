#include "frontend/SaveGameScreen.h"

SaveGameScreen::SaveGameScreen(Widget* parent, bool compulsory, bool campaign)
    : Widget(parent, -1, -1, 640, 405, false, true, false), compulsory_(compulsory), campaign_(campaign) {}
