#include "TextTables.h"

#include <initializer_list>
#include <vector>

#include "UnitNameTexts.h"
#include "platform/StringTableWriter.h"

namespace datamaker {

bool TextEntry(StringTableWriter& writer, const char* key, const std::vector<const char*>& lines) {
    if (!writer.BeginEntry(key)) return false;
    for (const char* line : lines) {
        if (!writer.AddLine(line)) return false;
    }
    return true;
}

bool MakeStringsTable(StringTableWriter& writer) {
    bool ok = writer.Comment("Texts the program reads at start and shows everywhere.");
    ok = ok && writer.Comment("Line 0 of a key is the default language, English.");
    ok = ok && TextEntry(writer, "system error",
                         {"The graphics card has run out of memory. The program has to close."});
    // One line per language the texts are offered in; line 0 is the default.
    ok = ok && TextEntry(writer, "codes for languages supported", {"E"});
    ok = ok && TextEntry(writer, "language reverses words", {"no"});
    // Appended with a blank to every font name; empty for the default language.
    ok = ok && TextEntry(writer, "font file code", {""});
    // Folder 0 holds the game files, folders 1 to 7 lie inside it.
    ok = ok && TextEntry(writer, "directories",
                         {"games", "scenarios", "battles", "saved games", "received turns", "sent turns",
                          "campaigns", "texts"});
    // What the system keys announce during a battle: a field's line, a blank
    // and its state's line (0 off, 1 on, 11 and 13 the middle states of the
    // blast shake and the unit icons).
    ok = ok && TextEntry(writer, "toggle messages",
                         {"off", "on", "Sound", "Unit labels", "Unit icons", "Objective markers", "Small map objects",
                          "", "Trees", "Unit paths", "Blast shake", "light", "Overlays", "own units"});
    // The player message when reinforcements arrive: line 0, then per group
    // a blank and its name, or line 1 and its number, the groups joined by
    // a comma.
    ok = ok && TextEntry(writer, "reinforcements", {"Reinforcements have arrived:", "Group #"});
    // The six briefing texts of a new scenario, for both sides.
    ok = ok && TextEntry(writer, "mission_briefing_defaults",
                         {"Situation: describe the ground and the enemy here.", "Mission: what the force must do.",
                          "Execution: how the force should go about it.", "Support: artillery, aircraft and supply.",
                          "Command: who leads and how orders reach the units.", "Notes for the player."});
    // The side password popup: its titles (setting, checking) and the
    // failure line; the nations' names under their insignia.
    ok = ok && TextEntry(writer, "password",
                         {"Choose your password", "Enter your password", "Wrong password"});
    ok = ok && MakeUnitNameEntries(writer);
    // What a headquarters vehicle's name begins with.
    ok = ok && TextEntry(writer, "headquarters", {"HQ"});
    // The dialogs' answers (0 yes, 1 no, 2 accepts alone, 3 cancels) and the
    // battle's questions by the line the command panel's confirmation asks:
    // 4 leaving, 5 and 6 the editor, 8 surrender, 9 to 11 the cease-fire, 14
    // the opponent gone; 12 and 13 the editor's campaign notice; 15 the
    // main menu's notice of a damaged turn file; 16 the player options' way
    // back in a campaign.
    ok = ok && TextEntry(writer, "confirmations",
                         {"Yes", "No", "OK", "Cancel", "Do you want to leave the battle?",
                          "Do you want to return to the editor?", "Do you want to end the battle and open the editor?", "",
                          "Do you want to surrender?", "Do you want to offer a cease-fire?",
                          "Do you want to offer the other player a cease-fire?",
                          "Do you want to withdraw your offer of a cease-fire?", "Close", "Begin",
                          "The other player has left the game.",
                          "The turn file is damaged: its contents do not match its checksum. Ask the other player "
                          "to send it again.",
                          "Main menu"});
    // The save dialog: the prompt, the titles (a battle, the turn file, a
    // battle set-up), then the warnings.
    ok = ok && TextEntry(writer, "save game screen",
                         {"File name:", "Save the battle", "Save the turn for the other player", "Save the battle set-up",
                          "That name cannot be used for a file.", "The file could not be written.",
                          "Type a name for the file."});
    // The end of the battle: the end screen's buttons, title, captions and
    // casualty lines (9 names an objective without a name of its own, 10
    // follows a number of points), why it ended, the nine result levels from
    // total defeat to total victory, the three objective categories, the
    // skill levels and the names of the parameter objectives.
    ok = ok && TextEntry(writer, "end game",
                         {"Look at the battlefield", "Continue", "The battle is over", "End of the battle", "Terrain objectives",
                          "Unit objectives", "Parameter objectives", "Total points", "Losses", "Objective", "points",
                          "Other soldiers", "Killed", "Wounded", "Routed", "Skill level:", "Light vehicles lost",
                          "Armoured vehicles lost", "Heavy vehicles lost"});
    ok = ok && TextEntry(writer, "end game reason",
                         {"The time of the battle has run out.", "Both sides have agreed to end the battle.",
                          "have surrendered."});
    ok = ok && TextEntry(writer, "victory",
                         {"total defeat", "major defeat", "defeat", "minor defeat", "Draw", "minor victory", "victory",
                          "major victory", "total victory"});
    ok = ok && TextEntry(writer, "victory checks", {"Terrain", "Units", "Parameters"});
    ok = ok && TextEntry(writer, "options screen skill menu", {"Recruit", "Regular", "Veteran", "Elite"});
    // The command panel: the 26 unit commands' labels, the group tabs and
    // the high-level buttons.
    ok = ok && TextEntry(writer, "panelcommands",
                         {"Move", "Fast", "Slow", "Hunt", "Assault", "Squad move", "Drive", "Mark", "Breach",
                          "Fire", "Area fire", "Cover arc", "Cease fire", "Face", "Suppress", "Deploy", "Pause",
                          "Hide", "Unload", "Crew out", "Hatches", "Fire count", "Take ammo", "Rejoin", "Split",
                          "Split off"});
    ok = ok && TextEntry(writer, "command group selectors", {"1", "2", "3", "4"});
    ok = ok && TextEntry(writer, "command group selectors long",
                         {"Movement", "Fire", "Actions", "Squad", "Menu"});
    // The conditions window: its title, the rows' labels and (line 5) what
    // joins the wind's strength to its direction.
    ok = ok && TextEntry(writer, "conditions line items",
                         {"Conditions", "Weather", "Temperature", "Ground", "Wind", " from", "Civilians"});
    ok = ok && TextEntry(writer, "high level command buttons",
                         {"Save", "Conditions", "Briefing", "Hotkeys", "Cease-fire", "Surrender", "Leave"});
    ok = ok && TextEntry(writer, "editor_parameters",
                         {"Own casualties", "Enemy casualties", "Vehicles kept", "Ammunition kept", "Morale",
                          "Exertion", "Bonus"});
    return ok;
}

bool MakeHotkeysTable(StringTableWriter& writer) {
    bool ok = writer.Comment("Keys of the battle. The first character of a line is the key.");
    // One letter per unit command, 1 to 26, in command order.
    ok = ok && writer.Comment("command keys direct: one line per unit command");
    ok = ok && TextEntry(writer, "command keys direct",
                         {"M", "R", "H", "K", "N", "Y", "U", "B", "J", "F", "G", "T", "", "L", "O", "P", "I",
                          "V", "X", "Z", "C", "Q", "W", "E", "A", "D"});
    // One key per button position of the visible command group, 3 x 3.
    ok = ok && TextEntry(writer, "command keys default", {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    ok = ok && TextEntry(writer, "misc keys",
                         {",", ".", "-", "=", "'"});
    // The camera's keys: forward, left, right, back, turn left and right,
    // face the other way, raise and lower, zoom out and in, the wide view
    // (none: every other key of a letter is a command's).
    ok = ok && TextEntry(writer, "camera keys",
                         {"A forward", "P slide left", "H slide right", "S back", "[ turn left", "] turn right",
                          "` face the other way", "; raise", "/ lower", "0 zoom out", "\\ zoom in", ""});
    // The hotkeys window: its title, the keys of its left and right halves
    // and the actions beside them (the left actions: the camera keys' and
    // two fixed keys', then the misc keys' and four fixed keys', then the
    // rest; line 2 of the left keys joins the two speed versus quality keys).
    ok = ok && TextEntry(writer, "hotkeys window title", {"Keys"});
    ok = ok && TextEntry(writer, "hotkeys key left",
                         {"Space", "Tab", "and", "F5 - F8", "Backspace", "Esc", "F12", "Enter", "Alt + Q", "1 - 9",
                          "Keypad / *", "Keypad 1 - 9"});
    ok = ok && TextEntry(writer, "hotkeys action left",
                         {"Move forward", "Move left", "Move right", "Move back", "Turn left", "Turn right",
                          "Face the other way", "Raise the camera", "Lower the camera", "Zoom out", "Zoom in",
                          "Wide view", "Command menu", "Follow the unit", "Next unit", "Previous unit",
                          "Speed versus quality", "Chat", "Command pages", "Undo the last waypoint",
                          "Pause or cancel", "Bring the unit into view", "Send the chat line", "Leave the battle",
                          "Camera viewpoints", "Previous and next page", "Commands of the page"});
    ok = ok && TextEntry(writer, "hotkeys key right",
                         {"Alt + S", "Alt + W", "Alt + I", "Alt + J", "Alt + L", "Alt + T", "Alt + P", "Alt + C",
                          "Alt + K", "Mouse wheel", "Shift + wheel", "Ctrl + wheel", "Right drag", "Left drag"});
    ok = ok && TextEntry(writer, "hotkeys action right",
                         {"Sound", "Unit labels", "Unit icons", "Objective markers", "Small map objects", "Trees",
                          "Unit paths", "Blast shake", "Overlays", "Raise or lower", "Keeping the aim",
                          "Look up or down", "Look around", "Slide the camera"});
    return ok;
}

const std::vector<std::string>& NameTableNationalities() {
    static const std::vector<std::string> kWords = {"afghan", "american", "arabic", "british", "russian"};
    return kWords;
}

bool MakeSoldierNamesTable(const std::string& nationality, StringTableWriter& writer) {
    std::vector<const char*> names;
    if (nationality == "afghan") {
        names = {"Jamal Rahimi", "Omid Sadeqi", "Farid Noorzai", "Wahid Karimzada", "Habib Safi",
                 "Nasir Hotaki", "Zalmay Barakzai", "Sami Ludin", "Rashid Amiri", "Tariq Mansoor",
                 "Bashir Qaderi", "Yusuf Jalali"};
    } else if (nationality == "american") {
        names = {"Dale Whitacre", "Marcus Pell", "Tony Ruszkowski", "Ray Dunleavy", "Curtis Hamm",
                 "Eli Brandvold", "Sam Okafor", "Nick Tavares", "Glen Hollister", "Wade Kettering",
                 "Luis Arredondo", "Brent Sowell"};
    } else if (nationality == "arabic") {
        names = {"Khalid Nasser", "Samir Haddad", "Yasin Qureshi", "Adel Mansour", "Faris Aziz",
                 "Hamza Saleh", "Walid Darwish", "Nabil Khoury", "Majid Rahman", "Tamer Hassan",
                 "Ziad Bakr", "Osama Fathi"};
    } else if (nationality == "british") {
        names = {"Colin Ashby", "Gareth Pryce", "Neil Ormerod", "Ian Tulloch", "Stuart Beddoes",
                 "Owen Critchley", "Martin Fairweather", "Rob Lindsay", "Keith Marwood", "Dave Penhallow",
                 "Alan Rushworth", "Jamie Selkirk"};
    } else if (nationality == "russian") {
        names = {"Pavel Zorin", "Igor Lyubimov", "Denis Kharlamov", "Oleg Sedykh", "Artem Boldyrev",
                 "Yuri Makarenko", "Viktor Dyomin", "Sergei Rudakov", "Anton Belyakov", "Gleb Nosov",
                 "Roman Shatrov", "Kirill Pankin"};
    } else {
        return false;
    }
    return writer.Comment("Names drawn for the soldiers of one nationality.") &&
           TextEntry(writer, ("soldier names " + nationality).c_str(), names);
}

// The game view's texts: the cursor texts shown beside the pointer (what a
// click there would do, or why it cannot); the HUD's messages (0 the pause,
// 2 and 3 the camera following a unit, 4 the range before a distance, 5 the
// wide view, 6 and 7 an air strike's length and width, 1, 8 to 11 and 18
// to 20 the phases' headings (1 the editor's preview), 12 and 14 the
// replay's end and pause, 16 a pause's countdown, 17 between a formation
// and the objective it reached, 21 the wait for the peer); the command
// tips (upper lines 0 to 5, lower 6 to 8); the unit after a distance.
bool MakeGameViewStrings(StringTableWriter& writer) {
    bool ok = TextEntry(writer, "mousetext",
                        {"Move here", "Fire here", "Target", "Out of range", "No line of sight",
                         "Partial line of sight", "Face this way", "Cover arc", "Support target", "Select",
                         "Enter building", "Board vehicle", "Unload here", "Too far", "Cannot move there", "Waypoint",
                         "Friendly unit", "Enemy unit", "Distance"});
    ok = ok && TextEntry(writer, "gamescreenplayermessages",
                         {"PAUSED", "Preview of the scenario", "Following the unit",
                          "Following the unit and its heading", "Range", "Wide view", "Strike length", "Strike width",
                          "No battle under way", "Set up your forces", "Give your orders", "Replay of the turn",
                          "The turn has been played: press Go", "The turn is being computed",
                          "Press the pause key to go on", "Computing the turn", "Pause", "has reached",
                          "Waiting for the other player to set up", "Confirm the start of the battle",
                          "Waiting for the host to start the battle", "Waiting for the other player"});
    ok = ok && TextEntry(writer, "game screen ui tips",
                         {"Click on the ground to move there", "Click where the unit is to be placed",
                          "Click on the target", "Click to set the middle of the cover arc",
                          "Click to set the edge of the cover arc", "Click where the unit is to face",
                          "Shift-click adds a waypoint; right-click to end", "Right-click or Escape to cancel",
                          "Hold shift for a full circle"});
    ok = ok && TextEntry(writer, "metric units", {"m"});
    // What a soldier is doing, by the state text of his current action.
    ok = ok && TextEntry(writer, "soldier state display",
                         {"Ready", "Taking cover", "Pinned down", "Finding a route", "Turning", "Moving",
                          "Waiting", "Aiming", "Firing", "Guiding a missile", "Reloading", "Throwing a grenade",
                          "Hit", "Casualty", "Giving first aid", "Holding", "Regrouping", "Crewing", "Observing",
                          "Tracking a target", "Seated", "Riding"});
    return ok;
}

}  // namespace datamaker
