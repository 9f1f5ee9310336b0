// The Environment's resource index and string table.
#include "platform/Environment.h"
#include "platform/StringTable.h"

StringTable& Environment::Strings() {
    if (!strings_) ResetStringTable(0);
    return *strings_;
}

void Environment::ResetStringTable(std::uint16_t languageCode) {
    auto table = std::make_unique<StringTable>();
    table->SetLanguage(languageCode);
    strings_ = std::move(table);
}
