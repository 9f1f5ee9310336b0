#include "os/OsEntropy.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cstdint>

namespace {

bool FillFromDevice(std::uint8_t* out, std::size_t count) {
    const int file = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    while (count > 0) {
        const ssize_t got = ::read(file, out, count);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ::close(file);
            return false;
        }
        out += got;
        count -= static_cast<std::size_t>(got);
    }
    ::close(file);
    return true;
}

}  // namespace

bool OsFillEntropy(void* bytes, std::size_t count) {
    std::uint8_t* out = static_cast<std::uint8_t*>(bytes);
    while (count > 0) {
        const ssize_t got = ::getrandom(out, count, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            // Kernels without the call: the device gives the same pool.
            return errno == ENOSYS && FillFromDevice(out, count);
        }
        out += got;
        count -= static_cast<std::size_t>(got);
    }
    return true;
}
