// The data maker: writes the "data" folder that the program reads its
// resources from. Usage: datamaker <output folder>
//
// The output folder is emptied first, but only when it is missing, empty, or
// was written by this program before (it then holds the marker file), so that
// a wrong argument never deletes anything else.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "EditorPictures.h"
#include "FigureClips.h"
#include "BuildingPieces.h"
#include "FigureModels.h"
#include "FirstMap.h"
#include "FirstScenario.h"
#include "FontMaker.h"
#include "FrontEndPictures.h"
#include "SpritePictures.h"
#include "GroundPictures.h"
#include "GroundCoverPictures.h"
#include "TerrainPictures.h"
#include "WallPictures.h"
#include "InterfaceImageMaker.h"
#include "QuickBattleTexts.h"
#include "IntroMovieMaker.h"
#include "LensFlarePictures.h"
#include "MineModels.h"
#include "SkyPictures.h"
#include "StarCatalogueMaker.h"
#include "BattlePictures.h"
#include "SoundMaker.h"
#include "TextTables.h"
#include "TreeModels.h"
#include "platform/ArchiveWriter.h"
#include "platform/MemoryStream.h"
#include "platform/StringTableWriter.h"

namespace fs = std::filesystem;

namespace {

// PrepareOutput looks for this name before it empties a folder, and main writes it as its last
// step; with another name, folders filled by earlier runs would be refused.
constexpr const char* kMarkerName = ".datamaker";

// Returns false whatever the text, so that a caller can report and give up in one statement:
// return Fail(...).
bool Fail(const std::string& what) {
    std::fprintf(stderr, "datamaker: %s\n", what.c_str());
    return false;
}

// The error of create_directories is not looked at: without the folder the stream does not open,
// and good() after the close reports that as well as a short write.
bool WriteFile(const fs::path& path, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out.good() ? true : Fail("cannot write " + path.string());
}

// Refuses a path that is not a folder and a folder with files but no marker; a missing folder is
// made, an empty one kept. It must run before anything is written, since it deletes what it finds.
bool PrepareOutput(const fs::path& folder) {
    std::error_code error;
    if (fs::exists(folder, error)) {
        if (!fs::is_directory(folder, error)) return Fail(folder.string() + " is not a folder");
        const bool empty = fs::is_empty(folder, error);
        if (!empty && !fs::exists(folder / kMarkerName, error)) {
            return Fail(folder.string() + " holds files this program did not write; not touching it");
        }
        // Only the contents go, not the folder itself. The marker goes with them, so a run that
        // stops after writing some files leaves a folder that the next run refuses until someone
        // empties it.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            fs::remove_all(entry.path(), error);
            if (error) return Fail("cannot empty " + folder.string());
        }
    }
    fs::create_directories(folder, error);
    if (error) return Fail("cannot create " + folder.string());
    return true;
}

using TableMaker = bool (*)(StringTableWriter&);

// Each table gets a writer of its own. The text is set only when the whole table was made, so
// after a failure the caller still holds the old one; the name serves the message alone.
bool TableText(TableMaker make, const char* name, std::string& text) {
    StringTableWriter writer;
    if (!make(writer)) return Fail(std::string("a text of the table \"") + name + "\" is not writable");
    text = writer.Text();
    return true;
}

// The "strings" table with the front end's keys after the start-up texts.
bool MakeStringsWithFrontEnd(StringTableWriter& writer) {
    // All six makers fill the same writer, so the order here is the order of the keys in
    // strings.txt; the first one to fail stops the rest.
    return datamaker::MakeStringsTable(writer) && datamaker::MakeFrontEndStrings(writer) &&
           datamaker::MakeEditorStrings(writer) && datamaker::MakeGameViewStrings(writer) &&
           datamaker::MakeQuickBattleStrings(writer) && datamaker::MakeMineStrings(writer);
}

bool MakeTexts(const fs::path& data) {
    std::string text;
    if (!TableText(&MakeStringsWithFrontEnd, "strings", text) || !WriteFile(data / "text" / "strings.txt", text)) {
        return false;
    }
    if (!TableText(&datamaker::MakeHotkeysTable, "hotkeys", text) || !WriteFile(data / "text" / "hotkeys.txt", text)) {
        return false;
    }
    // The soldier names travel in one archive.
    ArchiveWriter names;
    // One table per nationality, each packed under the name "soldier names <nationality>.txt".
    for (const std::string& nationality : datamaker::NameTableNationalities()) {
        StringTableWriter writer;
        if (!datamaker::MakeSoldierNamesTable(nationality, writer)) {
            return Fail("the soldier names of \"" + nationality + "\" are not writable");
        }
        if (!names.Add("soldier names " + nationality + ".txt", writer.Text())) {
            return Fail("cannot pack the soldier names of \"" + nationality + "\"");
        }
    }
    MemoryStream archive(4096);
    if (!names.WriteTo(archive)) return Fail("cannot pack the soldier-name archive");
    // Built from pointer and size because the archive is binary: a zero byte in it must not end
    // the string.
    const std::string bytes(reinterpret_cast<const char*>(archive.Data()), archive.Size());
    return WriteFile(data / "text" / "names.brz", bytes);
}

}  // namespace

// Exit codes: 0 when everything was written, 1 when a step failed, 2 when the arguments are wrong.
int main(int argc, char** argv) {
    // The star catalogue's table source, written on request only.
    if (argc == 3 && std::string(argv[1]) == "--star-catalogue") {
        return datamaker::WriteStarCatalogue(argv[2]) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: datamaker <output folder> | --star-catalogue <file>\n");
        return 2;
    }
    const fs::path data(argv[1]);
    if (!PrepareOutput(data)) return 1;
    if (!MakeTexts(data)) return 1;
    // From here each maker adds its own files below the data folder. The first failure ends the
    // run with 1 before the marker is written, so an incomplete folder never carries it.
    if (!datamaker::MakeSounds(data)) return 1;
    if (!datamaker::MakeFonts(data)) return 1;
    if (!datamaker::MakeInterfaceImages(data)) return 1;
    if (!datamaker::MakeFrontEndPictures(data)) return 1;
    if (!datamaker::MakeEditorPictures(data)) return 1;
    if (!datamaker::MakeIntroMovie(data)) return 1;
    if (!datamaker::MakeTerrainPictures(data)) return 1;
    if (!datamaker::MakeGroundPictures(data)) return 1;
    if (!datamaker::MakeGroundCoverPictures(data)) return 1;
    if (!datamaker::MakeWallPictures(data)) return 1;
    if (!datamaker::MakeFigureClips(data)) return 1;
    if (!datamaker::MakeFigureModels(data)) return 1;
    if (!datamaker::MakeTreeModels(data)) return 1;
    if (!datamaker::MakeMineModels(data)) return 1;
    if (!datamaker::MakeBuildingPieces(data)) return 1;
    if (!datamaker::MakeFirstMap(data)) return 1;
    if (!datamaker::MakeFirstScenario(data)) return 1;
    if (!datamaker::MakeSpritePictures(data)) return 1;
    if (!datamaker::MakeLensFlarePictures(data)) return 1;
    if (!datamaker::MakeSkyPictures(data)) return 1;
    if (!datamaker::MakeBattlePictures(data)) return 1;
    // Written last: its presence says the folder is complete.
    if (!WriteFile(data / kMarkerName, "written by datamaker\n")) return 1;
    return 0;
}
