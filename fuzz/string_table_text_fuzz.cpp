// A string-table text from the input, parsed into a table: the parser
// answers accepted or a syntax error, and whatever it built can be looked up.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/StringTable.h"
#include "platform/StringTableParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    StringTable table;
    const int result = table.LoadText(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(result == kTextParseAccepted || result == kTextParseSyntaxError);

    std::size_t textBytes = 0;
    for (const auto& [key, entry] : table.Entries()) {
        FUZZ_CHECK(!key.empty() && key.size() <= size);
        const int lines = table.LineCount(key);
        FUZZ_CHECK(lines >= 1);
        for (int line = 0; line < lines; ++line) textBytes += table.Lookup(key, line).size();
        FUZZ_CHECK(&table.Lookup(key, lines) == &table.MissingText());
        FUZZ_CHECK(&table.Lookup(key, -1) == &table.MissingText());
    }
    // Every text comes from the input.
    FUZZ_CHECK(textBytes <= size);

    // A table of another language reads the same bytes to the same answer
    // and the same keys.
    StringTable other;
    other.SetLanguage(LanguageCode("D"));
    FUZZ_CHECK(other.LoadText(reinterpret_cast<const char*>(data), size) == result);
    FUZZ_CHECK(other.Entries().size() == table.Entries().size());
    return 0;
}
