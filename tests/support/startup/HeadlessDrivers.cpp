// Linked into every test executable: the tests run without a display or a
// sound card, whoever starts them (ctest, a debugger, a shell). Each variable
// is only set when the caller has not set it, so a single run can still pick
// another driver, and a test may switch its own process to another one.
#include <cstdlib>

namespace {

struct HeadlessDrivers {
    HeadlessDrivers()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
};

const HeadlessDrivers kHeadlessDrivers;

}  // namespace
