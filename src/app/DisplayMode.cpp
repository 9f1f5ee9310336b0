#include "app/DisplayMode.h"

#include <memory>

#include "os/OsMessageBox.h"
#include "os/OsProcess.h"
#include "platform/FileServices.h"
#include "platform/Stream.h"
#include "platform/TextAppend.h"

const char kDisplayTooSmallMessage[] = "Could not initialize graphics display. REQUIRED: ";
const char kDisplaySizeFileName[] = "display size.txt";

DisplayRequest gDisplayRequest;
OsDisplayMode gDesktopMode;
OsDisplayMode gGameMode;
bool gDisplayModeChanged = false;

namespace {

std::string gFolderOverride;

// Services rooted at the file's folder; false when the program's own path
// is not known (nothing is read or written then).
bool DisplaySizeFiles(FileServices& files) {
    const std::string folder = DisplaySizeFolder();
    if (folder.empty()) return false;
    files.SetBaseFolder(FilePath(folder, true));
    return true;
}

bool ReadByte(Stream& stream, std::uint32_t& remaining, unsigned char& byte) {
    if (remaining == 0) return false;
    if (stream.Read(&byte, 1) != 1) {
        remaining = 0;
        return false;
    }
    --remaining;
    return true;
}

}  // namespace

std::string DisplaySizeFolder() {
    if (!gFolderOverride.empty()) return gFolderOverride;
    const std::string path = OsProgramPath();
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void SetDisplaySizeFolder(const std::string& folder) { gFolderOverride = folder; }

void ResetDisplayState() {
    gDisplayRequest = DisplayRequest{};
    gDesktopMode = OsDisplayMode{};
    gGameMode = OsDisplayMode{};
    gDisplayModeChanged = false;
}

void SkipBlanks(Stream& stream, std::uint32_t& remaining) {
    unsigned char byte = 0;
    while (ReadByte(stream, remaining, byte)) {
        if (byte != '\t' && byte != '\n' && byte != '\r' && byte != ' ') {
            stream.Seek(-1, 1);
            ++remaining;
            return;
        }
    }
}

std::int32_t ReadDecimal(Stream& stream, std::uint32_t& remaining) {
    // Unsigned arithmetic: an absurdly long number wraps instead of
    // overflowing.
    std::uint32_t value = 0;
    unsigned char byte = 0;
    while (ReadByte(stream, remaining, byte)) {
        if (byte < '0' || byte > '9') break;
        value = value * 10u + static_cast<std::uint32_t>(byte - '0');
    }
    return static_cast<std::int32_t>(value);
}

void ReadDisplayRequest(Stream& stream, DisplayRequest& request) {
    std::uint32_t remaining = stream.Size();
    SkipBlanks(stream, remaining);
    request.width = ReadDecimal(stream, remaining);
    SkipBlanks(stream, remaining);
    request.height = ReadDecimal(stream, remaining);
    SkipBlanks(stream, remaining);
    request.frequency = ReadDecimal(stream, remaining);
    if (request.width < kMinDisplayWidth) request.width = 0;
    if (request.height < kMinDisplayHeight) request.height = 0;
}

void ReadDisplaySizeFile() {
    FileServices files;
    if (!DisplaySizeFiles(files)) return;
    std::unique_ptr<Stream> stream(files.OpenExistingFile(FilePath(kDisplaySizeFileName), false));
    if (!stream) return;
    ReadDisplayRequest(*stream, gDisplayRequest);
}

void WriteDisplaySizeFile() {
    FileServices files;
    if (!DisplaySizeFiles(files)) return;
    const FilePath path(kDisplaySizeFileName);
    files.RemoveFile(path);
    std::unique_ptr<Stream> stream(files.CreateNewFile(path, false));
    if (!stream) return;
    std::string text;
    AppendInt(text, gDisplayRequest.width);
    text += ' ';
    AppendInt(text, gDisplayRequest.height);
    text += ' ';
    AppendInt(text, gDisplayRequest.frequency);
    stream->Write(text.data(), static_cast<std::uint32_t>(text.size()));
}

bool IsUsableDisplayMode(const OsDisplayMode& mode) {
    return mode.bitsPerPixel == kMinDisplayBits && mode.width >= kMinDisplayWidth &&
           mode.height >= kMinDisplayHeight;
}

bool ApplyDisplayMode(const OsDisplayMode& mode) {
    const bool withFrequency = gDisplayRequest.frequency != 0;
    if (!OsTestDisplayMode(mode, withFrequency)) return false;
    return OsApplyDisplayMode(mode, withFrequency);
}

bool ChooseDisplayMode() {
    if (!OsGetDesktopDisplayMode(gDesktopMode)) return false;
    ReadDisplaySizeFile();
    std::int32_t screenWidth = 0, screenHeight = 0, bits = 0;
    OsCurrentScreen(screenWidth, screenHeight, bits);
    const DisplayRequest& r = gDisplayRequest;
    const bool specific = (r.width != 0 && r.width != screenWidth) || (r.height != 0 && r.height != screenHeight) ||
                          r.frequency != 0;
    if (specific) {
        for (int i = 0; OsEnumDisplayMode(i, gGameMode); ++i) {
            if (IsUsableDisplayMode(gGameMode) && (r.width == 0 || gGameMode.width == r.width) &&
                (r.height == 0 || gGameMode.height == r.height) && gGameMode.frequency >= r.frequency &&
                ApplyDisplayMode(gGameMode))
                return true;
        }
    }
    if (IsUsableDisplayMode(gDesktopMode)) return false;
    for (int i = 0; OsEnumDisplayMode(i, gGameMode); ++i) {
        if (IsUsableDisplayMode(gGameMode) && ApplyDisplayMode(gGameMode)) return true;
    }
    return false;
}

bool CheckDesktopDisplay() {
    std::int32_t width = 0, height = 0, bits = 0;
    OsCurrentScreen(width, height, bits);
    if (width >= kMinDisplayWidth && height >= kMinDisplayHeight && bits >= kMinDisplayBits) return true;
    std::string text = kDisplayTooSmallMessage;
    AppendInt(text, kMinDisplayWidth);
    text += " x ";
    AppendInt(text, kMinDisplayHeight);
    text += ", ";
    text += "32-bit color.";
    OsShowErrorMessage(text);
    return false;
}
