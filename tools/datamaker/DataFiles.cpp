/*
 * Makes the parent folders, then writes the bytes in binary; success is judged after the close, so
 * a failed last flush counts too.
 */
#include "DataFiles.h"

#include <fstream>
#include <system_error>

namespace datamaker {

bool WriteDataFile(const std::filesystem::path& path, const std::uint8_t* bytes, std::size_t size) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    out.close();
    return out.good();
}

}  // namespace datamaker
