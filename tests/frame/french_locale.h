// A French C locale for tests that must show that the process locale never reaches what the
// model writes. Machines like CI's have none installed (`locale -a` gives C and POSIX only):
// the build makes one from the system's locale sources (tests/frame/CMakeLists.txt), in a
// folder of its own that LOCPATH names.
#pragma once

#include <clocale>
#include <cstdlib>
#include <string>

namespace quarnel::test {

// Sets LC_ALL to fr_FR.UTF-8; false, and `why` says why, when it could not be had. The caller
// sets "C" back.
inline bool useFrenchLocale(std::string& why) {
    setenv("LOCPATH", QUARNEL_TEST_LOCALES, 1);
    if (std::setlocale(LC_ALL, "fr_FR.UTF-8") &&
        std::localeconv()->decimal_point == std::string(","))
        return true;
    why = "no French locale in " QUARNEL_TEST_LOCALES ", which the build makes with "
          "`localedef -i fr_FR -f UTF-8` (is Debian's locales package installed?)";
    return false;
}

} // namespace quarnel::test
