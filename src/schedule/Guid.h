#pragma once

#include <string>

namespace KeltoProject::Commons {

// Random (version 4) GUIDs in the 36-character text form: 8-4-4-4-12 lower-case hex digits.
class Guid {
  public:
    static std::string NewGuid();
};

}  // namespace KeltoProject::Commons
