#pragma once
// A path relative to the base folder (the program's folder), parts separated
// by backslashes with no leading backslash (empty means the base folder
// itself), and whether it names a folder. Host paths exist only in src/os/.
#include <string>
#include <utility>

struct FilePath {
    std::string path;
    bool isFolder = false;

    FilePath() = default;
    explicit FilePath(std::string text, bool folder = false)
        : path(std::move(text)), isFolder(folder) {}

    // With append, a backslash goes between the current path and text when
    // both are non-empty, then text is appended; without, the path becomes
    // text. The is-folder flag takes the given value in both cases.
    void Assign(const std::string& text, bool append, bool folder);
    // False for a folder or a path without a dot; otherwise the three
    // characters after the last dot, ASCII letters lower-cased, zero bytes for
    // the missing ones of a shorter extension.
    bool Extension(char out[3]) const;
    // The text after the last backslash (the whole path when there is none),
    // cut before its last dot unless keepExtension.
    void FileName(std::string& out, bool keepExtension) const;
    std::string FileName(bool keepExtension) const;

    // Order of paths in maps keyed by paths, without regard to case: a
    // backslash sorts before every printable character, ASCII is lower-cased,
    // bytes from 128 up sort (as signed bytes) before everything else; a
    // prefix is less than the longer path.
    static bool Less(const FilePath& a, const FilePath& b);
    static bool LessText(const std::string& a, const std::string& b);

    bool operator==(const FilePath& other) const {
        return path == other.path && isFolder == other.isFolder;
    }
};

// Comparator for ordered containers keyed by paths.
struct FilePathLess {
    bool operator()(const FilePath& a, const FilePath& b) const { return FilePath::Less(a, b); }
};

// When a dot follows the last backslash (or there is no backslash and the
// text has a dot), cuts the text at its last dot; then, when letters (three
// characters) are given, appends "." and them. Null removes the extension.
void SetExtension(std::string& pathText, const char* letters);
// False when the name holds any of \ / : * ? " < > |; an empty name is valid.
bool IsValidFileName(const std::string& name);
// a followed by b.
std::string ConcatStrings(const std::string& a, const std::string& b);
std::string ConcatText(const std::string& a, const char* text);
