#include "app/ui/TextBlock.h"

#include <algorithm>

#include "gfx/BitmapFont.h"

namespace {

constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kReturn = 13;

bool IsLineEnd(std::uint8_t c) { return c == kReturn || c == kLineFeed; }

}  // namespace

TextBlock::TextBlock(Widget* parent, int x, int topY, int width, int height, int margin, const std::string& text,
                     BitmapFont* font, const float* colour)
    : TextBlock(parent, x, topY, width, height, margin, static_cast<int>(text.size()), text.data(), font, colour) {}

TextBlock::TextBlock(Widget* parent, int x, int topY, int width, int height, int margin, int length,
                     const char* bytes, BitmapFont* font, const float* colour)
    : Widget(parent, x, topY - height, width, height, false, true, true), font_(font), margin_(margin) {
    if (colour != nullptr) std::copy(colour, colour + 3, textColour_);
    Wrap(bytes, length);
}

void TextBlock::Draw() {
    Widget::Draw();
    if (font_ == nullptr) return;
    const int cell = font_->CellHeight();
    int y = Height() - cell - margin_;
    for (const std::string& line : lines_) {
        font_->DrawText(margin_, y, line, -1, textColour_, 1.0f);
        y -= cell;
    }
}

// Lines are built one at a time while the height has room:
// - A line runs until CR or LF, or until the measured width (a tab four
//   blanks, other control bytes one blank) reaches the inner width. On
//   overflow it breaks after the last "-" or before the last blank; a word
//   longer than the line is cut hard (at least one byte per line).
// - CR LF, LF CR, CR CR and LF LF each count as one break.
// - Trailing blanks are dropped; tabs become four blanks, control bytes one.
// - The blanks after a line are skipped: a further line end there makes an
//   empty line (a paragraph break); tabs there indent the next line by four
//   blanks each, and once a tab was seen each other blank by one.
// - When the room runs out the position goes back to the start of the
//   skipped run (or to just after its last line end).
void TextBlock::Wrap(const char* bytes, int length) {
    lines_.clear();
    consumed_ = 0;
    allFitted_ = true;
    if (length <= 0 || bytes == nullptr) return;
    const auto* s = reinterpret_cast<const std::uint8_t*>(bytes);
    const int n = length;
    const int cell = font_ != nullptr ? font_->CellHeight() : 0;
    int budget = cell > 0 ? Height() / cell : 0;
    const int blank = font_ != nullptr ? font_->GlyphWidth(' ') : 0;
    const int limit = Width() - 2 * margin_;
    auto measure = [&](std::uint8_t c) {
        if (c == kTab) return 4 * blank;
        if (c < 32 || font_ == nullptr) return blank;
        return font_->GlyphWidth(c);
    };

    int pos = 0;
    while (pos < n && IsLineEnd(s[pos])) ++pos;
    std::string indent;
    bool tabSeen = false;
    while (budget >= 1 && pos < n) {
        --budget;
        // a. Measure.
        int i = pos;
        int sum = 0;
        bool overflow = false;
        for (; i < n; ++i) {
            if (IsLineEnd(s[i])) break;
            sum += measure(s[i]);
            if (sum >= limit) {
                overflow = true;
                break;
            }
        }
        int lineEnd = i;
        int next = i;
        if (overflow) {
            // b. Back to a blank or a hyphen; a hard cut when none.
            int j = i - 1;
            while (j > pos && s[j] > 32 && s[j] != '-') --j;
            if (j > pos) {
                lineEnd = s[j] == '-' ? j + 1 : j;
                next = j + 1;
            } else {
                lineEnd = std::max(i, pos + 1);
                next = lineEnd;
            }
        } else if (i < n) {
            // c. One break for a pair of line ends.
            next = i + 1;
            if (next < n && IsLineEnd(s[next])) ++next;
        }
        // d. The line without trailing blanks.
        while (lineEnd > pos && s[lineEnd - 1] <= 32) --lineEnd;
        std::string line = indent;
        for (int k = pos; k < lineEnd; ++k) {
            if (s[k] == kTab) {
                line += "    ";
            } else {
                line += static_cast<char>(s[k] < 32 ? ' ' : s[k]);
            }
        }
        lines_.push_back(std::move(line));
        // e. The blanks after it.
        indent.clear();
        int resume = next;
        while (next < n && s[next] <= 32) {
            const std::uint8_t c = s[next];
            if (IsLineEnd(c)) {
                lines_.emplace_back();
                --budget;
                ++next;
                if (next < n && IsLineEnd(s[next])) ++next;
                tabSeen = false;
                indent.clear();
                resume = next;
                continue;
            }
            if (c == kTab) {
                indent += "    ";
                tabSeen = true;
            } else if (tabSeen) {
                indent += ' ';
            }
            ++next;
        }
        pos = next;
        // f. No room for what follows.
        if (budget <= 0 && pos < n) pos = resume;
    }
    // 4. Trailing empty lines.
    while (!lines_.empty() && lines_.back().empty()) lines_.pop_back();
    // 5, 6.
    consumed_ = pos;
    allFitted_ = pos >= n;
    const int top = Y() + Height();
    const int height = static_cast<int>(lines_.size()) * cell + 2 * margin_;
    SetSize(Width(), height);
    SetPositionAbsolute(X(), top - height);
}
