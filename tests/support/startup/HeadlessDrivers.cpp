// Linked into every test executable: the tests run without a display or a
// sound card, whoever starts them (ctest, a debugger, a shell). The build
// hands in the same NAME=value pairs that ctest gives each test, joined by
// commas. Each variable is only set when the caller has not set it, so a
// single run can still pick another driver, and a test may switch its own
// process to another one.
#include <cstdlib>
#include <string>

namespace {

struct HeadlessDrivers {
    HeadlessDrivers() {
        const std::string pairs = WARGAME_TEST_ENVIRONMENT;
        std::size_t start = 0;
        while (start < pairs.size()) {
            std::size_t end = pairs.find(',', start);
            if (end == std::string::npos) end = pairs.size();
            const std::string pair = pairs.substr(start, end - start);
            const std::size_t equals = pair.find('=');
            if (equals != std::string::npos) {
                setenv(pair.substr(0, equals).c_str(), pair.substr(equals + 1).c_str(), 0);
            }
            start = end + 1;
        }
    }
};

const HeadlessDrivers kHeadlessDrivers;

}  // namespace
