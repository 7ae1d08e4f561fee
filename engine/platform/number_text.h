#pragma once
// Numbers as the shortest text that reads back to the same value ("0.2", not "0.200000003"),
// for log lines that quote a float. (std::to_chars for floating point is missing from the
// browser build's standard library, hence the search over precisions.)
#include <cstdio>
#include <cstdlib>
#include <string>

namespace eng {

inline std::string NumberText(double value, bool asFloat = false) {
    char buffer[40];
    const int maxDigits = asFloat ? 9 : 17;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buffer, sizeof(buffer), "%.*g", digits, value);
        const bool same = asFloat ? std::strtof(buffer, nullptr) == static_cast<float>(value)
                                  : std::strtod(buffer, nullptr) == value;
        if (same) break;
    }
    return buffer;
}

inline std::string NumberText(float value) { return NumberText(static_cast<double>(value), true); }

}  // namespace eng
