#pragma once
// Writing one file of the data folder, its folders made as needed.
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace datamaker {

// False when the file could not be written whole.
bool WriteDataFile(const std::filesystem::path& path, const std::uint8_t* bytes, std::size_t size);

}  // namespace datamaker
