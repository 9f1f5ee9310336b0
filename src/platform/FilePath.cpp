#include "platform/FilePath.h"

#include <cctype>
#include <cstring>

void FilePath::Assign(const std::string& text, bool append, bool folder) {
    if (append) {
        if (!path.empty() && !text.empty()) path += '\\';
        path += text;
    } else {
        path = text;
    }
    isFolder = folder;
}

bool FilePath::Extension(char out[3]) const {
    if (isFolder) return false;
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    for (int i = 0; i < 3; ++i) {
        std::size_t at = dot + 1 + static_cast<std::size_t>(i);
        char c = at < path.size() ? path[at] : '\0';
        // A shorter extension ends at the end of the text; nothing after
        // that end is taken.
        if (at >= path.size()) {
            for (int k = i; k < 3; ++k) out[k] = '\0';
            break;
        }
        unsigned char u = static_cast<unsigned char>(c);
        out[i] = u < 128 ? static_cast<char>(std::tolower(u)) : c;
    }
    return true;
}

void FilePath::FileName(std::string& out, bool keepExtension) const {
    std::size_t slash = path.rfind('\\');
    out = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!keepExtension) {
        std::size_t dot = out.rfind('.');
        if (dot != std::string::npos) out.erase(dot);
    }
}

std::string FilePath::FileName(bool keepExtension) const {
    std::string out;
    FileName(out, keepExtension);
    return out;
}

namespace {

int OrderValue(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '\\') return 30;
    if (u < 128) return std::tolower(u);
    return static_cast<signed char>(c);
}

}  // namespace

bool FilePath::LessText(const std::string& a, const std::string& b) {
    std::size_t shorter = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < shorter; ++i) {
        int va = OrderValue(a[i]);
        int vb = OrderValue(b[i]);
        if (va != vb) return va < vb;
    }
    return a.size() < b.size();
}

bool FilePath::Less(const FilePath& a, const FilePath& b) {
    return LessText(a.path, b.path);
}

void SetExtension(std::string& pathText, const char* letters) {
    std::size_t slash = pathText.rfind('\\');
    std::size_t dot = pathText.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        pathText.erase(dot);
    }
    if (letters != nullptr) {
        pathText += '.';
        pathText.append(letters, strnlen(letters, 3));
    }
}

bool IsValidFileName(const std::string& name) {
    return name.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

std::string ConcatStrings(const std::string& a, const std::string& b) {
    return a + b;
}

std::string ConcatText(const std::string& a, const char* text) {
    return text == nullptr ? a : a + text;
}
