#include "ScopedEnvironmentVariable.h"

#include <cstdlib>

ScopedEnvironmentVariable::ScopedEnvironmentVariable(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    wasSet_ = old != nullptr;
    if (wasSet_) saved_ = old;
    setenv(name, value.c_str(), 1);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
    if (wasSet_) {
        setenv(name_.c_str(), saved_.c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}
